#include "platform/office/control.h"

#include <algorithm>

#include "platform/automation/vbruntime.h"
#include "platform/office/args.h"
#include "platform/office/commandbar.h"
#include "platform/office/constants.h"
#include "platform/office/customisation.h"
#include "platform/office/office.h"
#include "platform/office/popup.h"
#include "platform/office/window.h"

namespace qv::office {

namespace {

std::int32_t DefaultWidth(std::int32_t type) {
  switch (type) {
    case mso::ControlEdit:
    case mso::ControlDropdown:
    case mso::ControlComboBox:
      return 100;
    case mso::ControlPopup:
      return 50;
    default:
      return 23;
  }
}

std::string StripAmpersands(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    if (c != '&') out.push_back(c);
  }
  return out;
}

}  // namespace

bool CaptionMatches(std::string_view caption, std::string_view wanted) {
  // Walked once side by side, the '&'s passed over and ASCII letters folded,
  // without the four copies the general rule makes: a lookup by caption
  // compares it with every control of the bar, a window's clean-up looks
  // several up, and nearly every comparison ends at its first letter. Up to
  // the first byte that is not ASCII the walk is the general rule itself
  // (each character folds to one character); from there the general rule
  // decides.
  const auto ascii = [](char c) { return static_cast<unsigned char>(c) < 0x80; };
  const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  std::size_t i = 0;
  std::size_t j = 0;
  for (;;) {
    while (i < caption.size() && caption[i] == '&') ++i;
    while (j < wanted.size() && wanted[j] == '&') ++j;
    if (i == caption.size() || j == wanted.size()) {
      if (i == caption.size() && j == wanted.size()) return true;
      const std::string_view rest = i == caption.size() ? wanted.substr(j) : caption.substr(i);
      if (std::all_of(rest.begin(), rest.end(), ascii)) return false;
      break;
    }
    if (!ascii(caption[i]) || !ascii(wanted[j])) break;
    if (fold(caption[i]) != fold(wanted[j])) return false;
    ++i;
    ++j;
  }
  return vb::FoldCase(StripAmpersands(caption)) == vb::FoldCase(StripAmpersands(wanted));
}

CommandBarControl::CommandBarControl(std::int32_t type, std::int32_t id, bool builtIn)
    : type_(type), id_(builtIn ? id : mso::CustomControlId), builtIn_(builtIn), width_(DefaultWidth(type)) {}

CommandBarControl::~CommandBarControl() = default;

void CommandBarControl::Fail(std::string_view member) const {
  std::string type = TypeName();
  throw AutomationError(err::E_FAIL, type, "Method '" + std::string(member) + "' of object '" + type + "' failed");
}

void CommandBarControl::Check(std::string_view member) const {
  if (dead_) Fail(member);
}

// ----- identity --------------------------------------------------------------

std::int32_t CommandBarControl::Type() const {
  Check("Type");
  return type_;
}

std::int32_t CommandBarControl::Id() const {
  Check("Id");
  return id_;
}

bool CommandBarControl::BuiltIn() const {
  Check("BuiltIn");
  return builtIn_;
}

bool CommandBarControl::Temporary() const { return temporary_; }

// ----- properties --------------------------------------------------------------

std::string CommandBarControl::Caption() const {
  Check("Caption");
  return caption_;
}
void CommandBarControl::SetCaption(std::string caption) {
  Check("Caption");
  caption_ = std::move(caption);
}
std::string CommandBarControl::Tag() const {
  Check("Tag");
  return tag_;
}
void CommandBarControl::SetTag(std::string tag) {
  Check("Tag");
  tag_ = std::move(tag);
}
std::string CommandBarControl::TooltipText() const {
  Check("TooltipText");
  return tooltip_;
}
void CommandBarControl::SetTooltipText(std::string text) {
  Check("TooltipText");
  tooltip_ = std::move(text);
}
std::string CommandBarControl::DescriptionText() const {
  Check("DescriptionText");
  return description_;
}
void CommandBarControl::SetDescriptionText(std::string text) {
  Check("DescriptionText");
  description_ = std::move(text);
}
std::string CommandBarControl::OnAction() const {
  Check("OnAction");
  return onAction_;
}
void CommandBarControl::SetOnAction(std::string macro) {
  Check("OnAction");
  onAction_ = std::move(macro);
  // A built-in control that runs a macro is no longer Office's own.
  if (!onAction_.empty()) builtIn_ = false;
}
std::string CommandBarControl::Parameter() const {
  Check("Parameter");
  return parameter_;
}
void CommandBarControl::SetParameter(std::string parameter) {
  Check("Parameter");
  parameter_ = std::move(parameter);
}
bool CommandBarControl::BeginGroup() const {
  Check("BeginGroup");
  return beginGroup_;
}
void CommandBarControl::SetBeginGroup(bool on) {
  Check("BeginGroup");
  beginGroup_ = on;
}
bool CommandBarControl::Enabled() const {
  Check("Enabled");
  return enabled_;
}
void CommandBarControl::SetEnabled(bool on) {
  Check("Enabled");
  enabled_ = on;
}
bool CommandBarControl::Visible() const {
  Check("Visible");
  return visible_;
}
void CommandBarControl::SetVisible(bool on) {
  Check("Visible");
  visible_ = on;
}
std::int32_t CommandBarControl::Width() const {
  Check("Width");
  return width_;
}
void CommandBarControl::SetWidth(std::int32_t pixels) {
  Check("Width");
  if (pixels < 0) Raise(err::InvalidCall, TypeName());
  width_ = pixels;
}
std::int32_t CommandBarControl::Height() const {
  Check("Height");
  return height_;
}
void CommandBarControl::SetHeight(std::int32_t pixels) {
  Check("Height");
  if (pixels < 0) Raise(err::InvalidCall, TypeName());
  height_ = pixels;
}
std::int32_t CommandBarControl::Priority() const {
  Check("Priority");
  return priority_;
}
void CommandBarControl::SetPriority(std::int32_t priority) {
  Check("Priority");
  if (priority < 0 || priority > 7) Raise(err::InvalidCall, TypeName());
  priority_ = priority;
}

