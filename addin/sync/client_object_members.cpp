/*
 * Registers one family of placeholder members on ClientObject, each with the wording that tells a
 * caller which piece of work it waits for.
 */
#include "addin/sync/client_object_members.h"

namespace qv::sync {

void RegisterNotBuiltMembers(client_object::MemberTableBuilder& members) {
  members.Add(kNotBuiltFamily, [](MemberTable& t) {
    client_object::AddNotBuiltMember(t, "RippleFields", "the ripple settings of a folder");
    client_object::AddNotBuiltMember(t, "CreateFieldDefinitionFiles", "the reports' field definition files");
    client_object::AddNotBuiltMember(t, "GetItemHistory", "the history recordset of an item");
  });
}

}  // namespace qv::sync
