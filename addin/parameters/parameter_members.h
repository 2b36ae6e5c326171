#pragma once
// The parameter and pick-list members of ClientObject (GetParameter,
// PickListExistsByName, GetPickListItemByCode), added to the session's
// member table as one family.
#include "addin/parameters/client_object_members.h"

namespace qv::parameters {

inline constexpr const char* kParameterFamily = "Parameters";
void RegisterParameterMembers(client_object::MemberTableBuilder& members);

}  // namespace qv::parameters
