#pragma once
// ClientObject's GetCustomActionByTag for the forms' scripts and the text
// boxes' wrappers, registered as one family of its members.

namespace qv::controls {

// Registers the family; the start-up calls it with the other families.
void RegisterButtonTagMembers();

}  // namespace qv::controls
