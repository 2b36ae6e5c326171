#include "addin/commandbars/form_design_mode.h"

#include <string>

#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/object_cast.h"
#include "platform/automation/try.h"
#include "platform/office/probes.h"
#include "platform/outlook/inspector.h"
#include "platform/outlook/item.h"

namespace qv::modCommandBar {

bool FormInDesignMode(const runtime::SessionObjects& objects, const Variant& item) {
  // The client's own item and window are asked in C++, and the bar probed
  // for, not looked up by a raising Item: a change of tab page asks this a
  // few times. Anything else is asked by name.
  const outlook::ItemPtr own = outlook::AsItem(item);
  Variant window = Variant::Nothing();
  Try([&] {
    if (own) {
      window = Variant(ObjectPtr(own->GetInspector()));
    } else {
      window = item.HoldsObject() ? GetMember(item, "GetInspector") : GetMember(objects.Application, "ActiveInspector");
    }
  });
  if (!window.HoldsObject()) return false;
  Variant bar = Variant::Nothing();
  if (auto* ownWindow = ObjectCast<outlook::Inspector>(window.AsObject().get())) {
    Try([&] { bar = office::ProbeBar(ownWindow->CommandBarsObject(), "Form Design"); });
  } else {
    Try([&] { bar = CallMember(GetMember(window, "CommandBars"), "Item", {Variant(std::string("Form Design"))}); });
  }
  if (!bar.HoldsObject()) return false;
  return ValueOr([&] { return GetMember(bar, "Visible").ToBool(); }, true);
}

}  // namespace qv::modCommandBar
