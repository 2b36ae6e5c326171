#pragma once
// modTimer: the thread-timer side of clsTimer. It starts and stops the
// timers on the session's event loop and ties each tick back to its object
// through the registry of running timers, keyed by the timer id in decimal
// followed by "T". The registry does not keep its objects alive.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qv {
class clsTimer;
class Object;
}  // namespace qv

namespace qv::modTimer {

// The timer message; TimerProc ignores every other.
inline constexpr std::uint32_t kTimerMessage = 275;

// "12T" for the id 12.
std::string RegistryKey(std::uint32_t timerId);
bool IsTimerRunning(std::uint32_t timerId);

// The module's state for one session: the registry of running timers and the
// deferred-action timer. The session owns one; every clsTimer is made with
// it and keeps a reference, so it must outlive the session's timers.
class TimerModule {
 public:
  using Entry = std::pair<std::string, std::weak_ptr<Object>>;

  TimerModule() = default;
  TimerModule(const TimerModule&) = delete;
  TimerModule& operator=(const TimerModule&) = delete;

  // Starts a timer for the object when `currentId` is 0 and the interval is
  // above 0, registers the object under the new id and returns that id;
  // otherwise returns `currentId` unchanged. Creates the registry when needed.
  std::uint32_t StartTimer(clsTimer& timer, std::int32_t interval, std::uint32_t currentId);
  // Stops the timer: when the kill succeeds its entry goes, the id becomes 0
  // and an empty registry is dropped; when it fails, id and entry stay.
  // Without a registry nothing happens.
  void StopTimer(std::uint32_t& timerId);
  // The timer callback: offers the event id to every object registered when
  // the call began. An object removed or released by an earlier one's work
  // (its owner gone) is passed over; new entries wait for the next tick.
  void TimerProc(std::uintptr_t window, std::uint32_t message, std::uint32_t eventId, std::uint32_t time);

  // The keys registered now, in the order added; empty when there is no registry.
  std::vector<std::string> RegisteredKeys() const;
  bool RegistryExists() const { return registry_ != nullptr; }

  // The global deferred-action timer: the one clsTimer for one-shot actions
  // (null when there is none).
  std::shared_ptr<clsTimer>& DeferredActionTimer() { return deferredActionTimer_; }

 private:
  // Null until the first start, and again once its last entry goes.
  std::unique_ptr<std::vector<Entry>> registry_;
  // Declared after the registry, so it goes first: its end stops its timer.
  std::shared_ptr<clsTimer> deferredActionTimer_;
};

}  // namespace qv::modTimer
