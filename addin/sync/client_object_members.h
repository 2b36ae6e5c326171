#pragma once
// ClientObject's members of the synchronisation, import and export that
// are not built yet, each a stand-in raising 91 naming what it waits for:
// ImportMDB (the import of Access tables). CreateRippleRecordSet
// (ripple_recordset.h), RippleFields (ripple_fields.h), GetItemHistory
// (item_history.h), CreateFieldDefinitionFiles (field_definition_files.h),
// SyncPublicCopy (public_copy_members.h), FolderEnableOfflineUse
// (offline_members.h), FolderFieldsToRS and ItemDataToRSData (the contact
// synchronisation's wiring) are built. A stand-in goes when its member
// lands.
#include "addin/parameters/client_object_members.h"

namespace qv::sync {

inline constexpr const char* kNotBuiltFamily = "sync.notbuilt";

// Adds the family to the session's member table.
void RegisterNotBuiltMembers(client_object::MemberTableBuilder& members);

}  // namespace qv::sync
