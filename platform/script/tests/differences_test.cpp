// Lines that administrators' scripts hold, each read and run as Windows'
// VBScript does: call statements whose first argument opens with
// parentheses, Err.Raise with a source, Case tests (expressions only),
// assigning to a procedure's name under Option Explicit, and ReDim Preserve
// of a fixed array with a bad bound.
#include <gtest/gtest.h>

#include "platform/script/test_support/run_script.h"

namespace qv::script {
namespace {

using testing::RunScript;

struct DifferenceCase {
  const char* name;
  const char* code;
  const char* result;
  const char* output = "";
  int error = 0;
  int line = 0;
  bool compile = false;
};

class VBScriptDifferences : public ::testing::TestWithParam<DifferenceCase> {};

TEST_P(VBScriptDifferences, RunAsVBScript) {
  const DifferenceCase& c = GetParam();
  auto o = RunScript(c.code);
  EXPECT_EQ(o.error, c.error) << o;
  EXPECT_EQ(o.line, c.line) << o;
  EXPECT_EQ(o.compile, c.compile) << o;
  EXPECT_EQ(o.result, c.result) << o;
  EXPECT_EQ(o.output, c.output) << o;
}

// The procedures the call statements below call.
// GCC ends a directive at the first line break, even inside a raw string,
// so the procedures are spelled as one ordinary literal per line.
#define QV_CALLEES \
  "\n" \
  "Sub P(x)\n" \
  "  MsgBox \"P:\" & x\n" \
  "End Sub\n" \
  "Sub P2(x, y)\n" \
  "  MsgBox \"P2:\" & x & \"|\" & y\n" \
  "End Sub\n" \
  "Function F(n)\n" \
  "  F = n * 10\n" \
  "End Function\n" \
  "Sub Bump(ByRef x)\n" \
  "  x = x + 1\n" \
  "End Sub\n" \
  "Dim t, a\n" \
  "t = \"abcd\"\n" \
  "a = Array(1, 2, 3)\n"

const DifferenceCase kDifferenceCases[] = {
    // A call statement whose first argument starts with a parenthesised
    // call or index and goes on: the parenthesis opens the argument.
    {"ParenthesisedCallThenConcatenation", QV_CALLEES "P (Len(t)) & \" chars\"", "", "P:4 chars\n"},
    {"MsgBoxParenthesisedSumThenConcatenation", QV_CALLEES "MsgBox (UBound(a) + 1) & \" items\"", "",
     "3 items\n"},
    {"ParenthesisedCallThenMoreArguments", QV_CALLEES "P2 (Len(t)), \"second\"", "", "P2:4|second\n"},
    {"ParenthesisedFunctionThenSum", QV_CALLEES "P (F(1)) + 1", "", "P:11\n"},
    {"ParenthesisedIndexThenProduct", QV_CALLEES "P (a(1)) * 2", "", "P:4\n"},
    {"ParenthesisedCallsInEveryArgument", QV_CALLEES "P2 (F(1)) - (F(2)), (a(0)) & (a(2))", "", "P2:-10|13\n"},
    {"ParenthesisedCallAloneIsTheArgument", QV_CALLEES "P (Len(t))", "", "P:4\n"},
    // "S (v)" still passes a copy to a ByRef parameter; "S v" and "Call S(v)" pass v.
    {"ParenthesisedVariableGoesByValue", QV_CALLEES R"vbs(
Function Main()
  Dim v
  v = 1
  Bump (v)
  MsgBox v
  Bump v
  Call Bump(v)
  Bump (v) + 0
  Main = v
End Function)vbs",
     "3", "1\n"},
    {"ParenthesesAroundSeveralArgumentsStillRefused", QV_CALLEES "P2 (Len(t), 1)", "", "", 1044, 16, true},

