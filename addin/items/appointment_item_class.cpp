#include "addin/items/appointment_item_class.h"

#include <memory>

#include "addin/items/item_wrapper.h"
#include "addin/runtime/entry_ids.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/timer_object.h"
#include "platform/automation/collection.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/windows/message_box.h"

namespace qv::items {

namespace {

// The window's command whose Enabled tells that the attendees are being
// chosen (Insert, File...), and the one that invites attendees.
constexpr std::int32_t kApptInsertFileId = 1079;
constexpr std::int32_t kApptInviteAttendeesId = 1086;
constexpr const char* kApptReadOnly = "Changes to this item cannot be saved! It has been opened as Read-Only!";
constexpr const char* kApptLineBreak = "\r\n";


Variant ApptWrapperVariant(ItemWrapper& wrapper) { return Variant(wrapper.shared_from_this()); }

long ApptLinkCount(const Variant& item) { return GetMember(GetMember(item, "Links"), "Count").ToLong(); }

// The text from `start` (1-based) up to the first line break after it;
// empty when no line break follows.
std::string ApptTextToLineBreak(const std::string& text, long start) {
  const long end = vb::InStr(start, text, kApptLineBreak);
  if (end == 0) return {};
  return vb::Mid(text, start, end - start);
}

// The control of that Id on the window's "Insert" bar (Nothing when the bar
// has none); raises when the bar or the window cannot be reached.
Variant ApptInsertBarControl(const ItemWrapper& wrapper) {
  Variant bars = GetMember(wrapper.Window(), "CommandBars");
  Variant bar = GetMember(bars, "Item", {Variant(std::string("Insert"))});
  return CallMember(bar, "FindControl", {Variant(), Variant(kApptInsertFileId)});
}

}  // namespace

std::string UsableAttendeeAddress(const std::string& text) {
  const std::string address = vb::Trim(text);
  if (address.empty()) return {};
  for (const char c : address) {
    const auto code = static_cast<unsigned char>(c);
    // One address only: a separator would make several recipients of one
    // text, and control characters have no place in an address.
    if (code < 0x20 || code == 0x7F || c == ';' || c == ',') return {};
  }
  return address;
}

// ----- Open ---------------------------------------------------------------------------

namespace {

void ApptPrepareFromBody(ItemWrapper& wrapper, const AppointmentItemNeighbours& n) {
  const Variant& item = wrapper.Item();
  // Only an appointment the user may change takes what its body says.
  if (!Holds([&] { return wrapper.Neighbours().write.MessageCanModify(item); })) return;
  const std::string body = GetMember(item, "Body").ToString();
  std::string tag = "qvEntryID:\t";
  long at = vb::InStr(body, tag, vb::CompareMode::Text);
  if (at == 0) {
    tag = "qvSearchKey:\t";
    at = vb::InStr(body, tag, vb::CompareMode::Text);
  }
  if (at > 0) {
    const std::string id = ApptTextToLineBreak(body, at + vb::Len(tag));
    if (id.empty()) return;
    Variant tagged = n.stores.TaggedItem(id);
    if (!tagged.HoldsObject()) return;
    wrapper.SetAssociated(tagged);
    Try([&] { LetMember(item, "Body", Variant(std::string())); });
    Try([&] { wrapper.attendeeAddress = UsableAttendeeAddress(n.fields.FieldValue(tagged, "Email1Address")); });
    return;
  }
  if (!runtime::EntryIDOf(item).empty()) return;
  const std::string label = n.translator.Translate("E-mail:");
  if (!vb::Like(body, "*" + label + "*")) return;
  const long labelAt = vb::InStr(body, n.translator.Translate("E-Mail:"), vb::CompareMode::Text);
  if (labelAt == 0) return;
  wrapper.attendeeAddress = UsableAttendeeAddress(ApptTextToLineBreak(body, labelAt + 8));
}

}  // namespace

void AppointmentItemClass::PrepareOpen(ItemWrapper& wrapper) const {
  wrapper.attendeeAddress.clear();
  Try([&] { ApptPrepareFromBody(wrapper, n_); });
}

void AppointmentItemClass::AddAttendee(ItemWrapper& wrapper) const {
  if (wrapper.attendeeAddress.empty()) return;
  const Variant& item = wrapper.Item();
  // The invitation goes on only where the window can invite attendees and
  // the appointment has some already.
  Variant invite = Variant::Nothing();
  Try([&] {
    invite = CallMember(GetMember(wrapper.Window(), "CommandBars"), "FindControl",
                        {Variant(), Variant(kApptInviteAttendeesId)});
  });
  if (!invite.HoldsObject()) return;
  Variant recipients = GetMember(item, "Recipients");
  if (GetMember(recipients, "Count").ToLong() < 1) return;
  Try([&] { CallMember(invite, "Execute"); });
  // Through the recipients, never as keystrokes: the address is the text of
  // an outside party's body.
  Variant recipient = CallMember(recipients, "Add", {Variant(wrapper.attendeeAddress)});
  Try([&] { CallMember(recipient, "Resolve"); });
}

void AppointmentItemClass::OpenDone(ItemWrapper& wrapper) const {
  const Variant& item = wrapper.Item();
  const bool isNew = ValueOr([&] { return runtime::EntryIDOf(item).empty(); }, false);
  {
    // The opening's own changes are no user edits.
    wrapper.openEvent = false;
    if (isNew) {
      Try([&] {
        const long count = ApptLinkCount(item);
        if (count < 1) return;
        Variant last = GetMember(CallMember(GetMember(item, "Links"), "Item", {Variant(static_cast<std::int32_t>(count))}),
                                 "Item");
        if (last.HoldsObject()) n_.linking.AddLink(item, last);
      });
      Try([&] { LetMember(item, "Location", Variant(std::string())); });
    }
    Try([&] { AddAttendee(wrapper); });
    wrapper.attendeeAddress.clear();
    wrapper.openEvent = true;
  }
  wrapper.itemChanged = false;
  if (!isNew) wrapper.fieldChanges = Variant(std::static_pointer_cast<Object>(Collection::Create()));
  wrapper.openComplete = true;
  wrapper.readyMark = true;
}

// ----- PropertyChange ---------------------------------------------------------------------

void AppointmentItemClass::StartAttendeeTimer(ItemWrapper& wrapper) const {
  if (!wrapper.attendeeTimer) {
    auto timer = clsTimer::Create(n_.timers, n_.timerActions);
    std::weak_ptr<Object> held = wrapper.weak_from_this();
    wrapper.attendeeTimerSink = timer->Events().On("Timer", [this, held](Args&) {
      if (auto owner = std::static_pointer_cast<ItemWrapper>(held.lock())) AttendeeTimerTick(*owner);
    });
    wrapper.attendeeTimer = timer;
  }
  if (wrapper.attendeeTimer->Enabled()) return;
  wrapper.attendeeTimer->SetInterval(clsTimer::kDefaultInterval);
  wrapper.attendeeTimer->SetEnabled(true);
}

bool AppointmentItemClass::NotesChange(ItemWrapper& wrapper, const std::string& name, bool custom) const {
  // A user property's change is noted and handed on as it comes.
  if (custom) return true;
  const std::string lower = vb::LCase(name);
  if (vb::Like(lower, "requiredatt*")) {
    // While the attendees are being chosen the window's Insert File command
    // is disabled: they are linked once it is enabled again.
    bool waiting = false;
    Try([&] {
      Variant control = ApptInsertBarControl(wrapper);
      waiting = control.HoldsObject() && !GetMember(control, "Enabled").ToBool();
    });
    if (waiting) {
      Try([&] { StartAttendeeTimer(wrapper); });
      return false;
    }
  }
  wrapper.readyMark = false;
  // Emptying the Location of a new appointment is the opening's own work.
  if (!wrapper.itemChanged && name == "Location" &&
      ValueOr([&] { return GetMember(wrapper.Item(), "Location").ToString().empty(); }, false)) {
    return false;
  }
  if (lower == "unread") return false;
  if (lower == "links") wrapper.updateLinks = true;
  return true;
}

bool AppointmentItemClass::LogsChange(ItemWrapper& wrapper, const std::string&, bool custom) const {
  // The opening's own changes of built-in fields are not logged.
  return custom || wrapper.openComplete;
}

bool AppointmentItemClass::HandsChangeOn(ItemWrapper&, const std::string& name) const {
  const std::string lower = vb::LCase(name);
  return !vb::Like(lower, "net*") && !vb::Like(lower, "conference*");
}

void AppointmentItemClass::ChangeDone(ItemWrapper& wrapper, const std::string&) const { wrapper.readyMark = true; }

void AppointmentItemClass::AttendeeTimerTick(ItemWrapper& wrapper) const {
  bool found = false;
  bool enabled = false;
  const bool read = !CaughtError([&] {
    Variant control = ApptInsertBarControl(wrapper);
    found = control.HoldsObject();
    if (found) enabled = GetMember(control, "Enabled").ToBool();
  });
  if (read && found && !enabled) return;
  if (read && found) Try([&] { n_.links.LinkRecipients(ApptWrapperVariant(wrapper)); });
  if (wrapper.attendeeTimer) wrapper.attendeeTimer->SetEnabled(false);
}

// ----- Write, Send ---------------------------------------------------------------------------

ItemClassBehaviour::WriteGate AppointmentItemClass::GateWrite(ItemWrapper& wrapper) const {
  // No save while a property change is under way, nor before the opening
  // has finished.
  if (!wrapper.readyMark) return WriteGate::Refuse;
  if (!wrapper.openEvent) return WriteGate::Common;
  std::string caption;
  Try([&] { caption = GetMember(wrapper.Window(), "Caption").ToString(); });
  if (vb::Like(caption, "*(Read-Only)*")) {
    runtime::ShowMessage(wrapper.Neighbours().boxes, kApptReadOnly, win::mb::Information);
    return WriteGate::Refuse;
  }
  // A form being designed is saved as it is.
  const bool designing = ValueOr([&] { return n_.designMode.FormInDesignMode(wrapper.Item()); }, false);
  return designing ? WriteGate::PassOver : WriteGate::Common;
}

void AppointmentItemClass::BeforeSharedWrite(ItemWrapper& wrapper) const {
  const Variant& item = wrapper.Item();
  const Variant me = ApptWrapperVariant(wrapper);
  if (Holds([&] { return runtime::EntryIDOf(item).empty(); })) {
    const long links = ValueOr([&] { return ApptLinkCount(item); }, 0L);
    Try([&] {
      if (links > 0 && n_.fields.FieldValue(item, "qvStoreID").empty()) {
        n_.fields.WriteUserProperty(item, "qvStoreID", GetMember(GetMember(item, "Parent"), "StoreID").ToString());
      }
    });
    wrapper.updateLinks = true;
    if (links > 0 && wrapper.alias == "Appointments") {
      Try([&] { n_.links.LinkRecipients(me); });
      Try([&] { n_.links.LinkUsers(me, false); });
    }
  }
  if (wrapper.eventManager == "Send") return;
  Try([&] {
    if (wrapper.updateLinks || n_.fields.FieldValue(item, "qvLinks").empty()) n_.links.UpdateQvLinks(item, true, false);
  });
}

void AppointmentItemClass::Send(ItemWrapper& wrapper) const {
  const Variant item = wrapper.Item();
  const Variant me = ApptWrapperVariant(wrapper);
  wrapper.eventManager = "Send";
  if (wrapper.alias == "Appointments") Try([&] { n_.links.UpdateQvLinks(item, false, false); });
  Try([&] {
    if (n_.fields.FieldValue(item, "qvSearchKey").empty()) {
      n_.fields.WriteUserProperty(item, "qvSearchKey", n_.links.SearchKey(item));
    }
  });
  // A sent appointment's window is done with: its wrapper goes now.
  Try([&] { wrapper.Neighbours().close.CloseItem(me); });
  wrapper.updateLinks = true;
  Try([&] { wrapper.Neighbours().window.DoEvents(Variant::Nothing()); });
}

// ----- SetSubject ------------------------------------------------------------------------

void AppointmentItemClass::SetSubject(ItemWrapper& wrapper) const {
  const Variant& item = wrapper.Item();
  if (!Holds([&] { return runtime::EntryIDOf(item).empty() && GetMember(item, "Subject").ToString().empty(); })) return;
  if (!Holds([&] { return wrapper.AssociatedItem().HoldsObject() || ApptLinkCount(item) > 0; })) return;
  if (!Holds([&] { return n_.settings.SubjectDefaultAsName(); })) return;
  if (!wrapper.AssociatedItem().HoldsObject()) {
    Try([&] {
      wrapper.SetAssociated(GetMember(CallMember(GetMember(item, "Links"), "Item", {Variant(1)}), "Item"));
    });
  }
  Try([&] {
    const Variant& associated = wrapper.AssociatedItem();
    if (!vb::Like(GetMember(associated, "MessageClass").ToString(), "IPM.Contact*")) return;
    const std::string name = n_.fields.DefaultFieldValue(associated, wrapper.associatedAlias);
    if (!name.empty()) LetMember(item, "Subject", Variant(name + ": "));
  });
  Try([&] {
    if (n_.settings.CurrentLanguage() != "English") LetMember(item, "IsOnlineMeeting", Variant(false));
  });
}

}  // namespace qv::items
