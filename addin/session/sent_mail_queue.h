#pragma once
// The sent-mail queue: what happens to each new mail in the followed Sent
// Items folder (oSentItems_ItemAdd), and the mail timer that links the
// queued mail a little later (oMailTimer_Timer). The parameter "Link
// Outgoing E-Mail" (lower-cased) picks the way: "false" and "no" only file
// the mail; an "on send" mode queues it for the timer (1000 ms for exactly
// "on send", else 5000 ms; "on send delay" waits a minute and for an idle
// user); any other mode files it and copies mail that already carries system
// links to the E-Mail folder. Mail that does not concern the system is only
// filed.
//
// The queue is a Collection of EntryIDs (each its own key, so a mail is
// queued once) in the CustomData of the mail timer (mail_timer_queue.h);
// each newly queued mail restarts its interval.
#include <cstdint>
#include <string>
#include <vector>

#include "addin/session/mail_timer_queue.h"

namespace qv::session {

struct SentMailQueueNeighbours {
  // OperationMode is "SaveSentMessageFolder" while a sent mail is filed and
  // "MailTimer Linking" while the timer links one; the parameters are "Link
  // Outgoing E-Mail", "Prompt to Link Outgoing E-Mail" and "Resolve Exchange
  // Users".
  MailTimerNeighbours timer;
  SentMailLinking& linking;
};

inline constexpr const char* kSentMailFilingMode = "SaveSentMessageFolder";
inline constexpr std::int32_t kOnSendInterval = 1000;
inline constexpr std::int32_t kDelayedInterval = 5000;
// What "on send delay" lets pass before its first prompt.
inline constexpr std::int32_t kOnSendDelay = 60000;

class SentMailQueue final : public MailTimerQueue {
 public:
  explicit SentMailQueue(const SentMailQueueNeighbours& neighbours);
  ~SentMailQueue();

  // oSentItems_ItemAdd: a new item in the followed Sent Items folder. Every
  // error is passed over. Mail concerning the system that was sent before
  // today is filed, neither queued nor linked.
  void SentItemAdded(const Variant& item);

  // The queued EntryIDs in order.
  std::vector<std::string> Queued() const;

 private:
  bool HasQueue() const override;
  bool QueueEmpty() const override;
  void StartQueue() override;
  std::string Mode() const override;
  TickStep PromptAndLink() override;
  void AfterTick(bool statusLoaded) override;
  // oSentItems_ItemAdd up to its end step.
  void TakeSentItem(const Variant& item);
  bool ConcernsSystem(const Variant& item);
  Variant Queue() const;
  Variant QueuedItem(const std::string& entryId);
  void LinkQueued();
  void Dequeue(const std::vector<std::string>& ids);
  // Unloads the status window when it was loaded by the work of the handler
  // that asks (it was not loaded when the handler began).
  void UnloadOwnStatus(bool loadedBefore);

  SentMailQueueNeighbours n_;
  // The StoreID of the followed Sent Items folder, taken from the parent of
  // the mail queued last.
  std::string sentStoreId_;
};

}  // namespace qv::session
