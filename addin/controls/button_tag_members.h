#pragma once
// ClientObject's GetCustomActionByTag for the forms' scripts and the text
// boxes' wrappers, one family of its members.
#include "addin/parameters/client_object_members.h"

namespace qv::controls {

// Adds the family to the session's member table.
void RegisterButtonTagMembers(client_object::MemberTableBuilder& members);

}  // namespace qv::controls
