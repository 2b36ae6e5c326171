/*
 * Implements the behaviour controls share: geometry, common properties, focus, simulated input,
 * notification of views and the table that exposes it all to scripts by name. A by-name set or
 * call runs through the member table into the typed setters, which refuse bad values before
 * storing them, and then tells the views. Input from a person enters through the User* methods,
 * which raise events and hand the outcome to virtual hooks that subclasses override. Questions of
 * focus and interactivity climb through the parent container, which is held weakly, so a control
 * can outlive its container or stand alone.
 */
#include "platform/forms/control.h"

#include <atomic>

#include "platform/forms/container.h"
#include "platform/forms/errors.h"
#include "platform/forms/keys.h"

namespace qv::forms {

namespace {

// Shared by all controls and atomic, so two controls made at the same moment on different threads
// still get different serials.
std::atomic<std::uint64_t> nextSerial{1};

// What `Object` of a control returns: the same control seen through its
// interface name. Every member goes to the control itself.
class HostedControlObject : public Object {
 public:
  // Owns the control strongly, while the control keeps only a weak pointer back in hosted_. That
  // avoids an ownership cycle, and a script holding just this object still keeps the control
  // alive.
  explicit HostedControlObject(std::shared_ptr<Control> control) : control_(std::move(control)) {}
  std::string TypeName() const override { return control_->InterfaceName(); }
  const MemberTable& Members() const override { return control_->Members(); }
  Variant Get(std::string_view name, Args& args) override { return control_->Get(name, args); }
  // Goes through the control's own virtual Let, not straight to its member table, so that a change
  // made through this object also reaches the control's views.
  void Let(std::string_view name, Args& args, const Variant& value) override {
    control_->Let(name, args, value);
  }
  void Set(std::string_view name, Args& args, const Variant& value) override {
    control_->Set(name, args, value);
  }
  Variant Call(std::string_view name, Args& args) override { return control_->Call(name, args); }
  const Member* FindMember(std::string_view name) const override { return control_->FindMember(name); }
  std::vector<Variant> Enumerate() override { return control_->Enumerate(); }
  std::uint64_t ByRefMask(std::string_view name) const override { return control_->ByRefMask(name); }