std::int32_t CommandBarControl::Index() const {
  Check("Index");
  auto bar = parent_.lock();
  if (!bar) Fail("Index");
  auto items = bar->Items();
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].get() == this) return static_cast<std::int32_t>(i + 1);
  }
  // Absent from the window's current context: not among what the bar shows.
  return 0;
}

std::shared_ptr<CommandBar> CommandBarControl::Parent() const {
  Check("Parent");
  auto bar = parent_.lock();
  if (!bar) Fail("Parent");
  return bar;
}

std::shared_ptr<CommandBarSet> CommandBarControl::Window() const { return dead_ ? nullptr : window_.lock(); }

std::string CommandBarControl::DefaultAction() const { return builtIn_ ? defaultAction_ : std::string(); }

bool CommandBarControl::Present() const {
  if (contexts_.empty()) return true;
  auto window = window_.lock();
  if (!window) return true;
  const std::string& context = window->Context();
  if (presentFor_ && *presentFor_ == context) return presentAnswer_;
  presentAnswer_ = std::any_of(contexts_.begin(), contexts_.end(), [&](const std::string& pattern) {
    return vb::Like(context, pattern, vb::CompareMode::Text);
  });
  presentFor_ = context;
  return presentAnswer_;
}

bool CommandBarControl::Showing(bool forUser) const {
  if (dead_ || !visible_ || !Present()) return false;
  auto bar = parent_.lock();
  return bar && bar->Showing(forUser);
}

bool CommandBarControl::EnabledPath() const {
  if (dead_ || !enabled_) return false;
  auto bar = parent_.lock();
  return bar && bar->EnabledPath();
}

// ----- methods -------------------------------------------------------------------

ControlPtr CommandBarControl::Copy(const std::shared_ptr<CommandBar>& bar, std::int32_t before) {
  Check("Copy");
  auto target = bar ? bar : parent_.lock();
  if (!target || !target->Alive()) Fail("Copy");
  std::size_t slot = target->SlotBefore(before);
  auto copy = Clone(false);
  copy->temporary_ = false;
  target->Insert(copy, slot);
  KeepIfPermanent(copy);
  return copy;
}

void CommandBarControl::Move(const std::shared_ptr<CommandBar>& bar, std::int32_t before) {
  Check("Move");
  auto from = parent_.lock();
  auto target = bar ? bar : from;
  if (!from || !target || !target->Alive()) Fail("Move");
  // Moving a popup into itself would lose it.
  for (auto holder = target; holder;) {
    std::shared_ptr<CommandBarControl> owner = holder->OwnerPopup();
    if (!owner) break;
    if (owner.get() == this) Raise(err::InvalidCall, TypeName());
    holder = owner->ParentOrNull();
  }
  auto self = std::static_pointer_cast<CommandBarControl>(shared_from_this());
  std::size_t slot = target->SlotBefore(before);
  if (target == from) {
    // The slot was counted with the control still in place.
    const auto& all = from->AllControls();
    auto pos = static_cast<std::size_t>(std::find(all.begin(), all.end(), self) - all.begin());
    if (pos < slot) --slot;
  }
  from->Remove(*this);
  target->Insert(self, slot);
  if (persisted_) persisted_->barName = target->Name();
}

void CommandBarControl::Delete() {
  Check("Delete");
  auto self = std::static_pointer_cast<CommandBarControl>(shared_from_this());
  if (persisted_) {
    if (auto window = window_.lock(); window && window->Owner()) {
      window->Owner()->Customisations(window->Kind()).Remove(persisted_);
    }
    persisted_.reset();
  }
  if (auto bar = parent_.lock()) bar->Remove(*this);
  MarkDead();
}

void CommandBarControl::Execute() {
  Check("Execute");
  if (!enabled_) Fail("Execute");
}

bool CommandBarControl::UserClick() { return !dead_ && Showing(true) && EnabledPath(); }

// ----- plumbing ------------------------------------------------------------------

