#include "platform/script/test_support/run_script.h"

#include <optional>
#include <ostream>

#include "platform/script/interpreter.h"
#include "platform/script/run_command.h"

namespace qv::script::testing {

std::ostream& operator<<(std::ostream& os, const Outcome& o) {
  return os << "result=[" << o.result << "] output=[" << o.output << "] error=" << o.error << " line=" << o.line
            << " (" << o.description << ")";
}

std::string Code(const char* text) {
  std::string s(text);
  if (!s.empty() && s[0] == '\n') s.erase(0, 1);
  return s;
}

Outcome RunScript(Interpreter& in, const std::string& code, Args args) {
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

Outcome RunScript(const std::string& code, Args args) {
  Interpreter in;
  return RunScript(in, code, std::move(args));
}

}  // namespace qv::script::testing
