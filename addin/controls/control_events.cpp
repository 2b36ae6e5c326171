/*
 * Carries events across the form layer along two routes. When an item has been written,
 * ItemChangeEvents::ControlEvents finds the open window of the associated item, looks up the
 * folder class for the two aliases and calls ItemChange on the control-event objects that window's
 * wrapper keeps, which raise ItemChangeEvent to their sinks. On the other route RaiseControlEvent
 * climbs from a control wrapper to its parent item wrapper, takes the script bridge kept there and
 * has it call RaiseTrigger on the script's target. Both routes give up quietly as soon as an
 * object they need is absent.
 */
#include "addin/controls/control_events.h"

#include <cstdint>
#include <utility>

#include "addin/runtime/addin_objects.h"
#include "addin/runtime/folder_class_face.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::controls {

namespace {

// Goes by the type name alone, so a match does not prove that the object has a WrapperFace:
// "clsControlEvents" fits the pattern too. Code that relies on this test therefore still casts
// with RequireAddinObject inside a Try.
bool EventsIsWrapper(const Variant& object) { return vb::Like(TypeNameOf(object), "cls*"); }

// The item an argument stands for: the item itself, or a wrapper's item.
Variant EventsItemOf(const Variant& itemOrWrapper) {
  if (!EventsIsWrapper(itemOrWrapper)) return itemOrWrapper;
  Variant item = Variant::Nothing();
  // If the cast or the read fails, item stays Nothing, so callers need only test HoldsObject.
  Try([&] { item = runtime::RequireAddinObject<runtime::WrapperFace>(itemOrWrapper).ClassItem(); });
  return item.HoldsObject() ? item : Variant::Nothing();
}

// A member that only takes an object (a Property Set without a Get).
void EventsSetOnly(MemberTable& t, const char* name, Variant ScriptEventBridge::*field) {
  Member member;
  member.name = name;
  // The static_cast is unchecked: these members may be added only to the table of
  // ScriptEventBridge.
  member.set = [field](Object& o, Args&, const Variant& v) { static_cast<ScriptEventBridge&>(o).*field = v; };
  t.Add(std::move(member));
}

}  // namespace

const MemberTable& ControlEventObject::Members() const {
  // Built on the first call and then shared by all instances, which is why the accessors take the
  // object as a parameter instead of capturing one.
  static const MemberTable table = [] {
    MemberTable t;
    t.ObjectProperty<ControlEventObject>(
        "Control", [](ControlEventObject& c) { return c.control; },
        [](ControlEventObject& c, const Variant& v) { c.control = v; });
    t.Method<ControlEventObject>("ItemChange", [](ControlEventObject& c, Args& a) {
      ArgCount(a, 2, 2, "ItemChange");
      c.ItemChange(a[0], a[1]);
      return Variant();
    });
    return t;
  }();
  return table;
}

void ControlEventObject::ItemChange(const Variant& itemClass, const Variant& folder) {
  Args args{itemClass, folder};
  events_.Raise("ItemChangeEvent", args);
}

const MemberTable& ScriptEventBridge::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.ObjectProperty<ScriptEventBridge>(
        "ParentItemClass", [](ScriptEventBridge& b) { return b.parentItemClass; },
        [](ScriptEventBridge& b, const Variant& v) { b.parentItemClass = v; });
    EventsSetOnly(t, "SetObject", &ScriptEventBridge::target);
    EventsSetOnly(t, "SetParent", &ScriptEventBridge::item);
    // Reads back the field that SetObject writes; the item stored by SetParent has no reader in
    // this table.
    t.ObjectProperty<ScriptEventBridge>("GetClassItem", [](ScriptEventBridge& b) { return b.target; });
    t.Method<ScriptEventBridge>(
        "RaiseScriptEvent",
        [](ScriptEventBridge& b, Args& a) {
          ArgCount(a, 3, 3, "RaiseScriptEvent");
          b.RaiseScriptEvent(a[0].ToString(), a[1].ToString(), a[2]);
          return Variant();
        },
        0b11);
    return t;
  }();
  return table;
}

