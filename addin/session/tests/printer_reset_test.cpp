// The default printer put back after a printout: ten seconds later on a
// timer of its own, which neither drops the deferred action the session's
// deferred-action timer holds nor is dropped by a new one; and at the
// session's end when the ten seconds have not passed.
#include "addin/session/printer_reset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/runtime/test_support/timer_support.h"

namespace qv::session {
namespace {

class PrinterResetTest : public runtime::test::TimerTest {
 protected:
  PrinterResetTest() {
    above.setSystemDefaultPrinter = [this](const std::string& printer) {
      defaults.push_back(printer);
      return true;
    };
  }
  std::vector<std::string> defaults;
};

using Printers = std::vector<std::string>;

TEST_F(PrinterResetTest, TheFormerDefaultComesBackTenSecondsLaterOnTheResetsOwnTimer) {
  // The item-window routing's deferred action, waiting on the session's
  // deferred-action timer.
  clsTimer& deferred = NewDeferredTimer(60000);
  deferred.SetCustomData(Variant("^k"));
  deferred.SetEnabled(true);
  bool typed = false;
  above.sendKeys = [&](const std::string&, bool, bool) { typed = true; };
  {
    PrinterReset reset(timers, neighbours);
    reset.Arm("Office Laser");
    EXPECT_EQ(reset.Pending(), std::optional<std::string>("Office Laser"));
    EXPECT_EQ(timers.DeferredActionTimer().get(), &deferred) << "the routing's timer is left in its place";
    env.Loop().Advance(9999);
    EXPECT_EQ(defaults, Printers{}) << "not before ten seconds";
    env.Loop().Advance(1);
    EXPECT_EQ(defaults, Printers{"Office Laser"});
    EXPECT_FALSE(reset.Pending());
    env.Loop().Advance(20000);
    EXPECT_EQ(defaults, Printers{"Office Laser"}) << "once";
  }
  EXPECT_EQ(defaults, Printers{"Office Laser"}) << "nothing waits at the end";
  env.Loop().Advance(30000);
  EXPECT_TRUE(typed) << "the routing's deferred action still runs";
}

TEST_F(PrinterResetTest, AResetStillWaitingRunsAtTheSessionsEnd) {
  struct Case {
    std::string name;
    std::int32_t waited;  // milliseconds before the end
    Printers expected;
  };
  const std::vector<Case> cases = {
      {"the end right after the printout", 0, {"Office Laser"}},
      {"the end after nine seconds", 9000, {"Office Laser"}},
      {"the end after the reset ran", 10000, {"Office Laser"}},
  };
  for (const Case& c : cases) {
    defaults.clear();
    {
      PrinterReset reset(timers, neighbours);
      reset.Arm("Office Laser");
      env.Loop().Advance(c.waited);
    }
    EXPECT_EQ(defaults, c.expected) << c.name;
    env.Loop().Advance(20000);
    EXPECT_EQ(defaults, c.expected) << c.name << ": the timer went with it";
  }
}

// A second printout while the first one's reset waits takes that reset
// over: it does not run, and the second one's puts the same printer back
// ten seconds after the second.
TEST_F(PrinterResetTest, ASecondPrintoutReplacesAWaitingReset) {
  PrinterReset reset(timers, neighbours);
  reset.Arm("Office Laser");
  env.Loop().Advance(5000);
  const std::optional<std::string> taken = reset.Take();
  ASSERT_EQ(taken, std::optional<std::string>("Office Laser"));
  EXPECT_FALSE(reset.Pending());
  env.Loop().Advance(6000);
  EXPECT_EQ(defaults, Printers{}) << "the taken reset does not run";
  reset.Arm(*taken);
  env.Loop().Advance(3000);
  env.Loop().Advance(6000);
  EXPECT_EQ(defaults, Printers{});
  env.Loop().Advance(1000);
  EXPECT_EQ(defaults, Printers{"Office Laser"});
}

}  // namespace
}  // namespace qv::session
