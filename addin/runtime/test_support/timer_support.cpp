#include "addin/runtime/test_support/timer_support.h"

namespace qv::runtime::test {

void TimerTest::TearDown() {
  sinks.clear();
  timers.DeferredActionTimer().reset();
}

std::shared_ptr<clsTimer> TimerTest::Watched(const std::string& name, std::int32_t interval) {
  auto timer = clsTimer::Create(timers);
  timer->SetInterval(interval);
  sinks.push_back(timer->Events().On("Timer", [this, name](Args&) { fired.push_back(name); }));
  return timer;
}

clsTimer& TimerTest::NewDeferredTimer(std::int32_t interval) {
  auto& deferred = timers.DeferredActionTimer();
  deferred = clsTimer::Create(timers);
  deferred->SetInterval(interval);
  return *deferred;
}

}  // namespace qv::runtime::test
