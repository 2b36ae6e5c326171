#include "addin/items/mail_item_behaviour.h"

#include <cstdint>

#include "addin/inspectors/event_manager_modes.h"
#include "addin/items/item_wrapper.h"
#include "addin/runtime/entry_ids.h"
#include "addin/runtime/message_boxes.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::items {

namespace {

namespace modes = inspectors::event_manager;

// The client's default folders and close modes the mail wrapper uses.
constexpr std::int32_t kMailDeletedItems = 3;  // olFolderDeletedItems
constexpr std::int32_t kMailSentItems = 5;     // olFolderSentMail
constexpr std::int32_t kMailCloseSave = 0;     // olSave
constexpr std::int32_t kMailCloseDiscard = 1;  // olDiscard
// The client's Check Names button, on the window's "Standard" bar.
constexpr std::int32_t kMailCheckNamesId = 361;
constexpr const char* kMailClosing = "closing";
constexpr const char* kMailWriting = "Write";
constexpr const char* kMailSentFolderProperty = "qvSaveSentMessageFolder";
// The alias the wrapper's own filing steps compare with exactly.
constexpr const char* kMailFolderAlias = "E-Mail";


Variant MailSelf(ItemWrapper& wrapper) { return Variant(wrapper.shared_from_this()); }

std::int32_t MailLinkCount(const Variant& mail) { return GetMember(GetMember(mail, "Links"), "Count").ToLong(); }

bool MailHasLinks(const Variant& mail) { return MailLinkCount(mail) > 0; }

std::int32_t MailQueued(const Variant& queue) { return GetMember(queue, "Count").ToLong(); }

Variant MailDefaultFolder(const Variant& mail, std::int32_t type) {
  return CallMember(GetMember(mail, "Session"), "GetDefaultFolder", {Variant(type)});
}

}  // namespace

// ----- Open ----------------------------------------------------------------------------

bool MailItemBehaviour::BeingComposed(ItemWrapper& wrapper) const {
  const Variant& mail = wrapper.Item();
  if (wrapper.mailOpenEntryID.empty()) return MailHasLinks(mail);
  return !GetMember(mail, "Sent").ToBool();
}

void MailItemBehaviour::PrepareOpen(ItemWrapper& wrapper) const {
  const Variant& mail = wrapper.Item();
  wrapper.mailReady = false;
  Try([&] { wrapper.saveSentMessageFolder = GetMember(mail, "SaveSentMessageFolder"); });
  wrapper.mailOpenEntryID.clear();
  Try([&] { wrapper.mailOpenEntryID = n_.entryIds.SafeEntryID(mail); });
  // The changes the opening's own linking makes to a mail being written
  // are kept from the property-change handling; a test that cannot be made
  // counts as such a mail.
  if (Holds([&] { return BeingComposed(wrapper); })) wrapper.eventManager = modes::kNoPropertyChange;
}

void MailItemBehaviour::LinkIncomingOnOpen(ItemWrapper& wrapper) const {
  const std::string mode = vb::LCase(ValueOr([&] { return n_.session.LinkIncomingMode(); }, std::string()));
  if (mode == "on open" || vb::Like(mode, "on receipt*")) {
    Try([&] { n_.linking.LinkIncomingEmail(wrapper.Item(), false); });
  }
}

void MailItemBehaviour::LinkQueuedItems(ItemWrapper& wrapper) const {
  const Variant& mail = wrapper.Item();
  const Variant queue = wrapper.links;
  for (;;) {
    const std::int32_t left = ValueOr([&] { return MailQueued(queue); }, 0);
    if (left <= 0) break;
    // Only the last link's changes reach the property-change handling, and
    // not even those for a never stored mail that is linked already.
    if (left > 1) {
      wrapper.eventManager = modes::kNoPropertyChange;
    } else if (!(wrapper.mailOpenEntryID.empty() && ValueOr([&] { return MailHasLinks(mail); }, false))) {
      wrapper.eventManager.clear();
    }
    Try([&] { n_.links.AddLink(mail, CallMember(queue, "Item", {Variant(1)})); });
    // A queue that will not shrink ends the linking rather than the window.
    if (!Try([&] { CallMember(queue, "Remove", {Variant(1)}); })) break;
  }
}

void MailItemBehaviour::AfterSetAssociated(ItemWrapper& wrapper) const {
  LinkIncomingOnOpen(wrapper);
  LinkQueuedItems(wrapper);
}

