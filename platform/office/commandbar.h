#pragma once
// A command bar: a toolbar, a menu bar, a context menu, or the bar inside a
// popup. It holds its controls in order and finds them again.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/automation/object.h"
#include "platform/office/constants.h"
#include "platform/office/control.h"

namespace qv::office {

class CommandBarControls;
class CommandBarPopup;

// FindControl's criteria. Unset criteria match anything; a control must
// meet every set one. `visibleOnly` keeps to controls that are showing;
// `recursive` also searches inside popups (depth first, in bar order).
struct FindCriteria {
  std::optional<std::int32_t> type;
  std::optional<std::int32_t> id;
  std::optional<std::string> tag;  // compared exactly
  bool visibleOnly = false;
  bool recursive = false;

  // From by-name arguments (Type, Id, Tag, Visible[, Recursive]): a missing
  // or empty argument, a Type or Id of 0 or less, and a Tag of "" set no
  // criterion.
  static FindCriteria FromArgs(const Args& args, bool takesRecursive);
  bool Matches(const CommandBarControl& control) const;
};

class CommandBar : public Object {
 public:
  CommandBar(std::string name, bool builtIn, std::int32_t barType, std::int32_t position, bool temporary);
  ~CommandBar() override;

  std::string TypeName() const override { return "CommandBar"; }
  const MemberTable& Members() const override;
  std::vector<Variant> Enumerate() override;

  std::string Name() const;
  // Custom bars only (built-in ones fail); a name another bar has raises 5.
  void SetName(std::string name);
  bool BuiltIn() const;
  bool Temporary() const;
  bool Visible() const;
  void SetVisible(bool on);
  bool Enabled() const;
  void SetEnabled(bool on);
  std::int32_t Position() const;
  void SetPosition(std::int32_t position);  // 0-4 for toolbars, else 5
  std::int32_t BarType() const;
  // 1-based position among the window's CommandBars.
  std::int32_t Index() const;
  // A top-level bar's parent is its window (the host's window object); a
  // popup's bar's parent is the popup.
  Variant Parent() const;
  bool Alive() const { return !dead_; }

  // ----- controls --------------------------------------------------------
  std::shared_ptr<CommandBarControls> Controls();
  // The controls the bar shows in the window's current context, in order.
  std::vector<ControlPtr> Items() const;
  // Calls `visit` for each control Items lists, in order, until a visit
  // answers true; read in place, without the list's copy, for the searches
  // and counts, which change nothing on the bar while they walk it.
  template <class Visit>
  void VisitItems(Visit&& visit) const {
    for (const auto& c : controls_) {
      if (c->Present() && visit(c)) return;
    }
  }
  std::int32_t Count() const;
  // By 1-based index or by caption (ampersands and case ignored); raises 5
  // when there is no such control.
  ControlPtr Item(const Variant& indexOrCaption) const;
  // The control of that caption as Item finds it, or null: for callers that
  // probe for an entry, which a raised error per miss made costly.
  ControlPtr FindByCaption(std::string_view caption) const;
  // Controls.Add: a new custom control of `type` (1 button, 2 edit, 3
  // drop-down, 4 combo box, 10 popup), or, with an `id` above 1, a copy of
  // that built-in control (type then ignored). `before` is a 1-based
  // position (0 appends). Bad type, unknown Id or position raise 5.
  ControlPtr Add(std::int32_t type = mso::ControlButton, std::int32_t id = 0, std::string parameter = {},
                 std::int32_t before = 0, bool temporary = false);
  // The first control meeting the criteria, or null.
  ControlPtr FindControl(const FindCriteria& criteria) const;
  void FindAll(const FindCriteria& criteria, std::vector<ControlPtr>& out) const;
  // Custom bars only: removes the bar and everything on it.
  void Delete();

  std::shared_ptr<CommandBarPopup> OwnerPopup() const { return ownerPopup_.lock(); }
  std::shared_ptr<CommandBarSet> Window() const { return window_.lock(); }
  // Showing: a top-level bar when Visible; a popup's bar when its popup is
  // showing. `forUser`: menus and context menus count as showing.
  bool Showing(bool forUser = false) const;
  bool EnabledPath() const;

  // ----- plumbing --------------------------------------------------------
  // Every control, absent ones included, in order.
  const std::vector<ControlPtr>& AllControls() const { return controls_; }
  // Inserts `control` at the 0-based position `at` of AllControls and
  // attaches it to this bar's window.
  void Insert(ControlPtr control, std::size_t at);
  // Where Controls.Add's or Copy's 1-based `before` puts a control among
  // AllControls; raises 5 when out of range.
  std::size_t SlotBefore(std::int32_t before) const;
  void Remove(const CommandBarControl& control);
  void Attach(const std::weak_ptr<CommandBarSet>& window, const std::weak_ptr<CommandBarPopup>& owner);
  void MarkDead();
  std::shared_ptr<CommandBar> Clone(bool forStore) const;
  void SetTemporary(bool temporary) { temporary_ = temporary; }
  const std::shared_ptr<StoreEntry>& Persisted() const { return persisted_; }
  void SetPersisted(std::shared_ptr<StoreEntry> entry) { persisted_ = std::move(entry); }
  // Whether controls made permanent here go to the window kind's
  // customisation store on their own: built-in bars and built-in menus.
  // A built-in bar, or the bar of a built-in menu on such a bar.
  bool KeepsCustomisation() const;
  void Check(std::string_view member) const;

 private:
  std::string name_;
  bool builtIn_;
  std::int32_t barType_;
  std::int32_t position_;
  bool temporary_;
  bool visible_ = false;
  bool enabled_ = true;
  bool dead_ = false;
  std::vector<ControlPtr> controls_;
  std::weak_ptr<CommandBarSet> window_;
  std::weak_ptr<CommandBarPopup> ownerPopup_;
  std::shared_ptr<StoreEntry> persisted_;
};

using BarPtr = std::shared_ptr<CommandBar>;

}  // namespace qv::office
