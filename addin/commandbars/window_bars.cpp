/*
 * Finds the item whose window carries the toolbar, then the toolbar itself by name, and sends
 * keystrokes. GetCommandBarItem settles the item that GetCommandBarByName expects.
 */
#include "addin/commandbars/window_bars.h"

#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/windows/keyboard.h"

namespace qv::modCommandBar {

// True does not promise an item: with no inspector open, item stays without an object. False means
// an Automation error was already shown.
bool GetCommandBarItem(const runtime::SessionObjects& objects, runtime::MessageBoxes& boxes, Variant& item) {
  if (item.HoldsObject()) return true;
  try {
    Variant window = GetMember(objects.Application, "ActiveInspector");
    if (window.HoldsObject()) item = GetMember(window, "CurrentItem");
  } catch (const AutomationError& error) {
    runtime::ShowStandardError(boxes, "GetCommandBarByName", error);
    return false;
  }
  return true;
}

Variant GetCommandBarByName(const Variant& item, const std::string& name) {
  if (!item.HoldsObject()) return Variant::Nothing();
  const std::string barName = name.empty() ? std::string("Quorvel") : name;
  // A bar that does not exist raises in Item and becomes Nothing here, without a message.
  return ValueOr(
      [&] {
        Variant bars = GetMember(GetMember(item, "GetInspector"), "CommandBars");
        return CallMember(bars, "Item", {Variant(barName)});
      },
      Variant::Nothing());
}

void Keyboard(const std::string& keys, long wait) { win::CurrentKeyboard().SendKeys(keys, wait != 0); }

}  // namespace qv::modCommandBar
