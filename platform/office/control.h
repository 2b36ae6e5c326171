#pragma once
// A command-bar control: what every button, combo box and popup has in
// common. One object stands for one control on one bar of one window; a
// caller that finds the same control twice gets the same object, and any
// number of sinks may connect to its events.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/events.h"
#include "platform/automation/object.h"

namespace qv::office {

class CommandBar;
class CommandBarSet;
struct StoreEntry;

class CommandBarControl : public Object {
 public:
  CommandBarControl(std::int32_t type, std::int32_t id, bool builtIn);
  ~CommandBarControl() override;
  CommandBarControl(const CommandBarControl&) = delete;
  CommandBarControl& operator=(const CommandBarControl&) = delete;

  std::string TypeName() const override { return "CommandBarControl"; }
  const MemberTable& Members() const override;
  // The members every kind of control answers; the kinds inherit them.
  static const MemberTable& CommonMembers();

  EventSource& Events() const { return events_; }

  // ----- identity --------------------------------------------------------
  std::int32_t Type() const;
  // Built-in controls report their Office Id; custom ones report 1.
  std::int32_t Id() const;
  // True for Office's own controls and copies of them; a built-in control
  // whose OnAction is set reports False from then on, as Office documents.
  bool BuiltIn() const;
  bool Temporary() const;
  // False once the control is deleted or its window has closed; every member
  // then raises "Method '<member>' of object '<type>' failed".
  bool Alive() const { return !dead_; }

  // ----- properties ------------------------------------------------------
  std::string Caption() const;
  void SetCaption(std::string caption);
  // The Caption where it is held, for a comparison that needs no copy;
  // raises as Caption does for a control that is gone.
  std::string_view CaptionView() const {
    Check("Caption");
    return caption_;
  }
  std::string Tag() const;
  void SetTag(std::string tag);
  // Whether the Tag is `tag`, without copying it; false for a control that
  // is gone, which answers no Tag.
  bool TagIs(std::string_view tag) const { return !dead_ && tag_ == tag; }
  // The Tag where it is held, for a comparison that needs no copy; raises
  // as Tag does for a control that is gone.
  std::string_view TagView() const {
    Check("Tag");
    return tag_;
  }
  std::string TooltipText() const;
  void SetTooltipText(std::string text);
  std::string DescriptionText() const;
  void SetDescriptionText(std::string text);
  std::string OnAction() const;
  void SetOnAction(std::string macro);
  std::string Parameter() const;
  void SetParameter(std::string parameter);
  bool BeginGroup() const;
  void SetBeginGroup(bool on);
  bool Enabled() const;
  void SetEnabled(bool on);
  bool Visible() const;
  void SetVisible(bool on);
  std::int32_t Width() const;
  void SetWidth(std::int32_t pixels);  // negative raises 5
  std::int32_t Height() const;
  void SetHeight(std::int32_t pixels);
  std::int32_t Priority() const;
  void SetPriority(std::int32_t priority);  // 0-7, else 5
  // 1-based position among the controls its bar shows in the current context.
  std::int32_t Index() const;
  // The bar that holds the control (a popup's own bar for controls inside a popup).
  std::shared_ptr<CommandBar> Parent() const;
  // The window the control belongs to; null for a deleted control.
  std::shared_ptr<CommandBarSet> Window() const;

  // ----- methods ---------------------------------------------------------
  // Copies the control (with everything inside a popup) onto `bar`, or onto
  // its own bar when `bar` is null, before the 1-based position `before`
  // (0 appends). The copy is permanent and keeps Id, BuiltIn and Tag.
  std::shared_ptr<CommandBarControl> Copy(const std::shared_ptr<CommandBar>& bar = nullptr,
                                          std::int32_t before = 0);
  // Moves the control onto `bar` (its own bar when null) before `before`.
  void Move(const std::shared_ptr<CommandBar>& bar = nullptr, std::int32_t before = 0);
  // Removes the control from its bar for good; its sinks receive nothing more.
  void Delete();
  // Runs the control as Office does when code calls Execute: the Click or
  // Change fan-out, then a built-in's default action unless cancelled.
  // A disabled control raises "Method 'Execute' ... failed".
  virtual void Execute();
  // The person clicks the control in the window. Nothing happens (false)
  // when the control cannot be clicked: hidden, disabled, absent from the
  // window's current context, or inside a hidden or disabled popup.
  virtual bool UserClick();

