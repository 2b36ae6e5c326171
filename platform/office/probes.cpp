#include "platform/office/probes.h"

#include <memory>
#include <string>

#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/office/commandbars.h"
#include "platform/office/controls.h"

namespace qv::office {

namespace {

template <class T>
T* ProbedAs(const Variant& v) {
  return v.HoldsObject() ? dynamic_cast<T*>(v.AsObject().get()) : nullptr;
}

Variant ProbeByItem(const Variant& list, std::string_view key) {
  Variant found = Variant::Nothing();
  Try([&] { found = CallMember(list, "Item", {Variant(std::string(key))}); });
  return found.HoldsObject() ? found : Variant::Nothing();
}

}  // namespace

Variant ProbeBar(const Variant& bars, std::string_view name) {
  auto* own = ProbedAs<CommandBars>(bars);
  if (!own) return ProbeByItem(bars, name);
  BarPtr bar;
  Try([&] { bar = own->Find(name); });
  return bar ? Variant(ObjectPtr(bar)) : Variant::Nothing();
}

Variant ProbeControl(const Variant& controls, std::string_view caption) {
  auto* own = ProbedAs<CommandBarControls>(controls);
  if (!own || !own->Bar()) return ProbeByItem(controls, caption);
  ControlPtr control;
  Try([&] { control = own->Bar()->FindByCaption(caption); });
  return control ? Variant(ObjectPtr(control)) : Variant::Nothing();
}

Variant ProbeTag(const Variant& bar, std::string_view tag) {
  Variant found = Variant::Nothing();
  if (auto* own = ProbedAs<CommandBar>(bar)) {
    FindCriteria criteria;
    if (!tag.empty()) criteria.tag = std::string(tag);
    Try([&] {
      if (ControlPtr control = own->FindControl(criteria)) found = Variant(ObjectPtr(std::move(control)));
    });
    return found;
  }
  Try([&] { found = CallMember(bar, "FindControl", {Variant(), Variant(), Variant(std::string(tag))}); });
  return found.HoldsObject() ? found : Variant::Nothing();
}

}  // namespace qv::office