    // Err.Raise keeps the source it is given, also with VBScript's own numbers.
    {"RaiseKeepsTheSourceOfAVBScriptNumber", R"vbs(
Function Main()
  On Error Resume Next
  Err.Raise 5, "Contact", "bad age"
  Main = Err.Number & "|" & Err.Source & "|" & Err.Description
End Function)vbs",
     "5|Contact|bad age"},
    {"RaiseKeepsTheSourceAndTakesTheStandardText", R"vbs(
Function Main()
  On Error Resume Next
  Err.Raise 9, "Contact"
  Main = Err.Number & "|" & Err.Source & "|" & Err.Description
End Function)vbs",
     "9|Contact|Subscript out of range"},
    {"RaiseWithoutASourceTakesTheRuntimes", R"vbs(
Function Main()
  On Error Resume Next
  Err.Raise 13
  Main = Err.Number & "|" & Err.Source & "|" & Err.Description
End Function)vbs",
     "13|Microsoft VBScript runtime error|Type mismatch"},
    {"RaisedInACalleeKeepsItsSource", R"vbs(
Sub Check(age)
  If age < 0 Then Err.Raise 5, "Contact", "bad age"
End Sub
Function Main()
  On Error Resume Next
  Check -1
  Main = Err.Number & "|" & Err.Source
End Function)vbs",
     "5|Contact"},
    {"RaisedUserNumberKeepsItsSource", R"vbs(
Function Main()
  On Error Resume Next
  Err.Raise vbObjectError + 7, "Contact", "custom"
  Main = Err.Number & "|" & Err.Source & "|" & Err.Description
End Function)vbs",
     "-2147221497|Contact|custom"},
    {"EnginesOwnErrorsKeepTheRuntimesSource", R"vbs(
Function Main()
  On Error Resume Next
  x = CLng("abc")
  Main = Err.Number & "|" & Err.Source
End Function)vbs",
     "13|Microsoft VBScript runtime error"},

    // Case takes a list of expressions, nothing else.
    {"CaseRangeDoesNotCompile", "MsgBox 1\nSelect Case x\nCase 1 To 5\nEnd Select", "", "", 1024, 3, true},
    {"CaseRangeInAListDoesNotCompile", "Select Case x\nCase 0, 1 To 5\nEnd Select", "", "", 1024, 2, true},
    {"CaseIsDoesNotCompile", "MsgBox 1\nSelect Case x\nCase Is > 5\nEnd Select", "", "", 1023, 3, true},
    {"CaseComparisonsAsExpressions", R"vbs(
Function Main()
  Dim v
  v = 7
  Select Case True
    Case v < 5
      Main = "small"
    Case v >= 5, v < 0
      Main = "large"
  End Select
End Function)vbs",
     "large"},

    // Assigning to a procedure's name outside it: 501, Option Explicit or not.
    {"ProcedureNameUnderOptionExplicit", R"vbs(
Option Explicit
Function F()
  F = 1
End Function
Sub S()
End Sub
On Error Resume Next
F = 10
MsgBox Err.Number
Err.Clear
S = 1
MsgBox Err.Number
Err.Clear
Len = 2
MsgBox Err.Number
Err.Clear
undeclared = 3
MsgBox Err.Number
MsgBox F())vbs",
     "", "501\n501\n501\n500\n1\n"},
    {"ProcedureNameUnderOptionExplicitUnhandled", "Option Explicit\nFunction F()\nEnd Function\nF = 10", "", "",
     501, 4},

    // ReDim Preserve reads its bounds first; ReDim refuses the fixed array first.
    {"ReDimPreserveOfFixedArrayReadsTheBoundFirst", R"vbs(
Dim a(2)
On Error Resume Next
ReDim Preserve a("abc")
MsgBox Err.Number
Err.Clear
ReDim Preserve a(5)
MsgBox Err.Number
Err.Clear
ReDim a("abc")
MsgBox Err.Number
MsgBox UBound(a))vbs",
     "", "13\n10\n10\n2\n"},
    {"ReDimPreserveOfFixedArrayUnhandled", "Dim a(2)\nReDim Preserve a(\"abc\")", "", "", 13, 2},
};

#undef QV_CALLEES

INSTANTIATE_TEST_SUITE_P(Table, VBScriptDifferences, ::testing::ValuesIn(kDifferenceCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace qv::script
