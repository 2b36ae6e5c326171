#pragma once
// ClientObject's members that belong to the item-window command bars: the
// form-design test (FormInDesignMode over the client's item windows), an
// item window's bar by name (GetCommandBarByName), keystrokes sent to the
// active window (Keyboard), and the Outlook Bar group (SetupQuorvelBar,
// QuorvelBarShortCut).
#include "addin/commandbars/outlook_bar.h"
#include "addin/parameters/client_object_members.h"

namespace qv::modCommandBar {

inline constexpr const char* kClientObjectFamily = "commandbars";

// What the family's members work on; the session's, for as long as its
// member table answers.
struct ClientObjectBars {
  OutlookBar& outlookBar;
};

// Adds the family to the session's member table.
void RegisterClientObjectMembers(client_object::MemberTableBuilder& members, const ClientObjectBars& bars);

}  // namespace qv::modCommandBar
