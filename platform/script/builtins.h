#pragma once
// Internal: VBScript's built-in functions and named constants.
#include <string_view>

#include "platform/script/engine.h"

namespace qv::script {

using BuiltinFn = Variant (*)(Engine&, Frame&, Args&);

struct BuiltinDef {
  const char* name;
  int minArgs;
  int maxArgs;
  BuiltinFn fn;
  // May run script code, reach the host or change what later calls give
  // (Eval, MsgBox, Rnd ...): a call the engine may not treat as a plain
  // reading of its arguments.
  bool effects = false;
};

using BuiltinTable = NoCaseMap<BuiltinDef>;

const BuiltinDef* FindBuiltin(std::string_view name);
// vbCrLf, vbOKCancel, vbTextCompare ...; null when not a constant.
const Variant* FindConstant(std::string_view name);
// Checks the count and calls.
Variant CallBuiltin(const BuiltinDef& def, Engine& engine, Frame& frame, Args& args);

// The parts of the table, one per file.
void AddTextBuiltins(BuiltinTable& table);
void AddNumberBuiltins(BuiltinTable& table);
void AddDateBuiltins(BuiltinTable& table);
void AddMiscBuiltins(BuiltinTable& table);

}  // namespace qv::script
