/*
 * Gives command buttons, check boxes and option buttons their behaviour: how a new value is
 * converted and stored, which events follow, and what script reaches by name. Script writes arrive
 * through SetValue and a person's clicks through OnUserClick; for check boxes and option buttons
 * both lead to SetState or SetChecked, which store the value and raise the events. The Default,
 * Cancel and option roles are exclusive, so taking one also writes the fields of neighbouring
 * controls found through the host.
 */
#include "platform/forms/button_controls.h"

#include "platform/forms/container.h"
#include "platform/forms/keys.h"

namespace qv::forms {

namespace {

// Every command button of the window (or form page) that holds `c`.
template <class F>
void ForEachButtonOfWindow(Control& c, F&& f) {
  // A button not yet placed in a container has no neighbours, so it takes the role without
  // clearing it elsewhere.
  ControlHost* host = c.Host();
  if (!host) return;
  // The walk starts at the root, not at the direct host, so a button inside a nested container
  // gives up the role too.
  for (auto& other : host->Root().Descendants()) {
    if (auto b = std::dynamic_pointer_cast<CommandButton>(other); b && b.get() != &c) f(*b);
  }
}
}  // namespace

// ----- CommandButton --------------------------------------------------------------

void CommandButton::SetDefault(bool d) {
  // Only taking the role touches other buttons; SetDefault(false) can leave the window with no
  // default button.
  if (d) ForEachButtonOfWindow(*this, [](CommandButton& b) { b.default_ = false; });
  default_ = d;
}

void CommandButton::SetCancel(bool c) {
  if (c) ForEachButtonOfWindow(*this, [](CommandButton& b) { b.cancel_ = false; });
  cancel_ = c;
}

void CommandButton::SetValue(const Variant& v) {
  // Nothing is stored: True raises Click, False does nothing, and Value goes on reading False.
  if (ToBoolProperty(v, *this, "Value")) Raise("Click");
}

const MemberTable& CommandButton::Members() const {
  // Built once, on the first call, and shared by all command buttons, so the lambdas must work on
  // the control passed to them and capture none.
  static const MemberTable table = [] {
    MemberTable t;
    t.Inherit(CommonMembers());
    AddValueMember(t);
    t.Property<CommandButton>("Caption", [](CommandButton& c) { return Variant(c.Caption()); },
                              [](CommandButton& c, const Variant& v) { c.SetCaption(v.Text()); });
    t.Property<CommandButton>("Default", [](CommandButton& c) { return Variant(c.IsDefault()); },
                              [](CommandButton& c, const Variant& v) { c.SetDefault(ToBoolProperty(v, c, "Default")); });
    t.Property<CommandButton>("Cancel", [](CommandButton& c) { return Variant(c.IsCancel()); },
                              [](CommandButton& c, const Variant& v) { c.SetCancel(ToBoolProperty(v, c, "Cancel")); });
    t.Property<CommandButton>("Picture", [](CommandButton& c) { return c.Picture(); },
                                    [](CommandButton& c, const Variant& v) { c.SetPicture(v); });
    t.Property<CommandButton>("Style", [](CommandButton& c) { return Variant::Long(c.Style()); },
                              [](CommandButton& c, const Variant& v) {
                                c.SetStyle(static_cast<int>(ToLongProperty(v, c, "Style")));
                              });
    return t;
  }();
  return table;
}

// ----- CheckBox -----------------------------------------------------------------------

void CheckBox::SetState(State s) {
  // Writing the state the box already has raises no event.
  if (s == state_) return;
  // Stored before the events, so a handler that reads Value sees the new state.
  state_ = s;
  Raise("Change");
  if (s != State::Grey) Raise("Click");
}

Variant CheckBox::GetValue() const {
  // The enum's numbers are the script values here: a grey box reads 2.
  if (GetDialect() == Dialect::WindowForm) return Variant::Integer(static_cast<std::int16_t>(state_));
  if (state_ == State::Grey) return Variant::Null();
  return Variant(state_ == State::Checked);
}

void CheckBox::SetValue(const Variant& v) {
  Variant value = v.Value();
  // Null greys the box even when TripleState is off.
  if (value.IsNull()) return SetState(State::Grey);
  if (value.IsBoolean()) return SetState(value.ToBool() ? State::Checked : State::Unchecked);
  long n = ToLongProperty(value, *this, "Value");
  switch (n) {
    case 0: return SetState(State::Unchecked);
    case 1:
    // True converted to a number is -1 in VB, so it ticks the box just as 1 does.
    case -1: return SetState(State::Checked);
    case 2: return SetState(State::Grey);
    default: InvalidValue("Value");
  }
}

void CheckBox::OnUserClick() {
  // A locked box still reports the click, but keeps its state and raises no Change.
  if (locked_) {
    Raise("Click");
    return;
  }
  State next = State::Checked;
  if (state_ == State::Checked) next = tripleState_ ? State::Grey : State::Unchecked;
  else if (state_ == State::Grey) next = tripleState_ ? State::Unchecked : State::Checked;
  if (next == State::Grey) {
    state_ = next;
    Raise("Change");
    Raise("Click");  // a person's click is a click even into the grey state
    return;
  }
  // The chosen state always differs from the current one, so the early return in SetState cannot
  // swallow this click.
  SetState(next);
}

void CheckBox::OnCharacter(int code) {
  if (code == key::Space) OnUserClick();
}

const MemberTable& CheckBox::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Inherit(CommonMembers());
    AddValueMember(t);
    t.Property<CheckBox>("Caption", [](CheckBox& c) { return Variant(c.Caption()); },
                         [](CheckBox& c, const Variant& v) { c.SetCaption(v.Text()); });
    t.Property<CheckBox>("TripleState", [](CheckBox& c) { return Variant(c.TripleState()); },
                         [](CheckBox& c, const Variant& v) { c.SetTripleState(ToBoolProperty(v, c, "TripleState")); });
    t.Property<CheckBox>("Alignment", [](CheckBox& c) { return Variant::Long(c.Alignment()); },
                         [](CheckBox& c, const Variant& v) {
                           c.SetAlignment(static_cast<int>(ToLongProperty(v, c, "Alignment")));
                         });
    t.Property<CheckBox>("Locked", [](CheckBox& c) { return Variant(c.Locked()); },
                         [](CheckBox& c, const Variant& v) { c.SetLocked(ToBoolProperty(v, c, "Locked")); });
    return t;
  }();
  return table;
}

