// clsTimer and its registry: starting and stopping, ticks only while the
// loop is pumped, each tick for its own object, and the registry changed by
// the work of a tick.
#include <functional>

#include "addin/runtime/message_pump.h"
#include "addin/runtime/test_support/timer_support.h"

namespace qv::runtime::test {
namespace {

struct StateCase {
  const char* name;
  std::function<void(clsTimer&)> act;
  bool enabled;
  std::int32_t interval;
  std::size_t loopTimers;
  std::vector<std::string> registered;
};

TEST_F(TimerTest, EnabledAndIntervalStartAndStopTheThreadTimer) {
  const std::vector<StateCase> cases = {
      {"a new object", [](clsTimer&) {}, false, 1000, 0, {}},
      {"Enabled True twice", [](clsTimer& t) { t.SetEnabled(true), t.SetEnabled(true); }, true, 1000, 1, {"1T"}},
      {"Interval on a stopped timer", [](clsTimer& t) { t.SetInterval(500); }, false, 500, 0, {}},
      {"Interval 0, then Enabled True", [](clsTimer& t) { t.SetInterval(0), t.SetEnabled(true); }, false, 0, 0, {}},
      {"a negative Interval", [](clsTimer& t) { t.SetInterval(-5); }, false, 0, 0, {}},
      {"Interval on a running timer", [](clsTimer& t) { t.SetEnabled(true), t.SetInterval(250); }, true, 250, 1, {"2T"}},
      {"Interval 0 on a running timer", [](clsTimer& t) { t.SetEnabled(true), t.SetInterval(0); }, false, 0, 0, {}},
      {"Enabled False", [](clsTimer& t) { t.SetEnabled(true), t.SetEnabled(false); }, false, 1000, 0, {}},
      {"late-bound members",
       [](clsTimer& t) {
         Variant self(t.shared_from_this());
         LetMember(self, "Interval", Variant("300"));
         LetMember(self, "Interval", Variant("three hundred"));  // swallowed
         LetMember(self, "Enabled", Variant(true));
       },
       true, 300, 1, {"1T"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TestEnvironment fresh;  // timer ids count from 1 again
    modTimer::TimerModule module;
    auto timer = clsTimer::Create(module, neighbours);
    c.act(*timer);
    EXPECT_EQ(timer->Enabled(), c.enabled);
    EXPECT_EQ(GetMember(Variant(timer), "Enabled").ToBool(), c.enabled);
    EXPECT_EQ(timer->Interval(), c.interval);
    EXPECT_EQ(fresh.Loop().TimerCount(), c.loopTimers);
    EXPECT_EQ(module.RegisteredKeys(), c.registered);
    if (c.enabled) {
      EXPECT_EQ(fresh.Loop().IntervalOf(timer->TimerId()), c.interval);
    }
  }
}

TEST_F(TimerTest, TicksArriveOnlyWhenPumpedAndInDueOrder) {
  auto a = Watched("a", 100);
  auto b = Watched("b", 150);
  a->SetEnabled(true);
  b->SetEnabled(true);
  env.Clock().Advance(1000);  // time passes, nobody pumps
  EXPECT_TRUE(fired.empty());
  modQVL::DoEvents(tracer);  // one pass: each due timer once
  EXPECT_EQ(fired, (std::vector<std::string>{"a", "b"}));
  fired.clear();
  env.Loop().Advance(300);  // due: a 1100, b 1150, a 1200, a and b 1300 (a first: lower id)
  EXPECT_EQ(fired, (std::vector<std::string>{"a", "b", "a", "a", "b"}));
}

TEST_F(TimerTest, EachTickReachesOnlyTheObjectWhoseIdItCarries) {
  auto a = Watched("a", 100);
  auto b = Watched("b", 100);
  a->SetEnabled(true);
  b->SetEnabled(true);
  env.Loop().Advance(200);
  EXPECT_EQ(fired, (std::vector<std::string>{"a", "b", "a", "b"}));
  fired.clear();
  timers.TimerProc(0, modTimer::kTimerMessage, b->TimerId(), 0);
  EXPECT_EQ(fired, std::vector<std::string>{"b"});
  timers.TimerProc(0, modTimer::kTimerMessage + 1, b->TimerId(), 0);  // not the timer message
  timers.TimerProc(0, modTimer::kTimerMessage, 0, 0);                 // nobody's id
  EXPECT_EQ(fired, std::vector<std::string>{"b"});
}

TEST_F(TimerTest, ReleasingARunningTimerStopsItAndTheRegistryGoesWithItsLastEntry) {
  auto a = Watched("a", 100);
  auto b = Watched("b", 100);
  a->SetEnabled(true);
  b->SetEnabled(true);
  EXPECT_EQ(timers.RegisteredKeys(), (std::vector<std::string>{"1T", "2T"}));
  EXPECT_EQ(a.use_count(), 1) << "the registry holds no counted reference";
  a.reset();
  EXPECT_EQ(timers.RegisteredKeys(), std::vector<std::string>{"2T"});
  EXPECT_EQ(env.Loop().TimerCount(), 1u);
  env.Loop().Advance(100);
  EXPECT_EQ(fired, std::vector<std::string>{"b"});
  b.reset();
  EXPECT_FALSE(timers.RegistryExists());
  EXPECT_EQ(env.Loop().TimerCount(), 0u);
}

TEST_F(TimerTest, WorkOfATickMayReleaseStopAndStartTimers) {
  // a's handler lets b go, stops c and starts d, while the tick walks the
  // registry [a, b, c]: the walk goes on safely, b is not offered the tick,
  // d waits for a tick of its own.
  auto a = Watched("a", 100);
  auto b = Watched("b", 100);
  auto c = Watched("c", 100);
  std::shared_ptr<clsTimer> d;
  sinks.push_back(a->Events().On("Timer", [&](Args&) {
    b.reset();
    c->SetEnabled(false);
    d = Watched("d", 100);
    d->SetEnabled(true);
  }));
  for (auto* t : {&a, &b, &c}) (*t)->SetEnabled(true);
  timers.TimerProc(0, modTimer::kTimerMessage, a->TimerId(), 0);
  EXPECT_EQ(fired, std::vector<std::string>{"a"});
  EXPECT_EQ(timers.RegisteredKeys(), (std::vector<std::string>{"1T", "4T"}));
  fired.clear();
  env.Loop().Advance(100);  // a's handler runs again and replaces d
  EXPECT_EQ(fired, (std::vector<std::string>{"a"})) << "b is gone and c stopped in the same pass";
}

TEST_F(TimerTest, TimersDueInTheSamePassDoNotFireOnceTheirOwnerIsGone) {
  auto a = Watched("a", 100);
  auto b = Watched("b", 100);
  sinks.push_back(a->Events().On("Timer", [&](Args&) { b.reset(); }));
  a->SetEnabled(true);
  b->SetEnabled(true);
  env.Loop().Advance(100);
  EXPECT_EQ(fired, std::vector<std::string>{"a"});
}

TEST_F(TimerTest, AnEntryLeftByAFailedKillNeverFires) {
  auto a = Watched("a", 100);
  a->SetEnabled(true);
  const auto id = a->TimerId();
  ASSERT_TRUE(env.Loop().KillTimer(id));  // the thread timer went behind the object's back
  a->SetEnabled(false);
  EXPECT_TRUE(a->Enabled()) << "a failing kill leaves the timer registered and running";
  EXPECT_EQ(timers.RegisteredKeys(), std::vector<std::string>{"1T"});
  a.reset();
  EXPECT_EQ(timers.RegisteredKeys(), std::vector<std::string>{"1T"});
  timers.TimerProc(0, modTimer::kTimerMessage, id, 0);  // a late tick for the dead object
  EXPECT_TRUE(fired.empty());
}

TEST_F(TimerTest, AHandlerThatPumpsLetsOtherWorkRun) {
  // A long operation started from a tick pumps through the guarded pump:
  // other due timers and waiting work run inside it, so a Cancel button can
  // react; the handler's own timer is not due again inside itself.
  auto a = Watched("a", 100);
  auto b = Watched("b", 100);
  int pumpedInside = 0;
  sinks.push_back(a->Events().On("Timer", [&](Args&) {
    env.Loop().Post([&] { fired.push_back("posted"); });
    modQVL::DoEvents(tracer, objects, status, Variant(true));
    ++pumpedInside;
    a->SetEnabled(false);
  }));
  a->SetEnabled(true);
  b->SetEnabled(true);
  env.Loop().Advance(100);
  EXPECT_EQ(pumpedInside, 1);
  EXPECT_EQ(fired, (std::vector<std::string>{"a", "posted", "b"}));
}

}  // namespace
}  // namespace qv::runtime::test
