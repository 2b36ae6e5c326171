/*
 * Runs the ticks of a mail queue's timer. A tick stops the timer, lets BeforePrompt decide whether
 * to wait, drop or ask, leaves the question and linking to the derived queue's PromptAndLink, and
 * enables the timer again if it still exists. elapsed_ carries the counted milliseconds from one
 * tick to the next.
 */
#include "addin/session/mail_timer_queue.h"

#include "addin/runtime/message_pump.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/windows/message_box.h"
#include "platform/windows/window_registry.h"

namespace qv::session {

void MailTimerQueue::MakeTimer(std::int32_t interval) {
  timer_ = clsTimer::Create(t_.timers, t_.timerNeighbours);
  timer_->SetInterval(interval);
  timerSink_ = timer_->Events().On("Timer", [this](Args&) { MailTimerTick(); });
  StartQueue();
  elapsed_ = 0;
}

void MailTimerQueue::RestartTimer(std::int32_t interval) {
  if (timer_) {
    timer_->SetEnabled(false);
  } else {
    MakeTimer(interval);
  }
}

void MailTimerQueue::DropTimer() {
  // The sink goes first, so no tick can arrive while the timer is being taken down. A null timer
  // is allowed, as BeforePrompt may call this without one.
  timerSink_.Disconnect();
  if (timer_) timer_->SetEnabled(false);
  timer_.reset();
  DropQueue();
}

void MailTimerQueue::Pump() { modQVL::DoEvents(t_.tracer); }

bool MailTimerQueue::OpenInWindow(const Variant& item) {
  return ValueOr(
      [&] {
        const std::string id = GetMember(item, "EntryID").ToString();
        for (const Variant& window : Target(GetMember(t_.objects.Application, "Inspectors")).Enumerate()) {
          // A window whose item cannot be read counts as no match, so the remaining windows are
          // still compared.
          const bool same =
              ValueOr([&] { return GetMember(GetMember(window, "CurrentItem"), "EntryID").ToString() == id; }, false);
          if (same) return true;
        }
        return false;
      },
      false);
}

std::int32_t MailTimerQueue::AskToLink() {
  std::int32_t answer = win::answer::Yes;
  if (t_.loaded.Flag(modes_.promptParameter)) {
    answer = ValueOr(
        [&] {
          return t_.prompt.Ask(kMailWaitingPrompt, kMailPromptStyle, t_.translator.Translate(kMailProcessingTitle),
                               {"", "", t_.translator.Translate(kSnoozeCaption)});
        },
        0);
  }
  elapsed_ = 0;
  return answer;
}

void MailTimerQueue::Snooze() {
  // Setting this interval also makes BeforePrompt wait for an idle user, whatever the mode.
  Try([&] { timer_->SetInterval(modes_.delayedInterval); });
}

void MailTimerQueue::LinkAsTimer(const std::function<void()>& link) {
  const Variant previous = t_.state.ActivityState;
  t_.state.ActivityState = Variant(kMailTimerLinkingMode);
  Try(link);
  // The linking is over: routing that runs afterwards must not take its
  // windows for the timer's.
  if (SessionStateIs(t_.state.ActivityState, kMailTimerLinkingMode)) t_.state.ActivityState = previous;
}

MailTimerQueue::TickStep MailTimerQueue::BeforePrompt(bool statusLoaded) {
  if (timer_) timer_->SetEnabled(false);
  if (!timer_ || !HasQueue()) {
    DropTimer();
    return TickStep::End;
  }
  // Another operation has the status window up: the queue waits for the
  // next tick instead of being dropped with the timer.
  if (statusLoaded) return TickStep::End;
  if (QueueEmpty()) return TickStep::DropWhenEmpty;
  const std::string mode = Mode();
  elapsed_ += timer_->Interval();
  // With an interval of 10000 and a delay of 30000, the ticks reaching 10000 and 20000 end here
  // and the third goes on.
  if (mode == modes_.delayedMode && elapsed_ < modes_.delay) {
    t_.activity.IsUserActive();  // remembers where the cursor is now
    return TickStep::End;
  }
  bool idle = true;
  if (mode == modes_.delayedMode || timer_->Interval() == modes_.delayedInterval) {
    idle = !t_.activity.IsUserActive();
    // Activity starts the count over, so the delayed mode waits its full delay again.
    if (!idle) elapsed_ = 0;
  }
  if (!MayAskNow()) return TickStep::End;
  // A processing question (this queue's or the other's) is up already.
  const std::string title = t_.translator.Translate(kMailProcessingTitle);
  // The queue held mail above, and the tick checks for emptiness again before dropping, so waiting
  // mail keeps its timer.
  if (win::CurrentWindows().FindWindow(std::nullopt, title) != 0 || !idle) return TickStep::DropWhenEmpty;
  return TickStep::Prompt;
}

void MailTimerQueue::MailTimerTick() {
  // A tick that arrives while another is still running, for example during its question, is
  // ignored.
  if (busy_) return;
  busy_ = true;
  // A status that cannot be read counts as loaded, so the tick waits.
  const bool statusLoaded = ValueOr([&] { return t_.status.Loaded(); }, true);
  // The tick may drop the timer that raised it.
  std::shared_ptr<clsTimer> raising = timer_;
  TickStep next = TickStep::End;
  Try([&] { next = BeforePrompt(statusLoaded); });
  if (next == TickStep::Prompt) next = PromptAndLink();
  if (next == TickStep::DropWhenEmpty) {
    Try([&] {
      if (HasQueue() && QueueEmpty()) DropTimer();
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
  AfterTick(statusLoaded);
}

}  // namespace qv::session
