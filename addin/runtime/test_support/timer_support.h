#pragma once
// The timer tests' surroundings: fresh timer registry, session objects and
// session values per test, and timers whose Timer events are written down.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "addin/runtime/session_objects.h"
#include "addin/runtime/session_state.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "addin/runtime/timer_object.h"
#include "addin/runtime/timer_registry.h"

namespace qv::runtime::test {

class TimerTest : public RuntimeTest {
 protected:
  modTimer::TimerModule timers;
  SessionObjects objects = SessionObjects::Defaults();
  SessionState session;
  win::ScopedCurrent<SessionObjects> installObjects{objects};
  win::ScopedCurrent<SessionState> installSession{session};
  std::vector<std::string> fired;
  std::vector<Connection> sinks;

  // The deferred-action timer goes while the objects its actions reach are still installed.
  void TearDown() override;

  // A timer whose every Timer event adds `name` to `fired`.
  std::shared_ptr<clsTimer> Watched(const std::string& name, std::int32_t interval = clsTimer::kDefaultInterval);
  // A new deferred-action timer with the interval given, not yet enabled.
  clsTimer& NewDeferredTimer(std::int32_t interval);
};

}  // namespace qv::runtime::test
