#pragma once
// ClientObject.FormInDesignMode: whether an item window shows Outlook's form
// design, told by its "Form Design" toolbar. The item wrappers and the tab
// pages leave a form that is being designed alone.
#include "addin/runtime/session_objects.h"
#include "platform/automation/variant.h"

namespace qv::modCommandBar {

// True when the window of `item` (of the client's active item window with
// Nothing) has the command bar "Form Design" and that bar is visible, or
// its visibility cannot be read; False when the window has no such bar, and
// when no window can be found. Never raises.
bool FormInDesignMode(const runtime::SessionObjects& objects, const Variant& item);

}  // namespace qv::modCommandBar