void ScriptEventBridge::RaiseScriptEvent(const std::string& controlName, const std::string& controlEvent,
                                         const Variant& details) {
  // Not wrapped in Try, so a script's error leaves through here; RaiseControlEvent is the caller
  // that absorbs it.
  CallMember(target, "RaiseTrigger", {Variant(controlName), Variant(controlEvent), details});
}

void RaiseControlEvent(const Variant& controlWrapper, const std::string& event, const Variant& detail) {
  Variant bridge = Variant::Nothing();
  Variant control = Variant::Nothing();
  // The control is fetched only once a bridge is found, so a form without a script bridge costs no
  // further calls.
  const bool ready = Try([&] {
    runtime::WrapperFace& wrapper = runtime::RequireAddinObject<runtime::WrapperFace>(controlWrapper);
    bridge = runtime::RequireAddinObject<runtime::WrapperFace>(wrapper.ParentItemClass()).ScriptControl();
    if (bridge.HoldsObject()) control = wrapper.ClassItem();
  });
  if (!ready || !bridge.HoldsObject()) return;
  // RaiseTrigger takes its arguments by position, so an absent detail is replaced by a text rather
  // than dropped.
  const Variant details = detail.IsMissing() || detail.IsEmpty() ? Variant(std::string()) : detail;
  Try([&] {
    runtime::RequireAddinObject<ScriptEventBridge>(bridge).RaiseScriptEvent(GetMember(control, "Name").ToString(), event,
                                                                           details);
  });
}

void ItemChangeEvents::ControlEvents(const Variant& written, const Variant& associated) {
  if (!written.HoldsObject()) return;
  const Variant writtenItem = EventsItemOf(written);
  const Variant associatedItem = associated.HoldsObject() ? EventsItemOf(associated) : Variant::Nothing();
  if (!writtenItem.HoldsObject() || !associatedItem.HoldsObject()) return;

  Variant window = Variant::Nothing();
  Try([&] {
    bool entryIdOnly = false;
    window = n_.openItems.WrapperOf(associatedItem, entryIdOnly);
  });
  if (!window.HoldsObject()) return;

  std::string alias;
  // A plain item skips this step; its alias comes from its Parent folder below, as does that of a
  // wrapper whose Alias is empty or fails.
  if (EventsIsWrapper(written)) Try([&] { alias = runtime::RequireAddinObject<runtime::WrapperFace>(written).Alias(); });
  if (alias.empty()) Try([&] { alias = n_.aliases.GetAliasByFolder(GetMember(writtenItem, "Parent")); });

  auto* windowWrapper = runtime::AsAddinObject<runtime::WrapperFace>(window);
  Variant folderClass = Variant::Nothing();
  // The pair is tried first, window alias before written alias. With a window alias "A" and a
  // written alias "B" the lookups are ("A", "B") and then, if that gives no object, ("B", "").
  if (windowWrapper) Try([&] { folderClass = n_.folderClasses.FolderClassByAlias(windowWrapper->Alias(), alias); });
  if (!folderClass.HoldsObject()) Try([&] { folderClass = n_.folderClasses.FolderClassByAlias(alias, ""); });
  if (!folderClass.HoldsObject() || !windowWrapper || !windowWrapper->Answers(runtime::WrapperMember::ControlEvents)) {
    return;
  }

  Variant folder = Variant::Nothing();
  Variant members = Variant::Nothing();
  std::int32_t count = 0;
  // Folder, collection and count are all read before the first event goes out, so a failure in one
  // of them means that no control-event object is told.
  if (!Try([&] {
        folder = runtime::RequireAddinObject<runtime::FolderClassFace>(folderClass).Folder();
        members = windowWrapper->ControlEvents();
        count = GetMember(members, "Count").ToLong();
      })) {
    return;
  }
  // The collection counts from 1: a Count of 3 visits items 1, 2 and 3, and a Count of 0 visits
  // none. The Try sits inside the loop so that one failing object does not keep the later ones
  // from their event.
  for (std::int32_t i = 1; i <= count; ++i) {
    Try([&] {
      runtime::RequireAddinObject<ControlEventObject>(CallMember(members, "Item", {Variant::Long(i)}))
          .ItemChange(folder, folder);
    });
  }
}

}  // namespace qv::controls
