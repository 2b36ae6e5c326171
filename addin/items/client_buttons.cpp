/*
 * Finds a command bar control by its numeric id, then deletes or executes it. Removal searches the
 * window's bars together, running searches one named bar, and both return false when the search
 * yields no object.
 */
#include "addin/items/client_buttons.h"

#include "platform/automation/object.h"

namespace qv::items {

namespace {

Variant ClientButtonOn(const Variant& bars, std::int32_t id) {
  // The control type is left missing, so it does not narrow the search.
  return CallMember(bars, "FindControl", {Variant::Missing(), Variant::Long(id)});
}


}  // namespace

bool TakeOffClientButton(const Variant& window, std::int32_t id) {
  const Variant control = ClientButtonOn(GetMember(window, "CommandBars"), id);
  if (!control.HoldsObject()) return false;
  CallMember(control, "Delete");
  return true;
}

bool RunClientButton(const Variant& window, const char* bar, std::int32_t id) {
  const Variant named = CallMember(GetMember(window, "CommandBars"), "Item", {Variant(bar)});
  const Variant control = ClientButtonOn(named, id);
  if (!control.HoldsObject()) return false;
  CallMember(control, "Execute");
  return true;
}

}  // namespace qv::items
