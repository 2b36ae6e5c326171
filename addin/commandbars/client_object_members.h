#pragma once
// ClientObject's members that belong to the item-window command bars: the
// form-design test (FormInDesignMode over the client's item windows), an
// item window's bar by name (GetCommandBarByName), keystrokes sent to the
// active window (Keyboard), and stand-ins for those that are not built yet,
// each raising 91 naming what it waits for: SetupQuorvelBar and
// QuorvelBarShortCut (the Outlook Bar group and its shortcuts). A stand-in
// goes when its member lands.
#include "addin/parameters/client_object_members.h"

namespace qv::modCommandBar {

inline constexpr const char* kClientObjectFamily = "commandbars";

// Adds the family to the session's member table.
void RegisterClientObjectMembers(client_object::MemberTableBuilder& members);

}  // namespace qv::modCommandBar