ControlPtr CommandBarControl::Clone(bool forStore) const {
  auto c = MakeEmpty();
  c->type_ = type_;
  c->id_ = id_;
  c->builtIn_ = builtIn_;
  c->temporary_ = temporary_;
  c->caption_ = caption_;
  c->tag_ = tag_;
  c->tooltip_ = tooltip_;
  c->description_ = description_;
  c->onAction_ = onAction_;
  c->parameter_ = parameter_;
  c->beginGroup_ = beginGroup_;
  c->enabled_ = enabled_;
  c->visible_ = visible_;
  c->width_ = width_;
  c->height_ = height_;
  c->priority_ = priority_;
  c->defaultAction_ = defaultAction_;
  c->CopyKindState(*this, forStore);
  return c;
}

void CommandBarControl::CopyKindState(const CommandBarControl&, bool) {}

void CommandBarControl::Attach(const std::weak_ptr<CommandBarSet>& window, const std::weak_ptr<CommandBar>& parent) {
  window_ = window;
  parent_ = parent;
}

void CommandBarControl::MarkDead() { dead_ = true; }

void CommandBarControl::ForEachInside(const std::function<void(const ControlPtr&)>&, bool) const {}

// ----- by-name members -------------------------------------------------------------

const MemberTable& CommandBarControl::CommonMembers() {
  using C = CommandBarControl;
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<C>(
        "BeginGroup", [](C& c) { return Variant(c.BeginGroup()); },
        [](C& c, const Variant& v) { c.SetBeginGroup(v.ToBool()); });
    t.Property<C>("BuiltIn", [](C& c) { return Variant(c.BuiltIn()); });
    t.Property<C>(
        "Caption", [](C& c) { return Variant(c.Caption()); },
        [](C& c, const Variant& v) { c.SetCaption(v.ToString()); });
    t.Property<C>(
        "DescriptionText", [](C& c) { return Variant(c.DescriptionText()); },
        [](C& c, const Variant& v) { c.SetDescriptionText(v.ToString()); });
    t.Property<C>(
        "Enabled", [](C& c) { return Variant(c.Enabled()); }, [](C& c, const Variant& v) { c.SetEnabled(v.ToBool()); });
    t.Property<C>(
        "Height", [](C& c) { return Variant(c.Height()); }, [](C& c, const Variant& v) { c.SetHeight(v.ToLong()); });
    t.Property<C>("Id", [](C& c) { return Variant(c.Id()); });
    t.Property<C>("Index", [](C& c) { return Variant(c.Index()); });
    t.Property<C>(
        "OnAction", [](C& c) { return Variant(c.OnAction()); },
        [](C& c, const Variant& v) { c.SetOnAction(v.ToString()); });
    t.Property<C>(
        "Parameter", [](C& c) { return Variant(c.Parameter()); },
        [](C& c, const Variant& v) { c.SetParameter(v.ToString()); });
    t.ObjectProperty<C>("Parent", [](C& c) { return Variant(c.Parent()); });
    t.Property<C>(
        "Priority", [](C& c) { return Variant(c.Priority()); },
        [](C& c, const Variant& v) { c.SetPriority(v.ToLong()); });
    t.Property<C>(
        "Tag", [](C& c) { return Variant(c.Tag()); }, [](C& c, const Variant& v) { c.SetTag(v.ToString()); });
    t.Property<C>(
        "TooltipText", [](C& c) { return Variant(c.TooltipText()); },
        [](C& c, const Variant& v) { c.SetTooltipText(v.ToString()); });
    t.Property<C>("Type", [](C& c) { return Variant(c.Type()); });
    t.Property<C>(
        "Visible", [](C& c) { return Variant(c.Visible()); }, [](C& c, const Variant& v) { c.SetVisible(v.ToBool()); });
    t.Property<C>(
        "Width", [](C& c) { return Variant(c.Width()); }, [](C& c, const Variant& v) { c.SetWidth(v.ToLong()); });
    t.Method<C>("Copy", [](C& c, Args& a) {
      ArgCount(a, 0, 2, "Copy");
      return Variant(c.Copy(OptBar(a, 0), OptLong(a, 1).value_or(0)));
    });
    t.Method<C>("Move", [](C& c, Args& a) {
      ArgCount(a, 0, 2, "Move");
      c.Move(OptBar(a, 0), OptLong(a, 1).value_or(0));
      return Variant();
    });
    // Delete(Temporary): the argument makes no difference here.
    t.Method<C>("Delete", [](C& c, Args& a) {
      ArgCount(a, 0, 1, "Delete");
      c.Delete();
      return Variant();
    });
    t.Method<C>("Execute", [](C& c, Args& a) {
      ArgCount(a, 0, 0, "Execute");
      c.Execute();
      return Variant();
    });
    t.Method<C>("SetFocus", [](C& c, Args& a) {
      ArgCount(a, 0, 0, "SetFocus");
      c.Check("SetFocus");
      return Variant();
    });
    return t;
  }();
  return table;
}

const MemberTable& CommandBarControl::Members() const { return CommonMembers(); }

}  // namespace qv::office
