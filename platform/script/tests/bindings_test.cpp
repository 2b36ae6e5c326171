// A procedure's own names are bound to slots of its frame when the text is
// compiled, other names are remembered where they were last found, the
// frames of ended calls are used again, plain arguments go straight into
// the callee's frame and operands are read where they lie: none of it may
// change what a name means, what a fresh call starts with or what a
// by-reference argument shares.
#include <gtest/gtest.h>

#include "platform/script/test_support/run_script.h"

namespace qv::script {
namespace {

using testing::RunScript;

struct BindingCase {
  const char* name;
  const char* code;
  const char* result;
  int error = 0;
};

class NameBindings : public ::testing::TestWithParam<BindingCase> {};

TEST_P(NameBindings, MeanWhatTheNamesMean) {
  const BindingCase& c = GetParam();
  auto o = RunScript(c.code);
  EXPECT_EQ(o.error, c.error) << o;
  EXPECT_EQ(o.result, c.result) << o;
}

const BindingCase kNameBindings[] = {
    {"ExecuteWritesALocal", R"vbs(
Function Main()
  Dim x
  x = 1
  Execute "x = x + 10"
  Main = x
End Function)vbs", "11"},
    {"AConstRunWithExecuteTakesTheLocalName", R"vbs(
Function Main()
  Dim x, before
  x = 1
  before = x
  Execute "Const x = 7"
  Main = before & "|" & x
End Function)vbs", "1|7"},
    {"ALocalDeclaredWithExecuteHidesTheGlobal", R"vbs(
Dim v
v = "global"
Function F(n)
  Dim r
  If n = 1 Then
    Execute "Dim v : v = ""local"""
    r = F(0)
  End If
  F = r & "-" & v
End Function
Function Main()
  Main = F(0) & "|" & F(1) & "|" & F(0)
End Function)vbs", "-global|-global-local|-global"},
    {"AGlobalDeclaredLaterIsFound", R"vbs(
Function Read()
  Read = g
End Function
Function Main()
  Dim first
  first = Read()
  ExecuteGlobal "Dim g : g = 5"
  Main = TypeName(first) & "|" & Read()
End Function)vbs", "Empty|5"},
    {"AProcedureDefinedAgainIsTheOneCalled", R"vbs(
Function G()
  G = 1
End Function
Function Main()
  Dim i, s
  For i = 1 To 3
    s = s & G()
    If i = 1 Then ExecuteGlobal "Function G() : G = 2 : End Function"
  Next
  Main = s
End Function)vbs", "122"},
    {"AGlobalThatBecomesAProcedure", R"vbs(
Dim h
h = "var"
Function Read()
  Read = h
End Function
Function Main()
  Dim first
  first = Read()
  ExecuteGlobal "Function h() : h = ""proc"" : End Function"
  Main = first & "|" & Read()
End Function)vbs", "var|proc"},
    {"AGlobalWrittenFromAProcedure", R"vbs(
Dim n
Sub SetN(x)
  n = x
End Sub
Function Main()
  SetN 1
  SetN 2
  Main = n
End Function)vbs", "2"},
    {"AClassFieldHidesTheGlobal", R"vbs(
Dim label
label = "global"
Class Thing
  Private label
  Sub Class_Initialize()
    label = "field"
  End Sub
  Function Show()
    Show = label
  End Function
End Class
Function ShowGlobal()
  ShowGlobal = label
End Function
Function Main()
  Dim t
  Set t = New Thing
  Main = t.Show() & "|" & ShowGlobal() & "|" & t.Show()
End Function)vbs", "field|global|field"},
    {"RecursionThroughTheFunctionsName", R"vbs(
Function Fact(n)
  If n <= 1 Then
    Fact = 1
  Else
    Fact = n * Fact(n - 1)
  End If
End Function
Function Main()
  Main = Fact(10)
End Function)vbs", "3628800"},
    {"EveryCallStartsWithFreshLocals", R"vbs(
Function Count(n)
  Dim a(2), total, i
  Const one = 1
  For i = 0 To 2
    a(i) = a(i) + n
    total = total + a(i)
  Next
  Count = TypeName(total) & total
End Function
Function Grow()
  Dim b
  b = b + 1
  Grow = b
End Function
Function Main()
  Main = Count(1) & "|" & Count(2) & "|" & Grow() & Grow()
End Function)vbs", "Integer3|Integer6|11"},
    {"AFixedArrayStaysFixedInTheNextCall", R"vbs(
Function Fixed()
  Dim a(2)
  On Error Resume Next
  ReDim a(5)
  Fixed = Err.Number & ":" & UBound(a)
End Function
Function Main()
  Main = Fixed() & "|" & Fixed()
End Function)vbs", "10:2|10:2"},
    {"ALocalThatWasAConstElsewhereIsAssignable", R"vbs(
Function WithConst()
  Const k = 3
  WithConst = k
End Function
Function Plain()
  Dim k
  k = 4
  k = k + 1
  Plain = k
End Function
Function Main()
  Main = WithConst() & Plain() & WithConst() & Plain()
End Function)vbs", "3535"},
    {"ByRefArgumentsStillReachTheCaller", R"vbs(
Sub Bump(x)
  x = x + 1
End Sub
Function Main()
  Dim n, a(1)
  n = 1
  Bump n
  Bump n
  a(1) = 10
  Bump a(1)
  Main = n & "|" & a(1)
End Function)vbs", "3|11"},
    {"AnObjectHeldByALocalIsLetGoWhenTheCallEnds", R"vbs(
Dim log
Class Noisy
  Sub Class_Terminate()
    log = log & "gone;"
  End Sub
End Class
Sub Hold()
  Dim o
  Set o = New Noisy
  log = log & "held;"
End Sub
Function Main()
  Hold
  log = log & "after;"
  Hold
  Main = log
End Function)vbs", "held;gone;after;held;gone;"},
    {"ALocalConstantGoesByValue", R"vbs(
Function Twice(x)
  x = x * 2
  Twice = x
End Function
Function Main()
  Const k = 4
  Main = Twice(k) & "|" & k
End Function)vbs", "8|4"},
    {"AByValParameterCopiesTheCallersLocal", R"vbs(
Function Bump(ByVal x, y)
  x = x + 1
  y = y + 10
  Bump = x + y
End Function
Function Main()
  Dim a, b, r
  a = 1
  b = 2
  r = Bump(a, b)
  Main = r & "|" & a & "|" & b
End Function)vbs", "14|1|12"},
    {"OneLocalPassedTwiceIsOneVariable", R"vbs(
Function Both(x, y)
  x = x + 1
  y = y * 10
  Both = x & "," & y
End Function
Function Main()
  Dim n
  n = 1
  Main = Both(n, n) & "|" & n
End Function)vbs", "20,20|20"},
    {"AnArgumentsCallSeesTheEarlierByRefArgument", R"vbs(
Function Inc(v)
  v = v + 1
  Inc = v
End Function
Function Pair(a, b)
  Pair = a & "," & b
End Function
Function Main()
  Dim n
  n = 1
  Main = Pair(n, Inc(n)) & "|" & n
End Function)vbs", "2,2|2"},
    {"TheLeftOperandIsReadBeforeTheRightOnesCall", R"vbs(
Function Inc(v)
  v = v + 1
  Inc = v
End Function
Function Main()
  Dim t, u
  t = 1
  t = t + Inc(t)
  u = 1
  u = Inc(u) + u
  Main = t & "|" & u
End Function)vbs", "3|4"},
    {"AnOperandHoldingAnObjectIsReadByItsDefaultValue", R"vbs(
Class Counter
  Public n
  Public Default Property Get Value()
    n = n + 1
    Value = n
  End Property
End Class
Function Main()
  Dim c, t
  Set c = New Counter
  c.n = 5
  t = c + c
  Main = t & "|" & c.n
End Function)vbs", "13|7"},
    {"ACallDeeperThanTheKeptFramesStartsFresh", R"vbs(
Function Depth(n)
  Dim here
  here = n
  If n > 0 Then Depth = Depth(n - 1) + here Else Depth = here
End Function
Function Main()
  Main = Depth(80) & "|" & Depth(3)
End Function)vbs", "3240|6"},
    {"AClassTerminateRunByAnEndingFrameCallsProcedures", R"vbs(
Dim log
Function Tag(s)
  Dim t
  t = "<" & s & ">"
  Tag = t
End Function
Class Noisy
  Sub Class_Terminate()
    log = log & Tag("gone")
  End Sub
End Class
Function Hold(x)
  Dim o, y
  Set o = New Noisy
  y = x & "!"
  Hold = Tag(y)
End Function
Function Main()
  Dim r
  r = Hold("a")
  Main = r & log & Hold("b") & log
End Function)vbs", "<a!><gone><b!><gone><gone>"},
    {"ForCountersTakeTheTypesOfTheAddition", R"vbs(
Function Counts(a, b, c)
  Dim i, s
  For i = a To b Step c
    s = s & TypeName(i) & i & " "
  Next
  Counts = s & TypeName(i) & i
End Function
Function Main()
  Dim i, s
  For i = 32766 To 32768
    s = s & TypeName(i) & " "
  Next
  s = s & TypeName(i) & "|"
  For i = CLng(2147483646) To 2147483647
    s = s & TypeName(i) & " "
  Next
  s = s & TypeName(i) & "|"
  For i = 1 To 3 Step CLng(1)
    s = s & TypeName(i) & " "
  Next
  s = s & "|" & Counts(1, 2, 0.5) & "|" & Counts(3, 1, -1) & "|" & Counts(CByte(1), 2, 1) & "|"
  For i = 1 To 3
    If i = 1 Then i = "2"
    s = s & TypeName(i) & i & " "
  Next
  Main = s
End Function)vbs",
     "Integer Integer Long Long|Long Long Double|Integer Long Long |Integer1 Double1.5 Double2 Double2.5|"
     "Integer3 Integer2 Integer1 Integer0|Byte1 Integer2 Integer3|String2 Double3 "},
};

INSTANTIATE_TEST_SUITE_P(Script, NameBindings, ::testing::ValuesIn(kNameBindings),
                         [](const auto& p) { return std::string(p.param.name); });

struct ArithmeticCase {
  const char* expression;
  const char* result;  // TypeName & value
  int error = 0;
};

class WholeAndDoubleArithmetic : public ::testing::TestWithParam<ArithmeticCase> {};

TEST_P(WholeAndDoubleArithmetic, WidensAsVBScriptDoes) {
  const ArithmeticCase& c = GetParam();
  std::string code = std::string("Function Main()\n  Dim r\n  r = ") + c.expression +
                     "\n  Main = TypeName(r) & \" \" & r\nEnd Function";
  auto o = RunScript(code);
  EXPECT_EQ(o.error, c.error) << c.expression << " " << o;
  if (c.error == 0) {
    EXPECT_EQ(o.result, c.result) << c.expression << " " << o;
  }
}

const ArithmeticCase kWholeAndDoubleArithmetic[] = {
    {"CInt(2) + CInt(3)", "Integer 5"},
    {"CInt(32767) + CInt(1)", "Long 32768"},
    {"CInt(-32768) - CInt(1)", "Long -32769"},
    {"CInt(300) * CInt(300)", "Long 90000"},
    {"CLng(2) + CInt(3)", "Long 5"},
    {"CLng(2147483647) + CLng(1)", "Double 2147483648"},
    {"CLng(65536) * CLng(65536)", "Double 4294967296"},
    {"CInt(7) Mod CInt(3)", "Integer 1"},
    {"CInt(-7) Mod CInt(3)", "Integer -1"},
    {"CLng(7) \\ CInt(2)", "Long 3"},
    {"CInt(7) \\ CInt(0)", "", 11},
    {"CLng(7) Mod CLng(0)", "", 11},
    {"CLng(-2147483648) \\ CLng(-1)", "Double 2147483648"},
    {"1.5 + CInt(2)", "Double 3.5"},
    {"CLng(3) * 0.5", "Double 1.5"},
    {"1E308 * 10", "", 6},
    {"CInt(2) < 2.5", "Boolean True"},
    {"CLng(3) = 3.0", "Boolean True"},
    {"CInt(4) >= CLng(5)", "Boolean False"},
    {"CInt(4) <> CInt(4)", "Boolean False"},
};

INSTANTIATE_TEST_SUITE_P(Script, WholeAndDoubleArithmetic, ::testing::ValuesIn(kWholeAndDoubleArithmetic));

}  // namespace
}  // namespace qv::script
