// Every statement and operator of the subset: (script, arguments) ->
// (Main's result, MsgBox output, error number and line).
#include <gtest/gtest.h>

#include "platform/script/test_support/run_script.h"

namespace qv::script {
namespace {

using testing::RunScript;

struct StatementCase {
  const char* name;
  const char* code;
  std::vector<Variant> args;
  const char* result;
  const char* output = "";
  int error = 0;
  int line = 0;
};

class Statements : public ::testing::TestWithParam<StatementCase> {};

TEST_P(Statements, Run) {
  const StatementCase& c = GetParam();
  auto o = RunScript(c.code, c.args);
  EXPECT_EQ(o.error, c.error) << o;
  EXPECT_EQ(o.line, c.line) << o;
  EXPECT_EQ(o.result, c.result) << o;
  EXPECT_EQ(o.output, c.output) << o;
}

const StatementCase kStatements[] = {
    {"NamesIgnoreCase", R"(
Function Main()
  Dim Total
  total = 2
  TOTAL = ToTal + 1
  Main = tOtAl
End Function)", {}, "3"},
    {"CommentsContinuationsSeparators", R"(
Function Main() ' the entry point
  Rem a comment line
  Dim a : a = 1 : a = a + _
    10
  Main = a ' eleven
End Function)", {}, "11"},
    {"TopLevelCodeRunsBeforeMain", R"(
Dim greeting
greeting = "hi"
MsgBox "top"
Function Main()
  MsgBox greeting
  Main = "done"
End Function)", {}, "done", "top\nhi\n"},
    {"AHexOrOctalNumberAfterACallsNameIsItsArgument", R"(
Dim got
Sub Take(v, w)
  got = got & TypeName(v) & ":" & v & "," & w & " "
End Sub
Function Main()
  Dim h1, s
  h1 = "y"
  Take &H6800001E, "x"
  Take &O17, "o"
  If True Then Take &HF, "then"
  s = "a"
  s = s &h1
  s = s & Hex(255)
  s = s &Hex(10)
  Main = got & s
End Function)", {}, "Long:1744830494,x Integer:15,o Integer:15,then ayFFA"},
    {"ProceduresAreKnownBeforeTheirDefinition", R"(
MsgBox Twice(4)
Function Twice(n)
  Twice = n * 2
End Function)", {}, "", "8\n"},
    {"MainReceivesArguments", R"(
Function Main(a, b)
  Main = a & "-" & b & "-" & TypeName(a)
End Function)", {Variant("x"), Variant("y")}, "x-y-String"},
    {"ReturnByAssignmentAndExitFunction", R"(
Function Main()
  Main = 1
  If True Then Exit Function
  Main = 2
End Function)", {}, "1"},
    {"FunctionWithoutAssignmentIsEmpty", R"(
Function Main()
End Function)", {}, ""},
    {"RecursionCallsItself", R"(
Function Fact(n)
  If n <= 1 Then
    Fact = 1
  Else
    Fact = n * Fact(n - 1)
  End If
End Function
Function Main()
  Main = Fact(10)
End Function)", {}, "3628800"},
    {"ByRefIsTheDefault", R"(
Sub Bump(x)
  x = x + 1
End Sub
Function Main()
  Dim v : v = 1
  Bump v
  Call Bump(v)
  Main = v
End Function)", {}, "3"},
    {"ByValKeepsTheCallersValue", R"(
Sub Bump(ByVal x)
  x = x + 1
End Sub
Function Main()
  Dim v : v = 1
  Bump v
  Main = v
End Function)", {}, "1"},
    {"ParenthesesPassByValue", R"(
Sub Bump(x)
  x = x + 1
End Sub
Function Main()
  Dim v : v = 1
  Bump (v)
  Main = v
End Function)", {}, "1"},
    {"ArrayElementsGoByReference", R"(
Sub Bump(x)
  x = x + 1
End Sub
Function Main()
  Dim a(2)
  a(1) = 5
  Bump a(1)
  Main = a(1)
End Function)", {}, "6"},
    {"ExpressionsGoByValue", R"(
Sub Bump(x)
  x = x + 1
End Sub
Function Main()
  Dim v : v = 1
  Bump v + 0
  Main = v
End Function)", {}, "1"},
    {"FirstArgumentInParenthesesThenMore", R"(
Sub Show(a, b)
  MsgBox a & "/" & b
End Sub
Show (1) + 1, 3)", {}, "", "2/3\n"},
    {"ExitSub", R"(
Sub S()
  MsgBox "a"
  Exit Sub
  MsgBox "b"
End Sub
S)", {}, "", "a\n"},
    {"WrongArgumentCount", R"(
Sub S(a)
End Sub
Function Main()
  S 1, 2
End Function)", {}, "", "", 450, 4},
    {"DimArraysAndBounds", R"(
Function Main()
  Dim a(3), m(1, 2), d()
  a(3) = "last"
  m(1, 2) = "corner"
  Main = UBound(a) & LBound(a) & UBound(m, 2) & " " & a(3) & " " & m(1, 2) & " " & TypeName(d)
End Function)", {}, "302 last corner Variant()"},
    {"ReDimPreserveKeepsValues", R"(
Function Main()
  Dim a()
  ReDim a(1)
  a(0) = "x" : a(1) = "y"
  ReDim Preserve a(3)
  a(3) = "z"
  Main = Join(a, ",") & " " & UBound(a)
End Function)", {}, "x,y,,z 3"},
    {"ReDimWithoutPreserveClears", R"(
Function Main()
  ReDim a(2)
  a(0) = 1
  ReDim a(2)
  Main = IsEmpty(a(0))
End Function)", {}, "True"},
    {"ReDimPreserveOnlyLastDimension", R"(
Function Main()
  ReDim m(1, 1)
  m(1, 1) = 4
  ReDim Preserve m(1, 3)
  Main = m(1, 1)
  ReDim Preserve m(2, 3)
End Function)", {}, "", "", 9, 6},
    {"ReDimOfFixedArray", R"(
Dim a(2)
ReDim a(3))", {}, "", "", 10, 2},
    {"SubscriptOutOfRange", R"(
Dim a(2)
x = a(3))", {}, "", "", 9, 2},
    {"EraseFixedAndDynamic", R"(
Function Main()
  Dim f(1), d()
  f(0) = 1
  ReDim d(4)
  Erase f
  Erase d
  Main = UBound(f) & IsEmpty(f(0))
  x = UBound(d)
End Function)", {}, "", "", 9, 8},
    {"ArraysCopyOnAssignment", R"(
Function Main()
  Dim a, b
  a = Array(1, 2)
  b = a
  b(0) = 9
  Main = a(0) & b(0)
End Function)", {}, "19"},
    {"ConstIsReadOnly", R"(
Const Limit = 10, Name = "n"
Function Main()
  Main = Limit & Name
  Limit = 2
End Function)", {}, "", "", 501, 4},
    {"NegativeConst", R"(
Const Low = -5
Function Main()
  Main = Low + 1
End Function)", {}, "-4"},
    {"SetAndNothing", R"(
Function Main()
  Dim c, d
  Set c = New Holder
  Set d = c
  d.Value = 7
  Main = c.Value & (c Is d) & (c Is Nothing)
  Set d = Nothing
  Main = Main & (d Is Nothing)
End Function
Class Holder
  Public Value
End Class)", {}, "7TrueFalseTrue"},
    {"SetNeedsAnObject", R"(
Set x = 5)", {}, "", "", 424, 1},
    {"LetOfNothingFails", R"(
x = Nothing)", {}, "", "", 91, 1},
    {"BlockIf", R"(
Function Main(n)
  If n < 0 Then
    Main = "negative"
  ElseIf n = 0 Then
    Main = "zero"
  ElseIf n < 10 Then
    Main = "small"
  Else
    Main = "large"
  End If
End Function)", {Variant::Integer(5)}, "small"},
    {"SingleLineIf", R"(
Function Main()
  If 1 > 2 Then Main = "a" Else Main = "b" : MsgBox "else part"
  If True Then MsgBox "one" : MsgBox "two"
End Function)", {}, "b", "else part\none\ntwo\n"},
    {"NestedSingleLineIf", R"(
Function Main()
  If True Then If False Then Main = 1 Else Main = 2
End Function)", {}, "2"},
    {"IfNullIsFalse", R"(
Function Main()
  If Null Then Main = "yes" Else Main = "no"
End Function)", {}, "no"},
    {"SelectCase", R"(
Function Kind(v)
  Select Case v
    Case "x"
      Kind = "text"
    Case 1, 2
      Kind = "low"
    Case 3, 4, 5
      Kind = "mid"
    Case 100, 500
      Kind = "huge"
    Case Else
      Kind = "other"
  End Select
End Function
Function Main()
  Main = Kind(2) & " " & Kind(4) & " " & Kind(500) & " " & Kind("x") & " " & Kind(50)
End Function)", {}, "low mid huge text other"},
    {"SelectWithoutMatchDoesNothing", R"(
Function Main()
  Main = "none"
  Select Case 9
    Case 1
      Main = "one"
  End Select
End Function)", {}, "none"},
    {"ForWithStep", R"(
Function Main()
  Dim i, s
  For i = 10 To 1 Step -3
    s = s & i & " "
  Next
  Main = s & "after " & i
End Function)", {}, "10 7 4 1 after -2"},
    {"ForCounterIsInteger", R"(
Function Main()
  For i = 1 To 2
  Next
  Main = TypeName(i) & i
End Function)", {}, "Integer3"},
    {"ForFractionalStep", R"(
Function Main()
  For x = 0 To 1 Step 0.25
    n = n + 1
  Next
  Main = n
End Function)", {}, "5"},
    {"ForNotEntered", R"(
Function Main()
  Main = "not run"
  For i = 5 To 1
    Main = "ran"
  Next
End Function)", {}, "not run"},
    {"ExitForAndNestedExitDo", R"(
Function Main()
  For i = 1 To 10
    Do
      n = n + 1
      Exit Do
    Loop
    If i = 3 Then Exit For
  Next
  Main = i & n
End Function)", {}, "33"},
    {"ForEachOverArray", R"(
Function Main()
  For Each v In Array("a", "b", "c")
    s = s & v
  Next
  Main = s
End Function)", {}, "abc"},
    {"ForEachOverNonCollection", R"(
For Each v In 5
Next)", {}, "", "", 451, 1},
    {"DoWhileAndUntil", R"(
Function Main()
  i = 0
  Do While i < 3
    i = i + 1
  Loop
  Do Until i >= 6
    i = i + 2
  Loop
  Main = i
End Function)", {}, "7"},
    {"DoLoopTestsAtTheEnd", R"(
Function Main()
  Do
    n = n + 1
  Loop While False
  Do
    n = n + 10
  Loop Until True
  Main = n
End Function)", {}, "11"},
    {"WhileWend", R"(
Function Main()
  While i < 4
    i = i + 1
  Wend
  Main = i
End Function)", {}, "4"},
    {"WithBlocks", R"(
Class Box
  Public Width, Inner
End Class
Function Main()
  Set b = New Box
  Set b.Inner = New Box
  With b
    .Width = 3
    With .Inner
      .Width = 4
    End With
    Main = .Width & b.Inner.Width
  End With
End Function)", {}, "34"},
    {"OptionExplicitUndefinedVariable", R"(
Option Explicit
Dim a
a = 1
b = 2)", {}, "", "", 500, 4},
    {"OptionExplicitReadsToo", R"(
Option Explicit
Function Main()
  Main = unknownName
End Function)", {}, "", "", 500, 3},
    {"ImplicitVariablesWithoutOptionExplicit", R"(
Function Main()
  x = 5
  Main = x + y
End Function)", {}, "5"},
    {"DimIsHoisted", R"(
Option Explicit
Function Main()
  later = 3
  Dim later
  Main = later
End Function)", {}, "3"},
    {"UnknownProcedureIsTypeMismatch", R"(
NoSuchSub 1)", {}, "", "", 13, 1},
    {"EmptyNullTrueFalse", R"(
Function Main()
  Main = IsEmpty(Empty) & IsNull(Null) & (True = -1) & (False = 0) & TypeName(Nothing)
End Function)", {}, "TrueTrueTrueTrueNothing"},
    {"MsgBoxAnswersWithTheDefaultButton", R"(
Function Main()
  Main = MsgBox("a?", vbYesNo) & MsgBox("b?", vbYesNo + vbDefaultButton2) & MsgBox("c")
End Function)", {}, "671", "a?\nb?\nc\n"},
    {"InputBoxGivesTheDefault", R"(
Function Main()
  Main = InputBox("name?", "Title", "Ann")
End Function)", {}, "Ann", "name?\n"},
};

INSTANTIATE_TEST_SUITE_P(Table, Statements, ::testing::ValuesIn(kStatements),
                         [](const auto& p) { return std::string(p.param.name); });

// ----- operators -----

struct OpCase {
  const char* expression;
  const char* expected;  // TypeName & ":" & value, or "error N"
};

class Operators : public ::testing::TestWithParam<OpCase> {};

TEST_P(Operators, Evaluate) {
  const auto& c = GetParam();
  std::string code = std::string("Function Main()\n  Dim v\n  v = ") + c.expression +
                     "\n  Main = TypeName(v) & \":\" & v\nEnd Function";
  auto o = RunScript(code);
  std::string got = o.error ? "error " + std::to_string(o.error) : o.result;
  EXPECT_EQ(got, c.expected) << c.expression << " " << o;
}

const OpCase kOperators[] = {
    // precedence
    {"-2 ^ 2", "Double:4"},
    {"-(2 ^ 2)", "Double:-4"},
    {"2 ^ -1", "Double:0.5"},
    {"2 ^ 3 ^ 2", "Double:64"},
    {"2 + 3 * 4", "Integer:14"},
    {"10 \\ 3 * 2", "Integer:1"},
    {"10 Mod 4 \\ 3", "Integer:0"},
    {"7 - 2 - 1", "Integer:4"},
    {"\"a\" & 1 + 2", "String:a3"},
    {"1 + 2 = 3", "Boolean:True"},
    {"Not 1 = 2", "Boolean:True"},
    {"True Or False And False", "Boolean:True"},
    {"True Xor True Or True", "Boolean:False"},
    {"False Eqv False Xor True", "Boolean:False"},
    {"True Imp False Eqv False", "Boolean:True"},
    {"\"x\" >= 100", "error 13"},
    {"\"x\" >= CInt(100)", "Boolean:True"},
    // arithmetic and widening
    {"32767 + 1", "Long:32768"},
    {"2147483647 + 1", "Double:2147483648"},
    {"-32768 - 1", "Long:-32769"},
    {"300 * 200", "Long:60000"},
    {"5 / 2", "Double:2.5"},
    {"1 / 0", "error 11"},
    {"0 / 0", "error 6"},
    {"7 \\ 2", "Integer:3"},
    {"-7 \\ 2", "Integer:-3"},
    {"7 \\ 0", "error 11"},
    {"-7 Mod 3", "Integer:-1"},
    {"5.5 Mod 4", "Long:2"},
    {"\"3\" + 4", "Double:7"},
    {"\"a\" + \"b\"", "String:ab"},
    {"\"a\" + 1", "error 13"},
    {"Empty + 1", "Integer:1"},
    {"True + True", "Integer:-2"},
    {"1.5 + 1", "Double:2.5"},
    {"CSng(1.5) + 1", "Single:2.5"},
    {"CCur(1.25) * 2", "Currency:2.5"},
    {"#1/30/2024# + 2", "Date:2/1/2024"},
    {"#2/1/2024# - #1/30/2024#", "Double:2"},
    {"Null + 1", "Null:"},
    {"-Empty", "Integer:0"},
    {"-\"4\"", "Double:-4"},
    {"(-2) ^ 0.5", "error 5"},
    // concatenation
    {"1 & 2", "String:12"},
    {"\"a\"&1&\"b\"", "String:a1b"},
    {"&H10 + &10", "Integer:24"},
    {"Null & \"a\"", "String:a"},
    {"Null & Null", "Null:"},
    {"\"x\" & True", "String:xTrue"},
    // comparisons
    {"\"abc\" < \"abd\"", "Boolean:True"},
    {"\"A\" = \"a\"", "Boolean:False"},
    {"2 <> 2", "Boolean:False"},
    {"3 >= 3", "Boolean:True"},
    {"3 <= 2", "Boolean:False"},
    {"\"10\" = 10", "Boolean:True"},
    {"Null = 1", "Null:"},
    {"Empty = 0", "Boolean:True"},
    {"Empty = \"\"", "Boolean:True"},
    // logic, bitwise on numbers
    {"Not True", "Boolean:False"},
    {"Not 5", "Integer:-6"},
    {"Not Null", "Null:"},
    {"5 And 3", "Integer:1"},
    {"5 Or 3", "Integer:7"},
    {"5 Xor 3", "Integer:6"},
    {"5 Eqv 3", "Integer:-7"},
    {"5 Imp 3", "Integer:-5"},
    {"True And 5", "Integer:5"},
    {"70000 And 65535", "Long:4464"},
    {"Null And False", "Boolean:False"},
    {"Null And True", "Null:"},
    {"Null Or True", "Boolean:True"},
    {"Null Or False", "Null:"},
    {"False Imp Null", "Boolean:True"},
    {"Null Xor True", "Null:"},
    // objects: Is and default members
    {"Nothing Is Nothing", "Boolean:True"},
    {"1 Is 1", "error 424"},
};

INSTANTIATE_TEST_SUITE_P(Table, Operators, ::testing::ValuesIn(kOperators));

}  // namespace
}  // namespace qv::script
