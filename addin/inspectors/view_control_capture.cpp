/*
 * Runs a view control's Open with shared session state set up beforehand, then collects the
 * EntryID left in that state. The mode and folder alias must be set before Open, and Finish reads
 * the results before it resets them.
 */
#include "addin/inspectors/view_control_capture.h"

#include <optional>
#include <utility>

#include "addin/inspectors/item_window_gates.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::inspectors {

std::string ViewControlCapture::OpenAndCapture(const Variant& viewControl, const std::string& folderAlias,
                                               bool showItem) {
  modQVL::TraceScope trace(n_.tracer, "clsCommandBarButton", "GetAssociatedItemFromViewControl");
  n_.state.ActivityState = Variant(std::string(showItem ? kModeViewControlOpen : ""));
  if (n_.objects.General) n_.objects.General->CommandBarOpenAssociated = folderAlias;
  // The error is held rather than thrown, so Finish can reset the state before it is raised again.
  std::optional<AutomationError> failed = CaughtError([&] { CallMember(viewControl, "Open"); });
  std::string captured = Finish();
  if (failed) throw *failed;
  return captured;
}

std::string ViewControlCapture::Finish() {
  runtime::GeneralState* general = n_.objects.General.get();
  const Variant& mode = n_.state.ActivityState;
  if (mode.IsString() && vb::LCase(mode.AsString()) == "kill next2") {
    runtime::ShowMessage(n_.boxes, kOneItemAtATimeText);
    // Emptying the item here makes the exchange below return an empty text.
    if (general) general->CommandBarOpenItem.clear();
  }
  // The mode is reset ahead of the null check, so this happens even without a General object.
  n_.state.ActivityState = Variant(std::string());
  if (!general) return {};
  std::string captured = std::exchange(general->CommandBarOpenItem, std::string());
  general->CommandBarOpenAssociated.clear();
  return captured;
}

}  // namespace qv::inspectors
