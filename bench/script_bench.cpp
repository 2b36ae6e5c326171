// bench-links: platform_script platform_automation platform_windows
// The script engine's costs: compiling a form-sized script, running a tight
// loop of statements, calling into an automation object by name, and five
// workloads timed beside the same programs in CPython.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/automation/collection.h"
#include "platform/script/interpreter.h"
#include "platform/script/parser.h"
#include "platform/windows/progids.h"

extern char** environ;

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

// ----- Workloads beside CPython -----
//
// Each workload is one program written twice, in VBScript and in Python,
// doing the same work on the same size. The VBScript side runs in this
// process; the Python side runs as a child `python3` that times its own
// call of work(n) with time.process_time() (its CPU time, as the engine's
// is taken here). Timing inside the child leaves out Python's start-up,
// which on a busy machine varies by more than some of the workloads take.
// `ratio_vs_python` is the engine's lowest CPU time for one run
// (`engine_ms`) over Python's lowest (`python_ms`). Both sides return a
// number, and a run whose numbers differ is reported as an error rather
// than timed.

struct ScriptWorkload {
  const char* vbscript;  // defines Work(n)
  const char* python;    // defines work(n)
  long size;
};

// What a child printed, and whether it ran to a clean end.
struct ScriptChildRun {
  std::string output;
  bool ok = false;
};

ScriptChildRun RunPythonChild(const std::string& interpreter, const std::string& code) {
  ScriptChildRun run;
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
  std::string program = interpreter, flag = "-c";
  char* argv[] = {program.data(), flag.data(), const_cast<char*>(code.c_str()), nullptr};
  pid_t pid = 0;
  int spawned = posix_spawnp(&pid, interpreter.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  if (spawned != 0) {
    close(pipeFds[0]);
    return run;
  }
  char buffer[4096];
  ssize_t got = 0;
  while ((got = read(pipeFds[0], buffer, sizeof buffer)) > 0) run.output.append(buffer, static_cast<std::size_t>(got));
  close(pipeFds[0]);
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return run;
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

// One run of a workload's Python program.
struct ScriptPythonRun {
  bool ok = false;
  std::string problem;  // why there is no figure
  double cpuSeconds = 0;
  double result = 0;
};

ScriptPythonRun RunPythonWorkload(const ScriptWorkload& w) {
  // The interpreter itself rather than what PATH finds: a wrapper script
  // (a version manager's shim) would only slow every start.
  static const std::string interpreter = [] {
    ScriptChildRun where = RunPythonChild("python3", "import sys; print(sys.executable)");
    std::string path = where.ok ? where.output.substr(0, where.output.find('\n')) : std::string();
    return path.empty() ? std::string("python3") : path;
  }();
  std::string code = std::string(w.python) +
                     "\nimport time\n"
                     "start = time.process_time()\n"
                     "result = work(" + std::to_string(w.size) + ")\n"
                     "print(result, time.process_time() - start)\n";
  ScriptPythonRun out;
  ScriptChildRun run = RunPythonChild(interpreter, code);
  if (!run.ok) {
    out.problem = run.output.empty()
                      ? "python3 not found or not working: the Python side is skipped, no ratio_vs_python"
                      : "the Python program failed: no ratio_vs_python";
    return out;
  }
  char* end = nullptr;
  out.result = std::strtod(run.output.c_str(), &end);
  out.cpuSeconds = std::max(std::strtod(end, nullptr), 1e-6);
  out.ok = true;
  return out;
}

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Each timed run of the engine is followed (outside the timing) by a run of
// the Python program, so that both sides meet the same load on a shared
// machine; the ratio is of the lowest of each side's runs.
void BM_BesidePython(benchmark::State& state, const ScriptWorkload* w) {
  qv::win::RegisterProgIds();  // Scripting.Dictionary
  qv::script::Interpreter in;
  in.AddCode(w->vbscript);
  double result = 0;
  double engineSeconds = 0;
  ScriptPythonRun python;  // the lowest run so far, or why there is none
  bool pythonTried = false;
  for (auto _ : state) {
    Args args{Variant::Long(static_cast<std::int32_t>(w->size))};
    double start = ProcessCpuSeconds();
    result = in.Run("Work", args).ToDouble();
    double seconds = ProcessCpuSeconds() - start;
    if (engineSeconds == 0 || seconds < engineSeconds) engineSeconds = seconds;
    if (pythonTried && !python.ok) continue;
    state.PauseTiming();
    ScriptPythonRun run = RunPythonWorkload(*w);
    if (!pythonTried || !run.ok || run.cpuSeconds < python.cpuSeconds) python = run;
    pythonTried = true;
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * w->size);
  if (!python.ok) {
    std::fprintf(stderr, "script_bench: %s\n", python.problem.c_str());
    state.SetLabel(python.problem);
    return;
  }
  if (python.result != result) {
    state.SkipWithError(("the two programs disagree: VBScript " + std::to_string(result) + ", Python " +
                         std::to_string(python.result))
                            .c_str());
    return;
  }
  state.counters["engine_ms"] = engineSeconds * 1e3;
  state.counters["python_ms"] = python.cpuSeconds * 1e3;
  state.counters["ratio_vs_python"] = engineSeconds / python.cpuSeconds;
}

// s = s & x: the text grows by appending to the variable on the left.
const ScriptWorkload kStringConcat{
    R"(Function Work(n)
  Dim s, x, i
  x = "abc"
  s = ""
  For i = 1 To n
    s = s & x
  Next
  Work = Len(s)
End Function)",
    R"(def work(n):
    x = "abc"
    s = ""
    for i in range(1, n + 1):
        s = s + x
    return len(s))",
    1000000};

