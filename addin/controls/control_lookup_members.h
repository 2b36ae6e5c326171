#pragma once
// ClientObject's control lookups for the forms' scripts and the add-in
// (GetControlByName, GetControlsByType, GetControlsClassByType,
// GetControlByTag), one family of its members.
#include "addin/parameters/client_object_members.h"

namespace qv::controls {

// Adds the family to the session's member table.
void RegisterClientObjectMembers(client_object::MemberTableBuilder& members);

}  // namespace qv::controls