void MailItemBehaviour::AfterAssociatedOpen(ItemWrapper& wrapper) const {
  const Variant associated = wrapper.AssociatedItem();
  if (!associated.HoldsObject()) return;
  // Opened from a folder view (no item window in front, or one without an
  // item), the mail takes the primary links of the item it came from.
  const Variant active = ValueOr([&] { return n_.session.ActiveInspector(); }, Variant::Nothing());
  const bool noItemInFront =
      !active.HoldsObject() || ValueOr([&] { return !GetMember(active, "CurrentItem").HoldsObject(); }, true);
  if (noItemInFront) Try([&] { n_.links.AddPrimaryLinks(wrapper.Item(), associated); });
}

void MailItemBehaviour::LinkOutgoingOnOpen(ItemWrapper& wrapper) const {
  const Variant& mail = wrapper.Item();
  const std::string mode = vb::LCase(ValueOr([&] { return n_.session.LinkOutgoingMode(); }, std::string()));
  if (mode == "no" || mode == "manual") return;
  if (!Holds([&] { return BeingComposed(wrapper); })) return;
  wrapper.eventManager.clear();
  if (ValueOr([&] { return MailHasLinks(mail); }, false)) {
    Try([&] {
      Variant first = GetMember(CallMember(GetMember(mail, "Links"), "Item", {Variant(1)}), "Item");
      n_.links.AddPrimaryLinks(mail, first);
    });
  }
  Variant noCommandBar = Variant::Nothing();
  Try([&] { wrapper.Neighbours().change.CommonPropertyChangeEventHandler("Links", MailSelf(wrapper), noCommandBar); });
}

void MailItemBehaviour::CheckNames(ItemWrapper& wrapper) const {
  const Variant& mail = wrapper.Item();
  const bool addressed = Holds([&] {
    return GetMember(GetMember(n_.session.SafeItem(mail), "Recipients"), "Count").ToLong() > 0;
  });
  if (!addressed) return;
  const Variant window = wrapper.Window();
  Variant control = Variant::Nothing();
  Try([&] {
    Variant standard = CallMember(GetMember(window, "CommandBars"), "Item", {Variant(std::string("Standard"))});
    control = CallMember(standard, "FindControl", {Variant::Missing(), Variant(kMailCheckNamesId)});
  });
  // Outlook 2000's Word editor keeps its own bars.
  if (!control.HoldsObject() &&
      ValueOr([&] { return vb::Like(GetMember(GetMember(mail, "Application"), "Version").ToString(), "9*"); }, false)) {
    Try([&] {
      Variant bars = GetMember(GetMember(window, "WordEditor"), "CommandBars");
      control = CallMember(bars, "FindControl", {Variant::Missing(), Variant(kMailCheckNamesId)});
    });
  }
  // The button acts on the window whose bar holds it; the window is not
  // activated first, as activating a window that is still opening would
  // show it from inside its own Open.
  if (control.HoldsObject()) Try([&] { CallMember(control, "Execute"); });
}

void MailItemBehaviour::OpenDone(ItemWrapper& wrapper) const {
  LinkOutgoingOnOpen(wrapper);
  // The recipients Check Names resolves are no user edits.
  wrapper.openEvent = false;
  CheckNames(wrapper);
  wrapper.openEvent = true;
  wrapper.itemChanged = false;
  wrapper.eventManager.clear();
  wrapper.mailReady = true;
}

// ----- PropertyChange, CustomPropertyChange -----------------------------------------

void MailItemBehaviour::CustomPropertyChange(ItemWrapper& wrapper) const {
  const Variant& mail = wrapper.Item();
  if (wrapper.openEvent) wrapper.itemChanged = true;
  if (wrapper.alias == kMailFolderAlias && wrapper.openEvent && !n_.entryIds.SafeEntryID(mail).empty() &&
      !wrapper.askCopy && MailHasLinks(mail)) {
    // A linked mail is offered for filing, unless it lies in Deleted Items.
    const std::string deleted = runtime::EntryIDOf(MailDefaultFolder(mail, kMailDeletedItems));
    wrapper.askCopy = runtime::EntryIDOf(GetMember(mail, "Parent")) != deleted;
  }
}

