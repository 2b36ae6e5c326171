#include "addin/sync/client_object_members.h"

namespace qv::sync {

void RegisterNotBuiltMembers(client_object::MemberTableBuilder& members) {
  members.Add(kNotBuiltFamily, [](MemberTable& t) {
    client_object::AddNotBuiltMember(t, "ImportMDB", "the import of Access tables");
  });
}

}  // namespace qv::sync