  // The action Office runs for a built-in control when nobody cancels it
  // ("" for custom controls and popups).
  std::string DefaultAction() const;
  void SetDefaultAction(std::string action) { defaultAction_ = std::move(action); }

  // Message-class patterns (Like, any case) of the windows in which this
  // built-in control appears; empty means every window. Controls outside the
  // window's context stay alive (their sinks still hear the fan-out) but are
  // not shown, counted or found.
  void SetContexts(std::vector<std::string> patterns) {
    contexts_ = std::move(patterns);
    presentFor_.reset();
  }
  const std::vector<std::string>& Contexts() const { return contexts_; }
  bool Present() const;
  // Present, visible, and on a visible path: what FindControl's Visible
  // criterion and a person's click look at. `forUser` lets a person reach
  // controls of popup bars (menus and context menus), which are never
  // Visible themselves.
  bool Showing(bool forUser = false) const;
  bool EnabledPath() const;

  // ----- plumbing for the bar, window and store --------------------------
  // A detached copy: same state, no window, no sinks. `forStore` leaves out
  // temporary controls inside popups. Context patterns are not copied.
  std::shared_ptr<CommandBarControl> Clone(bool forStore) const;
  // Gives the control (and what a popup holds) its window and bar.
  virtual void Attach(const std::weak_ptr<CommandBarSet>& window, const std::weak_ptr<CommandBar>& parent);
  // Marks the control (and what a popup holds) gone.
  virtual void MarkDead();
  // Calls `visit` for every control inside (popups only), depth first.
  virtual void ForEachInside(const std::function<void(const std::shared_ptr<CommandBarControl>&)>& visit,
                             bool includeAbsent) const;
  void SetTemporary(bool temporary) { temporary_ = temporary; }
  const std::shared_ptr<StoreEntry>& Persisted() const { return persisted_; }
  void SetPersisted(std::shared_ptr<StoreEntry> entry) { persisted_ = std::move(entry); }
  std::shared_ptr<CommandBar> ParentOrNull() const { return parent_.lock(); }

 protected:
  // Raises the dead-object error for `member` when the control is gone.
  void Check(std::string_view member) const;
  [[noreturn]] void Fail(std::string_view member) const;
  // A new control of the same kind carrying only the constructor state.
  virtual std::shared_ptr<CommandBarControl> MakeEmpty() const = 0;
  // Copies the kind's own state from `from` (same kind) for Clone.
  virtual void CopyKindState(const CommandBarControl& from, bool forStore);

 private:
  std::int32_t type_;
  std::int32_t id_;
  bool builtIn_;
  bool temporary_ = false;
  bool dead_ = false;
  std::string caption_, tag_, tooltip_, description_, onAction_, parameter_;
  bool beginGroup_ = false;
  bool enabled_ = true;
  bool visible_ = true;
  std::int32_t width_ = 23;
  std::int32_t height_ = 22;
  std::int32_t priority_ = 0;
  std::string defaultAction_;
  std::vector<std::string> contexts_;
  // The last window context Present matched the patterns against, and its
  // answer: a bar's controls are listed at every count, lookup and walk,
  // each time against the same context, and a Like over the patterns per
  // control was most of a listing. A context of other text, or patterns set
  // again, match afresh.
  mutable std::optional<std::string> presentFor_;
  mutable bool presentAnswer_ = true;
  std::weak_ptr<CommandBar> parent_;
  std::weak_ptr<CommandBarSet> window_;
  std::shared_ptr<StoreEntry> persisted_;
  mutable EventSource events_;
};

using ControlPtr = std::shared_ptr<CommandBarControl>;

// "Caption" text compared as Office compares captions when a control is
// looked up by name: the access-key ampersands do not count, nor does case.
bool CaptionMatches(std::string_view caption, std::string_view wanted);

}  // namespace qv::office
