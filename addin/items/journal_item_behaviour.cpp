#include "addin/items/journal_item_behaviour.h"

#include <optional>

#include "addin/items/item_wrapper.h"
#include "addin/items/wrapper_busy_scope.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/collection.h"
#include "platform/automation/error.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/windows/message_box.h"

namespace qv::items {

namespace {

constexpr const char* kJournalClass = "clsJournalItem";
constexpr std::int32_t kJournalContactClass = 40;  // olContact
// The item window's Check Names command.
constexpr std::int32_t kJournalCheckNamesId = 361;
constexpr const char* kJournalNoPropertyChange = "NO PROPERTYCHANGE";
constexpr const char* kJournalOpenEvent = "OPEN EVENT";
constexpr const char* kJournalNoRightToEdit = "Sorry, you do not have permissions to edit this item!";


Variant JournalSelf(ItemWrapper& wrapper) { return Variant(wrapper.shared_from_this()); }

std::int32_t JournalLinkCount(const Variant& item) {
  return GetMember(GetMember(item, "Links"), "Count").ToLong();
}

}  // namespace

bool JournalItemBehaviour::HandleEvent(ItemWrapper& wrapper, std::string_view event, Args& args) const {
  auto cancel = [&args](bool on) {
    if (on && !args.empty()) args[0] = Variant(true);
  };
  if (EqualsNoCase(event, "Open")) {
    cancel(OpenEntry(wrapper));
  } else if (EqualsNoCase(event, "PropertyChange")) {
    ChangeEntry(wrapper, Arg(args, 0, Variant(std::string())).ToString(), false);
  } else if (EqualsNoCase(event, "CustomPropertyChange")) {
    ChangeEntry(wrapper, Arg(args, 0, Variant(std::string())).ToString(), true);
  } else if (EqualsNoCase(event, "Write")) {
    cancel(WriteEntry(wrapper));
  } else if (EqualsNoCase(event, "Close")) {
    cancel(CloseEntry(wrapper));
  } else {
    // The entry's other events are not the wrapper's concern.
    return true;
  }
  return true;
}

// ----- Open ------------------------------------------------------------------------

bool JournalItemBehaviour::RefuseOpen(ItemWrapper& wrapper) const {
  // The window does not show, so no Close follows: the wrapper's own entry
  // leaves the open-wrapper collection now and the wrapper lets go.
  Try([&] { wrapper.Neighbours().close.DropUnopenedWrapper(JournalSelf(wrapper)); });
  wrapper.ShutDownWrapper();
  return true;
}

bool JournalItemBehaviour::OpenEntry(ItemWrapper& wrapper) const {
  modQVL::TraceScope trace(wrapper.Neighbours().tracer, kJournalClass, "oJournalItem_Open");
  // The shared opening shows the window, which raises this entry's Open
  // again from inside its own: that inner one has nothing to add.
  if (opening_ == &wrapper) return false;
  bool cancel = false;
  // Another entry's Open is running (or the routing refused the window):
  // refused at once, and the mark stays with the Open that holds it.
  if (wrapper.killItem || opening_ != nullptr || !wrapper.Item().HoldsObject()) {
    wrapper.killItem = false;
    cancel = RefuseOpen(wrapper);
  } else {
    opening_ = &wrapper;
    cancel = SetUpWindow(wrapper);
    opening_ = nullptr;
  }
  // Whether refused or not, the entry is idle from now on.
  wrapper.idleMark = true;
  return cancel;
}

bool JournalItemBehaviour::SetUpWindow(ItemWrapper& wrapper) const {
  const ItemWrapperNeighbours& n = wrapper.Neighbours();
  const Variant me = JournalSelf(wrapper);
  const Variant item = wrapper.Item();

  // An answer that cannot be had refuses the entry as a "no" does.
  if (!ValueOr([&] { return n.open.SetAssociated(me); }, false)) {
    wrapper.killItem = true;
    return RefuseOpen(wrapper);
  }
  const Variant associated = wrapper.AssociatedItem();
  if (associated.HoldsObject()) {
    // Only a contact may be the item an entry is opened from; it goes into
    // the entry's links at once, with its primary items.
    if (ValueOr([&] { return GetMember(associated, "Class").ToLong(); }, 0) != kJournalContactClass) {
      wrapper.killItem = true;
    } else {
      wrapper.eventManager = kJournalNoPropertyChange;
      Try([&] { linking_.AddLink(item, associated); });
      Try([&] { linking_.AddPrimaryLinks(item, associated); });
      wrapper.eventManager = kJournalOpenEvent;
    }
  }
  if (wrapper.killItem) return RefuseOpen(wrapper);

  wrapper.controls = Variant(std::static_pointer_cast<Object>(Collection::Create()));
  // The window's command bar is one of its parts: a window without it still
  // works, so its failure is passed over as on the common road.
  Try([&] {
    Variant bar = n.window.NewCommandBar();
    if (!bar.HoldsObject()) return;
    wrapper.SetCommandBar(bar);
    runtime::WrapperFace& builder = runtime::RequireAddinObject<runtime::WrapperFace>(bar);
    builder.SetParentItemClass(me);
    builder.SetObject(item);
  });
  if (const auto failed = CaughtError([&] { n.open.CommonOpenEventHandler(me); })) {
    runtime::ShowStandardError(n.boxes, "oJournalItem_Open", *failed);
    return false;
  }
  Try([&] {
    Variant bars = GetMember(GetMember(item, "GetInspector"), "CommandBars");
    Variant control = CallMember(bars, "FindControl", {Variant::Missing(), Variant(kJournalCheckNamesId)});
    if (control.HoldsObject()) CallMember(control, "Execute");
  });
  // The form's controls, likewise a part of the window.
  Try([&] { n.window.MapItemControls(item, wrapper.controls, me); });

  // From here on an error ends the Open without a message; the entry stays
  // unopened (OpenEvent False) and its window can still be closed.
  const bool windowMade = Try([&] {
    Variant windowWrapper = n.open.NewWindowWrapper();
    if (!windowWrapper.HoldsObject()) return;
    wrapper.SetWindowWrapper(windowWrapper);
    Target(windowWrapper).Set("ActiveInspector", GetMember(item, "GetInspector"));
    runtime::RequireAddinObject<runtime::WrapperFace>(windowWrapper).SetAlias(wrapper.alias);
  });
  if (!windowMade) return false;
  wrapper.eventManager = kJournalNoPropertyChange;
  bool opened = false;
  const bool ran = Try([&] { opened = n.open.CommonAssociatedOpenEvent(associated, item, me); });
  // The mode word goes back on every way out: left on, it would keep the
  // shared property-change handling away from the entry for good.
  wrapper.eventManager.clear();
  if (!ran) return false;
  if (!opened) {
    Try([&] { n.close.CloseItem(me); });
    return true;
  }
  DefaultSubjectAtOpen(wrapper);
  wrapper.newItem = ValueOr([&] { return GetMember(item, "EntryID").ToString().empty(); }, wrapper.newItem);
  wrapper.itemChanged = false;
  wrapper.openEvent = true;
  return false;
}

void JournalItemBehaviour::DefaultSubjectAtOpen(ItemWrapper& wrapper) const {
  const Variant item = wrapper.Item();
  // The subject is a convenience: a step that fails leaves it as it is.
  Try([&] {
    if (!GetMember(item, "EntryID").ToString().empty()) return;
    if (!GetMember(item, "Subject").ToString().empty()) return;
    if (!wrapper.AssociatedItem().HoldsObject() && JournalLinkCount(item) < 1) return;
    if (!n_.SubjectDefaultAsName()) return;
    if (!wrapper.AssociatedItem().HoldsObject()) {
      wrapper.SetAssociated(GetMember(CallMember(GetMember(item, "Links"), "Item", {Variant(1)}), "Item"));
    }
    const Variant associated = wrapper.AssociatedItem();
    if (!vb::Like(GetMember(associated, "MessageClass").ToString(), "IPM.Contact*")) return;
    LetMember(item, "Subject", Variant(n_.DefaultFieldValue(associated, wrapper.associatedAlias) + ": "));
    SendKeysToEntry(wrapper, "{END}");
  });
}

void JournalItemBehaviour::SendKeysToEntry(ItemWrapper& wrapper, const std::string& keys) const {
  // Keys sent while another window has the focus would land in that window.
  const Variant window = wrapper.Window();
  if (!ValueOr([&] { return n_.HasKeyboardFocus(window); }, false)) return;
  Try([&] { n_.SendKeys(keys); });
}

// ----- PropertyChange, CustomPropertyChange ----------------------------------------

void JournalItemBehaviour::ChangeEntry(ItemWrapper& wrapper, const std::string& name, bool custom) const {
  const ItemWrapperNeighbours& n = wrapper.Neighbours();
  const char* handler = custom ? "oJournalItem_CustomPropertyChange" : "oJournalItem_PropertyChange";
  modQVL::TraceScope trace(n.tracer, kJournalClass, handler);
  const Variant me = JournalSelf(wrapper);
  // Down while the handler runs; a change made while the entry opens leaves
  // it down for the rest of the Open.
  const bool wasIdle = wrapper.idleMark;
  wrapper.idleMark = false;
  if (wrapper.openEvent) wrapper.itemChanged = true;
  const std::string lower = vb::LCase(name);
  if (!custom && lower == "links") wrapper.updateLinks = true;
  auto handOn = [&] {
    Variant bar = wrapper.CommandBar();
    n.change.CommonPropertyChangeEventHandler(name, me, bar);
    wrapper.SetCommandBar(bar);
  };
  if (custom) {
    if (const auto failed = CaughtError([&] {
          n.change.LogFieldChanges(me, name);
          handOn();
        })) {
      runtime::ShowStandardError(n.boxes, handler, *failed);
    }
  } else if (lower != "unread") {
    // A change of the read mark is no change of the entry's data.
    Try([&] { n.change.LogFieldChanges(me, name); });
    Try(handOn);
    if (name == "Links") DefaultSubjectFromFirstLink(wrapper);
  }
  wrapper.idleMark = wasIdle || opening_ != &wrapper;
}

void JournalItemBehaviour::DefaultSubjectFromFirstLink(ItemWrapper& wrapper) const {
  const Variant item = wrapper.Item();
  Try([&] {
    if (!wrapper.openEvent) return;
    if (!GetMember(item, "Subject").ToString().empty()) return;
    if (!n_.SubjectDefaultAsName()) return;
    if (JournalLinkCount(item) < 1) return;
    const Variant linked = GetMember(CallMember(GetMember(item, "Links"), "Item", {Variant(1)}), "Item");
    LetMember(item, "Subject", Variant(n_.DefaultFieldValue(linked, n_.AliasOfItem(linked)) + ": "));
    SendKeysToEntry(wrapper, "%u");
    SendKeysToEntry(wrapper, "{END}");
  });
}

// ----- Write -----------------------------------------------------------------------

bool JournalItemBehaviour::WriteEntry(ItemWrapper& wrapper) const {
  // While the window opens, and while the system saves the entry itself, the
  // save goes on untouched.
  if (!wrapper.openEvent) return false;
  const WrapperBusyScope busy(writing_, wrapper);
  if (!busy.Entered()) return false;
  const ItemWrapperNeighbours& n = wrapper.Neighbours();
  modQVL::TraceScope trace(n.tracer, kJournalClass, "oJournalItem_Write");
  bool cancel = false;
  if (const auto failed = CaughtError([&] { WriteSystemEntry(wrapper, cancel); })) {
    runtime::ShowStandardError(n.boxes, "oJournalItem_Write", *failed);
  }
  Try([&] {
    wrapper.itemChanged = false;
    wrapper.newItem = false;
  });
  return cancel;
}

void JournalItemBehaviour::WriteSystemEntry(ItemWrapper& wrapper, bool& cancel) const {
  const ItemWrapperNeighbours& n = wrapper.Neighbours();
  const Variant me = JournalSelf(wrapper);
  const Variant item = wrapper.Item();
  // An entry outside the system's folders is no system record.
  if (wrapper.alias.empty()) return;
  if (n_.FormInDesignMode(item)) return;
  // A property-change handler of the entry is running.
  if (!wrapper.idleMark) {
    cancel = true;
    return;
  }
  if (!Holds([&] { return n.write.MessageCanModify(item); })) {
    wrapper.itemChanged = false;
    runtime::ShowMessage(n.boxes, kJournalNoRightToEdit, win::mb::Exclamation);
    cancel = true;
    return;
  }
  if (n_.FieldText(item, n_.FieldPrefix() + "UserName").empty()) n.write.WriteQvUserName(me);
  if (wrapper.newItem) {
    n.write.WriteNewItemID(me);
    wrapper.updateLinks = true;
    n_.LinkUsers(me);
  }
  if (wrapper.updateLinks || n_.CountOfQVLinks(item) != JournalLinkCount(item)) n_.UpdateQvLinks(me);
  const bool written = n.write.CommonWriteEventHandler(me, false);
  wrapper.itemChanged = false;
  if (!written) cancel = true;
}

// ----- Close -----------------------------------------------------------------------

bool JournalItemBehaviour::CloseEntry(ItemWrapper& wrapper) const {
  const WrapperBusyScope busy(closing_, wrapper);
  if (!busy.Entered()) return false;
  const ItemWrapperNeighbours& n = wrapper.Neighbours();
  modQVL::TraceScope trace(n.tracer, kJournalClass, "oJournalItem_Close");
  // The Open or a property-change handler is still running: the window
  // stays.
  if (!wrapper.idleMark || opening_ == &wrapper) return true;
  const Variant me = JournalSelf(wrapper);
  if (wrapper.openEvent) {
    const std::optional<AutomationError> failed = CaughtError([&] {
      const std::string caption = GetMember(wrapper.Window(), "Caption").ToString();
      if (!vb::Like(caption, "*(Read-Only)") && !vb::Like(caption, "*(Design)")) n.close.SaveAndCloseInspector(me);
    });
    if (failed) runtime::ShowStandardError(n.boxes, "oJournalItem_Close", *failed);
  }
  // The window's wrapper ends the item wrapper when the window has closed.
  // A wrapper without one - its Open ended before making it - ends here, so
  // that it does not outlive its window; unsaved changes stay the client's
  // question.
  if (!wrapper.WindowWrapper().HoldsObject()) Try([&] { n.close.CloseItem(me); });
  return false;
}

}  // namespace qv::items
