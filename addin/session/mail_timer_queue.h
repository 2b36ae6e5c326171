#pragma once
// The mail timer that the sent-mail and the incoming-mail queues each run: a
// clsTimer of the session's event loop that exists from the first queued
// mail until a tick finds the queue empty. A tick waits while another
// operation shows the status window (the queue is kept for the next tick),
// counts the time since the last question, waits for an idle user in the
// delayed modes, and asks "Link these items now?" (Yes, No, Snooze) unless
// the queue's prompt parameter is off; what Yes and No do is the queue's own.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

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

inline constexpr const char* kMailProcessingTitle = "Quorvel Mail Processing";
inline constexpr const char* kMailWaitingPrompt =
    "There are Mail Item(s) waiting to be processed by Quorvel. Link these items now?";
inline constexpr const char* kSnoozeCaption = "&Snooze";
// Yes, No, Cancel; question; third button default; system-modal.
inline constexpr std::int32_t kMailPromptStyle = 0x1223;
inline constexpr const char* kMailTimerLinkingMode = "MailTimer Linking";

// True when the session's state text is exactly `text`.
inline bool SessionStateIs(const Variant& state, const char* text) {
  return state.IsString() && state.AsString() == text;
}

struct MailTimerNeighbours {
  modQVL::ExecutionLog& tracer;
  // The client's Application: its NameSpace and its item windows.
  const runtime::SessionObjects& objects;
  runtime::SessionState& state;
  runtime::StatusWindow& status;
  runtime::Translator& translator;
  // The queue's mode and prompt parameters.
  const parameters::LoadedParameters& loaded;
  modWinAPI::UserActivity& activity;
  modTimer::TimerModule& timers;
  const runtime::DeferredActionNeighbours& timerNeighbours;
  CaptionedPrompt& prompt;
};

// What tells one queue's timer from the other's.
struct MailTimerModes {
  // The mode that waits a while and for an idle user before its first
  // question ("on send delay"), and how long it waits.
  const char* delayedMode;
  std::int32_t delay;
  // The interval of the delayed modes, and of the timer after a Snooze.
  std::int32_t delayedInterval;
  // The flag that asks the user before the queued mail is linked.
  const char* promptParameter;
};

class MailTimerQueue {
 public:
  MailTimerQueue(const MailTimerQueue&) = delete;
  MailTimerQueue& operator=(const MailTimerQueue&) = delete;

  // oMailTimer_Timer: one tick.
  void MailTimerTick();

  // The mail timer (null while no mail waits) and the milliseconds counted
  // since the last question or reset.
  const std::shared_ptr<clsTimer>& MailTimer() const { return timer_; }
  std::int32_t Elapsed() const { return elapsed_; }

 protected:
  // Where a tick goes after a phase: to its end, to dropping the timer
  // when the queue is empty, or to the question.
  enum class TickStep { End, DropWhenEmpty, Prompt };

  MailTimerQueue(const MailTimerNeighbours& neighbours, const MailTimerModes& modes)
      : t_(neighbours), modes_(modes) {}
  // The queue's own destructor drops the timer: the queue goes with it.
  ~MailTimerQueue() = default;

  // The queue, as each keeps it: made with the timer, gone with it.
  virtual bool HasQueue() const = 0;
  virtual bool QueueEmpty() const = 0;
  virtual void StartQueue() = 0;
  virtual void DropQueue() {}
  // The mode parameter, lower-cased.
  virtual std::string Mode() const = 0;
  // False keeps the question for a later tick (beyond an active user and
  // a processing question that is up already).
  virtual bool MayAskNow() const { return true; }
  // The question and what its answer does.
  virtual TickStep PromptAndLink() = 0;
  // After a tick, when its timer has been kept or dropped.
  virtual void AfterTick(bool /*statusLoaded*/) {}

  // A mail was queued: the interval starts anew, with a timer made when
  // none runs.
  void RestartTimer(std::int32_t interval);
  void DropTimer();
  void Pump();
  // True when an item window shows this item.
  bool OpenInWindow(const Variant& item);
  // The answer to the question: Yes without asking when the prompt
  // parameter is off, 0 when no box could be shown.
  std::int32_t AskToLink();
  // The question waits for an idle moment.
  void Snooze();
  // Runs the linking of one queued mail with the session in the timer's
  // linking state, restored afterwards unless the linking changed it.
  void LinkAsTimer(const std::function<void()>& link);

  MailTimerNeighbours t_;
  std::shared_ptr<clsTimer> timer_;
  std::int32_t elapsed_ = 0;

 private:
  void MakeTimer(std::int32_t interval);
  TickStep BeforePrompt(bool statusLoaded);

  MailTimerModes modes_;
  Connection timerSink_;
  bool busy_ = false;
};

}  // namespace qv::session
