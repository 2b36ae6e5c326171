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
// queued once) in the CustomData of the mail timer, a clsTimer of the
// session's event loop. The timer exists from the first queued mail until a
// tick finds the queue empty; each newly queued mail restarts its interval.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "addin/parameters/parameter_loader.h"
#include "addin/runtime/deferred_action_neighbours.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/session_state.h"
#include "addin/runtime/status_window.h"
#include "addin/runtime/timer_object.h"
#include "addin/runtime/timer_registry.h"
#include "addin/runtime/translator.h"
#include "addin/runtime/win_api.h"
#include "addin/session/folder_item_neighbours.h"
#include "platform/automation/events.h"

namespace qv::session {

struct SentMailQueueNeighbours {
  modQVL::ExecutionLog& tracer;
  // The client's Application: its NameSpace (GetItemFromID) and its item
  // windows (Inspectors).
  const runtime::SessionObjects& objects;
  // OperationMode ("SaveSentMessageFolder" while a sent mail is filed,
  // "MailTimer Linking" while the timer links one).
  runtime::SessionState& state;
  runtime::StatusWindow& status;
  runtime::Translator& translator;
  // "Link Outgoing E-Mail", "Prompt to Link Outgoing E-Mail", "Resolve
  // Exchange Users".
  const parameters::LoadedParameters& loaded;
  modWinAPI::UserActivity& activity;
  modTimer::TimerModule& timers;
  const runtime::DeferredActionNeighbours& timerNeighbours;
  SentMailLinking& linking;
  CaptionedPrompt& prompt;
};

inline constexpr const char* kMailProcessingTitle = "Quorvel Mail Processing";
inline constexpr const char* kMailWaitingPrompt =
    "There are Mail Item(s) waiting to be processed by Quorvel. Link these items now?";
inline constexpr const char* kSnoozeCaption = "&Snooze";
// Yes, No, Cancel; question; third button default; system-modal.
inline constexpr std::int32_t kMailPromptStyle = 0x1223;
inline constexpr const char* kSentMailFilingMode = "SaveSentMessageFolder";
inline constexpr const char* kMailTimerLinkingMode = "MailTimer Linking";
inline constexpr std::int32_t kOnSendInterval = 1000;
inline constexpr std::int32_t kDelayedInterval = 5000;
// What "on send delay" lets pass before its first prompt.
inline constexpr std::int32_t kOnSendDelay = 60000;

class SentMailQueue {
 public:
  explicit SentMailQueue(const SentMailQueueNeighbours& neighbours) : n_(neighbours) {}
  ~SentMailQueue();
  SentMailQueue(const SentMailQueue&) = delete;
  SentMailQueue& operator=(const SentMailQueue&) = delete;

  // oSentItems_ItemAdd: a new item in the followed Sent Items folder. Every
  // error is passed over. Mail concerning the system that was sent before
  // today is filed, neither queued nor linked.
  void SentItemAdded(const Variant& item);
  // oMailTimer_Timer: one tick of the mail timer. A tick that finds the
  // status window loaded (another operation runs) keeps the queue and tries
  // again at the next tick.
  void MailTimerTick();

  // The mail timer (null while no mail waits), the queued EntryIDs in order,
  // and the milliseconds counted since the last prompt or reset.
  const std::shared_ptr<clsTimer>& MailTimer() const { return timer_; }
  std::vector<std::string> Queued() const;
  std::int32_t Elapsed() const { return elapsed_; }

 private:
  // Where a tick goes after a phase: to its end, to dropping the timer
  // when the queue is empty, or to the prompt.
  enum class TickStep { End, DropWhenEmpty, Prompt };
  TickStep BeforePrompt(bool statusLoaded);
  TickStep PromptAndLink();
  std::string Mode() const;
  // oSentItems_ItemAdd up to its end step.
  void TakeSentItem(const Variant& item);
  bool ConcernsSystem(const Variant& item);
  void MakeTimer(std::int32_t interval);
  void DropTimer();
  Variant Queue() const;
  void NewQueue();
  Variant QueuedItem(const std::string& entryId);
  bool OpenInWindow(const Variant& item);
  void LinkQueued();
  void Dequeue(const std::vector<std::string>& ids);
  void Pump();
  // Unloads the status window when it was loaded by the work of the handler
  // that asks (it was not loaded when the handler began).
  void UnloadOwnStatus(bool loadedBefore);

  SentMailQueueNeighbours n_;
  std::shared_ptr<clsTimer> timer_;
  Connection timerSink_;
  // The StoreID of the followed Sent Items folder, taken from the parent of
  // the mail queued last.
  std::string sentStoreId_;
  std::int32_t elapsed_ = 0;
  bool busy_ = false;
};

}  // namespace qv::session
