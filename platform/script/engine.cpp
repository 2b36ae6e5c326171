#include "platform/script/engine.h"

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

// The most cells of ended frames kept for reuse.
constexpr std::size_t kMaxSpareCells = 1024;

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
  spareCells.reserve(kMaxSpareCells);  // so that keeping a cell never allocates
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
    CellPtr& held = f.slots[static_cast<std::size_t>(slot)];
    f.retired.push_back(std::move(held));
    held = std::move(cell);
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

void Engine::AddCode(std::string_view code) {
  auto program = ParseProgram(code);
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
  for (std::size_t i = 0; i < args.size(); ++i) {
    auto cell = std::make_shared<Cell>();
    cell->value = args[i];
    slots.push_back(ArgSlot{cell, [&args, i](const Variant& v) { args[i] = v; }});
  }
  return CallProc(proc, slots, me);
}

void Engine::RecycleSlots(Frame& f) {
  for (std::size_t i = 0; i < f.slots.size(); ++i) {
    CellPtr& cell = f.slots[i];
    if (!cell || cell.use_count() != 1 || spareCells.size() >= kMaxSpareCells) continue;
    // The value goes last: letting it go may run script code (Class_Terminate).
    Variant old = std::move(cell->value);
    *cell = Cell();
    spareCells.push_back(std::move(cell));
  }
}

Variant Engine::CallProc(const ProcDecl& proc, std::vector<ArgSlot>& args, const std::shared_ptr<ScriptObject>& me) {
  if (args.size() != proc.params.size()) Raise(err::WrongArguments, proc.name);
  Nesting nesting(*this);

  Frame frame;
  frame.proc = &proc;
  frame.me = me;
  frame.line = proc.line;
  frame.explicitNames = proc.optionExplicit || optionExplicit;
  const LocalLayout& layout = proc.layout;
  frame.slots.resize(layout.names.size());
  for (std::size_t i = 0; i < args.size(); ++i) {
    const Param& p = proc.params[i];
    ArgSlot& arg = args[i];
    if (arg.cell && arg.cell->value.IsMissing()) arg.cell->value = Variant();
    CellPtr cell;
    if (p.byVal || !arg.cell) {
      cell = NewCell();
      if (arg.cell) cell->value = arg.cell->value;
    } else if (arg.writeBack) {
      cell = arg.cell;  // read again for the write-back after the call
    } else {
      // The frame takes over the argument's share of the cell: nobody reads
      // the argument after the call, and its count is not touched twice.
      cell = std::move(arg.cell);
    }
    frame.slots[static_cast<std::size_t>(layout.paramSlots[i])] = std::move(cell);
  }
  bool returnsValue = proc.kind == ProcKind::Function || proc.kind == ProcKind::PropertyGet;
  // The frame keeps the result's cell alive (a Const run with Execute that
  // takes its name retires it into the frame).
  Cell* result = nullptr;
  if (returnsValue) {
    CellPtr& slot = frame.slots[static_cast<std::size_t>(layout.resultSlot)];
    slot = NewCell();
    result = slot.get();
  }
  for (std::size_t i = 0; i < proc.decls.vars.size(); ++i) {
    CellPtr& cell = frame.slots[static_cast<std::size_t>(layout.varSlots[i])];
    if (cell) continue;  // a parameter or the result of that name
    const DimItem& v = proc.decls.vars[i];
    cell = NewCell();
    if (v.isArray) {
      cell->value = NewArray(v.fixedBounds);
      cell->fixedArray = !v.fixedBounds.empty();
    }
  }
  for (std::size_t i = 0; i < proc.decls.consts.size(); ++i) {
    auto cell = std::make_shared<Cell>();
    cell->value = proc.decls.consts[i].value;
    cell->constant = true;
    frame.slots[static_cast<std::size_t>(layout.constSlots[i])] = std::move(cell);
  }
  Variant out;
  {
    struct Recycle {
      Engine& engine;
      Frame& frame;
      ~Recycle() { engine.RecycleSlots(frame); }
    } recycle{*this, frame};
    ExecBlock(frame, proc.body);
    for (std::size_t i = 0; i < args.size(); ++i) {
      if (!proc.params[i].byVal && args[i].writeBack) args[i].writeBack(args[i].cell->value);
    }
    if (returnsValue) {
      // The frame ends here: the result is moved out unless something else
      // still shares its cell.
      const CellPtr& slot = frame.slots[static_cast<std::size_t>(layout.resultSlot)];
      if (slot.get() == result && slot.use_count() == 1) out = std::exchange(result->value, Variant());
      else out = result->value;
    }
  }
  return out;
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
  // carry its source; other errors keep the source the object gave.
  std::string source = e.Source();
  bool standard = e.Number() > 0 && e.Number() < 1000 && !StandardDescription(e.Number()).empty();
  if (source.empty() || standard) source = kRuntimeSource;
  return ScriptError(e.Number(), source, description, line, 0, false);
}

void Engine::SetErr(const ScriptError& e) {
  err.number = e.Number();
  err.description = e.Description();
  err.source = e.Source();
  err.line = e.Line();
}

}  // namespace qv::script
