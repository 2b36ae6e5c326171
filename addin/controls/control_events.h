#pragma once
// The form layer's events: a written item tells the window of the item it is
// associated with (modEvents.ControlEvents: each control-event object that
// window's wrapper keeps raises ItemChangeEvent to the control wrapper that
// holds it), and control wrappers pass their controls' events on to the
// form-script bridge an item wrapper may keep (RaiseControlEvent). The system
// itself creates no control-event object and assigns no bridge: both are
// hooks, idle until something fills them.
#include <string>

#include "addin/inspectors/association_neighbours.h"
#include "addin/inspectors/write_event_handler.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/folder_aliases.h"
#include "addin/runtime/open_items.h"
#include "platform/automation/events.h"
#include "platform/automation/object.h"

namespace qv::controls {

// clsControlEvents: stands for one control (Control) and raises
// ItemChangeEvent(oItemClass, oFolder) to the sinks connected to Events()
// when ItemChange(oItemClass, oFolder) is called.
class ControlEventObject : public Object {
 public:
  std::string TypeName() const override { return "clsControlEvents"; }
  const MemberTable& Members() const override;

  EventSource& Events() const { return events_; }
  void ItemChange(const Variant& itemClass, const Variant& folder);

  Variant control = Variant::Nothing();

 private:
  mutable EventSource events_;
};

// clsScriptEvents: the bridge to a form script's target object.
// RaiseScriptEvent(ControlName, ControlEvent, EventDetails) calls the
// target's RaiseTrigger with the three, in that order; a failure there goes
// back to the caller.
class ScriptEventBridge : public Object, public runtime::WrapperFace {
 public:
  std::string TypeName() const override { return "clsScriptEvents"; }
  const MemberTable& Members() const override;

  // runtime::WrapperFace: its target (GetClassItem, SetObject) and
  // ParentItemClass.
  bool Answers(runtime::WrapperMember member) const override {
    using M = runtime::WrapperMember;
    return member == M::ClassItem || member == M::SetObject || member == M::ParentItemClass;
  }
  Variant ClassItem() const override { return target; }
  void SetObject(const Variant& object) override { target = object; }
  Variant ParentItemClass() const override { return parentItemClass; }
  void SetParentItemClass(const Variant& itemWrapper) override { parentItemClass = itemWrapper; }

  void RaiseScriptEvent(const std::string& controlName, const std::string& controlEvent, const Variant& details);

  Variant parentItemClass = Variant::Nothing();
  Variant target = Variant::Nothing();
  Variant item = Variant::Nothing();
};

// RaiseControlEvent: the event of a control wrapper's control reaches the
// bridge kept as ScriptControl by the wrapper's ParentItemClass, with the
// control's Name, the event name and the detail (Empty when missing becomes
// an empty text). Without a ParentItemClass or a bridge nothing happens.
// Every failing step is passed over; nothing is shown.
void RaiseControlEvent(const Variant& controlWrapper, const std::string& event, const Variant& detail);

struct ControlEventNeighbours {
  // GetItemClassFromItem.
  runtime::OpenItems& openItems;
  // ClientObject.GetAliasByFolder.
  runtime::FolderAliases& aliases;
  // ClientObject.GetFolderClassByAlias(first, second, Nothing, True).
  inspectors::FolderClassesByAlias& folderClasses;
};

// modEvents.ControlEvents, as the common write handler calls it after a
// changed item was written, with the item's wrapper and its Associated.
class ItemChangeEvents : public inspectors::AssociatedControlEvents {
 public:
  explicit ItemChangeEvents(const ControlEventNeighbours& neighbours) : n_(neighbours) {}

  // Each control-event object of the associated item's open wrapper gets
  // ItemChange with the Outlook folder of the folder class that joins the
  // two items' aliases (or, when none does, of the written item's alias)
  // as both arguments. Either argument may be an item or its wrapper
  // ("cls..."). The written item's alias is its wrapper's Alias, else that
  // of its folder. Every failing step is passed over, a failing member
  // included; nothing is shown.
  void ControlEvents(const Variant& written, const Variant& associated) override;

 private:
  ControlEventNeighbours n_;
};

}  // namespace qv::controls
