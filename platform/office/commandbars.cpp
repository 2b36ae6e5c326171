#include "platform/office/commandbars.h"

#include "platform/automation/object_cast.h"
#include "platform/automation/vbruntime.h"
#include "platform/office/args.h"
#include "platform/office/controls.h"
#include "platform/office/customisation.h"
#include "platform/office/office.h"
#include "platform/office/popup.h"
#include "platform/office/window.h"

namespace qv::office {

namespace {

// Calls `visit` with each popup VisitItems lists on `bar`, in order, until
// a visit answers true. A control's kind is asked before its presence: most
// controls of a menu are no popups, and presence is the dearer question
// (the window's context matched), asked at every walk of every menu.
template <class Visit>
bool VisitPopups(const CommandBar& bar, Visit&& visit) {
  for (const ControlPtr& c : bar.AllControls()) {
    auto* popup = ObjectCast<CommandBarPopup>(c.get());
    if (popup && c->Present() && visit(*popup)) return true;
  }
  return false;
}

// The bars of the built-in menus on `bar`, depth first.
void MenuBars(const CommandBar& bar, std::vector<BarPtr>& out) {
  VisitPopups(bar, [&](const CommandBarPopup& popup) {
    auto inner = popup.Bar();
    if (inner->BuiltIn()) out.push_back(inner);
    MenuBars(*inner, out);
    return false;
  });
}

// Whether a bar's name is `name` as a Text comparison has it: compared in
// place, where folding both names made two texts for each bar looked at
// (a new item window looks for its bars about twenty times).
bool BarNamed(const CommandBar& bar, std::string_view name) {
  return vb::StrComp(bar.Name(), name, vb::CompareMode::Text) == 0;
}

// The first of MenuBars' bars named `name`, without listing the others:
// every probe for a bar a window lacks walked and copied all of its menus.
BarPtr FindMenuBar(const CommandBar& bar, std::string_view name) {
  BarPtr found;
  VisitPopups(bar, [&](const CommandBarPopup& popup) {
    auto inner = popup.Bar();
    found = inner->BuiltIn() && BarNamed(*inner, name) ? inner : FindMenuBar(*inner, name);
    return found != nullptr;
  });
  return found;
}

}  // namespace

CommandBars::CommandBars(std::weak_ptr<CommandBarSet> window) : window_(std::move(window)) {}

CommandBars::~CommandBars() = default;

void CommandBars::Check(std::string_view member) const {
  if (dead_) {
    throw AutomationError(err::E_FAIL, "CommandBars",
                          "Method '" + std::string(member) + "' of object 'CommandBars' failed");
  }
}

std::vector<BarPtr> CommandBars::Items() const {
  Check("Item");
  std::vector<BarPtr> out(bars_.begin(), bars_.end());
  for (const auto& bar : bars_) MenuBars(*bar, out);
  return out;
}

std::int32_t CommandBars::Count() const { return static_cast<std::int32_t>(Items().size()); }

BarPtr CommandBars::Find(std::string_view name) const {
  // Items' order: the window's own bars, then each one's menus.
  Check("Item");
  for (const auto& bar : bars_) {
    if (BarNamed(*bar, name)) return bar;
  }
  for (const auto& bar : bars_) {
    if (auto found = FindMenuBar(*bar, name)) return found;
  }
  return nullptr;
}

BarPtr CommandBars::Item(const Variant& indexOrName) const {
  Check("Item");
  Variant key = indexOrName.Value();
  if (key.IsString()) {
    if (auto bar = Find(key.AsString())) return bar;
    Raise(err::InvalidCall, "CommandBars");
  }
  if (key.IsNull() || key.IsEmpty() || key.IsMissing()) Raise(err::InvalidCall, "CommandBars");
  auto items = Items();
  auto index = key.ToLong();
  if (index < 1 || index > static_cast<std::int32_t>(items.size())) Raise(err::InvalidCall, "CommandBars");
  return items[static_cast<std::size_t>(index - 1)];
}

BarPtr CommandBars::Add(std::string name, std::int32_t position, bool menuBar, bool temporary) {
  Check("Add");
  if (position < mso::BarLeft || position > mso::BarPopup) Raise(err::InvalidCall, "CommandBars");
  if (name.empty()) {
    do {
      name = "Custom " + std::to_string(++customCounter_);
    } while (Find(name));
  } else if (Find(name)) {
    Raise(err::InvalidCall, "CommandBars");
  }
  std::int32_t type = position == mso::BarPopup ? mso::BarTypePopup : menuBar ? mso::BarTypeMenuBar : mso::BarTypeNormal;
  auto bar = std::make_shared<CommandBar>(std::move(name), false, type, position, temporary);
  AddTopLevel(bar);
  if (!temporary) {
    if (auto window = window_.lock(); window && window->Owner()) {
      window->Owner()->Customisations(window->Kind()).AddBar(bar);
    }
  }
  return bar;
}

ControlPtr CommandBars::FindControl(const FindCriteria& criteria) const {
  Check("FindControl");
  FindCriteria everywhere = criteria;
  everywhere.recursive = true;
  for (const auto& bar : bars_) {
    if (auto found = bar->FindControl(everywhere)) return found;
  }
  return nullptr;
}

std::vector<ControlPtr> CommandBars::FindControls(const FindCriteria& criteria) const {
  Check("FindControls");
  FindCriteria everywhere = criteria;
  everywhere.recursive = true;
  std::vector<ControlPtr> out;
  for (const auto& bar : bars_) bar->FindAll(everywhere, out);
  return out;
}

BarPtr CommandBars::ActiveMenuBar() const {
  Check("ActiveMenuBar");
  for (const auto& bar : bars_) {
    if (bar->BarType() == mso::BarTypeMenuBar) return bar;
  }
  return nullptr;
}

Variant CommandBars::Parent() const {
  Check("Parent");
  if (auto window = window_.lock()) return window->WindowObject();
  return Variant::Nothing();
}

void CommandBars::AddTopLevel(BarPtr bar) {
  bars_.push_back(bar);
  bar->Attach(window_, {});
}

void CommandBars::RemoveTopLevel(const CommandBar& bar) {
  std::erase_if(bars_, [&](const BarPtr& b) { return b.get() == &bar; });
}

void CommandBars::MarkDead() {
  dead_ = true;
  for (const auto& bar : bars_) bar->MarkDead();
  bars_.clear();
}

std::vector<Variant> CommandBars::Enumerate() {
  std::vector<Variant> out;
  for (const auto& bar : Items()) out.emplace_back(ObjectPtr(bar));
  return out;
}

const MemberTable& CommandBars::Members() const {
  using B = CommandBars;
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<B>("Count", [](B& b) { return Variant(b.Count()); });
    t.Method<B>("Item", [](B& b, Args& a) {
      ArgCount(a, 1, 1, "Item");
      return Variant(b.Item(a[0]));
    });
    // Add(Name, Position, MenuBar, Temporary)
    t.Method<B>("Add", [](B& b, Args& a) {
      ArgCount(a, 0, 4, "Add");
      return Variant(b.Add(OptText(a, 0).value_or(""), OptLong(a, 1).value_or(mso::BarFloating), OptBool(a, 2, false),
                           OptBool(a, 3, false)));
    });
    t.Method<B>("FindControl", [](B& b, Args& a) {
      return Variant(b.FindControl(FindCriteria::FromArgs(a, false)));
    });
    t.Method<B>("FindControls", [](B& b, Args& a) {
      auto found = b.FindControls(FindCriteria::FromArgs(a, false));
      if (found.empty()) return Variant::Nothing();
      return Variant(CommandBarControls::Fixed(std::move(found)));
    });
    t.ObjectProperty<B>("ActiveMenuBar", [](B& b) { return Variant(b.ActiveMenuBar()); });
    t.ObjectProperty<B>("Parent", [](B& b) { return b.Parent(); });
    t.Default("Item");
    return t;
  }();
  return table;
}

}  // namespace qv::office