// ----- OptionButton -------------------------------------------------------------------

void OptionButton::SetChecked(bool v) {
  if (v == value_) return;
  if (v) {
    if (ControlHost* host = Host()) {
      // Only direct children of the same host are searched, so a nested container forms a group of
      // its own.
      for (auto& other : host->Children()) {
        auto o = std::dynamic_pointer_cast<OptionButton>(other);
        if (!o || o.get() == this || !o->value_) continue;
        // GroupName counts on form pages only and ignores case; buttons with no name match each
        // other and so form one group.
        if (GetDialect() == Dialect::FormsPage && !EqualsNoCase(o->group_, group_)) continue;
        // Written directly, because a button cleared by its neighbour raises Change but no Click.
        // This button still reads False while those handlers run.
        o->value_ = false;
        o->Raise("Change");
      }
    }
  }
  value_ = v;
  Raise("Change");
  if (v) Raise("Click");
}

Variant OptionButton::GetValue() const { return Variant(value_); }

void OptionButton::SetValue(const Variant& v) { SetChecked(ToBoolProperty(v.Value(), *this, "Value")); }

void OptionButton::OnUserClick() {
  // Clicking a button that is already set never clears it; it raises Click alone.
  if (!value_) SetChecked(true);
  else Raise("Click");
}

const MemberTable& OptionButton::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Inherit(CommonMembers());
    AddValueMember(t);
    t.Property<OptionButton>("Caption", [](OptionButton& c) { return Variant(c.Caption()); },
                             [](OptionButton& c, const Variant& v) { c.SetCaption(v.Text()); });
    t.Property<OptionButton>("GroupName", [](OptionButton& c) { return Variant(c.GroupName()); },
                             [](OptionButton& c, const Variant& v) { c.SetGroupName(v.Text()); });
    return t;
  }();
  return table;
}

}  // namespace qv::forms
