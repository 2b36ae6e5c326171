#include "addin/mail/client_object_members.h"

namespace qv::mail {

void RegisterNotBuiltMembers(client_object::MemberTableBuilder& members) {
  members.Add(kNotBuiltFamily, [](MemberTable& t) {
    client_object::AddNotBuiltMember(t, "GetViewControlItems", "the selection of a view control");
    client_object::AddNotBuiltMember(t, "GetFolderItems", "the items of a folder selected in the explorer");
    client_object::AddNotBuiltMember(t, "StripAttachments", "the attachments moved to the document store");
  });
}

}  // namespace qv::mail
