#include "addin/commandbars/form_design_mode.h"

#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::modCommandBar {

bool FormInDesignMode(const runtime::SessionObjects& objects, const Variant& item) {
  Variant window = Variant::Nothing();
  Try([&] {
    window = item.HoldsObject() ? GetMember(item, "GetInspector") : GetMember(objects.Application, "ActiveInspector");
  });
  if (!window.HoldsObject()) return false;
  Variant bar = Variant::Nothing();
  Try([&] { bar = CallMember(GetMember(window, "CommandBars"), "Item", {Variant(std::string("Form Design"))}); });
  if (!bar.HoldsObject()) return false;
  return ValueOr([&] { return GetMember(bar, "Visible").ToBool(); }, true);
}

}  // namespace qv::modCommandBar
