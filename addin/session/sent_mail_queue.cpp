#include "addin/session/sent_mail_queue.h"

#include "platform/automation/collection.h"
#include "platform/automation/error.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/windows/message_box.h"

namespace qv::session {

SentMailQueue::SentMailQueue(const SentMailQueueNeighbours& n)
    : MailTimerQueue(n.timer,
                     {"on send delay", kOnSendDelay, kDelayedInterval, "Prompt to Link Outgoing E-Mail"}),
      n_(n) {}

SentMailQueue::~SentMailQueue() { DropTimer(); }

std::string SentMailQueue::Mode() const { return vb::LCase(t_.loaded.gsLinkOutgoingEMail); }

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

bool SentMailQueue::HasQueue() const { return Queue().HoldsObject(); }

bool SentMailQueue::QueueEmpty() const { return GetMember(Queue(), "Count").ToLong() == 0; }

void SentMailQueue::StartQueue() {
  if (timer_) timer_->SetCustomData(Variant(Collection::Create()));
}

void SentMailQueue::UnloadOwnStatus(bool loadedBefore) {
  // The status window belongs to the operation that loaded it: a handler
  // that finds it up leaves it to that operation.
  if (loadedBefore) return;
  Try([&] {
    if (t_.status.Loaded()) t_.status.Unload();
  });
}

bool SentMailQueue::ConcernsSystem(const Variant& item) {
  // The first test that holds decides; one that cannot be answered holds.
  if (Holds([&] { return vb::Like(vb::LCase(GetMember(item, "Categories").ToString()), "quorvel*"); })) return true;
  if (Holds([&] { return n_.linking.HasSystemLinks(item, false); })) return true;
  if (Holds([&] { return n_.linking.HasSMTPAddress(item); })) return true;
  return t_.loaded.Flag("Resolve Exchange Users");
}

void SentMailQueue::SentItemAdded(const Variant& item) {
  const bool statusBefore = ValueOr([&] { return t_.status.Loaded(); }, true);
  TakeSentItem(item);
  // Each queued mail starts the interval anew.
  Try([&] {
    if (timer_) timer_->SetEnabled(true);
  });
  UnloadOwnStatus(statusBefore);
}

void SentMailQueue::TakeSentItem(const Variant& item) {
  // A sent mail being filed into its folder arrives here once more.
  if (SessionStateIs(t_.state.ActivityState, kSentMailFilingMode)) return;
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
    Try([&] { RestartTimer(mode == "on send" ? kOnSendInterval : kDelayedInterval); });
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
        Variant ns = CallMember(t_.objects.Application, "GetNamespace", {Variant("MAPI")});
        return CallMember(ns, "GetItemFromID",
                          {Variant(entryId), sentStoreId_.empty() ? Variant::Missing() : Variant(sentStoreId_)});
      },
      Variant::Nothing());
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
      LinkAsTimer([&] {
        Try([&] { n_.linking.LinkOutgoingEmail(item); });
        Try([&] {
          if (n_.linking.HasSystemLinks(item, false) && GetMember(GetMember(item, "Links"), "Count").ToLong() > 0)
            n_.linking.CopyEmailToPublicFolder(item);
        });
      });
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

SentMailQueue::TickStep SentMailQueue::PromptAndLink() {
  const std::int32_t answer = AskToLink();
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
    Snooze();
    return TickStep::End;
  }
  LinkQueued();
  return TickStep::DropWhenEmpty;
}

void SentMailQueue::AfterTick(bool statusLoaded) { UnloadOwnStatus(statusLoaded); }

}  // namespace qv::session
