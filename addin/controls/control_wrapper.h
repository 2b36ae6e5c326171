#pragma once
// What every wrapper of a bound form control shares (clsComboBox,
// clsListBox, clsCheckBox, clsTextBox, clsCommandButton): it holds its
// control so that the control's events reach it, keeps the window's item
// (SetParent) and item wrapper (ParentItemClass), a copy of the item
// wrapper's ItemID, the control-event object it may be given
// (InitializeControlEvent) and the Journal flag, and passes its control's
// events on to the form-script bridge. Binding sets SetParent, ItemID,
// SetObject and ParentItemClass in that order and then keeps the wrapper in
// the item wrapper's Controls collection; a wrapper adds itself nowhere.
//
// Each class lists the shared members in its own order: it builds its
// member table from the Add* pieces below.
#include <memory>
#include <string>
#include <string_view>

#include "addin/runtime/addin_objects.h"
#include "platform/automation/events.h"
#include "platform/automation/object.h"
#include "platform/automation/variant.h"

namespace qv::controls {

// modEvents.RaiseControlEvent as the wrappers use it: the control's event
// reaches the form-script bridge of the wrapper's item wrapper. Passes over
// its own failures; raises nothing.
class WrapperEventBridge {
 public:
  virtual ~WrapperEventBridge() = default;
  virtual void RaiseControlEvent(const Variant& wrapper, const std::string& event, const Variant& detail) = 0;
};

// The bridge of the running add-in: modEvents.RaiseControlEvent
// (control_events.h).
class FormScriptEvents : public WrapperEventBridge {
 public:
  void RaiseControlEvent(const Variant& wrapper, const std::string& event, const Variant& detail) override;
};

class ControlWrapper : public Object, public runtime::WrapperFace {
 public:
  explicit ControlWrapper(WrapperEventBridge& bridge) : bridge_(bridge) {}
  ControlWrapper(const ControlWrapper&) = delete;
  ControlWrapper& operator=(const ControlWrapper&) = delete;

  // runtime::WrapperFace: GetClassItem, ItemID, ParentItemClass and
  // SetObject (a class may answer more).
  bool Answers(runtime::WrapperMember member) const override;

  // The control (GetClassItem).
  const Variant& GetClassItem() const { return control_; }
  Variant ClassItem() const override { return control_; }
  // Keeps the control and follows its events from now on (those of an
  // earlier control no longer arrive). Nothing or a value keeps Nothing.
  void SetObject(const Variant& control) override;

  // The Outlook item of the window (SetParent); its fields are written here.
  const Variant& Item() const { return item_; }
  virtual void SetParent(const Variant& item);

  std::string ItemID() const override { return itemId_; }
  void SetItemID(const std::string& id) override { itemId_ = id; }

  // The item wrapper of the window; Nothing once it is gone. Held weakly:
  // the item wrapper owns its Controls, and a strong hold back would keep
  // a window left open at the end of the session alive for good.
  Variant ParentItemClass() const override;
  void SetParentItemClass(const Variant& itemWrapper) override;

  // The control-event object (clsControlEvents); its ItemChangeEvent
  // reaches OnItemChangeEvent from now on.
  const Variant& ControlEvent() const { return controlEvent_; }
  void InitializeControlEvent(const Variant& controlEvent);

  bool Journal() const { return journal_; }
  void SetJournal(bool on) { journal_ = on; }

  // Member-table pieces, one per shared member.
  static void AddItemID(MemberTable& t);
  static void AddGetClassItem(MemberTable& t);
  static void AddParentItemClass(MemberTable& t);
  static void AddSetObject(MemberTable& t);
  static void AddSetParent(MemberTable& t);
  static void AddInitializeControlEvent(MemberTable& t);
  static void AddJournal(MemberTable& t);

 protected:
  // Every event of the control, by name; by-reference arguments are
  // written through `args`. Runs while the wrapper is held.
  virtual void OnControlEvent(std::string_view event, Args& args) = 0;
  // The control-event object's ItemChangeEvent(oItemClass, oFolder).
  virtual void OnItemChangeEvent(Args& args);

  // Passes the control's event on to the form-script bridge.
  void PassOn(const std::string& event, const Variant& detail = Variant());
  Variant Me();

 private:
  WrapperEventBridge& bridge_;
  Variant control_ = Variant::Nothing();
  Variant item_ = Variant::Nothing();
  std::weak_ptr<Object> parentItemClass_;
  Variant controlEvent_ = Variant::Nothing();
  std::string itemId_;
  bool journal_ = false;
  Connection controlSink_;
  Connection itemChangeSink_;
};

// The events an object raises, when it is one that raises events to the
// add-in (a form control, a control-event object); null otherwise.
EventSource* WrapperEventsOf(const Variant& object);

}  // namespace qv::controls
