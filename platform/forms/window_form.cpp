/*
 * Runs a form's life from first use to teardown: it builds the form on demand, shows it, handles
 * keys and closing, and gives access by name to its properties and controls. Most accessors go
 * through EnsureLoaded, so merely reading a property can run the whole Load sequence with its
 * handlers. Unload destroys the window and controls, but the object stays usable and a later
 * access loads it again. Show, Hide and Unload report to the form presenter, which also runs modal
 * shows. Handlers run in the middle of these methods and may hide or unload the same form, so
 * state is checked again after them.
 */
#include "platform/forms/window_form.h"

#include "platform/forms/button_controls.h"
#include "platform/forms/keys.h"
#include "platform/forms/presenter.h"
#include "platform/forms/screen.h"
#include "platform/forms/text_controls.h"

namespace qv::forms {

namespace {

// Converts at 15 twips to the pixel and drops the fraction toward zero: 4800 gives 320, 100 gives
// 6 and -100 gives -6.
std::int32_t Px(double twips) { return static_cast<std::int32_t>(twips / 15.0); }
}  // namespace

WindowForm::WindowForm(std::string name, DesignFn design) : name_(std::move(name)), design_(std::move(design)) {}

// Destroys the window directly instead of calling Unload: overrides in a subclass can no longer be
// reached from a base destructor. No unload events are raised and the presenter is not told.
WindowForm::~WindowForm() {
  if (hwnd_ != 0) win::CurrentWindows().Destroy(hwnd_);
}

// Must run before Design, otherwise it would overwrite what the design set. The name serves as
// caption until the design gives another, and the default size is 320 by 240 pixels.
void WindowForm::ResetDesignState() {
  caption_ = name_;
  width_ = 4800;
  height_ = 3600;
  left_ = 0;
  top_ = 0;
  mousePointer_ = 0;
  tag_.clear();
  enabled_ = true;
  controlBox_ = true;
}

// A form made without a design function keeps the defaults. A subclass that overrides this
// replaces the call to design_ unless it calls the base method too.
void WindowForm::Design() {
  if (design_) design_(*this);
}

void WindowForm::Load() {
  if (loaded_) return;
  // Initialize belongs to the object, not to a load, so an unload and reload does not raise it
  // again. The flag is set before the handlers run, so they cannot set it off a second time.
  if (!initialized_) {
    initialized_ = true;
    OnInitialize();
    events_.Raise("Initialize");
  }
  ClearControls();
  ResetDesignState();
  // The form counts as loaded while its design and Load handler run, so that
  // they can reach its controls without loading it again.
  loaded_ = true;
  ++loadCount_;
  Design();
  // Taken after Design so that the size and position set there count. The edges are converted, not
  // the width: left 100 and width 100 give edges 6 and 13, 7 pixels apart, though 100 twips alone
  // convert to 6.
  win::Rect r{Px(left_), Px(top_), Px(left_ + width_), Px(top_ + height_)};
  hwnd_ = win::CurrentWindows().Create(kWindowClass, caption_, false, 0, r);
  OnLoad();
  events_.Raise("Load");
}

// Asks in two rounds, QueryUnload and then Unload, and tears down only when neither cancels. A
// form that is not loaded reports true without raising anything.
bool WindowForm::Unload(UnloadMode mode) {
  if (!loaded_) return true;
  bool cancel = false;
  OnQueryUnload(cancel, mode);
  // The hook's answer goes to the sinks as the first argument, -1 standing for True, and is read
  // back after the event. As the test below also looks at cancel, a sink can add a cancellation
  // but cannot take back the hook's.
  Args q{Variant::Integer(cancel ? -1 : 0), Variant::Integer(static_cast<std::int16_t>(mode))};
  events_.Raise("QueryUnload", q);
  if (cancel || q[0].ToBool()) return false;
  cancel = false;
  OnUnload(cancel);
  Args u{Variant::Integer(cancel ? -1 : 0)};
  events_.Raise("Unload", u);
  if (cancel || u[0].ToBool()) return false;
  if (!loaded_) return true;  // a handler unloaded it already
  // The old state is kept because FormHidden is reported only for a form that was on show. Both
  // flags fall before the window is destroyed, so code reached from the teardown sees an unloaded
  // form.
  bool wasVisible = visible_;
  visible_ = false;
  loaded_ = false;
  if (hwnd_ != 0) {
    win::CurrentWindows().Destroy(hwnd_);
    hwnd_ = 0;
  }
  ClearControls();
  if (wasVisible) CurrentFormPresenter().FormHidden(*this);
  CurrentFormPresenter().FormUnloaded(*this);
  return true;
}

void WindowForm::Show(bool modal) {
  EnsureLoaded();
  if (!loaded_) return;  // the Load handler unloaded it
  // Checked after EnsureLoaded because the Load handler may itself have shown the form, and a
  // visible form cannot be shown modally.
  if (modal && visible_) RaiseForms(ferr::CannotShowModal, name_);
  bool wasVisible = visible_;
  visible_ = true;
  if (hwnd_ != 0) {
    win::CurrentWindows().Show(hwnd_, true);
    win::CurrentWindows().SetForeground(hwnd_);
  }
  // Showing a visible form again only brings its window forward; the active form, the presenter
  // and the Activate handlers are left alone.
  if (!wasVisible || modal) {
    CurrentScreen().SetActiveForm(Self<WindowForm>());
    CurrentFormPresenter().FormShown(*this, modal);
    OnActivate();
    events_.Raise("Activate");
  }
  if (!modal) return;
  ++modalDepth_;
  // Lowers the depth on every way out, including an exception from RunModal, so that ShownModal
  // does not stay true afterwards.
  struct Leave {
    int& depth;
    ~Leave() { --depth; }
  } leave{modalDepth_};
  // An Activate handler may already have hidden or unloaded the form; then no modal run starts and
  // Show returns at once.
  if (Visible()) CurrentFormPresenter().RunModal(*this);
}

// Loads an unloaded form first, and usually then finds nothing to hide. The flag falls before the
// handlers run, so a Hide called from Deactivate returns early, and the presenter hears of it
// last.
void WindowForm::Hide() {
  EnsureLoaded();
  if (!visible_) return;
  visible_ = false;
  if (hwnd_ != 0) win::CurrentWindows().Show(hwnd_, false);
  OnDeactivate();
  events_.Raise("Deactivate");
  CurrentFormPresenter().FormHidden(*this);
}

// ----- properties -------------------------------------------------------------------

std::string WindowForm::Caption() {
  EnsureLoaded();
  return caption_;
}

// While Design runs there is no window yet; the caption is only stored, and Load passes it to
// Create.
void WindowForm::SetCaption(std::string caption) {
  EnsureLoaded();
  caption_ = std::move(caption);
  if (hwnd_ != 0) win::CurrentWindows().SetCaption(hwnd_, caption_);
}

double WindowForm::Width() {
  EnsureLoaded();
  return width_;
}

double WindowForm::Height() {
  EnsureLoaded();
  return height_;
}

double WindowForm::Left() {
  EnsureLoaded();
  return left_;
}

double WindowForm::Top() {
  EnsureLoaded();
  return top_;
}

// Moves the window before running the handlers, so that they find it at its new size.
void WindowForm::RaiseResize() {
  if (hwnd_ != 0) {
    win::CurrentWindows().Move(hwnd_, {Px(left_), Px(top_), Px(left_ + width_), Px(top_ + height_)});
  }
  OnResize();
  events_.Raise("Resize");
}

// A negative width is refused with the old one kept, while zero is allowed. An unchanged width
// returns without a Resize, which also stops a Resize handler that sets the same width from
// recursing forever.
void WindowForm::SetWidth(double w) {
  EnsureLoaded();
  if (w < 0) RaiseForms(ferr::InvalidPropertyValue, name_);
  if (w == width_) return;
  width_ = w;
  RaiseResize();
}

void WindowForm::SetHeight(double h) {
  EnsureLoaded();
  if (h < 0) RaiseForms(ferr::InvalidPropertyValue, name_);
  if (h == height_) return;
  height_ = h;
  RaiseResize();
}

// A move raises no Resize, and negative positions are accepted, unlike negative sizes.
void WindowForm::SetLeft(double l) {
  EnsureLoaded();
  left_ = l;
  if (hwnd_ != 0) win::CurrentWindows().Move(hwnd_, {Px(left_), Px(top_), Px(left_ + width_), Px(top_ + height_)});
}

void WindowForm::SetTop(double t) {
  EnsureLoaded();
  top_ = t;
  if (hwnd_ != 0) win::CurrentWindows().Move(hwnd_, {Px(left_), Px(top_), Px(left_ + width_), Px(top_ + height_)});
}

// The inverse of ScaleWidth and ScaleHeight: a client area of 4710 by 3195 twips gives an outer
// size of 4800 by 3600.
void WindowForm::SetClientSize(double width, double height) {
  EnsureLoaded();
  width_ = width + kChromeWidth;
  height_ = height + kChromeHeight;
}

int WindowForm::MousePointer() {
  EnsureLoaded();
  return mousePointer_;
}

void WindowForm::SetMousePointer(int pointer) {
  EnsureLoaded();
  // Accepts 0 to 15 and 99; 16 or 98 raises the error before the stored pointer is touched.
  if (!((pointer >= 0 && pointer <= 15) || pointer == 99)) RaiseForms(ferr::InvalidPropertyValue, name_);
  mousePointer_ = pointer;
}

std::string WindowForm::Tag() {
  EnsureLoaded();
  return tag_;
}

void WindowForm::SetTag(std::string tag) {
  EnsureLoaded();
  tag_ = std::move(tag);
}

bool WindowForm::Enabled() {
  EnsureLoaded();
  return enabled_;
}

void WindowForm::SetEnabled(bool enabled) {
  EnsureLoaded();
  enabled_ = enabled;
}

bool WindowForm::ControlBox() {
  EnsureLoaded();
  return controlBox_;
}

void WindowForm::SetControlBox(bool box) {
  EnsureLoaded();
  controlBox_ = box;
}

win::WindowHandle WindowForm::HWnd() {
  EnsureLoaded();
  return hwnd_;
}

ControlPtr WindowForm::ActiveControl() {
  EnsureLoaded();
  return FocusedControl();
}

// Returns the first match in Descendants order even when that button is disabled, so callers check
// Interactive before pressing it.
std::shared_ptr<CommandButton> WindowForm::DefaultButton() {
  EnsureLoaded();
  for (auto& c : Descendants()) {
    if (auto b = std::dynamic_pointer_cast<CommandButton>(c); b && b->IsDefault()) return b;
  }
  return nullptr;
}

std::shared_ptr<CommandButton> WindowForm::CancelButton() {
  EnsureLoaded();
  for (auto& c : Descendants()) {
    if (auto b = std::dynamic_pointer_cast<CommandButton>(c); b && b->IsCancel()) return b;
  }
  return nullptr;
}

// ----- a person ---------------------------------------------------------------------

void WindowForm::UserPressKey(int keyCode, int shift) {
  // Tested first so that a key cannot load the form, which the button lookups below would
  // otherwise do.
  if (!Visible()) return;
  ControlPtr focused = FocusedControl();
  if (keyCode == key::Escape) {
    // Without a usable Cancel button, Esc goes on to the focused control like an ordinary key.
    if (auto cancel = CancelButton(); cancel && cancel->Interactive()) return cancel->UserClick();
  }
  if (keyCode == key::Return) {
    if (auto button = std::dynamic_pointer_cast<CommandButton>(focused); button && button->Interactive()) {
      return button->UserClick();
    }
    // A multi-line text box keeps Enter for itself. In other cases the Default button gets it, and
    // if that is missing or not interactive the key still reaches the focused control.
    auto text = std::dynamic_pointer_cast<TextBox>(focused);
    if (!(text && text->MultiLine())) {
      if (auto def = DefaultButton(); def && def->Interactive()) return def->UserClick();
    }
  }
  if (!focused || !focused->Interactive()) return;
  // For the five keys below the key code doubles as the character; any other key is passed on with
  // -1.
  int character = -1;
  if (keyCode == key::Return || keyCode == key::Back || keyCode == key::Escape || keyCode == key::Tab ||
      keyCode == key::Space) {
    character = keyCode;
  }
  focused->UserKey(keyCode, shift, character);
}

bool WindowForm::UserClose() {
  // Reads controlBox_ directly because ControlBox() would load an unloaded form just to close it.
  if (!loaded_ || !controlBox_) return false;
  return Unload(UnloadMode::ControlMenu);
}

// ----- by name -------------------------------------------------------------------------

Variant WindowForm::Get(std::string_view name, Args& args) {
  // The form's own members win over a control of the same name. Arguments after a control's name
  // go to that control under the empty name; without arguments the control itself is returned.
  if (Members().Find(name) || name.empty()) return Object::Get(name, args);
  EnsureLoaded();
  if (ControlPtr c = FindControl(name)) {
    if (!args.empty()) return c->Get("", args);
    return Variant(ObjectPtr(c));
  }
  return Object::Get(name, args);  // raises 438
}

void WindowForm::Let(std::string_view name, Args& args, const Variant& value) {
  if (Members().Find(name) || name.empty()) return Object::Let(name, args, value);
  EnsureLoaded();
  // Assigning to a control's name assigns through the control under the empty name; it does not
  // replace the control.
  if (ControlPtr c = FindControl(name)) return c->Let("", args, value);
  Object::Let(name, args, value);
}

// Being const, this does not load the form: a control's name is found only while the form is
// loaded, whereas Get loads it and then looks. One shared dynamic member stands for every control.
const Member* WindowForm::FindMember(std::string_view name) const {
  if (const Member* m = Object::FindMember(name)) return m;
  return loaded_ && FindControl(name) != nullptr ? &DynamicMember() : nullptr;
}

const MemberTable& WindowForm::Members() const { return FormMembers(); }

const MemberTable& WindowForm::FormMembers() {
  // Built on the first call and shared by every form, so the lambdas work only on the form passed
  // in. Entries with a single lambda get no setter.
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<WindowForm>("Name", [](WindowForm& f) { return Variant(f.Name()); });
    t.Property<WindowForm>("Caption", [](WindowForm& f) { return Variant(f.Caption()); },
                           [](WindowForm& f, const Variant& v) { f.SetCaption(v.Text()); });
    t.Property<WindowForm>("Width", [](WindowForm& f) { return Variant(f.Width()); },
                           [](WindowForm& f, const Variant& v) { f.SetWidth(v.ToDouble()); });
    t.Property<WindowForm>("Height", [](WindowForm& f) { return Variant(f.Height()); },
                           [](WindowForm& f, const Variant& v) { f.SetHeight(v.ToDouble()); });
    t.Property<WindowForm>("Left", [](WindowForm& f) { return Variant(f.Left()); },
                           [](WindowForm& f, const Variant& v) { f.SetLeft(v.ToDouble()); });
    t.Property<WindowForm>("Top", [](WindowForm& f) { return Variant(f.Top()); },
                           [](WindowForm& f, const Variant& v) { f.SetTop(v.ToDouble()); });
    t.Property<WindowForm>("ScaleWidth", [](WindowForm& f) { return Variant(f.ScaleWidth()); });
    t.Property<WindowForm>("ScaleHeight", [](WindowForm& f) { return Variant(f.ScaleHeight()); });
    t.Property<WindowForm>("MousePointer", [](WindowForm& f) { return Variant::Long(f.MousePointer()); },
                           [](WindowForm& f, const Variant& v) { f.SetMousePointer(static_cast<int>(v.ToLong())); });
    t.Property<WindowForm>("Tag", [](WindowForm& f) { return Variant(f.Tag()); },
                           [](WindowForm& f, const Variant& v) { f.SetTag(v.Text()); });
    t.Property<WindowForm>("Enabled", [](WindowForm& f) { return Variant(f.Enabled()); },
                           [](WindowForm& f, const Variant& v) { f.SetEnabled(v.ToBool()); });
    // Reading this does not load the form, but writing does, even False, since Hide loads first.
    t.Property<WindowForm>("Visible", [](WindowForm& f) { return Variant(f.Visible()); },
                           [](WindowForm& f, const Variant& v) {
                             if (v.ToBool()) f.Show(false);
                             else f.Hide();
                           });
    t.Property<WindowForm>("hWnd", [](WindowForm& f) { return Variant::Long(f.HWnd()); });
    t.ObjectProperty<WindowForm>("Controls", [](WindowForm& f) {
      // Must come before Controls(), or an unloaded form would hand out its collection before
      // Design filled it.
      f.BeforeControlAccess();
      return Variant(ObjectPtr(f.Controls()));
    });
    t.ObjectProperty<WindowForm>("ActiveControl", [](WindowForm& f) { return Variant(ObjectPtr(f.ActiveControl())); });
    t.Method<WindowForm>("Show", [](WindowForm& f, Args& a) {
      ArgCount(a, 0, 2, "Show");
      // A missing first argument counts as 0, a modeless show; any other number than 0 shows the
      // form modally.
      f.Show(Arg(a, 0, Variant(0)).ToLong() != 0);
      return Variant();
    });
    t.Method<WindowForm>("Hide", [](WindowForm& f, Args& a) {
      ArgCount(a, 0, 0, "Hide");
      f.Hide();
      return Variant();
    });
    t.Method<WindowForm>("Refresh", [](WindowForm& f, Args& a) {
      ArgCount(a, 0, 0, "Refresh");
      f.EnsureLoaded();
      return Variant();
    });
    return t;
  }();
  return table;
}

}  // namespace qv::forms
