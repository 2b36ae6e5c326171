#pragma once
// Errors of the script engine: compile errors (numbers 1001-1058, raised
// before any code runs) and run-time errors, both carrying the line of the
// script where they happened.
#include <cstdint>
#include <string>

#include "platform/automation/error.h"

namespace qv::script {

// VBScript's compile error numbers.
namespace cerr {
constexpr std::int32_t OutOfMemory = 1001;
constexpr std::int32_t SyntaxError = 1002;
constexpr std::int32_t ExpectedColon = 1003;
constexpr std::int32_t ExpectedLParen = 1005;
constexpr std::int32_t ExpectedRParen = 1006;
constexpr std::int32_t ExpectedRBracket = 1007;
constexpr std::int32_t ExpectedIdentifier = 1010;
constexpr std::int32_t ExpectedEquals = 1011;
constexpr std::int32_t ExpectedIf = 1012;
constexpr std::int32_t ExpectedTo = 1013;
constexpr std::int32_t ExpectedEnd = 1014;
constexpr std::int32_t ExpectedFunction = 1015;
constexpr std::int32_t ExpectedSub = 1016;
constexpr std::int32_t ExpectedThen = 1017;
constexpr std::int32_t ExpectedWend = 1018;
constexpr std::int32_t ExpectedLoop = 1019;
constexpr std::int32_t ExpectedNext = 1020;
constexpr std::int32_t ExpectedCase = 1021;
constexpr std::int32_t ExpectedSelect = 1022;
constexpr std::int32_t ExpectedExpression = 1023;
constexpr std::int32_t ExpectedStatement = 1024;
constexpr std::int32_t ExpectedEndOfStatement = 1025;
constexpr std::int32_t ExpectedInteger = 1026;
constexpr std::int32_t ExpectedWhileUntil = 1027;
constexpr std::int32_t ExpectedWhileUntilEnd = 1028;
constexpr std::int32_t ExpectedWith = 1029;
constexpr std::int32_t IdentifierTooLong = 1030;
constexpr std::int32_t InvalidNumber = 1031;
constexpr std::int32_t InvalidCharacter = 1032;
constexpr std::int32_t UnterminatedString = 1033;
constexpr std::int32_t InvalidMe = 1037;
constexpr std::int32_t LoopWithoutDo = 1038;
constexpr std::int32_t InvalidExit = 1039;
constexpr std::int32_t InvalidForVariable = 1040;
constexpr std::int32_t NameRedefined = 1041;
constexpr std::int32_t MustBeFirstStatement = 1042;
constexpr std::int32_t ParenthesesOnSubCall = 1044;
constexpr std::int32_t ExpectedLiteral = 1045;
constexpr std::int32_t ExpectedIn = 1046;
constexpr std::int32_t ExpectedClass = 1047;
constexpr std::int32_t MustBeInsideClass = 1048;
constexpr std::int32_t ExpectedLetSetGet = 1049;
constexpr std::int32_t ExpectedProperty = 1050;
constexpr std::int32_t InconsistentPropertyArgs = 1051;
constexpr std::int32_t MultipleDefaults = 1052;
constexpr std::int32_t ClassInitArgs = 1053;
constexpr std::int32_t PropertyNeedsArgument = 1054;
constexpr std::int32_t UnexpectedNext = 1055;
constexpr std::int32_t DefaultOnlyOnProcedure = 1056;
constexpr std::int32_t DefaultNeedsPublic = 1057;
constexpr std::int32_t DefaultOnlyOnGet = 1058;
}  // namespace cerr

// Run-time numbers the engine raises itself, beyond the common ones in
// platform/automation/error.h.
namespace rerr {
constexpr std::int32_t SubNotDefined = 35;
constexpr std::int32_t ForNotInitialized = 92;
constexpr std::int32_t OutOfStack = 28;
constexpr std::int32_t NotACollection = 451;
constexpr std::int32_t IllegalAssignment = 501;
constexpr std::int32_t ClassNotDefined = 506;
// The step budget ran out (the script control's TimeOut): E_ABORT.
constexpr std::int32_t TimedOut = err::Hresult(0x80004004);
}  // namespace rerr

// An error the script raised itself with Err.Raise: the source it gave is
// kept whatever the number (without one, the runtime's own applies).
class RaisedError : public AutomationError {
 public:
  using AutomationError::AutomationError;
};

// The text VBScript gives a compile error number ("" when unknown).
std::string CompileErrorText(std::int32_t number);

// The source texts VBScript hosts show for the two kinds of error.
inline constexpr const char* kCompileSource = "Microsoft VBScript compilation error";
inline constexpr const char* kRuntimeSource = "Microsoft VBScript runtime error";

class ScriptError : public AutomationError {
 public:
  ScriptError(std::int32_t number, std::string source, std::string description, int line, int column,
              bool compile, std::string lineText = {})
      : AutomationError(number, std::move(source), std::move(description)),
        line_(line),
        column_(column),
        compile_(compile),
        lineText_(std::move(lineText)) {}

  int Line() const { return line_; }
  int Column() const { return column_; }
  bool IsCompileError() const { return compile_; }
  // The source line the error was found on (compile errors only).
  const std::string& LineText() const { return lineText_; }

 private:
  int line_;
  int column_;
  bool compile_;
  std::string lineText_;
};

// Throws a compile error with VBScript's text for the number.
[[noreturn]] void CompileError(std::int32_t number, int line, int column = 0);

}  // namespace qv::script
