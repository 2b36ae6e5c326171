/*
 * Answers a click on a form's command button in steps: the event is passed on, the command of the
 * button's Tag is tried, and only if that does not handle the click is the linked item shown or
 * deleted.
 */
#include "addin/controls/command_button_wrapper.h"

#include "addin/controls/control_tags.h"
#include "addin/runtime/tag_parser.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/vbruntime.h"

namespace qv::controls {

const MemberTable& CommandButtonWrapper::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    AddItemID(t);
    AddGetClassItem(t);
    AddParentItemClass(t);
    AddSetObject(t);
    AddSetParent(t);
    return t;
  }();
  return table;
}

void CommandButtonWrapper::OnControlEvent(std::string_view event, Args&) {
  if (event == "Click") oCommandButton_Click();
}

void CommandButtonWrapper::oCommandButton_Click() {
  try {
    PassOn("Click");
    const Variant button = GetClassItem();
    // True ends the click here. Going on would also run the fallback, which can delete the linked
    // item.
    if (s_.buttons.CustomButtonActionByTag(Item(), ParentItemClass(), button)) return;
    const Variant linked = s_.neighbours.LinkedItem(button, false);
    if (!linked.HoldsObject()) return;
    const std::string tag = GetMember(button, "Tag").Text();
    switch (ButtonFallbackOf(s_.tracer, s_.boxes, tag)) {
      case ButtonFallback::Open: CallMember(linked, "Display"); break;
      case ButtonFallback::Delete: CallMember(linked, "Delete"); break;
      case ButtonFallback::Nothing: break;
    }
    // Reached only on the fallback path with a linked item, even when the Action did nothing.
    s_.neighbours.Pump();
  } catch (const AutomationError& e) {
    runtime::ShowStandardError(s_.boxes, "oCommandButton_Click", e);
  }
}

}  // namespace qv::controls