 private:
  std::shared_ptr<Control> control_;
};

// Key code of a typed character, as KeyDown reports it.
int KeyCodeOf(int ch) {
  // Both cases of a letter share the capital's code: 'a' (97) gives 97 - 97 + 65 = 65, the same as
  // 'A'.
  if (ch >= 'a' && ch <= 'z') return ch - 'a' + 'A';
  if (ch == 8 || ch == 9 || ch == 13 || ch == 27 || ch == 32) return ch;
  if (ch >= '0' && ch <= '9') return ch;
  if (ch >= 'A' && ch <= 'Z') return ch;
  return ch < 128 ? ch : 0;
}

// Decodes one UTF-8 code point at `i` (advancing it); bad bytes read as themselves.
int NextCodePoint(std::string_view s, std::size_t& i) {
  auto b = static_cast<unsigned char>(s[i++]);
  if (b < 0x80) return b;
  // The lead byte tells how many continuation bytes follow, and the mask below strips its length
  // bits. For 0xC3 0xA9, extra is 1 and cp starts as 3; the loop then makes it (3 << 6) | 0x29 =
  // 0xE9.
  int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
  int cp = extra == 3 ? (b & 0x07) : extra == 2 ? (b & 0x0F) : extra == 1 ? (b & 0x1F) : b;
  for (int k = 0; k < extra && i < s.size(); ++k) {
    auto c = static_cast<unsigned char>(s[i]);
    // Stops without consuming the byte, so a sequence cut short does not swallow the character
    // after it.
    if ((c & 0xC0) != 0x80) break;
    cp = (cp << 6) | (c & 0x3F);
    ++i;
  }
  return cp;
}

}  // namespace

Control::Control(std::string name) : name_(std::move(name)), serial_(nextSerial++) {}

Control::~Control() = default;

void Control::Let(std::string_view name, Args& args, const Variant& value) {
  Object::Let(name, args, value);
  // Reached only when the set did not raise, so a refused value sends no notification.
  ViewChanged();
}

void Control::Set(std::string_view name, Args& args, const Variant& value) {
  Object::Set(name, args, value);
  ViewChanged();
}

Variant Control::Call(std::string_view name, Args& args) {
  Variant result = Object::Call(name, args);
  ViewChanged();
  return result;
}

std::uint64_t Control::AddViewObserver(ViewObserver observer) {
  // Ids start at 1 and are not reused within a control, so removing an id a second time erases
  // nothing and cannot hit a newer observer.
  std::uint64_t id = nextViewObserver_++;
  viewObservers_.emplace(id, std::move(observer));
  return id;
}

void Control::RemoveViewObserver(std::uint64_t id) { viewObservers_.erase(id); }

void Control::ViewChanged() const {
  if (viewObservers_.empty()) return;
  // An observer may end a view (and so remove observers) while it runs: call
  // copies of those that are still there when their turn comes.
  std::vector<std::uint64_t> ids;
  ids.reserve(viewObservers_.size());
  for (const auto& entry : viewObservers_) ids.push_back(entry.first);
  // Works from the ids taken above, in order of registration. An observer added during this loop
  // waits for the next change, and one removed before its turn is skipped by the lookup.
  for (std::uint64_t id : ids) {
    auto it = viewObservers_.find(id);
    if (it == viewObservers_.end()) continue;
    // The copy keeps the function object alive even if the observer removes its own entry while
    // running.
    ViewObserver observer = it->second;
    observer();
  }
}

// Does not return, so setters call it before they assign anything: SetWidth(-1) leaves the old
// width in place and OnResized uncalled.
void Control::InvalidValue(std::string_view property) const {
  RaiseForms(ferr::InvalidPropertyValue, name_,
             "Could not set the " + std::string(property) + " property. Invalid property value.");
}

void Control::SetLeft(double v) { left_ = v; }
void Control::SetTop(double v) { top_ = v; }

void Control::SetWidth(double v) {
  if (v < 0) InvalidValue("Width");
  // Compared before the assignment, so setting the same width again does not run OnResized.
  bool changed = v != width_;
  width_ = v;
  if (changed) OnResized();
}

void Control::SetHeight(double v) {
  if (v < 0) InvalidValue("Height");
  bool changed = v != height_;
  height_ = v;
  if (changed) OnResized();
}

void Control::Move(double left, double top, double width, double height) {
  // Both sizes are checked before any field is written, so a refused Move leaves position and size
  // as they were.
  if (width < 0) InvalidValue("Width");
  if (height < 0) InvalidValue("Height");
  left_ = left;
  top_ = top;
  // One flag covers both sizes, so OnResized runs once, with both new values already stored. Going
  // from 80 x 50 to 100 x 60 calls it once, where SetWidth followed by SetHeight would call it
  // twice. A change of position alone does not call it.
  bool changed = width != width_ || height != height_;
  width_ = width;
  height_ = height;
  if (changed) OnResized();
}

void Control::SetMousePointer(int p) {
  if (!pointer::Valid(p)) InvalidValue("MousePointer");
  mousePointer_ = p;
}

// Null when the parent is gone, was never set or is not a container, so callers must test it. The
// result is a borrowed pointer: the lock ends on return, and it is valid only while something else
// keeps the container alive.
ControlHost* Control::Host() const {
  auto p = parent_.lock();
  return dynamic_cast<ControlHost*>(p.get());
}

ObjectPtr Control::HostedObject() {
  // While anyone still holds the earlier object the same one is returned, so repeated reads of
  // `Object` compare as identical. Once it has been released, a new one is made.
  if (auto existing = hosted_.lock()) return existing;
  auto made = std::make_shared<HostedControlObject>(Self<Control>());
  hosted_ = made;
  return made;
}

// The base has no value: controls that do have one override this and SetValue, and publish them
// through AddValueMember.
Variant Control::GetValue() const { qv::Raise(err::NoSuchMember, TypeName()); }

void Control::SetValue(const Variant&) { qv::Raise(err::NoSuchMember, TypeName()); }

bool Control::Interactive() const {
  if (!enabled_ || !visible_) return false;
  ControlHost* host = Host();
  // A control without a container depends on its own flags alone.
  return host == nullptr || host->HostInteractive();
}

bool Control::HasFocus() const {
  ControlHost* host = Host();
  if (!host) return false;
  // Asks the outermost container, because focus is kept once per window and not per frame or page.
  return host->Root().FocusedControl().get() == this;
}

void Control::SetFocus() {
  ControlHost* host = Host();
  // Without a container there is nowhere to record the focus, so the call does nothing and raises
  // nothing, even for a disabled control.
  if (!host) return;
  // A hidden or disabled control cannot take the focus (VB raises 5).
  if (!Interactive()) qv::Raise(err::InvalidCall, name_);
  host->Root().SetFocusedControl(Self<Control>());
}

void Control::OnUserClick() { Raise("Click"); }

void Control::UserClick() {
  // The click handling runs between the two mouse events, so a Click handler sees its effects in
  // place before MouseUp is raised. Both events report position 0, 0.
  UserMouseDown(mouse::Left, 0, 0, 0);
  OnUserClick();
  UserMouseUp(mouse::Left, 0, 0, 0);
}

void Control::UserDblClick() {
  // Forms 2.0 passes Cancel (by reference); VB's DblClick has no argument.
  Args a;
  if (dialect_ == Dialect::FormsPage) a.emplace_back(false);
  Raise("DblClick", a);
}

void Control::UserMouseDown(int button, int shift, double x, double y) {
  // The argument types match what VB handlers declare: Integer for button and shift, Single for
  // the coordinates.
  Args a{Variant::Integer(button), Variant::Integer(shift),
         Variant(static_cast<float>(x)), Variant(static_cast<float>(y))};
  Raise("MouseDown", a);
}

void Control::UserMouseUp(int button, int shift, double x, double y) {
  Args a{Variant::Integer(button), Variant::Integer(shift),
         Variant(static_cast<float>(x)), Variant(static_cast<float>(y))};
  Raise("MouseUp", a);
}

void Control::UserMouseMove(int button, int shift, double x, double y) {
  Args a{Variant::Integer(button), Variant::Integer(shift),
         Variant(static_cast<float>(x)), Variant(static_cast<float>(y))};
  Raise("MouseMove", a);
}

void Control::UserKey(int keyCode, int shift, int character) {
  Args down{Variant::Integer(keyCode), Variant::Integer(shift)};
  Raise("KeyDown", down);
  // Read back after the event because handlers may have changed it. The new code goes to OnKeyCode
  // and KeyUp, but does not alter the character: with UserKey(65, 0, 97), KeyPress still starts
  // from 97.
  int code = static_cast<int>(down[0].ToLong());
  if (code == 0) return;  // the handler dropped the key
  if (character >= 0) {
    Args press{Variant::Integer(character)};
    Raise("KeyPress", press);
    int ch = static_cast<int>(press[0].ToLong());
    // A character dropped by KeyPress skips only the insertion; KeyUp is still raised. A replaced
    // one is what the control receives, so a handler turning 97 into 65 makes OnCharacter get 65.
    if (ch != 0) OnCharacter(ch);
  } else {
    OnKeyCode(code, shift);
  }
  Args up{Variant::Integer(code), Variant::Integer(shift)};
  Raise("KeyUp", up);
}

void Control::UserType(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    int cp = NextCodePoint(text, i);
    // A line feed is typed as the Enter key, whose character code is 13.
    if (cp == '\n') cp = 13;
    // Shift is passed as 0 even for capitals: "aB" becomes UserKey(65, 0, 97) and then UserKey(66,
    // 0, 66).
    UserKey(KeyCodeOf(cp), 0, cp);
  }
}

