#include "addin/inspectors/item_window_bars.h"

#include <iterator>
#include <vector>

#include "addin/runtime/trace_execution.h"
#include "platform/automation/object.h"
#include "platform/automation/object_cast.h"
#include "platform/automation/progid.h"
#include "platform/automation/try.h"
#include "platform/office/commandbar.h"
#include "platform/office/commandbars.h"
#include "platform/office/control.h"
#include "platform/office/controls.h"
#include "platform/office/popup.h"
#include "platform/office/probes.h"

namespace qv::mod2007 {

namespace {

// The members of a bar collection or a bar's controls as they are now: the
// walk deletes some of them, and a live list would skip the one after each.
std::vector<Variant> BarsSnapshot(const Variant& list) {
  std::vector<Variant> members;
  Try([&] {
    // The client's own collections list their members at once: asked by
    // index, each one listed the whole window's bars again. Their Count is
    // the length of that same list (the bars of every built-in menu
    // counted), so it is not asked for them: counting listed the bars once
    // more.
    const bool own = list.HoldsObject() && (dynamic_cast<office::CommandBars*>(list.AsObject().get()) ||
                                            dynamic_cast<office::CommandBarControls*>(list.AsObject().get()));
    if (own) {
      members = list.AsObject()->Enumerate();
      return;
    }
    const std::int32_t count = GetMember(list, "Count").ToLong();
    for (std::int32_t i = 1; i <= count; ++i) {
      Try([&] { members.push_back(CallMember(list, "Item", {Variant(i)})); });
    }
  });
  return members;
}

bool BarsIsBuiltIn(const Variant& barOrControl) {
  // A bar or control whose kind cannot be told is not the product's to delete.
  return ValueOr(
      [&] {
        // The client's own bars and controls are asked in C++: a window's
        // clean-up reads every bar of its menus, at its opening and twice at
        // its close.
        Object* object = barOrControl.HoldsObject() ? barOrControl.AsObject().get() : nullptr;
        if (auto* bar = ObjectCast<office::CommandBar>(object)) return bar->BuiltIn();
        if (auto* control = ObjectCast<office::CommandBarControl>(object)) return control->BuiltIn();
        return GetMember(barOrControl, "BuiltIn").ToBool();
      },
      true);
}

// A bar's Name, a control's Tag: read in C++ from the client's own, by name
// from anything else; raises as the member does.
std::string BarsName(const Variant& bar) {
  if (auto* own = ObjectCast<office::CommandBar>(bar.HoldsObject() ? bar.AsObject().get() : nullptr)) {
    return own->Name();
  }
  return GetMember(bar, "Name").ToString();
}

std::string BarsTag(const Variant& control) {
  if (auto* own = ObjectCast<office::CommandBarControl>(control.HoldsObject() ? control.AsObject().get() : nullptr)) {
    return own->Tag();
  }
  return GetMember(control, "Tag").ToString();
}

bool BarsIsProductControl(const std::string& tag) {
  // The product's own Save and Close is permanent: the next window of the
  // kind would start with it.
  return EqualsNoCase(tag, "views") || EqualsNoCase(tag, "save and close") || HasProductPrefix(tag);
}

// The bar of the menu bar's "Actions" menu. The client's own bars are
// walked in C++ through the same calls their members make (a window's
// clean-up asks for it at its opening and twice at its close); anything
// else by name. Raises as the walk by name does.
Variant BarsActionsMenu(const Variant& bars) {
  if (auto* own = ObjectCast<office::CommandBars>(bars.HoldsObject() ? bars.AsObject().get() : nullptr)) {
    const office::BarPtr menuBar = own->Item(Variant("Menu Bar"));
    const office::ControlPtr menu = menuBar->Controls()->Item(Variant("Actions"));
    if (auto* popup = ObjectCast<office::CommandBarPopup>(menu.get())) return Variant(ObjectPtr(popup->Bar()));
    // A menu that is no popup has no bar: the member's own error.
    return GetMember(Variant(ObjectPtr(menu)), "CommandBar");
  }
  Variant menuBar = CallMember(bars, "Item", {Variant("Menu Bar")});
  Variant menu = CallMember(GetMember(menuBar, "Controls"), "Item", {Variant("Actions")});
  return GetMember(menu, "CommandBar");
}

void BarsDeleteMenuEntry(const Variant& actions, const char* caption) {
  Try([&] {
    // Most windows have none of these entries: a miss is the common case.
    Variant entry = office::ProbeControl(GetMember(actions, "Controls"), caption);
    if (entry.HoldsObject()) CallMember(entry, "Delete");
  });
}

// The entries the product puts in the Actions menu, in the order they are
// removed.
constexpr const char* kBarsMenuEntries[] = {"Export to Quorvel", "Create Quorvel Contact",
                                            // The item window's bar puts this entry first at every build.
                                            "New Message to Contact(s)"};

// The client's own Actions menu: the first entry of each caption found in
// one walk of the menu (where a walk for each looked at every entry three
// times), then each removed. What the walk finds is what each caption's
// look-up finds: removing one entry changes no other's place in the walk.
void BarsDeleteOwnMenuEntries(const office::CommandBar& actions) {
  std::vector<office::ControlPtr> found(std::size(kBarsMenuEntries));
  Try([&] {
    actions.Check("Item");
    actions.VisitItems([&](const office::ControlPtr& c) {
      bool all = true;
      for (std::size_t i = 0; i < found.size(); ++i) {
        if (!found[i] && office::CaptionMatches(c->CaptionView(), kBarsMenuEntries[i])) found[i] = c;
        all = all && found[i];
      }
      return all;
    });
  });
  for (const office::ControlPtr& entry : found) {
    if (entry) Try([&] { entry->Delete(); });
  }
}

// The controls of the client's own bar as its Controls list them, each
// worked in C++: the product's controls removed.
void BarsCleanOwnControls(const office::CommandBar& bar) {
  std::vector<office::ControlPtr> controls;
  Try([&] {
    bar.Check("Controls");
    controls = bar.Items();
  });
  for (const office::ControlPtr& control : controls) {
    std::string tag;
    if (!Try([&] { tag = control->Tag(); })) continue;
    if (BarsIsProductControl(tag) && !ValueOr([&] { return control->BuiltIn(); }, true)) {
      Try([&] { control->Delete(); });
    }
  }
}

// The bars of the client's own window as its CommandBars lists them, each
// worked in C++: the names and kinds read, the product's bars removed.
// Returns the bar "Standard", or null.
office::BarPtr BarsCleanOwnBars(const office::CommandBars& bars) {
  office::BarPtr standard;
  for (const office::BarPtr& bar : ValueOr([&] { return bars.Items(); }, std::vector<office::BarPtr>())) {
    std::string name;
    if (!Try([&] { name = bar->Name(); })) continue;
    if (EqualsNoCase(name, "standard")) {
      standard = bar;
    } else if (HasProductPrefix(name) && !ValueOr([&] { return bar->BuiltIn(); }, true)) {
      Try([&] { bar->Delete(); });
    }
  }
  return standard;
}

}  // namespace

bool HasProductPrefix(const std::string& name) {
  // Compared in place: a window's clean-up asks it of every bar of its
  // menus, at its opening and twice at its close.
  const auto startsWith = [&](std::string_view prefix) {
    return name.size() >= prefix.size() && EqualsNoCase(std::string_view(name).substr(0, prefix.size()), prefix);
  };
  return startsWith("qv") || startsWith("quorvel");
}

Variant ItemWindowCommandBars(const Variant& inspector) {
  Variant safe = Variant::Nothing();
  Try([&] {
    safe = Variant(CreateObject("Redemption.SafeInspector"));
    Args none;
    Target(safe).Set("Item", none, inspector);
  });
  Variant bars = Variant::Nothing();
  if (Try([&] { bars = GetMember(safe, "CommandBars"); }) && bars.HoldsObject()) return bars;
  bars = Variant::Nothing();
  Try([&] { bars = GetMember(GetMember(safe, "Item"), "CommandBars"); });
  return bars.HoldsObject() ? bars : Variant::Nothing();
}

void CleanUpCommandBars(modQVL::ExecutionLog& tracer, const Variant& inspector) {
  modQVL::TraceScope trace(tracer, "mod2007", "CleanUpCommandBars");
  if (!inspector.HoldsObject()) return;
  const Variant bars = ItemWindowCommandBars(inspector);
  if (!bars.HoldsObject()) return;

  Variant standard = Variant::Nothing();
  auto* const ownBars = ObjectCast<office::CommandBars>(bars.AsObject().get());
  if (ownBars) {
    if (office::BarPtr found = BarsCleanOwnBars(*ownBars)) standard = Variant(ObjectPtr(std::move(found)));
  } else {
    for (const Variant& bar : BarsSnapshot(bars)) {
      std::string name;
      if (!Try([&] { name = BarsName(bar); })) continue;
      if (EqualsNoCase(name, "standard")) {
        standard = bar;
      } else if (HasProductPrefix(name) && !BarsIsBuiltIn(bar)) {
        Try([&] { CallMember(bar, "Delete"); });
      }
    }
  }
  if (!standard.HoldsObject()) Try([&] { standard = CallMember(bars, "Item", {Variant("Standard")}); });

  if (auto* ownStandard = standard.HoldsObject() ? ObjectCast<office::CommandBar>(standard.AsObject().get()) : nullptr) {
    BarsCleanOwnControls(*ownStandard);
  } else if (standard.HoldsObject()) {
    Variant controls = Variant::Nothing();
    Try([&] { controls = GetMember(standard, "Controls"); });
    for (const Variant& control : BarsSnapshot(controls)) {
      std::string tag;
      if (!Try([&] { tag = BarsTag(control); })) continue;
      if (BarsIsProductControl(tag) && !BarsIsBuiltIn(control)) Try([&] { CallMember(control, "Delete"); });
    }
  }

  Variant actions = Variant::Nothing();
  Try([&] { actions = BarsActionsMenu(bars); });
  if (!actions.HoldsObject()) return;
  if (ownBars) {
    if (auto* own = ObjectCast<office::CommandBar>(actions.AsObject().get())) {
      BarsDeleteOwnMenuEntries(*own);
      return;
    }
  }
  for (const char* caption : kBarsMenuEntries) BarsDeleteMenuEntry(actions, caption);
}

}  // namespace qv::mod2007
