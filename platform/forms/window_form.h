#pragma once
// Window forms (VB forms): a form object lives as long as its owner keeps
// it; its window and controls exist only while it is loaded.
//
//  - Load builds the controls and the form's own properties afresh from the
//    design (Design()), then raises Load. Every Load therefore starts from the
//    design state; fields of a subclass (form-level variables) survive
//    Unload.
//  - Reaching a control or a property of the form (Caption, Tag, a control by
//    name ...) loads the form when it is not loaded.
//  - Show(modal) loads, makes the form visible and raises Activate; a modal
//    show returns once the form is hidden or unloaded (the presenter runs it).
//  - Unload raises QueryUnload(Cancel, UnloadMode) and Unload(Cancel); a
//    handler that sets Cancel keeps the form loaded.
//  - Sizes are in twips. Width and Height are the outer size; the client
//    area (ScaleWidth/ScaleHeight) is smaller by the border and caption bar.
//  - A loaded form is a top-level window of class "ThunderRT6FormDC" in the
//    window registry, visible while the form is shown.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/automation/events.h"
#include "platform/forms/container.h"
#include "platform/forms/errors.h"
#include "platform/windows/window_registry.h"

namespace qv::forms {

class CommandButton;

// How a form came to be unloaded (QueryUnload's UnloadMode).
enum class UnloadMode { ControlMenu = 0, Code = 1, AppWindows = 2, TaskManager = 3, Owner = 5 };

class WindowForm : public Object, public ControlHost {
 public:
  using DesignFn = std::function<void(WindowForm&)>;
  static constexpr const char* kWindowClass = "ThunderRT6FormDC";
  // Twips the border and caption bar add to the client area.
  static constexpr double kChromeWidth = 90;
  static constexpr double kChromeHeight = 405;

  explicit WindowForm(std::string name, DesignFn design = nullptr);
  ~WindowForm() override;

  // VB reports a form's own class name ("frmStatus").
  std::string TypeName() const override { return name_; }
  const MemberTable& Members() const override;
  // Members not in the table name the form's controls (frmStatus.lblStatus).
  Variant Get(std::string_view name, Args& args) override;
  void Let(std::string_view name, Args& args, const Variant& value) override;
  const Member* FindMember(std::string_view name) const override;
  using Object::Get;
  using Object::Let;

  EventSource& Events() const { return events_; }
  const std::string& Name() const { return name_; }

  // ----- lifecycle ------------------------------------------------------------------
  bool Loaded() const { return loaded_; }
  void Load();
  // Unload by code; false when a QueryUnload or Unload handler cancelled.
  bool Unload(UnloadMode mode = UnloadMode::Code);
  void Show(bool modal = false);
  void Hide();
  bool Visible() const { return loaded_ && visible_; }
  bool ShownModal() const { return modalDepth_ > 0; }
  // Loads counted since the object was made (each one rebuilt the design).
  int LoadCount() const { return loadCount_; }

  // ----- properties (reaching them loads the form) ----------------------------------
  std::string Caption();
  void SetCaption(std::string caption);
  double Width();
  void SetWidth(double w);
  double Height();
  void SetHeight(double h);
  double Left();
  void SetLeft(double l);
  double Top();
  void SetTop(double t);
  double ScaleWidth() { return Width() - kChromeWidth; }
  double ScaleHeight() { return Height() - kChromeHeight; }
  // Sets the outer size from a client size.
  void SetClientSize(double width, double height);
  int MousePointer();
  void SetMousePointer(int pointer);
  std::string Tag();
  void SetTag(std::string tag);
  bool Enabled();
  void SetEnabled(bool enabled);
  bool ControlBox();
  void SetControlBox(bool box);
  win::WindowHandle HWnd();
  ControlPtr ActiveControl();

  // A control by name, loading the form first; 730 when there is none.
  template <class C = Control>
  std::shared_ptr<C> Ctl(std::string_view name) {
    BeforeControlAccess();
    auto c = std::dynamic_pointer_cast<C>(FindControl(name));
    if (!c) RaiseForms(ferr::ControlNotFound, name_, "Control '" + std::string(name) + "' not found");
    return c;
  }
  // The buttons Enter and Esc press; null when none.
  std::shared_ptr<CommandButton> DefaultButton();
  std::shared_ptr<CommandButton> CancelButton();

  // ----- what a person does ---------------------------------------------------------
  // A key at the window: Esc presses the Cancel button, Enter the focused
  // button or else the Default button (when visible and enabled); any other
  // key goes to the focused control.
  void UserPressKey(int keyCode, int shift = 0);
  // The close box: Unload with UnloadMode 0 (no close box: nothing); true
  // when the form was unloaded.
  bool UserClose();

  // ----- ControlHost ----------------------------------------------------------------
  ObjectPtr HostObject() override { return shared_from_this(); }
  Dialect HostDialect() const override { return Dialect::WindowForm; }
  bool HostInteractive() const override { return loaded_ && visible_ && enabled_; }
  ControlHost* ParentHost() const override { return nullptr; }
  void BeforeControlAccess() override { EnsureLoaded(); }

 protected:
  // Builds the controls and sets the form's design properties. Runs at every
  // Load, after the form's properties went back to their defaults.
  virtual void Design();
  // Handlers a subclass gives the form; they run before the sinks of the
  // event of the same name.
  virtual void OnInitialize() {}
  virtual void OnLoad() {}
  virtual void OnActivate() {}
  virtual void OnDeactivate() {}
  virtual void OnQueryUnload(bool& cancel, UnloadMode mode) {}
  virtual void OnUnload(bool& cancel) {}
  virtual void OnResize() {}

  void EnsureLoaded() {
    if (!loaded_) Load();
  }
  static const MemberTable& FormMembers();

 private:
  void ResetDesignState();
  void RaiseResize();

  std::string name_;
  DesignFn design_;
  mutable EventSource events_;
  bool initialized_ = false;
  bool loaded_ = false;
  bool visible_ = false;
  int modalDepth_ = 0;
  int loadCount_ = 0;
  win::WindowHandle hwnd_ = 0;
  // Design state (reset at every Load).
  std::string caption_;
  double width_ = 0, height_ = 0, left_ = 0, top_ = 0;
  int mousePointer_ = 0;
  std::string tag_;
  bool enabled_ = true;
  bool controlBox_ = true;
};

using WindowFormPtr = std::shared_ptr<WindowForm>;

}  // namespace qv::forms
