#include "platform/office/commandbar.h"

#include <algorithm>

#include "platform/automation/object_cast.h"
#include "platform/office/args.h"
#include "platform/office/builtin_layout.h"
#include "platform/office/button.h"
#include "platform/office/combobox.h"
#include "platform/office/commandbars.h"
#include "platform/office/controls.h"
#include "platform/office/customisation.h"
#include "platform/office/office.h"
#include "platform/office/popup.h"
#include "platform/office/window.h"

namespace qv::office {

// ----- FindCriteria --------------------------------------------------------------

FindCriteria FindCriteria::FromArgs(const Args& args, bool takesRecursive) {
  ArgCount(args, 0, takesRecursive ? 5 : 4, "FindControl");
  FindCriteria c;
  if (auto type = OptLong(args, 0); type && *type > 0) c.type = *type;
  if (auto id = OptLong(args, 1); id && *id > 0) c.id = *id;
  if (auto tag = OptText(args, 2); tag && !tag->empty()) c.tag = *tag;
  c.visibleOnly = OptBool(args, 3, false);
  c.recursive = takesRecursive && OptBool(args, 4, false);
  return c;
}

bool FindCriteria::Matches(const CommandBarControl& control) const {
  if (type && control.Type() != *type) return false;
  if (id && control.Id() != *id) return false;
  if (tag && control.TagView() != *tag) return false;
  if (visibleOnly && !control.Showing(false)) return false;
  return true;
}

namespace {

// The controls FindControl looks at on `bar` in VisitItems' order: each one
// that matches, and each popup to look inside when the search is recursive.
// Presence in the window's context, the dearer question, is asked last and
// only of those: most controls a search passes are neither.
template <class Visit>
bool VisitCandidates(const CommandBar& bar, const FindCriteria& criteria, Visit&& visit) {
  for (const ControlPtr& c : bar.AllControls()) {
    const bool matches = criteria.Matches(*c);
    CommandBarPopup* const popup = criteria.recursive ? ObjectCast<CommandBarPopup>(c.get()) : nullptr;
    if ((matches || popup) && c->Present() && visit(c, matches, popup)) return true;
  }
  return false;
}

ControlPtr FindInBar(const CommandBar& bar, const FindCriteria& criteria) {
  ControlPtr found;
  VisitCandidates(bar, criteria, [&](const ControlPtr& c, bool matches, CommandBarPopup* popup) {
    found = matches ? c : FindInBar(*popup->Bar(), criteria);
    return found != nullptr;
  });
  return found;
}

void FindAllIn(const CommandBar& bar, const FindCriteria& criteria, std::vector<ControlPtr>& out) {
  VisitCandidates(bar, criteria, [&](const ControlPtr& c, bool matches, CommandBarPopup* popup) {
    if (matches) out.push_back(c);
    if (popup) FindAllIn(*popup->Bar(), criteria, out);
    return false;
  });
}

}  // namespace

// ----- CommandBar ------------------------------------------------------------------

CommandBar::CommandBar(std::string name, bool builtIn, std::int32_t barType, std::int32_t position, bool temporary)
    : name_(std::move(name)), builtIn_(builtIn), barType_(barType), position_(position), temporary_(temporary) {}

CommandBar::~CommandBar() = default;

void CommandBar::Check(std::string_view member) const {
  if (dead_) {
    throw AutomationError(err::E_FAIL, "CommandBar",
                          "Method '" + std::string(member) + "' of object 'CommandBar' failed");
  }
}

std::string CommandBar::Name() const {
  Check("Name");
  return name_;
}

void CommandBar::SetName(std::string name) {
  Check("Name");
  if (builtIn_) {
    throw AutomationError(err::E_FAIL, "CommandBar", "Method 'Name' of object 'CommandBar' failed");
  }
  if (name.empty()) Raise(err::InvalidCall, "CommandBar");
  if (auto window = window_.lock()) {
    auto other = window->Bars()->Find(name);
    if (other && other.get() != this) Raise(err::InvalidCall, "CommandBar");
  }
  name_ = std::move(name);
}

bool CommandBar::BuiltIn() const {
  Check("BuiltIn");
  return builtIn_;
}

bool CommandBar::Temporary() const { return temporary_; }

bool CommandBar::Visible() const {
  Check("Visible");
  return visible_;
}

void CommandBar::SetVisible(bool on) {
  Check("Visible");
  visible_ = on;
}

bool CommandBar::Enabled() const {
  Check("Enabled");
  return enabled_;
}

void CommandBar::SetEnabled(bool on) {
  Check("Enabled");
  enabled_ = on;
}

std::int32_t CommandBar::Position() const {
  Check("Position");
  return position_;
}

void CommandBar::SetPosition(std::int32_t position) {
  Check("Position");
  // Menus stay where their popup is; toolbars dock on a side or float.
  if (barType_ == mso::BarTypePopup || position < mso::BarLeft || position > mso::BarFloating) {
    Raise(err::InvalidCall, "CommandBar");
  }
  position_ = position;
}

std::int32_t CommandBar::BarType() const {
  Check("Type");
  return barType_;
}

std::int32_t CommandBar::Index() const {
  Check("Index");
  auto window = window_.lock();
  if (!window) return 0;
  auto bars = window->Bars()->Items();
  for (std::size_t i = 0; i < bars.size(); ++i) {
    if (bars[i].get() == this) return static_cast<std::int32_t>(i + 1);
  }
  return 0;
}

Variant CommandBar::Parent() const {
  Check("Parent");
  if (auto popup = ownerPopup_.lock()) return Variant(ObjectPtr(popup));
  if (auto window = window_.lock()) return window->WindowObject();
  return Variant::Nothing();
}

std::shared_ptr<CommandBarControls> CommandBar::Controls() {
  Check("Controls");
  return CommandBarControls::Of(std::static_pointer_cast<CommandBar>(shared_from_this()));
}

std::vector<ControlPtr> CommandBar::Items() const {
  std::vector<ControlPtr> out;
  out.reserve(controls_.size());
  for (const auto& c : controls_) {
    if (c->Present()) out.push_back(c);
  }
  return out;
}

std::int32_t CommandBar::Count() const {
  Check("Count");
  std::int32_t count = 0;
  VisitItems([&count](const ControlPtr&) {
    ++count;
    return false;
  });
  return count;
}

ControlPtr CommandBar::FindByCaption(std::string_view caption) const {
  Check("Item");
  ControlPtr found;
  VisitItems([&](const ControlPtr& c) {
    if (!CaptionMatches(c->CaptionView(), caption)) return false;
    found = c;
    return true;
  });
  return found;
}

ControlPtr CommandBar::Item(const Variant& indexOrCaption) const {
  Variant key = indexOrCaption.Value();
  if (key.IsString()) {
    if (auto found = FindByCaption(key.AsString())) return found;
    Raise(err::InvalidCall, "CommandBarControls");
  }
  Check("Item");
  auto items = Items();
  if (key.IsNull() || key.IsEmpty() || key.IsMissing()) Raise(err::InvalidCall, "CommandBarControls");
  auto index = key.ToLong();
  if (index < 1 || index > static_cast<std::int32_t>(items.size())) Raise(err::InvalidCall, "CommandBarControls");
  return items[static_cast<std::size_t>(index - 1)];
}

std::size_t CommandBar::SlotBefore(std::int32_t before) const {
  if (before == 0) return controls_.size();
  auto items = Items();
  if (before < 1 || before > static_cast<std::int32_t>(items.size()) + 1) Raise(err::InvalidCall, "CommandBarControls");
  if (before == static_cast<std::int32_t>(items.size()) + 1) return controls_.size();
  const auto& at = items[static_cast<std::size_t>(before - 1)];
  return static_cast<std::size_t>(std::find(controls_.begin(), controls_.end(), at) - controls_.begin());
}

ControlPtr CommandBar::Add(std::int32_t type, std::int32_t id, std::string parameter, std::int32_t before,
                           bool temporary) {
  Check("Add");
  std::size_t slot = SlotBefore(before);
  ControlPtr control;
  if (id > mso::CustomControlId) {
    auto window = window_.lock();
    const BuiltInControl* def = FindBuiltIn(window ? window->Kind() : WindowKind::Explorer, id);
    if (!def) Raise(err::InvalidCall, "CommandBarControls");
    control = MakeBuiltIn(*def);
    // Put on a bar by code, it shows in every context.
    control->SetContexts({});
  } else {
    switch (type) {
      case mso::ControlButton:
        control = std::make_shared<CommandBarButton>();
        break;
      case mso::ControlEdit:
      case mso::ControlDropdown:
      case mso::ControlComboBox:
        control = std::make_shared<CommandBarComboBox>(type);
        break;
      case mso::ControlPopup:
        control = std::make_shared<CommandBarPopup>();
        break;
      default:
        Raise(err::InvalidCall, "CommandBarControls");
    }
  }
  control->SetTemporary(temporary);
  control->SetParameter(std::move(parameter));
  Insert(control, slot);
  KeepIfPermanent(control);
  return control;
}

ControlPtr CommandBar::FindControl(const FindCriteria& criteria) const {
  Check("FindControl");
  return FindInBar(*this, criteria);
}

void CommandBar::FindAll(const FindCriteria& criteria, std::vector<ControlPtr>& out) const {
  Check("FindControls");
  FindAllIn(*this, criteria, out);
}

void CommandBar::Delete() {
  Check("Delete");
  // Office's own bars, and the bars inside popups, cannot be deleted.
  if (builtIn_ || !ownerPopup_.expired()) {
    throw AutomationError(err::E_FAIL, "CommandBar", "Method 'Delete' of object 'CommandBar' failed");
  }
  auto window = window_.lock();
  if (persisted_) {
    if (window && window->Owner()) window->Owner()->Customisations(window->Kind()).Remove(persisted_);
    persisted_.reset();
  }
  if (window) window->Bars()->RemoveTopLevel(*this);
  MarkDead();
}

bool CommandBar::Showing(bool forUser) const {
  if (dead_) return false;
  if (auto popup = ownerPopup_.lock()) return forUser && popup->Showing(true);
  if (barType_ == mso::BarTypePopup) return forUser;
  return visible_;
}

bool CommandBar::EnabledPath() const {
  if (dead_ || !enabled_) return false;
  if (auto popup = ownerPopup_.lock()) return popup->EnabledPath();
  return true;
}

void CommandBar::Insert(ControlPtr control, std::size_t at) {
  at = std::min(at, controls_.size());
  controls_.insert(controls_.begin() + static_cast<std::ptrdiff_t>(at), control);
  control->Attach(window_, std::static_pointer_cast<CommandBar>(shared_from_this()));
}

void CommandBar::Remove(const CommandBarControl& control) {
  std::erase_if(controls_, [&](const ControlPtr& c) { return c.get() == &control; });
}

void CommandBar::Attach(const std::weak_ptr<CommandBarSet>& window, const std::weak_ptr<CommandBarPopup>& owner) {
  window_ = window;
  ownerPopup_ = owner;
  auto self = std::static_pointer_cast<CommandBar>(shared_from_this());
  for (const auto& c : controls_) c->Attach(window, self);
}

void CommandBar::MarkDead() {
  dead_ = true;
  for (const auto& c : controls_) c->MarkDead();
}

BarPtr CommandBar::Clone(bool forStore) const {
  auto bar = std::make_shared<CommandBar>(name_, builtIn_, barType_, position_, temporary_);
  bar->visible_ = visible_;
  bar->enabled_ = enabled_;
  for (const auto& c : controls_) {
    if (forStore && c->Temporary()) continue;
    bar->controls_.push_back(c->Clone(forStore));
  }
  return bar;
}

bool CommandBar::KeepsCustomisation() const {
  if (!builtIn_) return false;
  auto popup = ownerPopup_.lock();
  if (!popup) return true;
  auto holder = popup->ParentOrNull();
  return holder && holder->KeepsCustomisation();
}

std::vector<Variant> CommandBar::Enumerate() {
  Check("Controls");
  std::vector<Variant> out;
  for (const auto& c : Items()) out.emplace_back(ObjectPtr(c));
  return out;
}

const MemberTable& CommandBar::Members() const {
  using B = CommandBar;
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<B>("BuiltIn", [](B& b) { return Variant(b.BuiltIn()); });
    t.ObjectProperty<B>("Controls", [](B& b) { return Variant(b.Controls()); });
    t.Method<B>("Delete", [](B& b, Args& a) {
      ArgCount(a, 0, 0, "Delete");
      b.Delete();
      return Variant();
    });
    t.Property<B>(
        "Enabled", [](B& b) { return Variant(b.Enabled()); }, [](B& b, const Variant& v) { b.SetEnabled(v.ToBool()); });
    t.Method<B>("FindControl", [](B& b, Args& a) {
      return Variant(b.FindControl(FindCriteria::FromArgs(a, true)));
    });
    t.Property<B>("Index", [](B& b) { return Variant(b.Index()); });
    t.Property<B>(
        "Name", [](B& b) { return Variant(b.Name()); }, [](B& b, const Variant& v) { b.SetName(v.ToString()); });
    t.Property<B>("NameLocal", [](B& b) { return Variant(b.Name()); });
    t.ObjectProperty<B>("Parent", [](B& b) { return b.Parent(); });
    t.Property<B>(
        "Position", [](B& b) { return Variant(b.Position()); },
        [](B& b, const Variant& v) { b.SetPosition(v.ToLong()); });
    t.Property<B>("Type", [](B& b) { return Variant(b.BarType()); });
    t.Property<B>(
        "Visible", [](B& b) { return Variant(b.Visible()); }, [](B& b, const Variant& v) { b.SetVisible(v.ToBool()); });
    return t;
  }();
  return table;
}

}  // namespace qv::office
