#pragma once
// The command side of a view control's capture: a product command that
// needs the item of a view control's row makes the control Open it, and the
// item-window routing captures the item of the window that opens (closing
// the window) or, for "VC Open", lets the window show. This runs the
// command's part of that protocol and puts everything back afterwards - on
// every way out, a failed Open included: a "Kill Next2" left behind would
// have the routing close every item window the user opens later.
#include <string>

#include "addin/runtime/execution_log.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/session_state.h"
#include "platform/automation/variant.h"

namespace qv::inspectors {

inline constexpr const char* kOneItemAtATimeText = "Please note you may only delete one item  at a time!";

struct ViewControlCaptureNeighbours {
  modQVL::ExecutionLog& tracer;
  // clsGeneral (CommandBarOpenAssociated, CommandBarOpenItem), by name.
  runtime::SessionObjects& objects;
  // The operation mode.
  runtime::SessionState& state;
  runtime::MessageBoxes& boxes;
};

class ViewControlCapture {
 public:
  explicit ViewControlCapture(const ViewControlCaptureNeighbours& neighbours) : n_(neighbours) {}

  // Sets the operation mode to an empty text ("VC Open" with `showItem`)
  // and clsGeneral's CommandBarOpenAssociated to the folder alias, and has
  // the view control Open its selected rows. Afterwards, whatever happened:
  // when more than one window was closed for a "Remove Link" command
  // ("kill next2" in any letter case) the user is told that only one item
  // may be deleted at a time and nothing counts as captured; the mode goes
  // back to an empty text and CommandBarOpenItem and
  // CommandBarOpenAssociated are cleared. Answers the EntryID captured
  // (empty when none). An error of Open reaches the caller after that.
  std::string OpenAndCapture(const Variant& viewControl, const std::string& folderAlias, bool showItem);

 private:
  std::string Finish();

  ViewControlCaptureNeighbours n_;
};

}  // namespace qv::inspectors