const ScriptWorkload kLoopArithmetic{
    R"(Function Work(n)
  Dim i, t
  t = 0
  For i = 1 To n
    t = t + i * 2 - (i Mod 7)
  Next
  Work = t
End Function)",
    R"(def work(n):
    t = 0
    for i in range(1, n + 1):
        t = t + i * 2 - (i % 7)
    return t)",
    1000000};

const ScriptWorkload kArraySum{
    R"(Function Work(n)
  Dim a(), i, t
  ReDim a(n - 1)
  For i = 0 To n - 1
    a(i) = i
  Next
  t = 0
  For i = 0 To n - 1
    t = t + a(i)
  Next
  Work = t
End Function)",
    R"(def work(n):
    a = [0] * n
    for i in range(0, n):
        a[i] = i
    t = 0
    for i in range(0, n):
        t = t + a[i]
    return t)",
    1000000};

const ScriptWorkload kFunctionCalls{
    R"(Function Add(a, b)
  Add = a + b
End Function

Function Work(n)
  Dim i, t
  t = 0
  For i = 1 To n
    t = Add(t, i)
  Next
  Work = t
End Function)",
    R"(def add(a, b):
    return a + b

def work(n):
    t = 0
    for i in range(1, n + 1):
        t = add(t, i)
    return t)",
    1000000};

const ScriptWorkload kDictionary{
    R"(Function Work(n)
  Dim d, i, t
  Set d = CreateObject("Scripting.Dictionary")
  For i = 1 To n
    d.Add "k" & i, i
  Next
  t = 0
  For i = 1 To n
    If d.Exists("k" & i) Then t = t + d("k" & i)
  Next
  Work = t + d.Count
End Function)",
    R"(def work(n):
    d = {}
    for i in range(1, n + 1):
        d["k" + str(i)] = i
    t = 0
    for i in range(1, n + 1):
        if ("k" + str(i)) in d:
            t = t + d["k" + str(i)]
    return t + len(d))",
    200000};

BENCHMARK_CAPTURE(BM_BesidePython, string_concat, &kStringConcat)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_BesidePython, loop_arithmetic, &kLoopArithmetic)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_BesidePython, array_sum, &kArraySum)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_BesidePython, function_calls, &kFunctionCalls)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_BesidePython, dictionary, &kDictionary)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
