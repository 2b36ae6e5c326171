#include "addin/session/incoming_mail_queue.h"

#include <algorithm>

#include "addin/runtime/message_pump.h"
#include "addin/runtime/trace_execution.h"
#include "addin/session/sent_mail_queue.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/windows/message_box.h"
#include "platform/windows/window_registry.h"

namespace qv::session {

namespace {

constexpr std::int32_t kIncomingInboxFolder = 6;
constexpr std::int32_t kIncomingMailItemClass = 43;

bool IncomingStateIs(const Variant& state, const char* text) { return state.IsString() && state.AsString() == text; }

}  // namespace

// ----- the queued EntryIDs -------------------------------------------------------

void IncomingMailEntries::ForgetQueuedMail(const std::string& entryId) {
  if (ids_) std::erase(*ids_, entryId);
}

bool IncomingMailEntries::Contains(const std::string& entryId) const {
  return ids_ && std::find(ids_->begin(), ids_->end(), entryId) != ids_->end();
}

bool IncomingMailEntries::Add(const std::string& entryId) {
  if (!ids_ || entryId.empty() || Contains(entryId)) return false;
  ids_->push_back(entryId);
  return true;
}

void IncomingMailEntries::Remove(std::vector<std::string> handled) {
  if (!ids_) return;
  for (const std::string& id : handled) std::erase(*ids_, id);
}

// ----- the queue and its timer ---------------------------------------------------

IncomingMailQueue::~IncomingMailQueue() { DropTimer(); }

std::string IncomingMailQueue::Mode() const { return vb::LCase(n_.loaded.gsLinkIncomingEMail); }

void IncomingMailQueue::MakeTimer(std::int32_t interval) {
  timer_ = clsTimer::Create(n_.timers, n_.timerNeighbours);
  timer_->SetInterval(interval);
  timerSink_ = timer_->Events().On("Timer", [this](Args&) { MailTimerTick(); });
  n_.entries.Start();
  elapsed_ = 0;
}

void IncomingMailQueue::DropTimer() {
  timerSink_.Disconnect();
  if (timer_) timer_->SetEnabled(false);
  timer_.reset();
  n_.entries.Drop();
}

void IncomingMailQueue::Pump() { modQVL::DoEvents(n_.tracer); }

Variant IncomingMailQueue::Inbox() {
  const Variant ns = CallMember(n_.objects.Application, "GetNamespace", {Variant("MAPI")});
  return CallMember(ns, "GetDefaultFolder", {Variant::Long(kIncomingInboxFolder)});
}

void IncomingMailQueue::ItemAdd(const Variant& item) {
  {
    modQVL::TraceScope trace(n_.tracer, "ThisOutlookSession", "oInboxItems_ItemAdd");
    Try([&] { TakeItem(item); });
  }
  Try([&] {
    if (timer_) timer_->SetEnabled(true);
  });
}

void IncomingMailQueue::TakeItem(const Variant& item) {
  if (!item.HoldsObject() || GetMember(item, "Class").ToLong() != kIncomingMailItemClass) return;
  Pump();
  if (!n_.objects.SessionStarted) return;
  // Mail received two or more calendar days ago (an old mail moved back into
  // the Inbox) is never queued.
  if (vb::DateDiff("d", GetMember(item, "ReceivedTime").ToDate(), vb::Today()) >= 2) return;
  const std::string messageClass = GetMember(item, "MessageClass").ToString();
  if (!vb::Like(messageClass, "IPM.Note*") || vb::Like(vb::LCase(messageClass), "*voicemail*")) return;
  const std::string mode = Mode();
  if (vb::Like(mode, "on receipt*")) {
    if (timer_) timer_->SetEnabled(false);
    else MakeTimer(mode == "on receipt" ? kOnReceiptInterval : kIncomingDelayedInterval);
    n_.entries.Add(GetMember(item, "EntryID").ToString());
  } else {
    elapsed_ = 0;
    n_.link.LinkIncomingMail(item, false, false, nullptr);
  }
}

Variant IncomingMailQueue::QueuedItem(const std::string& entryId) {
  return ValueOr(
      [&] {
        const Variant ns = CallMember(n_.objects.Application, "GetNamespace", {Variant("MAPI")});
        return CallMember(ns, "GetItemFromID", {Variant(entryId), GetMember(Inbox(), "StoreID")});
      },
      Variant::Nothing());
}

bool IncomingMailQueue::OpenInWindow(const Variant& item) {
  return ValueOr(
      [&] {
        const std::string id = GetMember(item, "EntryID").ToString();
        for (const Variant& window : Target(GetMember(n_.objects.Application, "Inspectors")).Enumerate()) {
          const bool same =
              ValueOr([&] { return GetMember(GetMember(window, "CurrentItem"), "EntryID").ToString() == id; }, false);
          if (same) return true;
        }
        return false;
      },
      false);
}

void IncomingMailQueue::UnreadScan() {
  if (n_.entries.Ids().empty()) return;
  const Variant last = QueuedItem(n_.entries.Ids().back());
  if (!last.HoldsObject()) return;
  const std::string lastId = GetMember(last, "EntryID").ToString();
  const double lastReceived = GetMember(last, "ReceivedTime").ToDate().serial;
  Variant unread = CallMember(GetMember(Inbox(), "Items"), "Restrict", {Variant("[Unread] = True")});
  CallMember(unread, "Sort", {Variant("[ReceivedTime]"), Variant(true)});
  for (const Variant& mail : Target(unread).Enumerate()) {
    const std::string id = GetMember(mail, "EntryID").ToString();
    if (id == lastId) break;
    if (GetMember(mail, "ReceivedTime").ToDate().serial < lastReceived) break;
    // A mail the product has keyed was handled already.
    const std::string key = ValueOr(
        [&] {
          const Variant property = CallMember(GetMember(mail, "UserProperties"), "Find", {Variant("qvSearchKey")});
          return property.HoldsObject() ? GetMember(property, "Value").ToString() : std::string();
        },
        std::string());
    if (!key.empty()) break;
    n_.entries.Add(id);
  }
}

void IncomingMailQueue::LinkQueued() {
  const std::vector<std::string> ids = n_.entries.Ids();
  std::vector<std::string> handled;
  for (const std::string& id : ids) {
    bool cancelled = false;
    Try([&] {
      const Variant mail = QueuedItem(id);
      // A mail the user has open is left to its window.
      if (!mail.HoldsObject() || OpenInWindow(mail)) return;
      const Variant previous = n_.state.ActivityState;
      n_.state.ActivityState = Variant(kMailTimerLinkingMode);
      Try([&] { n_.link.LinkIncomingMail(mail, true, false, &cancelled); });
      if (IncomingStateIs(n_.state.ActivityState, kMailTimerLinkingMode)) n_.state.ActivityState = previous;
      Try([&] { Pump(); });
    });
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

IncomingMailQueue::TickStep IncomingMailQueue::BeforePrompt(bool statusLoaded) {
  if (timer_) timer_->SetEnabled(false);
  if (!timer_ || !n_.entries.Exists()) {
    DropTimer();
    return TickStep::End;
  }
  // Another operation has the status window up: the queue waits for the
  // next tick instead of being dropped with the timer.
  if (statusLoaded) return TickStep::End;
  if (n_.entries.Ids().empty()) return TickStep::DropWhenEmpty;
  const std::string mode = Mode();
  elapsed_ += timer_->Interval();
  if (mode == "on receipt delay" && elapsed_ < kOnReceiptDelay) {
    n_.activity.IsUserActive();  // remembers where the cursor is now
    return TickStep::End;
  }
  bool idle = true;
  if (mode == "on receipt delay" || timer_->Interval() == kIncomingDelayedInterval) {
    idle = !n_.activity.IsUserActive();
    if (!idle) elapsed_ = 0;
  }
  if (IncomingStateIs(n_.state.ActivityState, runtime::kActivityMessageBox)) return TickStep::End;
  const std::string title = n_.translator.Translate(kMailProcessingTitle);
  if (win::CurrentWindows().FindWindow(std::nullopt, title) != 0 || !idle) return TickStep::DropWhenEmpty;
  return TickStep::Prompt;
}

IncomingMailQueue::TickStep IncomingMailQueue::PromptAndLink() {
  Try([&] { UnreadScan(); });
  std::int32_t answer = win::answer::Yes;
  if (n_.loaded.Flag(kIncomingPromptParameter)) {
    answer = ValueOr(
        [&] {
          return n_.prompt.Ask(kMailWaitingPrompt, kMailPromptStyle, n_.translator.Translate(kMailProcessingTitle),
                               {"", "", n_.translator.Translate(kSnoozeCaption)});
        },
        0);
  }
  elapsed_ = 0;
  if (answer == win::answer::No) {
    const std::vector<std::string> refused = n_.entries.Ids();
    n_.entries.Remove(refused);
    return TickStep::DropWhenEmpty;
  }
  if (answer != win::answer::Yes) {
    // Snooze (the Cancel button), or no box could be shown: the queue stays
    // and the question waits for an idle moment.
    Try([&] { timer_->SetInterval(kIncomingDelayedInterval); });
    return TickStep::End;
  }
  Try([&] { UnreadScan(); });
  LinkQueued();
  return TickStep::DropWhenEmpty;
}

void IncomingMailQueue::MailTimerTick() {
  if (busy_) return;
  busy_ = true;
  const bool statusLoaded = ValueOr([&] { return n_.status.Loaded(); }, true);
  // The tick may drop the timer that raised it.
  std::shared_ptr<clsTimer> raising = timer_;
  TickStep next = TickStep::End;
  Try([&] { next = BeforePrompt(statusLoaded); });
  if (next == TickStep::Prompt) next = PromptAndLink();
  if (next == TickStep::DropWhenEmpty && n_.entries.Exists() && n_.entries.Ids().empty()) DropTimer();
  Try([&] {
    if (timer_) timer_->SetEnabled(true);
    else elapsed_ = 0;
  });
  busy_ = false;
}

}  // namespace qv::session
