// The built-in functions, each checked for its value and its type.
#include <gtest/gtest.h>

#include "platform/automation/vbruntime.h"
#include "platform/script/interpreter.h"
#include "platform/script/test_support/run_script.h"

namespace qv::script {
namespace {

using testing::RunScript;

struct BuiltinCase {
  const char* expression;
  const char* expected;  // TypeName & ":" & value, or "error N"
};

class Builtins : public ::testing::TestWithParam<BuiltinCase> {
 protected:
  // A fixed clock: Wednesday 2024-01-31 13:05:09.
  void SetUp() override {
    vb::SetClock([] { return Date{vb::DateSerial(2024, 1, 31).serial + vb::TimeSerial(13, 5, 9).serial}; });
  }
  void TearDown() override { vb::SetClock(nullptr); }
};

TEST_P(Builtins, Evaluate) {
  const auto& c = GetParam();
  std::string code = std::string("Function Main()\n  Dim v\n  v = ") + c.expression +
                     "\n  If IsArray(v) Then v = Join(v, \"|\")\n  Main = TypeName(v) & \":\" & v\nEnd Function";
  auto o = RunScript(code);
  std::string got = o.error ? "error " + std::to_string(o.error) : o.result;
  EXPECT_EQ(got, c.expected) << c.expression << " " << o;
}

const BuiltinCase kBuiltins[] = {
    // strings
    {"Len(\"héllo\")", "Long:5"},
    {"Len(12.5)", "Long:4"},
    {"Len(Null)", "Null:"},
    {"Left(\"abcdef\", 2)", "String:ab"},
    {"Right(\"abcdef\", 2)", "String:ef"},
    {"Left(\"abc\", -1)", "error 5"},
    {"Mid(\"abcdef\", 2, 3)", "String:bcd"},
    {"Mid(\"abcdef\", 4)", "String:def"},
    {"InStr(\"abcabc\", \"c\")", "Long:3"},
    {"InStr(4, \"abcabc\", \"c\")", "Long:6"},
    {"InStr(1, \"ABC\", \"b\", vbTextCompare)", "Long:2"},
    {"InStr(\"ABC\", \"b\")", "Long:0"},
    {"InStrRev(\"abcabc\", \"b\")", "Long:5"},
    {"Replace(\"a-b-c\", \"-\", \"+\")", "String:a+b+c"},
    {"Replace(\"aXbxc\", \"x\", \"\", 1, -1, 1)", "String:abc"},
    {"Split(\"a,b,,c\", \",\")", "String:a|b||c"},
    {"UBound(Split(\"\"))", "Long:-1"},
    {"Join(Array(1, 2, 3), \"-\")", "String:1-2-3"},
    {"Join(5)", "error 13"},
    {"Filter(Array(\"apple\", \"pear\", \"plum\"), \"p\", False)", "String:"},
    {"Filter(Array(\"apple\", \"pear\", \"fig\"), \"p\")", "String:apple|pear"},
    {"\"[\" & Trim(\"  a b  \") & \"]\"", "String:[a b]"},
    {"\"[\" & LTrim(\"  a \") & RTrim(\" b  \") & \"]\"", "String:[a  b]"},
    {"LCase(\"ÀBC\")", "String:àbc"},
    {"UCase(\"abc\")", "String:ABC"},
    {"\"[\" & Space(3) & \"]\"", "String:[   ]"},
    {"String(3, \"xy\")", "String:xxx"},
    {"String(2, 65)", "String:AA"},
    {"StrComp(\"a\", \"B\")", "Integer:1"},
    {"StrComp(\"a\", \"B\", 1)", "Integer:-1"},
    {"StrComp(\"a\", Null)", "Null:"},
    {"StrReverse(\"abc\")", "String:cba"},
    {"Asc(\"A\")", "Integer:65"},
    {"Asc(\"\")", "error 5"},
    {"Chr(65) & Chr(233)", "String:Aé"},
    {"ChrW(8364)", "String:€"},
    {"AscW(\"€\")", "Integer:8364"},
    // conversions
    {"CStr(1.5)", "String:1.5"},
    {"CStr(True)", "String:True"},
    {"CInt(2.5)", "Integer:2"},
    {"CInt(3.5)", "Integer:4"},
    {"CInt(\"12\")", "Integer:12"},
    {"CLng(\"1,234\")", "Long:1234"},
    {"CLng(3000000000)", "error 6"},
    {"CDbl(\"1.25\")", "Double:1.25"},
    {"CBool(\"true\")", "Boolean:True"},
    {"CBool(0)", "Boolean:False"},
    {"CBool(\"maybe\")", "error 13"},
    {"CDate(\"2024-01-31\")", "Date:1/31/2024"},
    {"CByte(255)", "Byte:255"},
    {"CByte(256)", "error 6"},
    {"Hex(255) & \" \" & Hex(-1) & \" \" & Oct(8)", "String:FF FFFF 10"},
    // type tests
    {"IsEmpty(x)", "Boolean:True"},
    {"IsNull(Null)", "Boolean:True"},
    {"IsNumeric(\"12.5\") & IsNumeric(\"abc\") & IsNumeric(Empty)", "String:TrueFalseTrue"},
    {"IsDate(\"1/31/2024\") & IsDate(\"nope\")", "String:TrueFalse"},
    {"IsArray(Array()) & IsArray(1)", "String:TrueFalse"},
    {"IsObject(Nothing) & IsObject(1)", "String:TrueFalse"},
    {"TypeName(1) & TypeName(\"\") & TypeName(1.5) & TypeName(Empty) & TypeName(Null) & TypeName(Array())",
     "String:IntegerStringDoubleEmptyNullVariant()"},
    {"VarType(1) & \" \" & VarType(\"s\") & \" \" & VarType(Array()) & \" \" & VarType(Nothing)",
     "String:2 8 8204 9"},
    // arrays
    {"Array(\"a\", 2)", "String:a|2"},
    {"UBound(Array())", "Long:-1"},
    {"LBound(Array(1))", "Long:0"},
    {"UBound(1)", "error 13"},
    // math
    {"Abs(-3)", "Integer:3"},
    {"Abs(-32768)", "Long:32768"},
    {"Abs(-2.5)", "Double:2.5"},
    {"Int(-2.5)", "Double:-3"},
    {"Fix(-2.5)", "Double:-2"},
    {"Int(7)", "Integer:7"},
    {"Round(2.5)", "Double:2"},
    {"Round(3.5)", "Double:4"},
    {"Round(1.2345, 2)", "Double:1.23"},
    {"Sgn(-4) & Sgn(0) & Sgn(9)", "String:-101"},
    {"Sqr(16)", "Double:4"},
    {"Sqr(-1)", "error 5"},
    {"Log(0)", "error 5"},
    {"Exp(0) + Sin(0) + Cos(0) + Tan(0) + Atn(0)", "Double:2"},
    {"RGB(255, 0, 1)", "Long:65791"},
    // dates and times (the clock reads 1/31/2024 1:05:09 PM)
    {"Now", "Date:1/31/2024 1:05:09 PM"},
    {"Date", "Date:1/31/2024"},
    {"Time", "Date:1:05:09 PM"},
    {"Year(Now) & \"-\" & Month(Now) & \"-\" & Day(Now)", "String:2024-1-31"},
    {"Hour(Now) & \":\" & Minute(Now) & \":\" & Second(Now)", "String:13:5:9"},
    {"Weekday(Date)", "Integer:4"},
    {"WeekdayName(4)", "String:Wednesday"},
    {"MonthName(1, True)", "String:Jan"},
    {"DateAdd(\"m\", 1, #1/31/2024#)", "Date:2/29/2024"},
    {"DateAdd(\"d\", -1, Date)", "Date:1/30/2024"},
    {"DateDiff(\"d\", #1/1/2024#, #1/31/2024#)", "Long:30"},
    {"DatePart(\"q\", #8/1/2024#)", "Integer:3"},
    {"DateSerial(2024, 13, 1)", "Date:1/1/2025"},
    {"TimeSerial(25, 0, 0)", "Date:12/31/1899 1:00:00 AM"},
    {"DateValue(Now)", "Date:1/31/2024"},
    {"TimeValue(Now)", "Date:1:05:09 PM"},
    {"FormatDateTime(#1/31/2024#, vbShortDate)", "String:1/31/2024"},
    {"FormatDateTime(Now, vbLongDate)", "String:Wednesday, January 31, 2024"},
    {"FormatNumber(1234.5, 2)", "String:1,234.50"},
    {"FormatPercent(0.25, 0)", "String:25%"},
    // the engine itself
    {"ScriptEngine & ScriptEngineMajorVersion", "String:VBScript5"},
    {"Eval(\"1 + 2 * 3\")", "Integer:7"},
    {"Len()", "error 450"},
};

INSTANTIATE_TEST_SUITE_P(Table, Builtins, ::testing::ValuesIn(kBuiltins));

TEST(BuiltinRnd, IsRepeatableFromASeed) {
  auto o = RunScript(R"(
Function Main()
  Rnd -1
  Randomize 42
  a = Rnd
  b = Rnd
  Rnd -1
  Randomize 42
  Main = (a = Rnd) & (b = Rnd) & (a <> b) & (a >= 0 And a < 1) & TypeName(a)
End Function)");
  EXPECT_EQ(o.result, "TrueTrueTrueTrueSingle") << o;
}

TEST(BuiltinExecute, RunsStatementsInTheCurrentScope) {
  auto o = RunScript(R"(
Function Main()
  Dim local
  Execute "local = 5 : MsgBox local * 2"
  ExecuteGlobal "Function Later() : Later = ""later"" : End Function"
  Main = local & Later()
End Function)");
  EXPECT_EQ(o.result, "5later") << o;
  EXPECT_EQ(o.output, "10\n");
}

TEST(BuiltinExecute, CompileErrorsBecomeRunTimeErrorsOfTheCaller) {
  auto o = RunScript(R"(
Function Main()
  On Error Resume Next
  Execute "If x"
  Main = Err.Number & " " & Err.Description & " / " & Err.Source
End Function)");
  EXPECT_EQ(o.result, "1002 Syntax error / Microsoft VBScript compilation error") << o;
}

TEST(BuiltinBoxes, RefusedWithoutAUserInterface) {
  Interpreter in;
  in.AddCode("Function Ask()\n  Ask = MsgBox(\"?\")\nEnd Function");
  Args none;
  try {
    in.Run("Ask", none);  // no host installed
    FAIL() << "no error";
  } catch (const ScriptError& e) {
    EXPECT_EQ(e.Number(), err::PermissionDenied);
    EXPECT_EQ(e.Line(), 2);
  }
  in.SetHost(ScriptHost{[](const std::string&, int, const std::string&) { return 1; }, nullptr});
  in.SetAllowUI(false);
  EXPECT_THROW(in.Run("Ask", none), ScriptError);
  in.SetAllowUI(true);
  EXPECT_EQ(in.Run("Ask", none).ToString(), "1");
}

TEST(BuiltinBoxes, HostReceivesStyleAndTitle) {
  Interpreter in;
  int style = -1;
  std::string title;
  in.SetHost(ScriptHost{[&](const std::string&, int b, const std::string& t) {
                          style = b;
                          title = t;
                          return 7;
                        },
                        nullptr});
  in.AddCode("x = MsgBox(\"Save?\", vbYesNo + vbQuestion, \"Quorvel\")\ny = MsgBox(\"plain\")");
  EXPECT_EQ(style, 0);
  EXPECT_EQ(title, "VBScript");
  EXPECT_EQ(in.Eval("x").ToString(), "7");
}

TEST(DefaultButtons, FollowTheStyle) {
  EXPECT_EQ(DefaultButton(0), 1);
  EXPECT_EQ(DefaultButton(1 + 256), 2);
  EXPECT_EQ(DefaultButton(2 + 512), 5);
  EXPECT_EQ(DefaultButton(3), 6);
  EXPECT_EQ(DefaultButton(4 + 256), 7);
  EXPECT_EQ(DefaultButton(5 + 256), 2);
  EXPECT_EQ(DefaultButton(0 + 512), 1);  // no third button: the first
}

}  // namespace
}  // namespace qv::script