// Turns a general conversion error into the property's own error, with the control's name as
// source. Only AutomationError is translated; other exceptions pass through.
bool ToBoolProperty(const Variant& v, const Control& c, std::string_view property) {
  try {
    return v.ToBool();
  } catch (const AutomationError&) {
    RaiseForms(ferr::InvalidPropertyValue, c.Name(),
               "Could not set the " + std::string(property) + " property. Invalid property value.");
  }
}

long ToLongProperty(const Variant& v, const Control& c, std::string_view property) {
  try {
    return v.ToLong();
  } catch (const AutomationError&) {
    RaiseForms(ferr::InvalidPropertyValue, c.Name(),
               "Could not set the " + std::string(property) + " property. Invalid property value.");
  }
}

double ToDoubleProperty(const Variant& v, const Control& c, std::string_view property) {
  try {
    return v.ToDouble();
  } catch (const AutomationError&) {
    RaiseForms(ferr::InvalidPropertyValue, c.Name(),
               "Could not set the " + std::string(property) + " property. Invalid property value.");
  }
}

const MemberTable& Control::Members() const { return CommonMembers(); }

const MemberTable& Control::CommonMembers() {
  // Built once, on first use, and shared by all controls. The lambdas capture nothing and receive
  // the control on each call, so no state of a single control may be kept in here.
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<Control>("Name", [](Control& c) { return Variant(c.Name()); },
                        [](Control& c, const Variant& v) { c.SetName(v.ToString()); });
    t.Property<Control>("Tag", [](Control& c) { return Variant(c.Tag()); },
                        [](Control& c, const Variant& v) { c.SetTag(v.Text()); });
    t.Property<Control>("Left", [](Control& c) { return Variant(c.Left()); },
                        [](Control& c, const Variant& v) { c.SetLeft(ToDoubleProperty(v, c, "Left")); });
    t.Property<Control>("Top", [](Control& c) { return Variant(c.Top()); },
                        [](Control& c, const Variant& v) { c.SetTop(ToDoubleProperty(v, c, "Top")); });
    t.Property<Control>("Width", [](Control& c) { return Variant(c.Width()); },
                        [](Control& c, const Variant& v) { c.SetWidth(ToDoubleProperty(v, c, "Width")); });
    t.Property<Control>("Height", [](Control& c) { return Variant(c.Height()); },
                        [](Control& c, const Variant& v) { c.SetHeight(ToDoubleProperty(v, c, "Height")); });
    // SetEnabled and SetVisible are virtual, so a subclass's override also takes effect when a
    // script sets these by name.
    t.Property<Control>("Enabled", [](Control& c) { return Variant(c.Enabled()); },
                        [](Control& c, const Variant& v) { c.SetEnabled(ToBoolProperty(v, c, "Enabled")); });
    t.Property<Control>("Visible", [](Control& c) { return Variant(c.Visible()); },
                        [](Control& c, const Variant& v) { c.SetVisible(ToBoolProperty(v, c, "Visible")); });
    t.Property<Control>("ControlTipText", [](Control& c) { return Variant(c.ToolTipText()); },
                        [](Control& c, const Variant& v) { c.SetToolTipText(v.Text()); });
    // A second name for the same text as ControlTipText, so a write through either is seen through
    // both.
    t.Property<Control>("ToolTipText", [](Control& c) { return Variant(c.ToolTipText()); },
                        [](Control& c, const Variant& v) { c.SetToolTipText(v.Text()); });
    t.Property<Control>("MousePointer", [](Control& c) { return Variant::Long(c.MousePointer()); },
                        [](Control& c, const Variant& v) {
                          c.SetMousePointer(static_cast<int>(ToLongProperty(v, c, "MousePointer")));
                        });
    t.Property<Control>("MouseIcon", [](Control& c) { return c.MouseIcon(); },
                              [](Control& c, const Variant& v) { c.SetMouseIcon(v); });
    t.Property<Control>("ForeColor", [](Control& c) { return Variant::Long(c.ForeColor()); },
                        [](Control& c, const Variant& v) { c.SetForeColor(ToLongProperty(v, c, "ForeColor")); });
    t.Property<Control>("BackColor", [](Control& c) { return Variant::Long(c.BackColor()); },
                        [](Control& c, const Variant& v) { c.SetBackColor(ToLongProperty(v, c, "BackColor")); });
    t.Property<Control>("FontBold", [](Control& c) { return Variant(c.FontBold()); },
                        [](Control& c, const Variant& v) { c.SetFontBold(ToBoolProperty(v, c, "FontBold")); });
    t.Property<Control>("TabIndex", [](Control& c) { return Variant::Long(c.TabIndex()); },
                        [](Control& c, const Variant& v) {
                          c.SetTabIndex(static_cast<int>(ToLongProperty(v, c, "TabIndex")));
                        });
    t.Property<Control>("Index", [](Control& c) {
      // An index of -1 marks a control outside any control array, so reading it raises instead of
      // returning -1. No setter is given, which leaves the property read-only to scripts.
      if (c.Index() < 0) RaiseForms(ferr::ObjectNotArray, c.Name());
      return Variant::Integer(c.Index());
    });
    t.ObjectProperty<Control>("Parent", [](Control& c) { return Variant(c.Parent()); });
    t.ObjectProperty<Control>("Object", [](Control& c) { return Variant(c.HostedObject()); });
    t.Method<Control>("SetFocus", [](Control& c, Args& a) {
      ArgCount(a, 0, 0, "SetFocus");
      c.SetFocus();
      return Variant();
    });
    t.Method<Control>("Move", [](Control& c, Args& a) {
      ArgCount(a, 1, 4, "Move");
      // Arguments left out fall back to the current values: Move 10 on a control at 5, 20 sized
      // 100 x 50 gives 10, 20, 100, 50. All four are converted before the control is touched, so
      // an unreadable height does not leave it half moved.
      double left = ToDoubleProperty(Arg(a, 0, c.Left()), c, "Left");
      double top = ToDoubleProperty(Arg(a, 1, c.Top()), c, "Top");
      double width = ToDoubleProperty(Arg(a, 2, c.Width()), c, "Width");
      double height = ToDoubleProperty(Arg(a, 3, c.Height()), c, "Height");
      c.Move(left, top, width, height);
      return Variant();
    });
    return t;
  }();
  return table;
}

void Control::AddValueMember(MemberTable& t) {
  // Reads and writes go through the virtual GetValue and SetValue, so one registration serves each
  // kind of control that overrides them.
  t.Property<Control>("Value", [](Control& c) { return c.GetValue(); },
                      [](Control& c, const Variant& v) { c.SetValue(v); });
  t.Default("Value");
}

}  // namespace qv::forms
