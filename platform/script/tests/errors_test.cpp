// Run-time errors: numbers and lines, On Error Resume Next per procedure,
// the Err object, and the guards against runaway scripts.
#include <gtest/gtest.h>

#include "platform/script/interpreter.h"
#include "platform/script/test_support/run_script.h"

namespace qv::script {
namespace {

using testing::RunScript;

struct Case {
  const char* name;
  const char* code;
  const char* result;
  const char* output = "";
  int error = 0;
  int line = 0;
};

class ErrorFlow : public ::testing::TestWithParam<Case> {};

TEST_P(ErrorFlow, Run) {
  const Case& c = GetParam();
  auto o = RunScript(c.code);
  EXPECT_EQ(o.error, c.error) << o;
  EXPECT_EQ(o.line, c.line) << o;
  EXPECT_EQ(o.result, c.result) << o;
  EXPECT_EQ(o.output, c.output) << o;
}

const Case kErrorFlow[] = {
    // The numbers VBScript raises, on the line of the failing statement.
    {"InvalidCall", "x = 1\ny = Mid(\"abc\", 0)", "", "", 5, 2},
    {"Overflow", "x = CInt(40000)", "", "", 6, 1},
    {"SubscriptOutOfRange", "a = Array(1)\nb = a(1)", "", "", 9, 2},
    {"DivisionByZero", "x = 0\ny = 5 / x", "", "", 11, 2},
    {"TypeMismatch", "x = CLng(\"abc\")", "", "", 13, 1},
    {"ObjectRequiredOnValue", "x = 5\ny = x.Name", "", "", 424, 2},
    {"ObjectRequiredOnNothing", "Set o = Nothing\no.Run", "", "", 424, 2},
    {"CannotCreateObject", "Set o = CreateObject(\"No.Such.Thing\")", "", "", 429, 1},
    {"NoSuchMember", "Set c = New C\nc.Missing\nClass C\nEnd Class", "", "", 438, 2},
    {"WrongArguments", "x = Len(1, 2)", "", "", 450, 1},
    {"VariableUndefined", "Option Explicit\nDim a\na = b", "", "", 500, 3},
    {"ClassNotDefined", "Set r = New NoSuchClass", "", "", 506, 1},
    {"InvalidUseOfNull", "x = CLng(Null)", "", "", 94, 1},
    {"ErrorLineIsInsideTheCallee", R"(
Sub Inner()
  x = 1
  y = 1 / 0
End Sub
Inner)", "", "", 11, 3},
    {"MultiLineStatementReportsItsFirstLine", "x = 1 + _\n  CLng(\"q\")", "", "", 13, 1},

    // On Error Resume Next
    {"ResumeNextSkipsTheFailingStatement", R"(
Function Main()
  On Error Resume Next
  x = 1 / 0
  MsgBox Err.Number & " " & Err.Description & " | " & Err.Source
  Main = "went on"
End Function)", "went on", "11 Division by zero | Microsoft VBScript runtime error\n"},
    {"AbandonedAssignmentKeepsTheOldValue", R"(
Function Main()
  On Error Resume Next
  v = "old"
  v = CLng("x")
  Main = v & Err.Number
End Function)", "old13"},
    {"ErrClearAndDefaultMember", R"(
Function Main()
  On Error Resume Next
  x = CInt(99999)
  If Err Then MsgBox "set " & Err
  Err.Clear
  Main = Err.Number & "[" & Err.Description & "]"
End Function)", "0[]", "set 6\n"},
    {"OnErrorGotoZeroRestoresErrors", R"(
Function Main()
  On Error Resume Next
  x = 1 / 0
  On Error GoTo 0
  MsgBox "cleared " & Err.Number
  y = 1 / 0
End Function)", "", "cleared 0\n", 11, 6},
    {"ErrRaiseWithTextAndSource", R"(
Function Main()
  On Error Resume Next
  Err.Raise vbObjectError + 5, "MyScript", "custom text"
  Main = Err.Number & " " & Err.Source & " " & Err.Description
End Function)", "-2147221499 MyScript custom text"},
    {"ErrRaiseStandardNumberGetsItsText", R"(
Err.Raise 9)", "", "", 9, 1},
    {"ErrRaiseUnknownNumber", R"(
Function Main()
  On Error Resume Next
  Err.Raise 31000
  Main = Err.Description
End Function)", "Unknown runtime error"},
    {"HandlerIsPerProcedure", R"(
Sub Inner()
  MsgBox "inner start"
  x = 1 / 0
  MsgBox "inner not reached"
End Sub
Function Main()
  On Error Resume Next
  Inner
  Main = "caller went on after " & Err.Number
End Function)", "caller went on after 11", "inner start\n"},
    {"CalleeHandlerDoesNotCoverTheCaller", R"(
Sub Careful()
  On Error Resume Next
  x = 1 / 0
End Sub
Function Main()
  Careful
  MsgBox "after careful"
  y = 1 / 0
End Function)", "", "after careful\n", 11, 8},
    {"FailingIfConditionEntersTheBlock", R"(
Function Main()
  On Error Resume Next
  If CLng("x") = 1 Then
    Main = "then branch"
  Else
    Main = "else branch"
  End If
End Function)", "then branch"},
    {"FailingForHeaderSkipsTheLoop", R"(
Function Main()
  On Error Resume Next
  For i = 1 To CLng("x")
    n = n + 1
  Next
  Main = "n=" & n & " err=" & Err.Number
End Function)", "n= err=92"},
    {"FailingLoopBodyStatementContinuesTheLoop", R"(
Function Main()
  On Error Resume Next
  For i = 1 To 3
    x = 1 / (i - 2)
    n = n + 1
  Next
  Main = n
End Function)", "3"},
    {"ErrPersistsAfterTheCalleeReturns", R"(
Sub Careful()
  On Error Resume Next
  Err.Raise 5
End Sub
Function Main()
  Careful
  Main = Err.Number
End Function)", "5"},
    {"ErrorsFromObjectsKeepTheirNumber", R"(
Function Main()
  On Error Resume Next
  Set c = CreateObject("No.Such")
  Main = Err.Number
End Function)", "429"},
};

INSTANTIATE_TEST_SUITE_P(Table, ErrorFlow, ::testing::ValuesIn(kErrorFlow),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(ErrorDetails, RuntimeErrorsCarryVBScriptSourceAndText) {
  Interpreter in;
  try {
    in.AddCode("x = 1\ny = Array(1)(5)");
    FAIL() << "ran";
  } catch (const ScriptError& e) {
    EXPECT_FALSE(e.IsCompileError());
    EXPECT_EQ(e.Number(), 9);
    EXPECT_EQ(e.Line(), 2);
    EXPECT_EQ(e.Description(), "Subscript out of range");
    EXPECT_EQ(e.Source(), "Microsoft VBScript runtime error");
  }
}

// ----- runaway scripts -----

TEST(StepBudget, StopsAnEndlessLoop) {
  Interpreter in;
  in.SetStepBudget(10000);
  auto o = RunScript(in, "x = 1\nDo\nLoop");
  EXPECT_EQ(o.error, rerr::TimedOut) << o;
  EXPECT_EQ(o.line, 2) << o;
}

TEST(StepBudget, CannotBeSwallowedByOnErrorResumeNext) {
  Interpreter in;
  in.SetStepBudget(5000);
  auto o = RunScript(in, R"(
Sub Spin()
  On Error Resume Next
  Do
    n = n + 1
  Loop
End Sub
On Error Resume Next
Spin
MsgBox "not reached")");
  EXPECT_EQ(o.error, rerr::TimedOut) << o;
  EXPECT_EQ(o.output, "");
}

TEST(StepBudget, CountsEachRunAfresh) {
  Interpreter in;
  in.SetStepBudget(2000);
  // 300 iterations of two statements fit; the budget restarts on every run.
  const char* code = R"(
Function Main()
  For i = 1 To 300
    n = n + 1
  Next
  Main = n
End Function)";
  auto first = RunScript(in, code);
  EXPECT_EQ(first.result, "300") << first;
  Args none;
  EXPECT_EQ(in.Run("Main", none).ToString(), "300");
}

TEST(StepBudget, OffByDefault) {
  auto o = RunScript(R"(
Function Main()
  Do While n < 200000
    n = n + 1
  Loop
  Main = n
End Function)");
  EXPECT_EQ(o.result, "200000") << o;
}

TEST(Recursion, EndlessRecursionIsOutOfStackSpace) {
  auto o = RunScript(R"(
Function Down(n)
  Down = Down(n + 1)
End Function
x = Down(1))");
  EXPECT_EQ(o.error, rerr::OutOfStack) << o;
  EXPECT_EQ(o.line, 2) << o;
}

// An array asking for gigabytes is refused before anything is allocated,
// as an ordinary run-time error.
const Case kLargeArrays[] = {
    {"ReDim", "x = 1\nReDim a(60000000)", "", "", err::OutOfMemory, 2},
    {"ReDimOfManyDimensions", "ReDim a(9999, 9999)", "", "", err::OutOfMemory, 1},
    {"ReDimPreserve", "ReDim a(2)\nReDim Preserve a(60000000)", "", "", err::OutOfMemory, 2},
    {"Dim", "Dim a(60000000)\nx = 1", "", "", err::OutOfMemory, 1},
    {"ResumeNextSeesIt", R"(
Function Main()
  On Error Resume Next
  ReDim a(60000000)
  Main = Err.Number & " " & IsArray(a)
End Function)", "7 False"},
    {"ATableOfThousandsIsFine", R"(
Function Main()
  ReDim a(99, 999)
  a(99, 999) = "last"
  Main = UBound(a, 2) & " " & a(99, 999)
End Function)", "999 last"},
};

INSTANTIATE_TEST_SUITE_P(LargeArrays, ErrorFlow, ::testing::ValuesIn(kLargeArrays),
                         [](const auto& p) { return std::string(p.param.name); });

// Code that runs itself through Eval, Execute or ExecuteGlobal recurses
// without any procedure call in between: the same limit holds. An error in
// executed text is on its own line (1 here), as any error inside it is.
class RunsItself : public ::testing::TestWithParam<Case> {};

TEST_P(RunsItself, IsOutOfStackSpace) {
  const Case& c = GetParam();
  auto o = RunScript(c.code);
  EXPECT_EQ(o.error, c.error) << o;
  EXPECT_EQ(o.line, c.line) << o;
  EXPECT_EQ(o.result, c.result) << o;
  EXPECT_EQ(o.output, c.output) << o;
}

const Case kRunsItself[] = {
    {"Eval", R"vbs(s = "Eval(s)"
x = Eval(s))vbs", "", "", rerr::OutOfStack, 2},
    {"EvalInsideAnExpression", R"vbs(s = "1 + Eval(s)"
x = Eval(s))vbs", "", "", rerr::OutOfStack, 2},
    {"Execute", R"vbs(s = "Execute s"
Execute s)vbs", "", "", rerr::OutOfStack, 1},
    {"ExecuteGlobal", R"vbs(s = "ExecuteGlobal s"
ExecuteGlobal s)vbs", "", "", rerr::OutOfStack, 1},
    {"ExecuteAndEvalInTurn", R"vbs(s = "x = Eval(t)"
t = "Execute(s)"
Execute s)vbs", "", "", rerr::OutOfStack, 1},
    {"InsideAProcedure", R"vbs(
Function Main()
  s = "Eval(s)"
  Main = Eval(s)
End Function)vbs", "", "", rerr::OutOfStack, 3},
    // The error is an ordinary run-time error: On Error Resume Next sees it.
    {"ResumeNextSeesIt", R"vbs(
Function Main()
  On Error Resume Next
  s = "Eval(s)"
  x = Eval(s)
  Main = Err.Number
End Function)vbs", "28"},
    // Nesting that stops by itself runs to its end.
    {"BoundedNestingRuns", R"vbs(
Function Main()
  n = 0
  s = "n = n + 1 : If n < 50 Then Execute s"
  Execute s
  Main = n
End Function)vbs", "50"},
};

INSTANTIATE_TEST_SUITE_P(Script, RunsItself, ::testing::ValuesIn(kRunsItself),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace qv::script
