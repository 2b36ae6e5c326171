// Feeds arbitrary text to the VBScript lexer, parser and interpreter. Any
// text must end in a result or a ScriptError: no crash, no hang (the step
// budget bounds loops), no undefined behaviour.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/script/interpreter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  qv::script::Interpreter in;
  in.SetStepBudget(20000);
  in.SetSafeSubset(true);  // no CreateObject: nothing outside the engine runs
  try {
    in.AddCode(text);
    // The same text as one expression, as Eval and the script control take it.
    in.Eval(text);
  } catch (const qv::script::ScriptError&) {
    // Compile and run-time errors are the expected outcome for most input.
  }
  return 0;
}
