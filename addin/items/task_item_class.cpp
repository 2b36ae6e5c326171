#include "addin/items/task_item_class.h"

#include "addin/items/item_wrapper.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/windows/message_box.h"

namespace qv::items {

namespace {

// The user properties the task keeps: its link list and the store of the
// folder it was first saved in (the prefix is the fixed "qv").
constexpr const char* kTaskLinksField = "qvLinks";
constexpr const char* kTaskStoreIdField = "qvStoreID";


Variant TaskWrapperObject(ItemWrapper& wrapper) { return Variant(wrapper.shared_from_this()); }

std::int32_t TaskLinkCount(const Variant& item) {
  return ValueOr([&] { return GetMember(GetMember(item, "Links"), "Count").ToLong(); }, 0);
}

}  // namespace

bool TaskItemClass::Ready(const ItemWrapper& wrapper) { return wrapper.OpenFinished() && !wrapper.ChangeRunning(); }

bool TaskItemClass::NotesChange(ItemWrapper&, const std::string& name, bool custom) const {
  // Reading the task in its window is no change of it.
  return custom || vb::LCase(name) != "unread";
}

bool TaskItemClass::HandsChangeOn(ItemWrapper& wrapper, const std::string& name) const {
  // The link fields are rebuilt at the next write.
  if (vb::LCase(name) == "links") wrapper.updateLinks = true;
  return true;
}

ItemClassBehaviour::WriteGate TaskItemClass::GateWrite(ItemWrapper& wrapper) const {
  // A save made while the opening or a property-change handler still runs
  // would store the task half-done: it is refused, and the user told so
  // rather than find nothing saved.
  if (!Ready(wrapper)) {
    runtime::ShowMessage(boxes_, kTaskSaveWhileBusy, win::mb::Exclamation);
    return WriteGate::Refuse;
  }
  const Variant item = wrapper.Item();
  // A task outside the mailboxes (a public folder's) is the public copy's
  // business, written from the personal task: it is not saved from here.
  const bool inMailbox = ValueOr([&] { return n_.IsMailboxStore(item); }, false);
  // The system's own save (the window closing without changes) goes on
  // untouched - but never stores what a refused save left in the window:
  // the refusal lowers ItemChanged, so the close would save it silently.
  if (!wrapper.openEvent) return inMailbox ? WriteGate::Common : WriteGate::Refuse;
  if (ValueOr([&] { return n_.FormInDesignMode(item); }, false)) {
    runtime::ShowMessage(boxes_, kTaskSaveInDesign, win::mb::Exclamation);
    return WriteGate::Refuse;
  }
  if (!inMailbox) {
    wrapper.itemChanged = false;
    runtime::ShowMessage(boxes_, kTaskNoRightToEdit, win::mb::Exclamation);
    return WriteGate::Refuse;
  }
  if (wrapper.eventManager.empty()) wrapper.eventManager = "Write";
  return WriteGate::Common;
}

void TaskItemClass::BeforeSharedWrite(ItemWrapper& wrapper) const {
  const Variant item = wrapper.Item();
  const Variant me = TaskWrapperObject(wrapper);
  const bool firstSave = ValueOr([&] { return GetMember(item, "EntryID").ToString().empty(); }, false);
  if (firstSave) {
    const std::int32_t links = TaskLinkCount(item);
    if (links > 0) {
      Try([&] {
        if (!n_.UserProperty(item, kTaskStoreIdField).empty()) return;
        n_.WriteUserProperty(item, kTaskStoreIdField, GetMember(GetMember(item, "Parent"), "StoreID").ToString());
      });
    }
    wrapper.updateLinks = true;
    if (links > 0 && wrapper.alias == "Tasks") Try([&] { n_.LinkUsers(me, false); });
  }
  const bool rebuild =
      wrapper.updateLinks || ValueOr([&] { return n_.UserProperty(item, kTaskLinksField).empty(); }, true);
  if (rebuild) Try([&] { n_.UpdateQvLinks(me, true, false); });
}

void TaskItemClass::WriteEnded(ItemWrapper& wrapper) const {
  // A write that went on untouched (the system's own save) leaves the mode
  // word alone; every other ends with the save's own "Write", and any mode
  // but a send or a close a caller set, cleared.
  if (Ready(wrapper) && !wrapper.openEvent) return;
  const std::string mode = vb::LCase(wrapper.eventManager);
  if (!vb::Like(mode, "send*") && !vb::Like(mode, "*close*")) wrapper.eventManager.clear();
}

bool TaskItemClass::RefusesSend(ItemWrapper& wrapper) const {
  if (Ready(wrapper)) return false;
  runtime::ShowMessage(boxes_, kTaskSendWhileBusy, win::mb::Exclamation);
  return true;
}

void TaskItemClass::Send(ItemWrapper& wrapper) const {
  wrapper.updateLinks = true;
  const Variant me = TaskWrapperObject(wrapper);
  Try([&] { n_.UpdateQvLinks(me, false, false); });
}

void TaskItemClass::SetSubject(ItemWrapper& wrapper) const {
  // Every test that cannot be made stops here: a subject is only ever
  // written where it is known to be empty.
  const Variant item = wrapper.Item();
  bool untitledNewTask = false;
  Try([&] {
    untitledNewTask =
        GetMember(item, "EntryID").ToString().empty() && GetMember(item, "Subject").ToString().empty();
  });
  if (!untitledNewTask) return;
  if (!wrapper.AssociatedItem().HoldsObject() && TaskLinkCount(item) < 1) return;
  if (!ValueOr([&] { return n_.SubjectDefaultAsName(); }, false)) return;
  if (!wrapper.AssociatedItem().HoldsObject()) {
    Try([&] {
      const Variant first = CallMember(GetMember(item, "Links"), "Item", {Variant::Long(1)});
      wrapper.SetAssociated(GetMember(first, "Item"));
    });
  }
  const Variant contact = wrapper.AssociatedItem();
  if (!ValueOr([&] { return vb::Like(GetMember(contact, "MessageClass").ToString(), "IPM.Contact*"); }, false)) {
    return;
  }
  const std::string name =
      ValueOr([&] { return n_.DefaultFieldValue(contact, wrapper.associatedAlias); }, std::string());
  if (name.empty()) return;
  if (!Try([&] { LetMember(item, "Subject", Variant(name + ": ")); })) return;
  Try([&] { n_.CursorToEnd(item); });
}

}  // namespace qv::items
