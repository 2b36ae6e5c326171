#pragma once
// ClientObject's members of the synchronisation, import and export that
// are not built yet, each a stand-in raising 91 naming what it waits for:
// CreateFieldDefinitionFiles (the
// reports' field definition files), GetItemHistory (an item's history
// recordset) and RippleFields (the ripple settings of a folder).
// CreateRippleRecordSet (ripple_recordset.h), SyncPublicCopy
// (public_copy_members.h), FolderEnableOfflineUse (offline_members.h),
// FolderFieldsToRS and ItemDataToRSData (the contact synchronisation's
// wiring) and ImportMDB (access_import_members.h) are built. A stand-in goes when its member lands.
#include "addin/parameters/client_object_members.h"

namespace qv::sync {

inline constexpr const char* kNotBuiltFamily = "sync.notbuilt";

// Adds the family to the session's member table.
void RegisterNotBuiltMembers(client_object::MemberTableBuilder& members);

}  // namespace qv::sync
