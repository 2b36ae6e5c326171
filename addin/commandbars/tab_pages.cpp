#include "addin/commandbars/tab_pages.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "addin/commandbars/multipage_wrapper.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/collection.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/object_cast.h"
#include "platform/automation/try.h"
#include "platform/office/probes.h"

namespace qv::modQVL {

namespace {

// The first member of a wrapper holder's Controls of that type name.
Variant TabPagesWrapperOfType(const Variant& controls, const std::string& typeName) {
  // The window's own holder is read in place, some twenty-five wrappers a
  // window; anything else through Count and Item.
  if (const auto* held = controls.HoldsObject() ? ObjectCast<Collection>(controls.AsObject().get()) : nullptr) {
    for (std::size_t i = 0; i < static_cast<std::size_t>(held->Count()); ++i) {
      const Variant& member = held->At(i);
      if (member.HoldsObject() && TypeNameOf(member) == typeName) return member;
    }
    return Variant::Nothing();
  }
  const std::int32_t count = GetMember(controls, "Count").ToLong();
  for (std::int32_t i = 1; i <= count; ++i) {
    const Variant member = CallMember(controls, "Item", {Variant::Long(i)});
    if (member.HoldsObject() && TypeNameOf(member) == typeName) return member;
  }
  return Variant::Nothing();
}

void TabPagesHelpOnly(const Variant& itemWrapper) {
  Variant bar;
  // A window without the item bar is a miss, not an error: the probe answers
  // Nothing where Item raised at every such window's opening.
  if (!Try([&] {
        const Variant bars = GetMember(GetMember(runtime::RequireAddinObject<runtime::WrapperFace>(itemWrapper).ClassItem(), "GetInspector"), "CommandBars");
        bar = office::ProbeBar(bars, kItemBarName);
      }) ||
      !bar.HoldsObject()) {
    return;
  }
  Variant barControls;
  std::int32_t count = 0;
  if (!Try([&] {
        barControls = GetMember(bar, "Controls");
        count = GetMember(barControls, "Count").ToLong();
      })) {
    return;
  }
  for (std::int32_t i = 1; i <= count; ++i) {
    Variant control;
    if (!Try([&] { control = CallMember(barControls, "Item", {Variant::Long(i)}); })) continue;
    const bool help = ValueOr([&] { return GetMember(control, "Tag").Text() == kItemBarHelpTag; }, false);
    Try([&] { LetMember(control, "Visible", Variant(help)); });
    if (help) Try([&] { LetMember(control, "Enabled", Variant(true)); });
  }
}

}  // namespace

void InitializeMultiPage(ExecutionLog& tracer, runtime::MessageBoxes& boxes, const Variant& itemWrapper,
                         const Variant& controls) {
  TraceScope trace(tracer, "modQVL", "InitializeMultiPage");
  Variant tabs;
  try {
    tabs = TabPagesWrapperOfType(controls, "clsMultiPage");
    if (tabs.HoldsObject()) {
      runtime::RequireAddinObject<modCommandBar::MultiPageWrapper>(tabs).InitMultiPage();
      return;
    }
  } catch (const AutomationError& e) {
    runtime::ShowStandardError(boxes, "InitializeMultiPage", e);
    return;
  }
  TabPagesHelpOnly(itemWrapper);
}

}  // namespace qv::modQVL
