#include "addin/inspectors/view_control_capture.h"

#include <optional>

#include "addin/inspectors/item_window_gates.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::inspectors {

std::string ViewControlCapture::OpenAndCapture(const Variant& viewControl, const std::string& folderAlias,
                                               bool showItem) {
  modQVL::TraceScope trace(n_.tracer, "clsCommandBarButton", "GetAssociatedItemFromViewControl");
  n_.state.ActivityState = Variant(std::string(showItem ? kModeViewControlOpen : ""));
  Try([&] { LetMember(n_.objects.General, "CommandBarOpenAssociated", Variant(folderAlias)); });
  std::optional<AutomationError> failed = CaughtError([&] { CallMember(viewControl, "Open"); });
  std::string captured = Finish();
  if (failed) throw *failed;
  return captured;
}

std::string ViewControlCapture::Finish() {
  const Variant general = n_.objects.General;
  const Variant& mode = n_.state.ActivityState;
  if (mode.IsString() && vb::LCase(mode.AsString()) == "kill next2") {
    runtime::ShowMessage(n_.boxes, kOneItemAtATimeText);
    Try([&] { LetMember(general, "CommandBarOpenItem", Variant(std::string())); });
  }
  n_.state.ActivityState = Variant(std::string());
  std::string captured;
  Try([&] { captured = GetMember(general, "CommandBarOpenItem").ToString(); });
  Try([&] { LetMember(general, "CommandBarOpenItem", Variant(std::string())); });
  Try([&] { LetMember(general, "CommandBarOpenAssociated", Variant(std::string())); });
  return captured;
}

}  // namespace qv::inspectors
