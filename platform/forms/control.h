#pragma once
// The control model shared by form-page controls (the custom forms' pages)
// and window-form controls. A control is an automation object: scripts and
// the product reach its members by name through its member table, and its
// events go to every connected sink through its EventSource. A change made by
// code raises the same change events as a change made by a person; what only
// a person does (typing, clicking) goes through the User* entry points, which
// the presenters call.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/events.h"
#include "platform/automation/object.h"

namespace qv::forms {

class ControlHost;

// Which control library a control imitates. Form pages carry Forms 2.0
// controls (Value of a check box is True/False/Null); window forms carry VB
// controls (Value of a check box is 0/1/2). The host sets it when it adds the
// control.
enum class Dialect { FormsPage, WindowForm };

class Control : public Object {
 public:
  explicit Control(std::string name);
  ~Control() override;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  // The type name of the object `Object` returns: the control's interface as
  // the Forms library reports it ("ICommandButton", "IMdcCombo" ...).
  virtual std::string InterfaceName() const = 0;
  const MemberTable& Members() const override;
  // Members set or called by name tell the control's views afterwards.
  void Let(std::string_view name, Args& args, const Variant& value) override;
  void Set(std::string_view name, Args& args, const Variant& value) override;
  Variant Call(std::string_view name, Args& args) override;
  using Object::Call;
  using Object::Let;
  using Object::Set;

  EventSource& Events() const { return events_; }

  // ----- views ---------------------------------------------------------------
  // A view of the control (a graphical presenter's widget) hears through this
  // one notification that the control's state may have changed, and reads
  // the state again. It is sent after every event the control raises, after
  // every member set or called by name, and by models after a change that
  // raises no event (ViewChanged).
  using ViewObserver = std::function<void()>;
  std::uint64_t AddViewObserver(ViewObserver observer);
  void RemoveViewObserver(std::uint64_t id);
  void ViewChanged() const;

  // ----- common properties ---------------------------------------------------
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }

  double Left() const { return left_; }
  double Top() const { return top_; }
  double Width() const { return width_; }
  double Height() const { return height_; }
  void SetLeft(double v);
  void SetTop(double v);
  void SetWidth(double v);   // negative sizes raise 380
  void SetHeight(double v);
  void Move(double left, double top, double width, double height);

  bool Enabled() const { return enabled_; }
  virtual void SetEnabled(bool v) {
    enabled_ = v;
    ViewChanged();
  }
  bool Visible() const { return visible_; }
  virtual void SetVisible(bool v) {
    visible_ = v;
    ViewChanged();
  }

  const std::string& ToolTipText() const { return toolTip_; }  // ControlTipText on form pages
  void SetToolTipText(std::string t) { toolTip_ = std::move(t); }
  int MousePointer() const { return mousePointer_; }
  void SetMousePointer(int p);  // 0-15 or 99, else 380
  const Variant& MouseIcon() const { return mouseIcon_; }
  void SetMouseIcon(Variant picture) { mouseIcon_ = std::move(picture); }
  long ForeColor() const { return foreColor_; }
  void SetForeColor(long c) { foreColor_ = c; }
  long BackColor() const { return backColor_; }
  void SetBackColor(long c) { backColor_ = c; }
  bool FontBold() const { return fontBold_; }
  void SetFontBold(bool b) { fontBold_ = b; }
  int TabIndex() const { return tabIndex_; }
  void SetTabIndex(int i) { tabIndex_ = i; }

  // Position in a control array (txtFind(0), txtFind(1)); -1 when the control
  // is no member of one (reading Index then raises 343).
  int Index() const { return index_; }
  void SetIndex(int i) { index_ = i; }

  Dialect GetDialect() const { return dialect_; }
  void SetDialect(Dialect d) { dialect_ = d; }

  // The container: a form page, a frame, a tab page or a window form. Nothing
  // when the control stands alone.
  ObjectPtr Parent() const { return parent_.lock(); }
  ControlHost* Host() const;
  void SetParentObject(const ObjectPtr& parent) { parent_ = parent; }

  // The hosted control object (`Object`): same members, its own type name.
  ObjectPtr HostedObject();

  // The control's value as `Value` reads it; 438 for controls without one.
  virtual Variant GetValue() const;
  virtual void SetValue(const Variant& v);

  // Whether a person can act on the control now: it and every container up
  // to the window are visible and enabled.
  bool Interactive() const;
  // Focus: the window keeps one focused control.
  bool HasFocus() const;
  virtual void SetFocus();

  // Containers inside this control (a frame itself, a tab control's pages).
  virtual std::vector<ControlHost*> NestedHosts() { return {}; }

  // Order of creation; containers list their controls in this order.
  std::uint64_t Serial() const { return serial_; }

  // ----- what a person does ---------------------------------------------------
  // A click with the left button: MouseDown, MouseUp, then the control's own
  // click handling (OnUserClick; by default the Click event).
  void UserClick();
  void UserDblClick();
  void UserMouseDown(int button, int shift, double x, double y);
  void UserMouseUp(int button, int shift, double x, double y);
  void UserMouseMove(int button, int shift, double x, double y);
  // A key stroke: KeyDown (KeyCode and Shift by reference; a KeyCode set to
  // 0 drops the key), KeyPress for a character (KeyAscii by reference; 0 drops
  // the character, another code replaces it), the control's reaction, KeyUp.
  // `character` is the typed character's code, or -1 for a key without one.
  void UserKey(int keyCode, int shift = 0, int character = -1);
  // Types text character by character through UserKey.
  void UserType(std::string_view text);

  // Raises an event to the sinks (arguments by reference).
  void Raise(std::string_view event, Args& args) const {
    events_.Raise(event, args);
    ViewChanged();
  }
  void Raise(std::string_view event) const {
    events_.Raise(event);
    ViewChanged();
  }

 protected:
  // A character accepted by KeyPress; text controls insert it.
  virtual void OnCharacter(int code) {}
  // A key without a character (arrows, Delete ...) that KeyDown let through.
  virtual void OnKeyCode(int keyCode, int shift) {}
  virtual void OnUserClick();
  virtual void OnResized() {}
  // Common member table, for the subclasses' tables to inherit.
  static const MemberTable& CommonMembers();
  // Adds `Value` (the default member) for controls that have a value.
  static void AddValueMember(MemberTable& t);
  // Raise 380 with this control's name as the source.
  [[noreturn]] void InvalidValue(std::string_view property) const;

 private:
  std::string name_;
  std::string tag_;
  double left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool enabled_ = true;
  bool visible_ = true;
  std::string toolTip_;
  int mousePointer_ = 0;
  Variant mouseIcon_;
  long foreColor_ = 0x80000012;  // system button text
  long backColor_ = 0x8000000F;  // system button face
  bool fontBold_ = false;
  int tabIndex_ = 0;
  int index_ = -1;
  Dialect dialect_ = Dialect::FormsPage;
  std::weak_ptr<Object> parent_;
  std::weak_ptr<Object> hosted_;
  std::uint64_t serial_;
  mutable EventSource events_;
  std::map<std::uint64_t, ViewObserver> viewObservers_;
  std::uint64_t nextViewObserver_ = 1;
};

using ControlPtr = std::shared_ptr<Control>;

// Reads a Variant as a Boolean the way a property let does: VB's CBool, 380
// when it does not convert.
bool ToBoolProperty(const Variant& v, const Control& c, std::string_view property);
// Reads a whole number for a property; 380 when it does not convert.
long ToLongProperty(const Variant& v, const Control& c, std::string_view property);
double ToDoubleProperty(const Variant& v, const Control& c, std::string_view property);

}  // namespace qv::forms
