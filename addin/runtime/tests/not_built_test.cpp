// The one answer of a part not built yet, and the stepping over it that
// leaves a line in the log.
#include "addin/runtime/not_built.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "addin/runtime/execution_log.h"
#include "addin/runtime/test_support/runtime_test_support.h"

namespace qv::runtime::test {
namespace {

using NotBuiltTest = RuntimeTest;

TEST_F(NotBuiltTest, APartNotBuiltYetRaises91NamingIt) {
  const auto raised = CaughtError([] { NotBuiltYet("The exit window"); });
  ASSERT_TRUE(raised);
  EXPECT_EQ(raised->Number(), err::ObjectNotSet);
  EXPECT_EQ(raised->Source(), kNotBuiltSource);
  EXPECT_EQ(raised->Description(), "The exit window is not built yet");
}

// A step that raises is passed over and named in the log as one trace
// point; a step that completes leaves no line of its own; what is no
// run-time error is not swallowed.
TEST_F(NotBuiltTest, TryTracedPassesOverAFailingStepAndNamesIt) {
  tracer.LoggingOn = true;
  int ran = 0;
  EXPECT_TRUE(TryTraced(tracer, "modQVL", "StepThatWorks", [&] { ++ran; }));
  EXPECT_FALSE(LogExists()) << "nothing logged for a step that completed";
  EXPECT_FALSE(TryTraced(tracer, "modQVL", "SetupOutlookBar", [&] {
    ++ran;
    NotBuiltYet("The Outlook Bar group");
  }));
  EXPECT_EQ(ran, 2);
  const std::vector<std::string> lines = LogLines();
  ASSERT_EQ(lines.size(), 2U) << "an entry and an exit";
  for (const std::string& line : lines) {
    EXPECT_NE(line.find("modQVL"), std::string::npos) << line;
    EXPECT_NE(line.find("SetupOutlookBar passed over: 91 The Outlook Bar group is not built yet"), std::string::npos)
        << line;
  }
  EXPECT_NE(lines[0].find("Initialize"), std::string::npos);
  EXPECT_NE(lines[1].find("Terminate"), std::string::npos);
  EXPECT_TRUE(tracer.CallStack.empty()) << "the trace point closes its own frame";

  EXPECT_THROW(TryTraced(tracer, "modQVL", "Fault", [] { throw std::logic_error("a fault of our own"); }),
               std::logic_error);
}

}  // namespace
}  // namespace qv::runtime::test
