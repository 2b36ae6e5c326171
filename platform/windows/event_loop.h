#pragma once
// The session's event loop: thread timers, posted work and the pump that runs
// them. Nothing runs by itself: timers fire and posted work runs only while
// the loop is pumped (DoEvents, or Advance on a virtual clock), just as timer
// messages reach a Windows program only while it processes its queue.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/windows/clock.h"
#include "platform/windows/service.h"

namespace qv::win {

class Desktop;

class EventLoop {
 public:
  using TimerId = std::uint32_t;
  using TimerCallback = std::function<void(TimerId)>;
  using PumpHook = std::function<void(std::uint64_t pumpNumber)>;

  // Shorter intervals are raised to this, as Windows does (USER_TIMER_MINIMUM).
  static constexpr std::int64_t kMinimumInterval = 10;

  EventLoop();  // on the system clock
  explicit EventLoop(std::shared_ptr<Clock> clock);
  // A loop on a new virtual clock starting at `start`.
  static std::unique_ptr<EventLoop> WithVirtualClock(Date start = VirtualClock::DefaultStart());

  ~EventLoop();
  EventLoop(const EventLoop&) = delete;
  EventLoop& operator=(const EventLoop&) = delete;

  // The desktop the session runs on (desktop.h): each loop has its own.
  Desktop& GetDesktop() const { return *desktop_; }

  Clock& GetClock() const { return *clock_; }
  // The virtual clock, or null when the loop runs on another clock.
  VirtualClock* Virtual() const { return virtual_; }
  Date Now() const { return clock_->Now(); }
  std::int64_t Ticks() const { return clock_->Ticks(); }

  // ----- timers -----
  // Starts a periodic timer; the first tick is due one interval from now.
  // Ids are never 0 and never reused.
  TimerId SetTimer(std::int64_t intervalMs, TimerCallback callback);
  // New interval for a running timer, counted from now; false for an unknown id.
  bool ResetTimer(TimerId id, std::int64_t intervalMs);
  // False when no such timer runs (KillTimer fails then).
  bool KillTimer(TimerId id);
  bool IsTimerRunning(TimerId id) const { return timers_.count(id) != 0; }
  std::size_t TimerCount() const { return timers_.size(); }
  std::optional<std::int64_t> IntervalOf(TimerId id) const;
  // The tick count at which the next timer falls due.
  std::optional<std::int64_t> NextDue() const;

  // ----- posted work -----
  void Post(std::function<void()> work);
  std::size_t PendingWork() const { return posted_.size(); }

  // ----- the pump -----
  // Whether a DoEvents called while a pass runs (from a callback, or from a
  // box answered inside one) may run a pass of its own.
  enum class Nesting {
    Refuse,  // it does nothing and returns false (the default)
    Allow,   // it runs a nested pass, as a Windows message loop inside a handler does
  };
  // One pass: pump hooks, then the work posted before the pass began (in
  // order), then every timer that is due (by due time, then id), each once.
  // Work posted and timers started during the pass wait for the next one.
  // Inside a running pass the call does nothing and returns false, unless
  // `nesting` allows a nested pass: that one runs the hooks, every work item
  // still waiting (also those the enclosing pass has not reached yet, which
  // then does not run them again) and the timers due at that moment, and
  // the enclosing pass goes on with what is left of its own share.
  bool DoEvents(Nesting nesting = Nesting::Refuse);
  bool InPump() const { return pumpDepth_ > 0; }
  // Passes running now, the outermost included (0 outside the pump).
  int PumpDepth() const { return pumpDepth_; }
  // Passes run so far (nested, skipped calls do not count).
  std::uint64_t PumpCount() const { return pumpCount_; }

  // Virtual clock only (raises 5 otherwise): lets `ms` pass as a program that
  // keeps pumping would see it: the clock stops at each due time on the way
  // for one pass, then at the end for a last pass. Called from inside a pass
  // it only moves the clock.
  void Advance(std::int64_t ms);

  // Pumps until no posted work is left, at most `maxPasses` passes; returns
  // the passes made. The clock does not move.
  std::size_t RunPosted(std::size_t maxPasses = 1000);

  // Called at the start of every pass with its number (1-based); the
  // scripted user acts through these ("press Cancel at pump K").
  std::uint64_t AddPumpHook(PumpHook hook);
  void RemovePumpHook(std::uint64_t hookId);

 private:
  struct Timer {
    std::int64_t interval = 0;
    std::int64_t due = 0;
    TimerCallback callback;
  };

  std::shared_ptr<Clock> clock_;
  VirtualClock* virtual_ = nullptr;
  std::unique_ptr<Desktop> desktop_;
  std::map<TimerId, Timer> timers_;
  TimerId nextId_ = 1;
  struct Posted {
    std::uint64_t sequence = 0;
    std::function<void()> work;
  };
  std::deque<Posted> posted_;
  std::uint64_t nextPostSequence_ = 1;
  std::map<std::uint64_t, PumpHook> hooks_;
  std::uint64_t nextHookId_ = 1;
  int pumpDepth_ = 0;
  std::uint64_t pumpCount_ = 0;
};

// The loop of the current session. Installing a loop (ScopedCurrent) also
// makes it the clock behind the VB runtime's Now, Date, Time and Timer.
inline EventLoop& CurrentLoop() { return Current<EventLoop>::Get(); }

}  // namespace qv::win
