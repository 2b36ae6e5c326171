/*
 * Lets scripts set and read the field attributes of a folder through the session's object for
 * them. Both members hold a shared cell with the pointer to that object. The destructor nulls the
 * pointer, and the members check it before each use, so a table still in use does not reach a
 * destroyed object.
 */
#include "addin/links/client_field_attributes.h"

#include <string>

#include "addin/parameters/client_object.h"
#include "addin/parameters/client_object_members.h"
#include "platform/automation/object.h"

namespace qv::links {

namespace {

// An optional text argument: missing reads as the empty text.
std::string ClientAttributeText(const Args& a, std::size_t i) {
  // Only a missing argument is replaced; Empty and Null go to the conversion.
  const Variant v = Arg(a, i, Variant(std::string()));
  return v.IsMissing() ? std::string() : v.ToString();
}

}  // namespace

ClientFieldAttributes::ClientFieldAttributes(FolderFieldAttributes& attributes)
    : attributes_(std::make_shared<FolderFieldAttributes*>(&attributes)) {}

void ClientFieldAttributes::RegisterMembers(client_object::MemberTableBuilder& members) const {
  std::shared_ptr<FolderFieldAttributes*> held = attributes_;
  members.Add(kFieldAttributesFamily, [held](MemberTable& t) {
    t.Method<ClientObject>(
        "SetFieldAttributes",
        [held](ClientObject&, Args& a) {
          ArgCount(a, 1, 2, "SetFieldAttributes");
          // Converted before the session is tested, so a failing conversion shows even after the
          // session has ended.
          const std::string property = ClientAttributeText(a, 1);
          if (*held) (*held)->SetFieldAttributes(a[0], property);
          return Variant();
        },
        1U << 1);
    t.Method<ClientObject>(
        "GetFieldAttributes",
        [held](ClientObject&, Args& a) {
          ArgCount(a, 0, 2, "GetFieldAttributes");
          if (!*held) return Variant();
          const std::string alias = ClientAttributeText(a, 0);
          // The array is optional: without it a null pointer is passed, otherwise the address of
          // the argument itself, so that what is filled in reaches the caller through the
          // by-reference bit for position 1.
          const bool withArray = a.size() > 1 && !a[1].IsMissing();
          return (*held)->GetFieldAttributes(alias, withArray ? &a[1] : nullptr);
        },
        1U << 1);
  });
}

ClientFieldAttributes::~ClientFieldAttributes() {
  *attributes_ = nullptr;
}

}  // namespace qv::links
