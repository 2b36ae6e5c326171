#pragma once
// Runs a script text the way the table tests need it: top-level code, then
// Main with the given arguments when the script has one. The bodies are
// compiled once, in platform_script_testsupport.
#include <iosfwd>
#include <string>

#include "platform/automation/object.h"

namespace qv::script {
class Interpreter;
}  // namespace qv::script

namespace qv::script::testing {

struct Outcome {
  std::string result;  // ResultText of Main's value ("" when no Main)
  std::string output;  // each MsgBox text followed by "\n"
  int error = 0;       // error number, 0 when none
  int line = 0;        // error line
  std::string description;
  bool compile = false;

  friend std::ostream& operator<<(std::ostream& os, const Outcome& o);
};

// Drops one leading newline so that line 1 is the first line of a raw string.
std::string Code(const char* text);

Outcome RunScript(Interpreter& in, const std::string& code, Args args = {});
Outcome RunScript(const std::string& code, Args args = {});

}  // namespace qv::script::testing
