/*
 * Checks with a counting object that RunScope begins on construction and ends exactly once, in
 * Finish or else on leaving the block, even when Finish throws.
 */
#include "addin/runtime/run_scope.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace qv::runtime {
namespace {

struct CountedRun {
  int begun = 0;
  int ended = 0;
  bool failAtEnd = false;
  void Begin() { ++begun; }
  void End() {
    // Counted before the throw, so a failed end is still one call and a repeat by the destructor
    // would make it two.
    ++ended;
    if (failAtEnd) throw std::runtime_error("end failed");
  }
};
using CountedRunScope = RunScope<CountedRun, &CountedRun::Begin, &CountedRun::End>;

TEST(RunScopeTest, EndsOnceWhetherFinishedOrLeft) {
  struct Case {
    bool finish;
    int endedInside;
  };
  for (const Case c : {Case{false, 0}, Case{true, 1}}) {
    CountedRun run;
    {
      CountedRunScope scope(run);
      EXPECT_EQ(run.begun, 1);
      if (c.finish) scope.Finish();
      EXPECT_EQ(run.ended, c.endedInside) << "finish " << c.finish;
    }
    EXPECT_EQ(run.ended, 1) << "finish " << c.finish;
  }
}

TEST(RunScopeTest, AFinishThatFailsReachesTheCallerAndIsNotRepeated) {
  CountedRun run;
  run.failAtEnd = true;
  {
    CountedRunScope scope(run);
    EXPECT_THROW(scope.Finish(), std::runtime_error);
  }
  EXPECT_EQ(run.ended, 1);
}

}  // namespace
}  // namespace qv::runtime
