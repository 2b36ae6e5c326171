#include "platform/windows/event_loop.h"

#include <algorithm>
#include <mutex>

#include "platform/automation/error.h"
#include "platform/automation/vbruntime.h"
#include "platform/windows/desktop.h"

namespace qv::win {

namespace {

// The VB runtime asks the current loop for the time, whichever loop that is.
void TieVbClockToLoop() {
  static std::once_flag once;
  std::call_once(once, [] { vb::SetClock([] { return CurrentLoop().Now(); }); });
}

std::int64_t ClampInterval(std::int64_t ms) { return std::max(ms, EventLoop::kMinimumInterval); }

}  // namespace

EventLoop::EventLoop() : EventLoop(std::make_shared<SystemClock>()) {}

EventLoop::EventLoop(std::shared_ptr<Clock> clock) : clock_(std::move(clock)), desktop_(std::make_unique<Desktop>()) {
  if (!clock_) clock_ = std::make_shared<SystemClock>();
  virtual_ = dynamic_cast<VirtualClock*>(clock_.get());
  TieVbClockToLoop();
}

EventLoop::~EventLoop() = default;

std::unique_ptr<EventLoop> EventLoop::WithVirtualClock(Date start) {
  return std::make_unique<EventLoop>(std::make_shared<VirtualClock>(start));
}

EventLoop::TimerId EventLoop::SetTimer(std::int64_t intervalMs, TimerCallback callback) {
  if (!callback) Raise(err::InvalidCall, "EventLoop", "A timer needs a callback");
  const TimerId id = nextId_++;
  const std::int64_t interval = ClampInterval(intervalMs);
  timers_[id] = Timer{interval, Ticks() + interval, std::move(callback)};
  return id;
}

bool EventLoop::ResetTimer(TimerId id, std::int64_t intervalMs) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return false;
  it->second.interval = ClampInterval(intervalMs);
  it->second.due = Ticks() + it->second.interval;
  return true;
}

bool EventLoop::KillTimer(TimerId id) { return timers_.erase(id) != 0; }

std::optional<std::int64_t> EventLoop::IntervalOf(TimerId id) const {
  auto it = timers_.find(id);
  if (it == timers_.end()) return std::nullopt;
  return it->second.interval;
}

std::optional<std::int64_t> EventLoop::NextDue() const {
  std::optional<std::int64_t> next;
  for (const auto& [id, t] : timers_) {
    if (!next || t.due < *next) next = t.due;
  }
  return next;
}

void EventLoop::Post(std::function<void()> work) {
  if (work) posted_.push_back(Posted{nextPostSequence_++, std::move(work)});
}

bool EventLoop::DoEvents(Nesting nesting) {
  if (pumpDepth_ > 0 && nesting == Nesting::Refuse) return false;
  ++pumpDepth_;
  struct Leave {
    int& depth;
    ~Leave() { --depth; }
  } leave{pumpDepth_};
  const std::uint64_t number = ++pumpCount_;
  // This pass's share of the posted work: what was posted before it began.
  // A nested pass may take items of that share first; they are gone from
  // the queue then and this pass does not run them again.
  const std::uint64_t postedBefore = nextPostSequence_;

  // Hooks may remove themselves or others: walk a copy of the ids.
  std::vector<std::uint64_t> hookIds;
  for (const auto& [id, hook] : hooks_) hookIds.push_back(id);
  for (auto id : hookIds) {
    auto it = hooks_.find(id);
    if (it == hooks_.end()) continue;
    PumpHook hook = it->second;
    hook(number);
  }

  while (!posted_.empty() && posted_.front().sequence < postedBefore) {
    auto work = std::move(posted_.front().work);
    posted_.pop_front();
    work();
  }

  // Most passes run with no timer set: the clock is not read for them.
  if (timers_.empty()) return true;
  const std::int64_t now = Ticks();
  std::vector<std::pair<std::int64_t, TimerId>> due;
  for (const auto& [id, t] : timers_) {
    if (t.due <= now) due.emplace_back(t.due, id);
  }
  std::sort(due.begin(), due.end());
  for (const auto& [when, id] : due) {
    auto it = timers_.find(id);
    // Killed, or restarted by an earlier callback of this pass (or fired by
    // a nested pass one of them ran).
    if (it == timers_.end() || it->second.due > now) continue;
    it->second.due = now + it->second.interval;
    TimerCallback callback = it->second.callback;  // the timer may be killed while it runs
    callback(id);
  }
  return true;
}

void EventLoop::Advance(std::int64_t ms) {
  if (!virtual_) Raise(err::InvalidCall, "EventLoop", "Advance needs a virtual clock");
  if (ms < 0) Raise(err::InvalidCall, "EventLoop", "Time cannot run backwards");
  const std::int64_t target = Ticks() + ms;
  if (pumpDepth_ > 0) {
    virtual_->Advance(ms);
    return;
  }
  while (true) {
    auto next = NextDue();
    if (!next || *next > target) break;
    if (*next > Ticks()) virtual_->Advance(*next - Ticks());
    DoEvents();
  }
  if (Ticks() < target) virtual_->Advance(target - Ticks());
  DoEvents();
}

std::size_t EventLoop::RunPosted(std::size_t maxPasses) {
  std::size_t passes = 0;
  while (!posted_.empty() && passes < maxPasses && pumpDepth_ == 0) {
    DoEvents();
    ++passes;
  }
  return passes;
}

std::uint64_t EventLoop::AddPumpHook(PumpHook hook) {
  const std::uint64_t id = nextHookId_++;
  hooks_[id] = std::move(hook);
  return id;
}

void EventLoop::RemovePumpHook(std::uint64_t hookId) { hooks_.erase(hookId); }

}  // namespace qv::win
