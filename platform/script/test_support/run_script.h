#pragma once
// Runs a script text the way the table tests need it: top-level code, then
// Main with the given arguments when the script has one.
#include <string>
#include <vector>

#include "platform/script/interpreter.h"
#include "platform/script/run_command.h"

namespace qv::script::testing {

struct Outcome {
  std::string result;  // ResultText of Main's value ("" when no Main)
  std::string output;  // each MsgBox text followed by "\n"
  int error = 0;       // error number, 0 when none
  int line = 0;        // error line
  std::string description;
  bool compile = false;

  friend std::ostream& operator<<(std::ostream& os, const Outcome& o) {
    return os << "result=[" << o.result << "] output=[" << o.output << "] error=" << o.error << " line=" << o.line
              << " (" << o.description << ")";
  }
};

// Drops one leading newline so that line 1 is the first line of a raw string.
inline std::string Code(const char* text) {
  std::string s(text);
  if (!s.empty() && s[0] == '\n') s.erase(0, 1);
  return s;
}

inline Outcome RunScript(Interpreter& in, const std::string& code, Args args = {}) {
  Outcome o;
  ScriptHost host;
  host.msgBox = [&o](const std::string& prompt, int buttons, const std::string&) {
    o.output += prompt + "\n";
    return DefaultButton(buttons);
  };
  host.inputBox = [&o](const std::string& prompt, const std::string&,
                       const std::string& fallback) -> std::optional<std::string> {
    o.output += prompt + "\n";
    return fallback;
  };
  in.SetHost(host);
  try {
    in.AddCode(Code(code.c_str()));
    if (in.HasProcedure("Main")) o.result = ResultText(in.Run("Main", args));
  } catch (const ScriptError& e) {
    o.error = e.Number();
    o.line = e.Line();
    o.description = e.Description();
    o.compile = e.IsCompileError();
  }
  return o;
}

inline Outcome RunScript(const std::string& code, Args args = {}) {
  Interpreter in;
  return RunScript(in, code, std::move(args));
}

}  // namespace qv::script::testing
