#include "addin/commandbars/form_design_mode.h"

#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::modCommandBar {

namespace {

bool DesignIsSet(const Variant& v) { return v.IsObject() && v.AsObject() != nullptr; }

}  // namespace

bool FormInDesignMode(const runtime::SessionObjects& objects, const Variant& item) {
  Variant window = Variant::Nothing();
  Try([&] {
    window = DesignIsSet(item) ? GetMember(item, "GetInspector") : GetMember(objects.Application, "ActiveInspector");
  });
  if (!DesignIsSet(window)) return false;
  Variant bar = Variant::Nothing();
  Try([&] { bar = CallMember(GetMember(window, "CommandBars"), "Item", {Variant(std::string("Form Design"))}); });
  if (!DesignIsSet(bar)) return false;
  return ValueOr([&] { return GetMember(bar, "Visible").ToBool(); }, true);
}

}  // namespace qv::modCommandBar
