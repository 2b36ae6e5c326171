// Releasing values nested far deeper than the C++ stack could follow: a
// chain of arrays, of objects of the script's classes, of dictionaries. Each
// is freed in a loop, whatever its depth, and Class_Terminate still runs
// once for every instance, outer before inner. The scripts run on a small
// stack, so that chains a test can build quickly are deep enough.
#include <gtest/gtest.h>

#include "platform/script/interpreter.h"
#include "platform/script/test_support/run_script.h"
#include "platform/windows/progids.h"
#include "testing/small_stack.h"

namespace qv::script {
namespace {

using testing::RunScript;

struct ReleaseCase {
  const char* name;
  const char* code;
  const char* result;
  const char* output = "";
};

class DeepRelease : public ::testing::TestWithParam<ReleaseCase> {};

TEST_P(DeepRelease, FreesTheWholeChain) {
  win::RegisterProgIds();  // Scripting.Dictionary
  const ReleaseCase& c = GetParam();
  testing::Outcome o;
  qv::testing::RunOnSmallStack([&] { o = RunScript(c.code); });
  EXPECT_EQ(o.error, 0) << o;
  EXPECT_EQ(o.result, c.result) << o;
  EXPECT_EQ(o.output, c.output) << o;
}

// Chains far longer than a release that recursed once per link could
// follow on the small stack the scripts run on.
const ReleaseCase kDeepRelease[] = {
    {"ArrayInArray", R"(
Function Main()
  a = Empty
  For i = 1 To 5000
    a = Array(a)
  Next
  a = Empty
  Main = "freed"
End Function)", "freed"},
    {"ArrayHeldInAGlobalAtReset", R"(
For i = 1 To 5000
  g = Array(g, i)
Next
Function Main()
  Main = UBound(g)
End Function)", "1"},
    {"ClassInstanceChain", R"(
Class Node
  Public NextNode
End Class
Function Main()
  Set head = Nothing
  For i = 1 To 5000
    Set n = New Node
    Set n.NextNode = head
    Set head = n
  Next
  Set n = Nothing
  Set head = Nothing
  Main = "freed"
End Function)", "freed"},
    {"ClassInstanceChainThroughAnArrayField", R"(
Class Node
  Public Items
End Class
Function Main()
  Set head = Nothing
  For i = 1 To 5000
    Set n = New Node
    n.Items = Array(head, i)
    Set head = n
  Next
  Set n = Nothing
  Set head = Nothing
  Main = "freed"
End Function)", "freed"},
    {"ClassTerminateRunsForEveryLink", R"(
Dim freed
Class Node
  Public NextNode
  Private Sub Class_Terminate()
    freed = freed + 1
  End Sub
End Class
Function Main()
  freed = 0
  Set head = Nothing
  For i = 1 To 5000
    Set n = New Node
    Set n.NextNode = head
    Set head = n
  Next
  Set n = Nothing
  Set head = Nothing
  Main = freed
End Function)", "5000"},
    {"ClassTerminateRunsOuterFirst", R"(
Class Node
  Public NextNode
  Public Name
  Private Sub Class_Terminate()
    MsgBox "bye " & Name
  End Sub
End Class
Function Main()
  Set head = Nothing
  For i = 1 To 3
    Set n = New Node
    n.Name = i
    Set n.NextNode = head
    Set head = n
  Next
  Set n = Nothing
  Set head = Nothing
  Main = "done"
End Function)", "done", "bye 3\nbye 2\nbye 1\n"},
    {"ReleaseInsideClassTerminateRunsAtOnce", R"(
Class Inner
  Private Sub Class_Terminate()
    MsgBox "inner"
  End Sub
End Class
Class Outer
  Public Held
  Private Sub Class_Terminate()
    Set Held = Nothing
    MsgBox "outer"
  End Sub
End Class
Function Main()
  Set o = New Outer
  Set o.Held = New Inner
  Set o = Nothing
  Main = "done"
End Function)", "done", "inner\nouter\n"},
    {"DictionaryChain", R"(
Function Main()
  Set head = Nothing
  For i = 1 To 5000
    Set d = CreateObject("Scripting.Dictionary")
    d.Add "next", head
    Set head = d
  Next
  Set d = Nothing
  Set head = Nothing
  Main = "freed"
End Function)", "freed"},
};

INSTANTIATE_TEST_SUITE_P(Script, DeepRelease, ::testing::ValuesIn(kDeepRelease),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace qv::script