void MailItemBehaviour::PropertyChange(ItemWrapper& wrapper, const std::string& name) const {
  const Variant& mail = wrapper.Item();
  const std::string upper = vb::UCase(name);
  if (upper == "TO" || upper == "CC" || upper == "BCC") return;
  if (vb::LCase(wrapper.eventManager) == modes::kNoPropertyChange || wrapper.eventManager == kMailClosing) return;
  if (!wrapper.openEvent && name != "Links") return;
  if (EqualsNoCase(name, "UnRead") || EqualsNoCase(name, "InternetCodepage")) return;
  if (wrapper.openEvent) wrapper.itemChanged = true;
  if (wrapper.openEvent && vb::LCase(name) == "links") {
    if (MailHasLinks(mail)) {
      const std::string folderAlias = vb::LCase(n_.session.GetAliasByFolder(GetMember(mail, "Parent")));
      if (folderAlias != vb::LCase(n_.session.SystemFolderAlias("E-mail"))) wrapper.askCopy = true;
    } else {
      wrapper.askCopy = false;
    }
    wrapper.updateLinks = true;
  }
  if (wrapper.alias == kMailFolderAlias && wrapper.openEvent && !n_.entryIds.SafeEntryID(mail).empty() &&
      !wrapper.askCopy && MailHasLinks(mail)) {
    wrapper.askCopy = true;
  }
  wrapper.HandChangeOn(name);
}

bool MailItemBehaviour::NotesChange(ItemWrapper& wrapper, const std::string& name, bool custom) const {
  wrapper.mailReady = false;
  if (custom) {
    if (auto error = CaughtError([&] { CustomPropertyChange(wrapper); })) {
      runtime::ShowStandardError(wrapper.Neighbours().boxes, "oMailItem_CustomPropertyChange", *error);
    }
  } else {
    Try([&] { PropertyChange(wrapper, name); });
  }
  wrapper.mailReady = true;
  return false;
}

// ----- Write, Send ------------------------------------------------------------------------

std::optional<bool> MailItemBehaviour::OwnWrite(ItemWrapper& wrapper) const {
  const Variant& mail = wrapper.Item();
  bool cancel = false;
  if (!wrapper.mailReady) {
    // Asked for while the window opens or a property change is handled.
    cancel = true;
  } else if (wrapper.eventManager == modes::kSend) {
    wrapper.itemChanged = false;
  } else {
    if (!wrapper.openEvent) return false;
    if (wrapper.eventManager.empty()) wrapper.eventManager = kMailWriting;
    const bool failed = !Try([&] {
      if (GetMember(mail, "Sent").ToBool() && wrapper.alias == n_.session.SystemFolderAlias("E-mail")) {
        if (runtime::EntryIDOf(mail).empty() && MailQueued(wrapper.links) > 0) CallMember(mail, "Save");
        n_.linking.CopyEmailToPublicFolder(mail);
      }
      wrapper.itemChanged = false;
    });
    if (failed) cancel = true;
  }
  if (!vb::Like(wrapper.eventManager, "Send*") && !vb::Like(wrapper.eventManager, "*Close*")) {
    wrapper.eventManager.clear();
  }
  return cancel;
}

void MailItemBehaviour::RecordSentCopyFolder(ItemWrapper& wrapper) const {
  const Variant& mail = wrapper.Item();
  const std::string sentItems = runtime::EntryIDOf(MailDefaultFolder(mail, kMailSentItems));
  // A mail that names no folder has its sent copy kept in Sent Items.
  auto folderId = [&](const Variant& folder) { return folder.HoldsObject() ? runtime::EntryIDOf(folder) : sentItems; };
  const std::string atOpen = folderId(wrapper.saveSentMessageFolder);
  const std::string now = folderId(GetMember(mail, "SaveSentMessageFolder"));
  if (atOpen != sentItems || now != sentItems) n_.session.WriteUserProperty(mail, kMailSentFolderProperty, now);
}

void MailItemBehaviour::Send(ItemWrapper& wrapper) const {
  wrapper.eventManager = modes::kSend;
  Try([&] { RecordSentCopyFolder(wrapper); });
  Try([&] { CallMember(wrapper.Item(), "Close", {Variant(kMailCloseSave)}); });
}

// ----- Close --------------------------------------------------------------------------------

void MailItemBehaviour::Close(ItemWrapper& wrapper) const {
  const Variant mail = wrapper.Item();
  const Variant me = MailSelf(wrapper);
  auto pump = [&] { Try([&] { wrapper.Neighbours().window.DoEvents(me); }); };
  // A mail with nothing unsaved loses nothing when its window goes.
  if (wrapper.eventManager != modes::kSend && ValueOr([&] { return GetMember(mail, "Saved").ToBool(); }, false)) {
    Try([&] { CallMember(wrapper.Window(), "Close", {Variant(kMailCloseDiscard)}); });
  }
  Try([&] { Target(wrapper.WindowWrapper()).Set("ActiveInspector", Variant::Nothing()); });
  pump();
  // The mail itself is not closed discarding: a mail being written keeps
  // its changes for the client's own question whether to save them.
  wrapper.eventManager = kMailClosing;
  pump();
}

}  // namespace qv::items
