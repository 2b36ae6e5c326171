/*
 * Connects two script calls to the session's parent and default field values. Both handlers share
 * one cell with the registering object, which its destructor sets to null, and look into it at
 * each call.
 */
#include "addin/links/client_parent_default_fields.h"

#include <string>

#include "addin/parameters/client_object.h"
#include "addin/parameters/client_object_members.h"
#include "platform/automation/object.h"

namespace qv::links {

namespace {

// An optional text argument: missing, Empty or Null read as the empty text.
std::string ClientDefaultsText(const Args& a, std::size_t i) {
  const Variant v = Arg(a, i, Variant(std::string()));
  return v.IsMissing() || v.IsEmpty() || v.IsNull() ? std::string() : v.ToString();
}

}  // namespace

ClientParentDefaultFields::ClientParentDefaultFields(ParentDefaultFields& fields)
    : fields_(std::make_shared<ParentDefaultFields*>(&fields)) {}

void ClientParentDefaultFields::RegisterMembers(client_object::MemberTableBuilder& members) const {
  // Copying the shared pointer keeps the cell alive for as long as a table holds the closures,
  // even after this object is destroyed.
  std::shared_ptr<ParentDefaultFields*> held = fields_;
  members.Add(kParentDefaultFieldsFamily, [held](MemberTable& t) {
    t.Method<ClientObject>(
        "ParentAndDefault",
        [held](ClientObject&, Args& a) {
          ArgCount(a, 1, 2, "ParentAndDefault");
          // The item is passed as it came. The text is converted while the argument list is built,
          // so a conversion error stops the call before any field is touched.
          if (*held) (*held)->ParentAndDefault(a[0], ClientDefaultsText(a, 1));
          return Variant();
        },
        1U << 1);
    t.Method<ClientObject>(
        "GetDefaultFieldValue",
        [held](ClientObject&, Args& a) {
          ArgCount(a, 1, 2, "GetDefaultFieldValue");
          // Tested after the argument count, so a wrong count is reported even when the fields
          // have gone.
          if (!*held) return Variant();
          return (*held)->GetDefaultFieldValue(a[0], ClientDefaultsText(a, 1));
        },
        1U << 1);
  });
}

ClientParentDefaultFields::~ClientParentDefaultFields() {
  *fields_ = nullptr;
}

}  // namespace qv::links
