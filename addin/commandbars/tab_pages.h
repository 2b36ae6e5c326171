#pragma once
// InitializeMultiPage: an item window shows the current page of its tab
// control (the contact wrapper's Open handler, and after a new contact's
// first save); a window without one keeps only the help button on its
// "Quorvel" bar.
#include "addin/runtime/execution_log.h"
#include "addin/runtime/message_boxes.h"
#include "platform/automation/variant.h"

namespace qv::modQVL {

// The name of the item-window bar and the Tag of its help button.
inline constexpr const char* kItemBarName = "Quorvel";
inline constexpr const char* kItemBarHelpTag = "QVL Help";

// With a tab-page wrapper ("clsMultiPage") among the item wrapper's
// Controls: its InitMultiPage runs (a failure there, or in looking for it,
// is shown: "InitializeMultiPage - ..."). Without one: on the item window's
// "Quorvel" bar the control tagged "QVL Help" is made visible and enabled
// and every other is hidden; a failing step there is passed over, and a
// window without that bar is left alone.
void InitializeMultiPage(ExecutionLog& tracer, runtime::MessageBoxes& boxes, const Variant& itemWrapper,
                         const Variant& controls);

}  // namespace qv::modQVL
