/*
 * Ties a wrapper to its form control and moves events in and out of it. SetObject connects the
 * control's events to OnControlEvent, and InitializeControlEvent connects a control-event object's
 * ItemChangeEvent to OnItemChangeEvent; PassOn sends events outward through the bridge with the
 * wrapper itself as source. A wrapper must already be owned by a shared_ptr when these run,
 * because the sinks hold weak references to it and Me() shares it. The Add functions each put one
 * member on a table, so a wrapper type's table can be put together from the members it offers.
 */
#include "addin/controls/control_wrapper.h"

#include <memory>
#include <utility>

#include "addin/controls/control_events.h"
#include "addin/runtime/addin_objects.h"
#include "platform/forms/control.h"

namespace qv::controls {

namespace {

// A member that only takes an object (a Property Set without a Get).
void WrapperSetOnly(MemberTable& t, const char* name, void (*apply)(ControlWrapper&, const Variant&)) {
  Member member;
  member.name = name;
  member.set = [apply](Object& o, Args&, const Variant& v) { apply(static_cast<ControlWrapper&>(o), v); };
  member.setNoArgs = true;
  t.Add(std::move(member));
}

// Turns a value that holds no object, such as Empty or a text, into Nothing, so the stored fields
// are either an object or Nothing.
Variant WrapperObjectOrNothing(const Variant& value) { return value.HoldsObject() ? value : Variant::Nothing(); }

}  // namespace

// The pointer is not owning, and for a ControlEventObject it points into the object itself. The
// caller must keep the object alive while using it, which is why both callers store the object in
// a field first.
EventSource* WrapperEventsOf(const Variant& object) {
  if (!object.HoldsObject()) return nullptr;
  if (auto control = std::dynamic_pointer_cast<forms::Control>(object.AsObject())) return &control->Events();
  if (auto events = std::dynamic_pointer_cast<ControlEventObject>(object.AsObject())) return &events->Events();
  return nullptr;
}

void FormScriptEvents::RaiseControlEvent(const Variant& wrapper, const std::string& event, const Variant& detail) {
  controls::RaiseControlEvent(wrapper, event, detail);
}

void ControlWrapper::SetObject(const Variant& control) {
  // Disconnecting comes first so that the previous control stops reporting here even when the new
  // value is Nothing or has no events.
  controlSink_.Disconnect();
  control_ = WrapperObjectOrNothing(control);
  EventSource* events = WrapperEventsOf(control_);
  if (events == nullptr) return;
  // A shared reference here would close a ring: the wrapper holds the control, whose event source
  // holds this handler. With the weak one, an event that arrives after the wrapper is gone is
  // ignored.
  std::weak_ptr<Object> self = weak_from_this();
  controlSink_ = events->Connect("", [self](std::string_view event, Args& args) {
    // Held for the handler's length: a handler may let the window go.
    if (auto wrapper = std::static_pointer_cast<ControlWrapper>(self.lock())) wrapper->OnControlEvent(event, args);
  });
}

bool ControlWrapper::Answers(runtime::WrapperMember member) const {
  using M = runtime::WrapperMember;
  // Callers test this before they use an optional member, as ItemChangeEvents::ControlEvents does;
  // whatever is not listed is reported as unanswered.
  return member == M::ClassItem || member == M::ItemID || member == M::ParentItemClass || member == M::SetObject;
}

void ControlWrapper::SetParent(const Variant& item) { item_ = WrapperObjectOrNothing(item); }

void ControlWrapper::SetParentItemClass(const Variant& itemWrapper) {
  // Held weakly, so a control wrapper does not keep its item's wrapper alive. A value without an
  // object clears the link.
  parentItemClass_ = itemWrapper.HoldsObject() ? itemWrapper.AsObject() : nullptr;
}

Variant ControlWrapper::ParentItemClass() const {
  // Once the item wrapper has been released this gives Nothing, which also ends RaiseControlEvent
  // before it reaches a bridge.
  if (auto held = parentItemClass_.lock()) return Variant(std::move(held));
  return Variant::Nothing();
}

void ControlWrapper::InitializeControlEvent(const Variant& controlEvent) {
  // A second call replaces the earlier connection, so one change is not handled twice.
  itemChangeSink_.Disconnect();
  controlEvent_ = WrapperObjectOrNothing(controlEvent);
  EventSource* events = WrapperEventsOf(controlEvent_);
  if (events == nullptr) return;
  std::weak_ptr<Object> self = weak_from_this();
  itemChangeSink_ = events->On("ItemChangeEvent", [self](Args& args) {
    if (auto wrapper = std::static_pointer_cast<ControlWrapper>(self.lock())) wrapper->OnItemChangeEvent(args);
  });
}

// Does nothing here, so a connected ItemChangeEvent has no effect unless a wrapper type supplies
// its own handling.
void ControlWrapper::OnItemChangeEvent(Args&) {}

void ControlWrapper::PassOn(const std::string& event, const Variant& detail) {
  bridge_.RaiseControlEvent(Me(), event, detail);
}

// shared_from_this throws when no shared_ptr owns the wrapper, so this cannot be used from a
// constructor.
Variant ControlWrapper::Me() { return Variant(shared_from_this()); }

void ControlWrapper::AddItemID(MemberTable& t) {
  t.Property<ControlWrapper>(
      "ItemID", [](ControlWrapper& w) { return w.ItemID(); },
      [](ControlWrapper& w, const Variant& v) { w.SetItemID(v.ToString()); });
}

void ControlWrapper::AddGetClassItem(MemberTable& t) {
  t.ObjectProperty<ControlWrapper>("GetClassItem", [](ControlWrapper& w) { return w.GetClassItem(); });
}

void ControlWrapper::AddParentItemClass(MemberTable& t) {
  t.ObjectProperty<ControlWrapper>(
      "ParentItemClass", [](ControlWrapper& w) { return w.ParentItemClass(); },
      [](ControlWrapper& w, const Variant& v) { w.SetParentItemClass(v); });
}

void ControlWrapper::AddSetObject(MemberTable& t) {
  // The lambda must stay free of captures, because WrapperSetOnly takes a plain function pointer.
  WrapperSetOnly(t, "SetObject", [](ControlWrapper& w, const Variant& v) { w.SetObject(v); });
}

void ControlWrapper::AddSetParent(MemberTable& t) {
  WrapperSetOnly(t, "SetParent", [](ControlWrapper& w, const Variant& v) { w.SetParent(v); });
}

void ControlWrapper::AddInitializeControlEvent(MemberTable& t) {
  WrapperSetOnly(t, "InitializeControlEvent", [](ControlWrapper& w, const Variant& v) { w.InitializeControlEvent(v); });
}

void ControlWrapper::AddJournal(MemberTable& t) {
  // The value is converted with ToBool before it is stored. A table built without this member
  // offers late-bound callers no Journal flag, the case SetTextBoxControl leaves alone.
  t.Property<ControlWrapper>(
      "Journal", [](ControlWrapper& w) { return w.Journal(); },
      [](ControlWrapper& w, const Variant& v) { w.SetJournal(v.ToBool()); });
}

}  // namespace qv::controls
