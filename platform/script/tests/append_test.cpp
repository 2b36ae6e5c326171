// `s = s & ...` appends where s lies when nothing on the right can change s;
// whichever way a statement goes, it must give what the statement as
// written gives: s read before the right side, the right side left to
// right, nothing written when an operand fails.
#include <gtest/gtest.h>

#include "platform/script/test_support/run_script.h"

namespace qv::script {
namespace {

using testing::RunScript;

struct AppendCase {
  const char* name;
  const char* code;
  const char* result;
  int error = 0;
};

class SelfAppend : public ::testing::TestWithParam<AppendCase> {};

TEST_P(SelfAppend, GivesWhatTheStatementAsWrittenGives) {
  const AppendCase& c = GetParam();
  auto o = RunScript(c.code);
  EXPECT_EQ(o.error, c.error) << o;
  EXPECT_EQ(o.result, c.result) << o;
}

const AppendCase kSelfAppend[] = {
    {"LoopBuildsTheText", R"vbs(
Function Main()
  Dim s, i
  s = ""
  For i = 1 To 5
    s = s & i & ","
  Next
  Main = s
End Function)vbs", "1,2,3,4,5,"},
    {"NumbersDatesAndBooleansAsText", R"vbs(
Function Main()
  Dim s
  s = "<"
  s = s & 1.5 & True & CLng(7) & (2 + 3) & Chr(65) & vbTab & ">"
  Main = s
End Function)vbs", "<1.5True75A\t>"},
    {"NullAddsNothing", R"vbs(
Function Main()
  Dim s
  s = "a"
  s = s & Null & "b" & Null
  Main = s
End Function)vbs", "ab"},
    {"TheRightSideSeesTheTextBefore", R"vbs(
Function Main()
  Dim s
  s = "ab"
  s = s & s & "-" & s
  Main = s
End Function)vbs", "abab-ab"},
    {"AProcedureOnTheRightThatChangesTheTextIsOverwritten", R"vbs(
Dim s
Function Change()
  s = "zzz"
  Change = "!"
End Function
Function Main()
  s = "ab"
  s = s & Change() & "."
  Main = s
End Function)vbs", "ab!."},
    {"AProcedureWithoutParenthesesToo", R"vbs(
Dim s
Function Change
  s = "zzz"
  Change = "!"
End Function
Function Main()
  s = "ab"
  s = s & Change
  Main = s
End Function)vbs", "ab!"},
    {"EvalOnTheRightThatChangesTheText", R"vbs(
Dim s
Function Main()
  s = "ab"
  s = s & Eval("Len(s)") & Eval("Change()")
  Main = s
End Function
Function Change()
  s = "zzz"
  Change = "!"
End Function)vbs", "ab2!"},
    {"ADefaultPropertyOnTheRightThatChangesTheText", R"vbs(
Dim s
Class Changer
  Public Default Property Get Text
    s = "zzz"
    Text = "!"
  End Property
End Class
Function Main()
  Dim o, a(1)
  Set o = New Changer
  s = "ab"
  s = s & "1" & o & "2"
  Set a(1) = o
  s = s & "3" & a(1)
  Main = s
End Function)vbs", "ab1!23!"},
    {"AnArrayOperandWritesNothing", R"vbs(
Function Main()
  Dim s, a(2)
  On Error Resume Next
  s = "ab"
  s = s & "x" & a
  Main = s & "|" & Err.Number
End Function)vbs", "ab|13"},
    {"AnUndeclaredNameWritesNothing", R"vbs(
Option Explicit
Function Main()
  Dim s
  On Error Resume Next
  s = "ab"
  s = s & "x" & nowhere
  Main = s & "|" & Err.Number
End Function)vbs", "ab|500"},
    {"AFailingBuiltinWritesNothing", R"vbs(
Function Main()
  Dim s
  On Error Resume Next
  s = "ab"
  s = s & "x" & Mid("abc", 0)
  Main = s & "|" & Err.Number
End Function)vbs", "ab|5"},
    {"EmptyAndNumbersBecomeText", R"vbs(
Function Main()
  Dim s, t
  s = s & "a"
  t = 5
  t = t & 1
  Main = s & "|" & t & "|" & TypeName(t)
End Function)vbs", "a|51|String"},
    {"TheResultOfAFunction", R"vbs(
Function Main()
  Dim i
  Main = "<"
  For i = 1 To 3
    Main = Main & i
  Next
End Function)vbs", "<123"},
    {"AFieldOfAClass", R"vbs(
Class Buffer
  Private text
  Sub Add(x)
    If IsEmpty(text) Then text = ""
    text = text & x & ";"
  End Sub
  Function Value()
    Value = text
  End Function
End Class
Function Main()
  Dim b
  Set b = New Buffer
  b.Add "a"
  b.Add 2
  Main = b.Value()
End Function)vbs", "a;2;"},
    {"AByRefParameterReachesTheCaller", R"vbs(
Sub AddTo(t, x)
  t = t & x
End Sub
Function Main()
  Dim s
  s = "a"
  AddTo s, "b"
  AddTo s, "c"
  Main = s
End Function)vbs", "abc"},
    {"AnotherNameOnTheLeftIsNoAppend", R"vbs(
Function Main()
  Dim s, t
  s = "a"
  t = "b"
  t = s & t
  Main = s & "|" & t
End Function)vbs", "a|ab"},
    {"AConstantIsNotAssigned", R"vbs(
Const c = "a"
Function Main()
  c = c & "b"
End Function)vbs", "", 501},
    {"ArrayElementsAndLengths", R"vbs(
Function Main()
  Dim s, a(2), i
  a(0) = "x" : a(1) = 1 : a(2) = Null
  s = ""
  For i = 0 To 2
    s = s & a(i) & Len(s)
  Next
  Main = s
End Function)vbs", "x0124"},
};

INSTANTIATE_TEST_SUITE_P(Script, SelfAppend, ::testing::ValuesIn(kSelfAppend),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace qv::script
