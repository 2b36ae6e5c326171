/*
 * Adds the custom field methods to ClientObject's member table and forwards each call to a
 * CustomFieldPosts. The registered functions share a Link instead of pointing at this object, so
 * they can outlive it; the destructor clears the pointer, and later calls then do nothing or
 * return false.
 */
#include "addin/folders/client_custom_fields.h"

#include "addin/parameters/client_object.h"
#include "addin/parameters/client_object_members.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::folders {

// The Link does not own posts, which must live at least as long as this object.
ClientCustomFields::ClientCustomFields(CustomFieldPosts& posts) : link_(std::make_shared<Link>(Link{&posts})) {}

void ClientCustomFields::RegisterMembers(client_object::MemberTableBuilder& members) const {
  std::shared_ptr<Link> link = link_;
  members.Add(kCustomFieldsFamily, [link](MemberTable& t) {
    t.Method<ClientObject>("WriteCustomFields", [link](ClientObject&, Args& a) {
      ArgCount(a, 0, 0, "WriteCustomFields");
      if (link->posts) link->posts->WriteCustomFields();
      return Variant();
    });
    t.Method<ClientObject>("ReadCustomFields", [link](ClientObject&, Args& a) {
      ArgCount(a, 0, 0, "ReadCustomFields");
      if (link->posts) link->posts->ReadCustomFields();
      return Variant();
    });
    t.Method<ClientObject>(
        "AddFieldToFolder",
        [link](ClientObject&, Args& a) {
          ArgCount(a, 2, 3, "AddFieldToFolder");
          if (!link->posts) return Variant(false);
          // A name that cannot be read as text becomes empty, and the call returns false.
          const std::string name = ValueOr([&] { return a[1].ToString(); }, std::string());
          Variant type = Arg(a, 2);
          // An omitted type means 0, while one that cannot be converted becomes -1 and is refused
          // with the other negative values.
          const std::int32_t fieldType =
              type.IsMissing() || type.IsEmpty() ? 0 : ValueOr([&] { return type.ToLong(); }, -1);
          return Variant(fieldType >= 0 && !name.empty() && link->posts->AddFieldToFolder(a[0], name, fieldType));
        },
        0b10);
    t.Method<ClientObject>("FolderPropertyPage", [link](ClientObject&, Args& a) {
      ArgCount(a, 0, 0, "FolderPropertyPage");
      return Variant(link->posts != nullptr && link->posts->FolderPropertyPage());
    });
  });
}

ClientCustomFields::~ClientCustomFields() {
  link_->posts = nullptr;
}

}  // namespace qv::folders
