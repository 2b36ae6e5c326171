#pragma once
// ClientObject's control lookups for the forms' scripts and the add-in
// (GetControlByName, GetControlsByType, GetControlsClassByType,
// GetControlByTag), registered as one family of its members.

namespace qv::controls {

// Registers the family; the start-up calls it with the other families.
void RegisterClientObjectMembers();

}  // namespace qv::controls
