#include "addin/session/sent_mail_queue.h"

#include "addin/runtime/message_pump.h"
#include "platform/automation/collection.h"
#include "platform/automation/error.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/windows/message_box.h"
#include "platform/windows/window_registry.h"

namespace qv::session {

namespace {


bool SentMailModeIs(const Variant& mode, const char* text) { return mode.IsString() && mode.AsString() == text; }

}  // namespace

SentMailQueue::~SentMailQueue() { DropTimer(); }

std::string SentMailQueue::Mode() const { return vb::LCase(n_.loaded.gsLinkOutgoingEMail); }

std::vector<std::string> SentMailQueue::Queued() const {
  std::vector<std::string> ids;
  Variant queue = Queue();
  if (!queue.HoldsObject()) return ids;
  auto collection = std::dynamic_pointer_cast<Collection>(queue.AsObject());
  if (!collection) return ids;
  for (const Variant& id : collection->Items()) ids.push_back(id.ToString());
  return ids;
}

Variant SentMailQueue::Queue() const { return timer_ ? timer_->CustomData() : Variant(); }

void SentMailQueue::NewQueue() {
  if (timer_) timer_->SetCustomData(Variant(Collection::Create()));
}

void SentMailQueue::MakeTimer(std::int32_t interval) {
  timer_ = clsTimer::Create(n_.timers, n_.timerNeighbours);
  timer_->SetInterval(interval);
  timerSink_ = timer_->Events().On("Timer", [this](Args&) { MailTimerTick(); });
  NewQueue();
  elapsed_ = 0;
}

void SentMailQueue::DropTimer() {
  timerSink_.Disconnect();
  if (timer_) timer_->SetEnabled(false);
  timer_.reset();
}

void SentMailQueue::Pump() { modQVL::DoEvents(n_.tracer); }

void SentMailQueue::UnloadOwnStatus(bool loadedBefore) {
  // The status window belongs to the operation that loaded it: a handler
  // that finds it up leaves it to that operation.
  if (loadedBefore) return;
  Try([&] {
    if (n_.status.Loaded()) n_.status.Unload();
  });
}

bool SentMailQueue::ConcernsSystem(const Variant& item) {
  // The first test that holds decides; one that cannot be answered holds.
  if (Holds([&] { return vb::Like(vb::LCase(GetMember(item, "Categories").ToString()), "quorvel*"); })) return true;
  if (Holds([&] { return n_.linking.HasSystemLinks(item, false); })) return true;
  if (Holds([&] { return n_.linking.HasSMTPAddress(item); })) return true;
  return n_.loaded.Flag("Resolve Exchange Users");
}

void SentMailQueue::SentItemAdded(const Variant& item) {
  const bool statusBefore = ValueOr([&] { return n_.status.Loaded(); }, true);
  TakeSentItem(item);
  // Each queued mail starts the interval anew.
  Try([&] {
    if (timer_) timer_->SetEnabled(true);
  });
  UnloadOwnStatus(statusBefore);
}

void SentMailQueue::TakeSentItem(const Variant& item) {
  // A sent mail being filed into its folder arrives here once more.
  if (SentMailModeIs(n_.state.ActivityState, kSentMailFilingMode)) return;
  std::string entryId;
  if (Holds([&] {
        entryId = GetMember(item, "EntryID").ToString();
        return entryId.empty();
      }))
    return;
  if (Holds([&] { return !vb::Like(GetMember(item, "MessageClass").ToString(), "IPM.Note*"); })) return;

  const bool concerns = ConcernsSystem(item);
  Try([&] { Pump(); });
  const std::string mode = Mode();
  auto file = [&] { Try([&] { n_.linking.FileSentMessage(item); }); };

  if (!concerns) {
    file();
    elapsed_ = 0;
  } else if (Holds([&] {
               return vb::DateDiff("d", GetMember(item, "SentOn").ToDate(), vb::Today()) != 0;
             })) {
    // Sent before today (an old mail moved back into Sent Items): it is not
    // linked, but it still goes where it asks to be filed.
    file();
  } else if (mode == "false" || mode == "no") {
    file();
  } else if (vb::Like(mode, "on send*")) {
    Try([&] {
      if (timer_) {
        timer_->SetEnabled(false);
      } else {
        MakeTimer(mode == "on send" ? kOnSendInterval : kDelayedInterval);
      }
    });
    Try([&] { sentStoreId_ = GetMember(GetMember(item, "Parent"), "StoreID").ToString(); });
    // A mail already queued keeps its place (its key is taken).
    Try([&] { CallMember(Queue(), "Add", {Variant(entryId), Variant(entryId)}); });
  } else {
    file();
    const bool personal = Holds([&] {
      return HasMember(item, "Sensitivity") && GetMember(item, "Sensitivity").ToLong() != 0;
    });
    if (personal) {
      Try([&] {
        if (!GetMember(item, "Saved").ToBool()) CallMember(item, "Save");
      });
    } else {
      Try([&] {
        if (n_.linking.HasSystemLinks(item, false) && GetMember(GetMember(item, "Links"), "Count").ToLong() > 0)
          n_.linking.CopyEmailToPublicFolder(item);
      });
      elapsed_ = 0;
    }
  }
}

Variant SentMailQueue::QueuedItem(const std::string& entryId) {
  return ValueOr(
      [&] {
        Variant ns = CallMember(n_.objects.Application, "GetNamespace", {Variant("MAPI")});
        return CallMember(ns, "GetItemFromID",
                          {Variant(entryId), sentStoreId_.empty() ? Variant::Missing() : Variant(sentStoreId_)});
      },
      Variant::Nothing());
}

bool SentMailQueue::OpenInWindow(const Variant& item) {
  return ValueOr(
      [&] {
        const std::string id = GetMember(item, "EntryID").ToString();
        Variant inspectors = GetMember(n_.objects.Application, "Inspectors");
        const long count = GetMember(inspectors, "Count").ToLong();
        for (long i = 1; i <= count; ++i) {
          const bool same = ValueOr(
              [&] {
                Variant shown = GetMember(CallMember(inspectors, "Item", {Variant::Long(i)}), "CurrentItem");
                return GetMember(shown, "EntryID").ToString() == id;
              },
              false);
          if (same) return true;
        }
        return false;
      },
      false);
}

void SentMailQueue::LinkQueued() {
  const std::vector<std::string> ids = Queued();
  for (const std::string& id : ids) {
    Try([&] {
      Variant item = QueuedItem(id);
      if (!item.HoldsObject()) return;
      Try([&] { n_.linking.FileSentMessage(item); });
      // A mail the user has open is left to its window.
      if (OpenInWindow(item)) return;
      const Variant previous = n_.state.ActivityState;
      n_.state.ActivityState = Variant(kMailTimerLinkingMode);
      Try([&] { n_.linking.LinkOutgoingEmail(item); });
      Try([&] {
        if (n_.linking.HasSystemLinks(item, false) && GetMember(GetMember(item, "Links"), "Count").ToLong() > 0)
          n_.linking.CopyEmailToPublicFolder(item);
      });
      // The linking is over: routing that runs afterwards must not take
      // its windows for the timer's.
      if (SentMailModeIs(n_.state.ActivityState, kMailTimerLinkingMode)) n_.state.ActivityState = previous;
      Try([&] { Pump(); });
    });
    Try([&] { Pump(); });
  }
  Dequeue(ids);
}

void SentMailQueue::Dequeue(const std::vector<std::string>& ids) {
  // Only what was handled leaves: mail sent while the prompt was up or the
  // linking pumped messages waits for the next tick.
  Variant queue = Queue();
  for (const std::string& id : ids) Try([&] { CallMember(queue, "Remove", {Variant(id)}); });
}

SentMailQueue::TickStep SentMailQueue::BeforePrompt(bool statusLoaded) {
  if (timer_) timer_->SetEnabled(false);
  Variant queue = Queue();
  if (!queue.HoldsObject()) {
    DropTimer();
    return TickStep::End;
  }
  // Another operation has the status window up: the queue waits for the
  // next tick.
  if (statusLoaded) return TickStep::End;
  if (GetMember(queue, "Count").ToLong() == 0) return TickStep::DropWhenEmpty;
  const std::string mode = Mode();
  elapsed_ += timer_->Interval();
  if (mode == "on send delay" && elapsed_ < kOnSendDelay) {
    n_.activity.IsUserActive();  // remembers where the cursor is now
    return TickStep::End;
  }
  bool promptNow = true;
  if (mode == "on send delay" || timer_->Interval() == kDelayedInterval) {
    const bool active = n_.activity.IsUserActive();
    promptNow = !active;
    if (active) elapsed_ = 0;
  }
  // A processing prompt (this queue's or the received mail's) is up already.
  const std::string title = n_.translator.Translate(kMailProcessingTitle);
  if (win::CurrentWindows().FindWindow(std::nullopt, title) != 0 || !promptNow) return TickStep::DropWhenEmpty;
  return TickStep::Prompt;
}

SentMailQueue::TickStep SentMailQueue::PromptAndLink() {
  std::int32_t answer = win::answer::Yes;
  if (n_.loaded.Flag("Prompt to Link Outgoing E-Mail")) {
    answer = ValueOr(
        [&] {
          return n_.prompt.Ask(kMailWaitingPrompt, kMailPromptStyle, n_.translator.Translate(kMailProcessingTitle),
                               {"", "", n_.translator.Translate(kSnoozeCaption)});
        },
        0);
  }
  elapsed_ = 0;
  if (answer == win::answer::No) {
    const std::vector<std::string> ids = Queued();
    for (const std::string& id : ids) {
      Try([&] {
        Variant item = QueuedItem(id);
        if (item.HoldsObject()) n_.linking.FileSentMessage(item);
      });
    }
    Dequeue(ids);
    return TickStep::DropWhenEmpty;
  }
  if (answer != win::answer::Yes) {
    // Snooze (the Cancel button), or no box could be shown: the queue stays
    // and the prompt waits for an idle moment.
    Try([&] { timer_->SetInterval(kDelayedInterval); });
    return TickStep::End;
  }
  LinkQueued();
  return TickStep::DropWhenEmpty;
}

void SentMailQueue::MailTimerTick() {
  if (busy_) return;
  busy_ = true;
  const bool statusBefore = ValueOr([&] { return n_.status.Loaded(); }, true);
  // The tick may drop the timer that raised it.
  std::shared_ptr<clsTimer> raising = timer_;

  TickStep next = TickStep::End;
  Try([&] { next = BeforePrompt(statusBefore); });
  if (next == TickStep::Prompt) next = PromptAndLink();
  if (next == TickStep::DropWhenEmpty) {
    Try([&] {
      Variant queue = Queue();
      if (queue.HoldsObject() && GetMember(queue, "Count").ToLong() == 0) DropTimer();
    });
  }

  Try([&] {
    if (timer_) {
      timer_->SetEnabled(true);
    } else {
      elapsed_ = 0;
    }
  });
  busy_ = false;
  UnloadOwnStatus(statusBefore);
}

}  // namespace qv::session
