/*
 * Decides what becomes of each mail added to the Inbox and later links those that were queued.
 * ItemAdd passes the item to TakeItem, which drops it, hands it to the linker at once, or restarts
 * the timer and stores its EntryID. PromptAndLink is the timer's side: it looks for unread mail
 * not queued yet, asks the user, and lets LinkQueued work the list off. The list is shared with
 * the mail linking, which may take ids out while a round runs, so the loops work on copies.
 */
#include "addin/session/incoming_mail_queue.h"

#include <algorithm>

#include "addin/runtime/trace_execution.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/windows/message_box.h"

namespace qv::session {

namespace {

constexpr std::int32_t kIncomingInboxFolder = 6;
// Outlook's number for a mail item, as its Class property answers. Other items that land in an
// Inbox, such as meeting requests, answer differently and are dropped by TakeItem.
constexpr std::int32_t kIncomingMailItemClass = 43;

}  // namespace

// ----- the queued EntryIDs -------------------------------------------------------

void IncomingMailEntries::ForgetQueuedMail(const std::string& entryId) {
  if (ids_) std::erase(*ids_, entryId);
}

bool IncomingMailEntries::Contains(const std::string& entryId) const {
  return ids_ && std::find(ids_->begin(), ids_->end(), entryId) != ids_->end();
}

bool IncomingMailEntries::Add(const std::string& entryId) {
  // An empty id could never be opened again, so it is refused like a duplicate. The test for the
  // list comes first because the push below needs one.
  if (!ids_ || entryId.empty() || Contains(entryId)) return false;
  ids_->push_back(entryId);
  return true;
}

// Taken by value because a caller may pass Ids(), a reference to this very list; erasing from the
// list while walking it would break the loop.
void IncomingMailEntries::Remove(std::vector<std::string> handled) {
  if (!ids_) return;
  for (const std::string& id : handled) std::erase(*ids_, id);
}

// ----- the queue and its timer ---------------------------------------------------

IncomingMailQueue::IncomingMailQueue(const IncomingMailQueueNeighbours& n)
    : MailTimerQueue(n.timer,
                     {"on receipt delay", kOnReceiptDelay, kIncomingDelayedInterval, kIncomingPromptParameter}),
      n_(n) {}

// Done here and not left to the base destructor: once this body is over, the base's virtual calls
// no longer reach overrides such as DropQueue.
IncomingMailQueue::~IncomingMailQueue() { DropTimer(); }

std::string IncomingMailQueue::Mode() const { return vb::LCase(t_.loaded.gsLinkIncomingEMail); }

Variant IncomingMailQueue::Inbox() {
  const Variant ns = CallMember(t_.objects.Application, "GetNamespace", {Variant("MAPI")});
  return CallMember(ns, "GetDefaultFolder", {Variant::Long(kIncomingInboxFolder)});
}

void IncomingMailQueue::ItemAdd(const Variant& item) {
  {
    modQVL::TraceScope trace(t_.tracer, "ThisOutlookSession", "oInboxItems_ItemAdd");
    Try([&] { TakeItem(item); });
  }
  // A Try of its own, after the trace has closed: the timer is switched on again even when
  // TakeItem failed or turned the item away, so one bad item does not hold up the mail already
  // queued.
  Try([&] {
    if (timer_) timer_->SetEnabled(true);
  });
}

void IncomingMailQueue::TakeItem(const Variant& item) {
  if (!item.HoldsObject() || GetMember(item, "Class").ToLong() != kIncomingMailItemClass) return;
  Pump();
  // Read after the pump, since messages handled there may change the session's state.
  if (!t_.objects.SessionStarted) return;
  // Mail received two or more calendar days ago (an old mail moved back into
  // the Inbox) is never queued.
  if (vb::DateDiff("d", GetMember(item, "ReceivedTime").ToDate(), vb::Today()) >= 2) return;
  const std::string messageClass = GetMember(item, "MessageClass").ToString();
  // Only the second test lower-cases the class, so "IPM.Note.VoiceMail" passes the first and is
  // dropped by the second, however it is capitalised.
  if (!vb::Like(messageClass, "IPM.Note*") || vb::Like(vb::LCase(messageClass), "*voicemail*")) return;
  const std::string mode = Mode();
  if (vb::Like(mode, "on receipt*")) {
    // Must come before Add, which refuses an id while there is no list, and the list exists only
    // along with the timer.
    RestartTimer(mode == "on receipt" ? kOnReceiptInterval : kIncomingDelayedInterval);
    n_.entries.Add(GetMember(item, "EntryID").ToString());
  } else {
    elapsed_ = 0;
    n_.link.LinkIncomingMail(item, false, false, nullptr);
  }
}

// Looks the id up in the Inbox's own store. A mail that can no longer be opened gives Nothing
// instead of an error, so callers test HoldsObject.
Variant IncomingMailQueue::QueuedItem(const std::string& entryId) {
  return ValueOr(
      [&] {
        const Variant ns = CallMember(t_.objects.Application, "GetNamespace", {Variant("MAPI")});
        return CallMember(ns, "GetItemFromID", {Variant(entryId), GetMember(Inbox(), "StoreID")});
      },
      Variant::Nothing());
}

// Picks up unread mail newer than the last queued one. With B (10:00) last in the queue and D
// (10:05) and C (10:02) unread, the walk adds D, then C, and stops at B. An empty queue gives no
// starting point, so nothing is scanned.
void IncomingMailQueue::UnreadScan() {
  if (n_.entries.Ids().empty()) return;
  const Variant last = QueuedItem(n_.entries.Ids().back());
  if (!last.HoldsObject()) return;
  const std::string lastId = GetMember(last, "EntryID").ToString();
  const double lastReceived = GetMember(last, "ReceivedTime").ToDate().serial;
  Variant unread = CallMember(GetMember(Inbox(), "Items"), "Restrict", {Variant("[Unread] = True")});
  // True sorts newest first, which the early breaks below rely on. The sort belongs to this
  // collection object, so the loop has to walk the same one.
  CallMember(unread, "Sort", {Variant("[ReceivedTime]"), Variant(true)});
  for (const Variant& mail : Target(unread).Enumerate()) {
    const std::string id = GetMember(mail, "EntryID").ToString();
    if (id == lastId) break;
    // Ends the walk when the last queued mail has been read meanwhile and so is missing from the
    // unread ones.
    if (GetMember(mail, "ReceivedTime").ToDate().serial < lastReceived) break;
    // A mail the product has keyed was handled already.
    const std::string key = ValueOr(
        [&] {
          const Variant property = CallMember(GetMember(mail, "UserProperties"), "Find", {Variant("qvSearchKey")});
          return property.HoldsObject() ? GetMember(property, "Value").ToString() : std::string();
        },
        std::string());
    // Stops instead of skipping: whatever is older than a keyed mail is taken as handled too.
    if (!key.empty()) break;
    n_.entries.Add(id);
  }
}

void IncomingMailQueue::LinkQueued() {
  // A copy, because pumping and linking inside the loop can add ids to the queue or take them out.
  const std::vector<std::string> ids = n_.entries.Ids();
  std::vector<std::string> handled;
  for (const std::string& id : ids) {
    bool cancelled = false;
    Try([&] {
      const Variant mail = QueuedItem(id);
      // A mail the user has open is left to its window.
      if (!mail.HoldsObject() || OpenInWindow(mail)) return;
      LinkAsTimer([&] { n_.link.LinkIncomingMail(mail, true, false, &cancelled); });
      Try([&] { Pump(); });
    });
    // Also reached when the mail is gone, open in a window or failed to link, as the return above
    // leaves just the lambda. Each mail thus gets one attempt and is not tried again at the next
    // tick.
    handled.push_back(id);
    if (cancelled) {
      // The user stopped the round: the rest of it is dropped with it.
      handled = ids;
      break;
    }
    Try([&] { Pump(); });
  }
  // Only the round's mail leaves: mail that arrived while it pumped waits
  // for the next tick.
  n_.entries.Remove(handled);
}

bool IncomingMailQueue::MayAskNow() const {
  return !SessionStateIs(t_.state.ActivityState, runtime::kActivityMessageBox);
}

IncomingMailQueue::TickStep IncomingMailQueue::PromptAndLink() {
  Try([&] { UnreadScan(); });
  const std::int32_t answer = AskToLink();
  if (answer == win::answer::No) {
    // Read after the answer, so a No also drops mail that was queued while the question was up.
    const std::vector<std::string> refused = n_.entries.Ids();
    n_.entries.Remove(refused);
    return TickStep::DropWhenEmpty;
  }
  if (answer != win::answer::Yes) {
    // Snooze (the Cancel button), or no box could be shown: the queue stays
    // and the question waits for an idle moment.
    Snooze();
    return TickStep::End;
  }
  // Scans again because more mail may have come in while the question was open; the same Yes
  // covers it.
  Try([&] { UnreadScan(); });
  LinkQueued();
  return TickStep::DropWhenEmpty;
}

}  // namespace qv::session
