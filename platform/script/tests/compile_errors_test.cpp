// Text outside VBScript, or outside our subset, fails to compile with
// VBScript's error number and the line it stands on; nothing of it runs.
#include <gtest/gtest.h>

#include "platform/script/interpreter.h"
#include "platform/script/lexer.h"
#include "platform/script/parser.h"
#include "platform/script/test_support/run_script.h"

namespace qv::script {
namespace {

using testing::Code;
using testing::RunScript;

struct CompileCase {
  const char* name;
  const char* code;
  int error;
  int line;
};

class CompileErrors : public ::testing::TestWithParam<CompileCase> {};

TEST_P(CompileErrors, ReportNumberAndLine) {
  const auto& c = GetParam();
  auto o = RunScript(c.code);
  EXPECT_TRUE(o.compile) << o;
  EXPECT_EQ(o.error, c.error) << o;
  EXPECT_EQ(o.line, c.line) << o;
  // Nothing ran: a MsgBox on the first line would have printed.
  EXPECT_EQ(o.output, "");
}

const CompileCase kCompileCases[] = {
    {"UnterminatedString", "MsgBox 1\nx = \"abc\n", 1033, 2},
    {"InvalidCharacter", "MsgBox 1\nx = 5 $ 3", 1032, 2},
    {"InvalidNumber", "MsgBox 1\nx = 12abc", 1031, 2},
    {"HexTooLong", "x = &H123456789", 1031, 1},
    {"UnclosedBracketName", "x = [abc", 1007, 1},
    {"DimAsType", "MsgBox 1\nDim s As String", 1025, 2},
    {"FunctionAsType", "Function F() As String\nEnd Function", 1025, 1},
    {"OptionalParameter", "Sub S(Optional x)\nEnd Sub", 1006, 1},
    {"OnErrorGotoLabel", "MsgBox 1\nOn Error GoTo Handler", 1002, 2},
    {"GotoStatement", "GoTo done", 1024, 1},
    {"ResumeStatement", "Resume Next", 1024, 1},
    {"ExpressionAsStatement", "MsgBox 1\n5 * 4", 1024, 2},
    {"MissingThen", "If x = 1\n  y = 2\nEnd If", 1017, 1},
    {"MissingEndIf", "If x Then\n  y = 1\n", 1014, 3},
    {"EndWithInsteadOfEndIf", "If x Then\n  y = 1\nEnd With", 1012, 3},
    {"MissingNext", "For i = 1 To 2\n  x = i\n", 1020, 3},
    {"MissingTo", "For i = 1 2\nNext", 1013, 1},
    {"ForNeedsVariable", "For 1 = 1 To 2\nNext", 1040, 1},
    {"ForEachNeedsIn", "For Each x a\nNext", 1046, 1},
    {"MissingLoop", "Do\n  x = 1\n", 1019, 3},
    {"BothLoopTests", "Do While a\nLoop Until b", 1025, 2},
    {"MissingWend", "While x\n  y = 1\n", 1018, 3},
    {"LoopWithoutDo", "x = 1\nLoop", 1038, 2},
    {"NextWithoutFor", "x = 1\nNext", 1055, 2},
    {"SelectWithoutCase", "Select x\nEnd Select", 1021, 1},
    {"StatementBeforeCase", "Select Case x\n  y = 1\nEnd Select", 1021, 2},
    {"EndSelectMissing", "Select Case x\nCase 1\n  y = 1\nEnd If", 1022, 4},
    {"MissingEndSub", "Sub S()\n  x = 1\n", 1014, 3},
    {"EndFunctionInSub", "Sub S()\nEnd Function", 1016, 2},
    {"EndSubInFunction", "Function F()\nEnd Sub", 1015, 2},
    {"NestedSub", "Sub A()\nSub B()\nEnd Sub\nEnd Sub", 1024, 2},
    {"ClassInsideIf", "If x Then\nClass B\nEnd Class\nEnd If", 1024, 2},
    {"ExitForOutsideFor", "Do\n  Exit For\nLoop", 1039, 2},
    {"ExitSubInFunction", "Function F()\n  Exit Sub\nEnd Function", 1039, 2},
    {"ExitAtTopLevel", "Exit Sub", 1039, 1},
    {"DimTwice", "Dim a\nDim b, a", 1041, 2},
    {"SubNamedLikeAVariable", "Dim A\nSub a()\nEnd Sub", 1041, 2},
    {"ParameterTwice", "Sub A(x, X)\nEnd Sub", 1041, 1},
    {"LocalHidesParameter", "Sub A(x)\n  Dim x\nEnd Sub", 1041, 2},
    {"DimNeedsConstantBound", "n = 3\nDim a(n)", 1026, 2},
    {"ConstNeedsLiteral", "Const A = 1\nConst B = A", 1045, 2},
    {"ConstExpression", "Const A = 1 + 2", 1025, 1},
    {"ParenthesesOnSubCall", "Sub S(a, b)\nEnd Sub\nS(1, 2)", 1044, 3},
    {"MissingCloseParen", "x = (1 + 2", 1006, 1},
    {"MissingExpression", "x = ", 1023, 1},
    {"MissingEquals", "Set x", 1011, 1},
    {"PropertyOutsideClass", "Property Get P()\nEnd Property", 1048, 1},
    {"PropertyWithoutKind", "Class C\n  Property P()\n  End Property\nEnd Class", 1049, 2},
    {"PropertyLetWithoutArgument", "Class C\n  Property Let P()\n  End Property\nEnd Class", 1054, 2},
    {"InitializeWithArguments", "Class C\n  Sub Class_Initialize(x)\n  End Sub\nEnd Class", 1053, 2},
    {"TwoDefaults",
     "Class C\n  Public Default Function A()\n  End Function\n  Public Default Function B()\n  End Function\nEnd "
     "Class",
     1052, 1},
    {"PrivateDefault", "Class C\n  Private Default Function A()\n  End Function\nEnd Class", 1057, 2},
    {"DefaultPropertyLet", "Class C\n  Public Default Property Let A(v)\n  End Property\nEnd Class", 1058, 2},
    {"StatementInClassBody", "Class C\n  x = 1\nEnd Class", 1024, 2},
    {"DefaultField", "Class C\n  Public Default x\nEnd Class", 1056, 2},
    {"EndIfInClass", "Class C\n  Dim a\nEnd If", 1047, 3},
    {"ClassInsideSub", "Sub S()\nClass C\nEnd Class\nEnd Sub", 1024, 2},
    {"AssignToMe", "Class C\n  Sub S()\n    Me = 1\n  End Sub\nEnd Class", 1037, 3},
    {"OptionWithoutExplicit", "Option Base 1", 1002, 1},
    {"ContinuationThenError", "x = 1 + _\n  2 +\ny = 3", 1023, 2},
    {"EndOfStatementAfterCall", "MsgBox 1 2", 1025, 1},
    {"DeclareStatement", "Declare Function F Lib \"k\" ()", 1023, 1},
    {"TypeBlock", "Type T\n  x As Integer\nEnd Type", 1025, 2},
    {"OpenStatement", "Open \"f\" For Input As #1", 1002, 1},
    {"DoWithOtherWord", "Do Forever\nLoop", 1028, 1},
    {"ReDimWithoutBounds", "ReDim a", 1005, 1},
    {"NextNamesOtherVariable", "For i = 1 To 2\nNext j", 1040, 2},
    {"EraseSeveral", "Dim a(1), b(1)\nErase a, b", 1025, 2},
};

INSTANTIATE_TEST_SUITE_P(Table, CompileErrors, ::testing::ValuesIn(kCompileCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(CompileErrors, CarryVBScriptTextAndSource) {
  try {
    ParseProgram("If x Then\n");
    FAIL() << "compiled";
  } catch (const ScriptError& e) {
    EXPECT_EQ(e.Description(), "Expected 'End'");
    EXPECT_EQ(e.Source(), "Microsoft VBScript compilation error");
    EXPECT_TRUE(e.IsCompileError());
  }
}

TEST(CompileErrors, DeepNestingIsRefusedNotOverflowed) {
  std::string parens = "x = " + std::string(5000, '(') + "1" + std::string(5000, ')');
  EXPECT_EQ(RunScript(parens).error, 1001);
  std::string chain = "x = 1";
  for (int i = 0; i < 20000; ++i) chain += " + 1";
  EXPECT_EQ(RunScript(chain).error, 1001);
  std::string blocks;
  for (int i = 0; i < 5000; ++i) blocks += "If True Then\n";
  EXPECT_EQ(RunScript(blocks).error, 1001);
  // A long but reasonable chain is fine.
  std::string fine = "Function Main()\n  Main = 0";
  for (int i = 0; i < 500; ++i) fine += " + 1";
  EXPECT_EQ(RunScript(fine + "\nEnd Function").result, "500");
}

// ----- literals -----

struct LiteralCase {
  const char* text;
  const char* typeName;
  const char* value;
};

TEST(Lexer, LiteralsTakeVBScriptTypes) {
  const LiteralCase cases[] = {
      {"5", "Integer", "5"},
      {"32767", "Integer", "32767"},
      {"32768", "Long", "32768"},
      {"2147483648", "Double", "2147483648"},
      {"1.5", "Double", "1.5"},
      {".5", "Double", "0.5"},
      {"1E3", "Double", "1000"},
      {"&HFF", "Integer", "255"},
      {"&HFFFF", "Integer", "-1"},
      {"&H10000", "Long", "65536"},
      {"&HFFFFFFFF", "Long", "-1"},
      {"&HFF&", "Integer", "255"},
      {"&HFFFF&", "Long", "65535"},
      {"&O17", "Integer", "15"},
      {"\"a\"\"b\"", "String", "a\"b"},
      {"#1/31/2024#", "Date", "1/31/2024"},
  };
  for (const auto& c : cases) {
    auto tokens = Tokenize(c.text);
    ASSERT_EQ(tokens.size(), 2u) << c.text;
    ASSERT_EQ(tokens[0].type, Tok::Literal) << c.text;
    EXPECT_EQ(TypeNameOf(tokens[0].value), c.typeName) << c.text;
    EXPECT_EQ(tokens[0].value.ToString(), c.value) << c.text;
  }
}

TEST(Lexer, CommentsContinuationsAndSeparators) {
  auto tokens = Tokenize("a = 1 ' note\nRem all of this\nb = _\n  2 : c = [my name]");
  std::vector<std::string> seen;
  for (const auto& t : tokens) {
    switch (t.type) {
      case Tok::NewLine: seen.push_back("NL"); break;
      case Tok::Colon: seen.push_back(":"); break;
      case Tok::End: seen.push_back("END"); break;
      case Tok::Literal: seen.push_back(t.value.ToString()); break;
      default: seen.push_back(t.text);
    }
  }
  std::vector<std::string> expected = {"a", "=", "1", "NL", "NL", "b", "=", "2", ":", "c", "=", "my name", "END"};
  EXPECT_EQ(seen, expected);
  // The continued statement's second part keeps its own line number.
  EXPECT_EQ(tokens[7].line, 4);
}

TEST(Lexer, KeywordsAfterDotAreMemberNames) {
  auto tokens = Tokenize("x.End x.Next x.Rem");
  EXPECT_EQ(tokens[2].type, Tok::Name);
  EXPECT_EQ(tokens[2].text, "End");
  EXPECT_EQ(tokens[5].type, Tok::Name);
  EXPECT_EQ(tokens[8].type, Tok::Name);  // not a comment after a dot
}

}  // namespace
}  // namespace qv::script
