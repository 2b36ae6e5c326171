#include "platform/script/engine.h"

#include <atomic>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/script/builtins.h"
#include "platform/script/parser.h"
#include "platform/script/script_class.h"

namespace qv::script {

namespace {

// Deep enough for any real script, shallow enough for the C++ stack: calls
// stop at this depth or when the run has used this much stack, whichever
// comes first (frames are larger in debug and sanitizer builds).
constexpr int kMaxCallDepth = 400;
constexpr std::uintptr_t kMaxStackBytes = 3u << 20;

// The most elements one array may have: 256 MiB of them. A ReDim asking
// for more is refused with 7 (out of memory) before anything is allocated,
// rather than taking gigabytes or ending the program.
constexpr std::size_t kMaxArrayElements = (std::size_t{256} << 20) / sizeof(Variant);

// The most frames of ended calls kept for reuse: enough for the depth of
// ordinary code, so that calls there allocate nothing for their frames.
constexpr std::size_t kMaxSpareFrames = 64;

// The frame of this call, not a local's address: under AddressSanitizer a
// local may live on a separate fake stack.
[[gnu::noinline]] std::uintptr_t StackPosition() {
  return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
}

}  // namespace

Variant NewArray(const std::vector<long>& upperBounds) {
  SafeArray a;
  std::size_t total = upperBounds.empty() ? 0 : 1;  // "Dim a()" holds nothing yet
  for (long ub : upperBounds) {
    if (ub < -1) Raise(err::SubscriptOutOfRange);
    a.lower.push_back(0);
    a.count.push_back(ub + 1);
    total *= static_cast<std::size_t>(ub + 1);
    if (total > kMaxArrayElements) Raise(err::OutOfMemory);
  }
  a.data.resize(total);
  return Variant(std::move(a));
}

Engine::Engine() {
  globalFrame.global = true;
  spareFrames.reserve(kMaxSpareFrames);  // so that giving a frame back never allocates
  argPool.reserve(ArgList::kPooled);
}

Engine::Nesting::Nesting(Engine& e) : engine_(e) {
  std::uintptr_t here = StackPosition();
  std::uintptr_t used = here > e.stackBase ? here - e.stackBase : e.stackBase - here;
  if (e.depth >= kMaxCallDepth || (e.stackBase != 0 && used > kMaxStackBytes)) Raise(rerr::OutOfStack);
  ++e.depth;
}

Engine::RunScope::RunScope(Engine& e) : engine(e), outer(e.runNesting == 0) {
  if (outer) {
    e.steps = 0;
    e.stackBase = StackPosition();
  }
  // Also when C++ code the script called calls back into it.
  savedLocale = vb::SetCurrentLocale(e.locale);
  ++e.runNesting;
}

Engine::RunScope::~RunScope() {
  --engine.runNesting;
  vb::SetCurrentLocale(savedLocale);
}

void Engine::DeclareVars(NameMap& into, const Declarations& decls) {
  NamesChanged();
  for (const auto& v : decls.vars) {
    if (into.count(v.name)) continue;
    auto cell = std::make_shared<Cell>();
    if (v.isArray) {
      cell->value = NewArray(v.fixedBounds);
      cell->fixedArray = !v.fixedBounds.empty();
    }
    into.emplace(v.name, std::move(cell));
  }
  for (const auto& c : decls.consts) {
    auto cell = std::make_shared<Cell>();
    cell->value = c.value;
    cell->constant = true;
    into[c.name] = std::move(cell);
  }
}

void Engine::DeclareInFrame(Frame& f, const Declarations& decls) {
  NamesChanged();
  if (f.global || !f.proc) return DeclareVars(f.global ? globals : f.locals, decls);
  for (const auto& v : decls.vars) {
    // A slot's name is there already, as is a name declared before.
    if (f.proc->layout.Find(v.name) >= 0 || f.locals.count(v.name)) continue;
    auto cell = std::make_shared<Cell>();
    if (v.isArray) {
      cell->value = NewArray(v.fixedBounds);
      cell->fixedArray = !v.fixedBounds.empty();
    }
    f.locals.emplace(v.name, std::move(cell));
  }
  for (const auto& c : decls.consts) {
    auto cell = std::make_shared<Cell>();
    cell->value = c.value;
    cell->constant = true;
    int slot = f.proc->layout.Find(c.name);
    if (slot < 0) {
      f.locals[c.name] = std::move(cell);
      continue;
    }
    f.slots[static_cast<std::size_t>(slot)] = cell.get();
    f.retired.push_back(std::move(cell));
  }
}

void Engine::Install(const std::shared_ptr<Program>& program, Frame& frame) {
  // Procedures and classes live on; plain statements only while they run
  // (the caller holds the program), so repeated ExecuteStatement calls
  // do not pile up.
  if (!program->procs.empty() || !program->classes.empty()) programs.push_back(program);
  NamesChanged();
  for (const auto& c : program->classes) classes[c->name] = MakeClassInfo(c);
  for (const auto& p : program->procs) {
    procs[p->name] = p;
    globals.erase(p->name);
  }
  DeclareInFrame(frame, program->decls);
  ExecBlock(frame, program->statements);
}

void Engine::InstallExecuted(const std::shared_ptr<Program>& program, Frame& frame) {
  struct Restore {
    bool& flag;
    bool saved;
    ~Restore() { flag = saved; }
  } restore{frame.explicitNames, frame.explicitNames};
  frame.explicitNames = program->optionExplicit;
  Install(program, frame);
}

namespace {

// The texts added lately on this thread, compiled: a form's script is
// added to a new control at every run of one of its functions, and was
// compiled anew each time. The trees are shared by the engines of the
// thread, which change nothing in them but what a Name expression
// remembers of its meaning, under the count of the engine that found it
// (Engine::bindings, drawn for all engines from one counter, so one never
// takes another's). A text that does not compile is compiled again, and
// fails again, every time.
std::shared_ptr<Program> CompiledProgram(std::string_view code) {
  constexpr std::size_t kKeptTexts = 32;
  thread_local std::unordered_map<std::string, std::shared_ptr<Program>> kept;
  const std::string text(code);
  if (auto found = kept.find(text); found != kept.end()) return found->second;
  auto program = ParseProgram(code);
  if (kept.size() >= kKeptTexts) kept.clear();
  kept.emplace(text, program);
  return program;
}

}  // namespace

std::uint64_t Engine::NewBindingsCount() {
  static std::atomic<std::uint64_t> counter{0};
  return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

void Engine::AddCode(std::string_view code) {
  auto program = CompiledProgram(code);
  RunScope run(*this);
  globalFrame.resumeNext = false;
  globalFrame.with.clear();
  if (program->optionExplicit) optionExplicit = true;
  globalFrame.explicitNames = optionExplicit;
  Install(program, globalFrame);
}

void Engine::ExecuteText(std::string_view code) { AddCode(code); }

Variant Engine::EvalText(std::string_view expression) {
  auto expr = ParseExpression(expression);
  RunScope run(*this);
  globalFrame.line = 1;
  try {
    return Eval(globalFrame, *expr);
  } catch (const ScriptError&) {
    throw;
  } catch (const AutomationError& e) {
    throw ToScriptError(e, 1);
  }
}

const ProcDecl* Engine::FindProc(std::string_view name) const {
  auto it = procs.find(std::string(name));
  return it == procs.end() ? nullptr : it->second.get();
}

Variant Engine::Run(std::string_view name, Args& args) {
  const ProcDecl* proc = FindProc(name);
  if (!proc) throw ScriptError(rerr::SubNotDefined, kRuntimeSource, StandardDescription(rerr::SubNotDefined), 0, 0, false);
  RunScope run(*this);
  try {
    return CallProcWithArgs(*proc, args, nullptr);
  } catch (const ScriptError&) {
    throw;
  } catch (const AutomationError& e) {
    throw ToScriptError(e, proc->line);
  }
}

Variant Engine::CallProcWithArgs(const ProcDecl& proc, Args& args, const std::shared_ptr<ScriptObject>& me) {
  std::vector<ArgSlot> slots;
  slots.reserve(args.size());
  for (std::size_t i = 0; i < args.size(); ++i) {
    ArgSlot& slot = slots.emplace_back(args[i]);
    slot.writeBack = [&args, i](const Variant& v) { args[i] = v; };
  }
  return CallProc(proc, slots, me);
}

void Frame::Clear() {
  // Each value goes only once its cell is Empty again: letting go of it
  // may run script code.
  for (std::size_t i = 0; i < slots.size(); ++i) {
    Cell& cell = own[i];
    cell.fixedArray = false;
    cell.constant = false;
    if (cell.value.IsEmpty()) continue;
    Variant old = std::exchange(cell.value, Variant());
  }
  slots.clear();
  if (!retired.empty()) retired.clear();
  if (!locals.empty()) locals.clear();
  if (me) me.reset();
  if (!with.empty()) with.clear();
  proc = nullptr;
  resumeNext = false;
  line = 0;
  explicitNames = false;
}

Engine::FrameLease::FrameLease(Engine& e) : engine_(e) {
  if (e.spareFrames.empty()) {
    frame_ = std::make_unique<Frame>();
  } else {
    frame_ = std::move(e.spareFrames.back());
    e.spareFrames.pop_back();
  }
}

Engine::FrameLease::~FrameLease() {
  frame_->Clear();
  if (engine_.spareFrames.size() < kMaxSpareFrames) engine_.spareFrames.push_back(std::move(frame_));
}

Variant Engine::CallProc(const ProcDecl& proc, std::vector<ArgSlot>& args, const std::shared_ptr<ScriptObject>& me) {
  if (args.size() != proc.params.size()) Raise(err::WrongArguments, proc.name);
  Nesting nesting(*this);

  FrameLease lease(*this);
  Frame& frame = lease.Get();
  const LocalLayout& layout = proc.layout;
  frame.PrepareSlots(layout.names.size());
  for (std::size_t i = 0; i < args.size(); ++i) {
    Cell& given = args[i].Target();
    if (given.value.IsMissing()) given.value = Variant();
    auto slot = static_cast<std::size_t>(layout.paramSlots[i]);
    // By reference the parameter is the caller's cell, or the argument's
    // own value (which nobody but a write-back reads after the call).
    if (proc.params[i].byVal) frame.OwnSlot(slot).value = given.value;
    else frame.slots[slot] = &given;
  }
  Variant out = RunProc(proc, frame, me);
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (!proc.params[i].byVal && args[i].writeBack) args[i].writeBack(args[i].Value());
  }
  return out;
}

bool Engine::CanCallDirect(Frame& f, const ProcDecl& proc, const Expr& call) {
  if (call.kind != ExprKind::Call) return proc.params.empty();
  return call.plainArgsIn == f.proc && f.proc && !f.global && call.args.size() == proc.params.size();
}

Variant Engine::CallDirect(Frame& f, const ProcDecl& proc, const std::vector<ExprPtr>& args) {
  FrameLease lease(*this);
  Frame& frame = lease.Get();
  const LocalLayout& layout = proc.layout;
  frame.PrepareSlots(layout.names.size());
  // The arguments in order, as MakeSlots takes them: a variable of the
  // caller's frame by reference (unless the parameter is ByVal or the
  // variable a constant), anything else by its value.
  for (std::size_t i = 0; i < args.size(); ++i) {
    const Expr& a = *args[i];
    auto slot = static_cast<std::size_t>(layout.paramSlots[i]);
    Cell* given = a.kind == ExprKind::Name ? SlotCell(f, a) : nullptr;
    if (given && !given->constant && !proc.params[i].byVal) {
      if (given->value.IsMissing()) given->value = Variant();
      frame.slots[slot] = given;
      continue;
    }
    Cell& own = frame.OwnSlot(slot);
    own.value = given ? given->value : Eval(f, a);
    if (own.value.IsMissing()) own.value = Variant();
  }
  Nesting nesting(*this);
  return RunProc(proc, frame, nullptr);
}

Variant Engine::RunProc(const ProcDecl& proc, Frame& frame, const std::shared_ptr<ScriptObject>& me) {
  frame.proc = &proc;
  frame.me = me;
  frame.line = proc.line;
  frame.explicitNames = proc.optionExplicit || optionExplicit;
  const LocalLayout& layout = proc.layout;
  bool returnsValue = proc.kind == ProcKind::Function || proc.kind == ProcKind::PropertyGet;
  // The result's cell is the frame's own even where a Const run with
  // Execute later takes its name.
  if (returnsValue) {
    Cell& result = frame.OwnSlot(static_cast<std::size_t>(layout.resultSlot));
    if (!result.value.IsEmpty()) result.value = Variant();  // a ByVal parameter of the same name
  }
  for (std::size_t i = 0; i < proc.decls.vars.size(); ++i) {
    auto slot = static_cast<std::size_t>(layout.varSlots[i]);
    if (frame.slots[slot]) continue;  // a parameter or the result of that name
    Cell& cell = frame.OwnSlot(slot);
    const DimItem& v = proc.decls.vars[i];
    if (v.isArray) {
      cell.value = NewArray(v.fixedBounds);
      cell.fixedArray = !v.fixedBounds.empty();
    }
  }
  for (std::size_t i = 0; i < proc.decls.consts.size(); ++i) {
    auto slot = static_cast<std::size_t>(layout.constSlots[i]);
    // A Const takes the name's place: a cell of its own when the slot's
    // own cell already serves a parameter or the result.
    Cell* cell = nullptr;
    if (frame.slots[slot]) {
      frame.retired.push_back(std::make_shared<Cell>());
      cell = frame.retired.back().get();
      frame.slots[slot] = cell;
    } else {
      cell = &frame.OwnSlot(slot);
    }
    cell->value = proc.decls.consts[i].value;
    cell->constant = true;
  }
  ExecBlock(frame, proc.body);
  if (!returnsValue) return Variant();
  // Nothing shares the result's cell once the body has run.
  return std::exchange(frame.own[static_cast<std::size_t>(layout.resultSlot)].value, Variant());
}

std::shared_ptr<ScriptObject> Engine::NewObject(const std::string& className) {
  auto it = classes.find(className);
  if (it == classes.end()) Raise(rerr::ClassNotDefined);
  auto obj = std::make_shared<ScriptObject>(weak_from_this(), it->second);
  if (it->second->initialize) {
    std::vector<ArgSlot> none;
    CallProc(*it->second->initialize, none, obj);
  }
  return obj;
}

void Engine::Reset() {
  // Objects released here may run Class_Terminate: let them go only once
  // the engine is in its fresh state.
  NameMap oldGlobals = std::move(globals);
  Frame oldFrame = std::move(globalFrame);
  std::vector<ObjectPtr> oldSources = std::move(memberSources);
  globals.clear();
  procs.clear();
  classes.clear();
  memberSources.clear();
  namedObjects.clear();
  programs.clear();
  optionExplicit = false;
  globalFrame = Frame();
  globalFrame.global = true;
  NamesChanged();
  err.Clear();
  oldGlobals.clear();
}

void Engine::AddObject(const std::string& name, ObjectPtr object, bool addMembers) {
  if (name.empty()) Raise(err::InvalidCall);
  if (!namedObjects.insert(name).second) Raise(err::DuplicateKey, "AddObject");
  auto cell = std::make_shared<Cell>();
  cell->value = Variant(object);
  cell->constant = true;
  globals[name] = cell;
  if (addMembers && object) memberSources.push_back(object);
  NamesChanged();
}

std::vector<ProcedureInfo> Engine::Procedures() const {
  std::vector<ProcedureInfo> out;
  for (const auto& program : programs) {
    for (const auto& p : program->procs) {
      // Only the definition in force counts.
      if (FindProc(p->name) != p.get()) continue;
      out.push_back(ProcedureInfo{p->name, static_cast<int>(p->params.size()), p->kind == ProcKind::Function});
    }
  }
  return out;
}

ScriptError Engine::ToScriptError(const AutomationError& e, int line) const {
  if (auto se = dynamic_cast<const ScriptError*>(&e)) return *se;
  std::string description = e.Description();
  if (description.empty()) description = StandardDescription(e.Number());
  if (description.empty()) description = "Unknown runtime error";
  // VBScript's own run-time errors (the small numbers with a standard text)
  // carry its source; other errors keep the source the object gave, and
  // Err.Raise the one the script gave, whatever the number.
  std::string source = e.Source();
  bool standard = e.Number() > 0 && e.Number() < 1000 && !StandardDescription(e.Number()).empty();
  bool raised = dynamic_cast<const RaisedError*>(&e) != nullptr;
  if (source.empty() || (standard && !raised)) source = kRuntimeSource;
  return ScriptError(e.Number(), source, description, line, 0, false);
}

void Engine::SetErr(const ScriptError& e) {
  err.number = e.Number();
  err.description = e.Description();
  err.source = e.Source();
  err.line = e.Line();
}

}  // namespace qv::script
