#pragma once
// ClientObject's members that belong to the mail linking and contact
// capture and are not built yet, each a stand-in raising 91 naming what it
// waits for: StripAttachments (attachments moved to the document store),
// GetViewControlItems and GetFolderItems (the selection of a view control
// or a folder). A stand-in goes when its member lands.
#include "addin/parameters/client_object_members.h"

namespace qv::mail {

inline constexpr const char* kNotBuiltFamily = "mail.notbuilt";

// Adds the family to the session's member table.
void RegisterNotBuiltMembers(client_object::MemberTableBuilder& members);

}  // namespace qv::mail
