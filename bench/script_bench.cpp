// bench-links: platform_script platform_automation
// The script engine's costs: compiling a form-sized script, running a tight
// loop of statements, and calling into an automation object by name.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/automation/collection.h"
#include "platform/script/interpreter.h"
#include "platform/script/parser.h"

namespace {

using qv::Args;
using qv::Variant;

std::string FormScript(int functions) {
  std::string code = "Option Explicit\n";
  for (int i = 0; i < functions; ++i) {
    std::string n = std::to_string(i);
    code += "Function Handler" + n + "(oClient, oItem, oApp, bSave)\n"
            "  Dim s, i\n"
            "  On Error Resume Next\n"
            "  For i = 1 To 10\n"
            "    If i Mod 2 = 0 Then s = s & i Else s = s & \"-\"\n"
            "  Next\n"
            "  Select Case oItem.Subject\n"
            "    Case \"a\", \"b\": Handler" + n + " = True\n"
            "    Case Else: Handler" + n + " = False\n"
            "  End Select\n"
            "End Function\n";
  }
  return code;
}

void BM_CompileFormScript(benchmark::State& state) {
  std::string code = FormScript(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(qv::script::ParseProgram(code));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * code.size()));
}
BENCHMARK(BM_CompileFormScript)->Arg(10)->Arg(100);

void BM_LoopStatements(benchmark::State& state) {
  qv::script::Interpreter in;
  in.AddCode(
      "Function Spin(n)\n  Dim i, s\n  For i = 1 To n\n    s = s + i * 2\n  Next\n  Spin = s\nEnd Function");
  for (auto _ : state) {
    Args args{Variant::Long(state.range(0))};
    benchmark::DoNotOptimize(in.Run("Spin", args));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoopStatements)->Arg(1000);

void BM_ObjectCalls(benchmark::State& state) {
  qv::script::Interpreter in;
  auto items = qv::Collection::Create();
  for (int i = 0; i < 100; ++i) items->Add(Variant::Long(i));
  in.AddObject("Items", items);
  in.AddCode("Function Sum()\n  Dim v\n  For Each v In Items\n    Sum = Sum + Items(v + 1)\n  Next\nEnd Function");
  for (auto _ : state) {
    Args none;
    benchmark::DoNotOptimize(in.Run("Sum", none));
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_ObjectCalls);

}  // namespace
