#pragma once
// An item window's command bar found by name for the forms' scripts
// (ClientObject.GetCommandBarByName) and keystrokes sent to the active
// window (ClientObject.Keyboard).
#include <string>

#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"
#include "platform/automation/variant.h"

namespace qv::modCommandBar {

// Without an item, the item of the client's active item window when there
// is one (`item` receives it). False when that lookup failed: the failure
// is shown as the standard error report ("GetCommandBarByName - ...").
bool GetCommandBarItem(const runtime::SessionObjects& objects, runtime::MessageBoxes& boxes, Variant& item);
// The bar of that name ("" is "Quorvel") among the command bars of the
// item's window; Nothing without an item, a window or such a bar. Never
// raises.
Variant GetCommandBarByName(const Variant& item, const std::string& name);
// The keys, in the SendKeys notation, sent to the active window; with a
// wait other than 0 only after they were taken.
void Keyboard(const std::string& keys, long wait);

}  // namespace qv::modCommandBar
