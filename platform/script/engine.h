#pragma once
// Internal: the state and the tree walker behind Interpreter.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/automation/locale.h"
#include "platform/automation/object.h"
#include "platform/script/ast.h"
#include "platform/script/interpreter.h"
#include "platform/script/script_error.h"
#include "platform/script/script_host.h"

namespace qv::script {

struct Cell {
  Variant value;
  bool fixedArray = false;  // Dim a(n): ReDim refuses it, Erase empties it
  bool constant = false;    // Const, named objects, built-in constants
};
using CellPtr = std::shared_ptr<Cell>;
using NameMap = std::unordered_map<std::string, CellPtr, NoCaseHash, NoCaseEqual>;
template <class T>
using NoCaseMap = std::unordered_map<std::string, T, NoCaseHash, NoCaseEqual>;

class ScriptObject;
class ErrObject;
struct Frame;

struct ClassInfo {
  ClassPtr decl;
  NoCaseMap<ProcPtr> methods;  // Sub and Function
  NoCaseMap<ProcPtr> getters;
  NoCaseMap<ProcPtr> letters;
  NoCaseMap<ProcPtr> setters;
  std::string defaultMember;  // "" when none
  ProcPtr initialize;
  ProcPtr terminate;
};

// An argument on its way into a procedure. One that goes by reference
// names the caller's cell (`cell`, kept alive by `keep` when it was found by
// name rather than in the caller's frame); any other holds its value in
// `temp`, which the callee uses as its own while the call runs. `writeBack`
// (when set) copies the final value to where the value came from.
struct ArgSlot {
  Cell* cell = nullptr;
  CellPtr keep;
  Cell temp;
  std::function<void(const Variant&)> writeBack;

  ArgSlot() = default;
  explicit ArgSlot(Variant value) { temp.value = std::move(value); }
  Cell& Target() { return cell ? *cell : temp; }
  const Cell& Target() const { return cell ? *cell : temp; }
  Variant& Value() { return Target().value; }
  const Variant& Value() const { return Target().value; }
};

// The argument slots of one call. Their storage goes back to the engine's
// pool when the call is done, for the next call to use.
class ArgList {
 public:
  explicit ArgList(std::vector<std::vector<ArgSlot>>& pool) : pool_(pool) {
    if (!pool.empty()) {
      slots_ = std::move(pool.back());
      pool.pop_back();
    }
  }
  ArgList(ArgList&& other) noexcept : pool_(other.pool_), slots_(std::move(other.slots_)) {}
  ArgList(const ArgList&) = delete;
  ArgList& operator=(const ArgList&) = delete;
  ~ArgList() {
    slots_.clear();  // may run script code (Class_Terminate), which takes lists of its own
    if (pool_.size() < kPooled && slots_.capacity() != 0) pool_.push_back(std::move(slots_));
  }
  operator std::vector<ArgSlot>&() { return slots_; }
  std::vector<ArgSlot>& Slots() { return slots_; }

  // The pool holds at most this many (the engine reserves room for them, so
  // giving one back never allocates).
  static constexpr std::size_t kPooled = 64;

 private:
  std::vector<std::vector<ArgSlot>>& pool_;
  std::vector<ArgSlot> slots_;
};

// A Variant array with lower bounds 0 and the given upper bounds (-1: empty).
Variant NewArray(const std::vector<long>& upperBounds);

// A number or date written in the code (perhaps in parentheses), which
// comparisons with text treat apart from computed numbers.
bool IsNumericLiteral(const Expr& e);

enum class Flow { Normal, ExitFor, ExitDo, ExitProc };

// The state of one running procedure (or of the global code). Frames of
// procedures are pooled by the engine: a call takes one, and its cells and
// tables keep their storage for the next call.
struct Frame {
  // A procedure's own names by slot (ProcDecl::layout): the frame's own
  // cell of that slot, the caller's cell for a by-reference parameter, or a
  // cell in `retired`. Every cell a slot names outlives the frame's run, so
  // code may hold it by plain pointer while the procedure runs.
  std::vector<Cell*> slots;
  std::vector<Cell> own;         // one per slot; only the first slots.size() are in use
  std::vector<CellPtr> retired;  // cells a Const run with Execute put in place of a slot's
  NameMap locals;                // the procedure's other names
  bool global = false;
  const ProcDecl* proc = nullptr;
  std::shared_ptr<ScriptObject> me;
  bool resumeNext = false;
  std::vector<Variant> with;
  int line = 0;
  bool explicitNames = false;  // Option Explicit holds for the code running in it

  // Makes `n` slots, none filled yet, over own cells that are all Empty.
  void PrepareSlots(std::size_t n) {
    if (own.size() < n) own.resize(n);
    slots.assign(n, nullptr);
  }
  // Fills a slot with its own cell and returns it.
  Cell& OwnSlot(std::size_t i) {
    slots[i] = &own[i];
    return own[i];
  }
  // Lets go of what the run left behind, so the frame can serve another
  // call. What is freed may run script code (Class_Terminate), in frames
  // of its own.
  void Clear();
};

// A run stopped for good: On Error Resume Next does not catch it.
class ScriptAbort : public ScriptError {
 public:
  using ScriptError::ScriptError;
};

struct BuiltinDef;

// The Err object's state.
struct ErrState {
  std::int32_t number = 0;
  std::string description;
  std::string source;
  int line = 0;
  void Clear() { *this = ErrState(); }
};

class Engine : public std::enable_shared_from_this<Engine> {
 public:
  Engine();

  // ----- the interface behind Interpreter (engine.cpp) -----
  void AddCode(std::string_view code);
  Variant EvalText(std::string_view expression);
  void ExecuteText(std::string_view code);
  Variant Run(std::string_view name, Args& args);
  void Reset();
  void AddObject(const std::string& name, ObjectPtr object, bool addMembers);
  const ProcDecl* FindProc(std::string_view name) const;
  std::vector<ProcedureInfo> Procedures() const;

  ScriptHost host;
  bool allowUI = true;
  bool safeSubset = false;
  std::int64_t stepBudget = 0;

  // ----- running code -----
  // Runs a parsed text: registers its procedures and classes, declares its
  // names in `frame` (or globally) and runs its statements there.
  void Install(const std::shared_ptr<Program>& program, Frame& frame);
  // Runs a text given to Execute (in `frame`) or ExecuteGlobal (in the global
  // frame): Option Explicit holds for that text alone.
  void InstallExecuted(const std::shared_ptr<Program>& program, Frame& frame);
  Variant CallProc(const ProcDecl& proc, std::vector<ArgSlot>& args, const std::shared_ptr<ScriptObject>& me);
  // Calls a procedure of the script with the argument expressions of a
  // call in frame `f`, binding them straight to the new frame's slots; only
  // where CanCallDirect says the arguments need nothing more (no omitted
  // argument, no name found by name, no array element going by reference:
  // Expr::plainArgsIn).
  static bool CanCallDirect(Frame& f, const ProcDecl& proc, const Expr& call);
  Variant CallDirect(Frame& f, const ProcDecl& proc, const std::vector<ExprPtr>& args);
  // Runs a procedure in a frame whose parameters are bound: its result,
  // Dim and Const names, its body; returns its result.
  Variant RunProc(const ProcDecl& proc, Frame& frame, const std::shared_ptr<ScriptObject>& me);
  // Calls a procedure with plain arguments, writing by-reference results back.
  Variant CallProcWithArgs(const ProcDecl& proc, Args& args, const std::shared_ptr<ScriptObject>& me);
  std::shared_ptr<ScriptObject> NewObject(const std::string& className);

  // ----- statements (exec.cpp) -----
  Flow ExecBlock(Frame& f, const Block& block);
  Flow ExecGuarded(Frame& f, const Stmt& s);
  Flow Exec(Frame& f, const Stmt& s);
  // `s = s & a ...` where nothing on the right can change s: appends to s
  // where it lies and returns true; false leaves the statement untouched
  // (append.cpp).
  bool AppendInPlace(Frame& f, const Stmt& s);
  // Under On Error Resume Next, records the error in Err and returns true;
  // otherwise false (the caller rethrows). A ScriptAbort always propagates.
  bool Swallow(Frame& f, const std::exception_ptr& error);
  // Counts a statement or loop turn against the budget.
  void Step(int line) {
    ++steps;
    if (stepBudget > 0 && steps > stepBudget) TimedOut(line);
  }
  [[noreturn]] void TimedOut(int line);

  // ----- expressions (eval.cpp) -----
  Variant Eval(Frame& f, const Expr& e);
  Variant EvalCall(Frame& f, const Expr& e, bool statement);
  void Assign(Frame& f, const Expr& target, Variant value, bool isSet);
  // Where an array element named by `e` (a(1), a(1)(2) ...) is stored; null
  // when `e` names no element of an array held in a variable.
  Variant* ElementSlot(Frame& f, const Expr& e);
  ArgList MakeSlots(Frame& f, const std::vector<ExprPtr>& args);
  std::vector<std::vector<ArgSlot>> argPool;  // for ArgList
  Args SlotValues(const std::vector<ArgSlot>& slots);
  Variant WithObject(Frame& f);
  // `isGlobal` (when given) tells whether the cell found is a global variable.
  CellPtr LookupCell(Frame& f, std::string_view name, bool* isGlobal = nullptr);
  // The cell of a name the compiler bound to a slot of this frame; null
  // when it is not bound (then look it up by name).
  static Cell* SlotCell(Frame& f, const Expr& e) {
    if (e.slotOwner == f.proc && e.slot >= 0 && !f.global) return f.slots[static_cast<std::size_t>(e.slot)];
    return nullptr;
  }
  // Where the value of an operand lies when it is a literal or a variable
  // of the frame (null for any other expression, to be evaluated).
  static const Variant* InPlace(Frame& f, const Expr& e) {
    if (e.kind == ExprKind::Literal) return &e.value;
    if (e.kind == ExprKind::Name) {
      if (Cell* own = SlotCell(f, e)) return &own->value;
    }
    return nullptr;
  }
  // Whether evaluating an operand runs no code and changes nothing: a
  // literal, or a name bound to a slot (read without parentheses).
  static bool QuietOperand(Frame& f, const Expr& e) {
    return e.kind == ExprKind::Literal || (e.kind == ExprKind::Name && SlotCell(f, e));
  }
  // A slot's cell as a CellPtr that does not own it (the frame does).
  static CellPtr Unowned(Cell* cell) { return CellPtr(CellPtr(), cell); }
  // The cell of a Name expression: its slot, or found by name.
  CellPtr CellOf(Frame& f, const Expr& e) {
    if (Cell* own = SlotCell(f, e)) return Unowned(own);
    return LookupCell(f, e.name);
  }
  // What a Name that is no slot means, when the expression remembers it:
  // sets `cell` (a global variable) or `proc` and returns true.
  bool BoundName(Frame& f, const Expr& e, Cell*& cell, const ProcDecl*& proc) const {
    const Expr::Binding& b = e.binding;
    if (b.generation != bindings || b.meClass != MeClass(f)) return false;
    if (!f.global && !f.locals.empty() && f.locals.count(e.name)) return false;
    cell = static_cast<Cell*>(b.global);
    proc = b.proc;
    return true;
  }
  // Remembers a global variable or a procedure for a Name (no slot).
  void BindName(Frame& f, const Expr& e, Cell* global, const ProcDecl* proc) const {
    e.binding = Expr::Binding{bindings, MeClass(f), global, proc};
  }
  static const void* MeClass(const Frame& f);
  // Declares a text's Dim and Const names in a frame: its slots where the
  // procedure has the name, else its other names (or the globals).
  void DeclareInFrame(Frame& f, const Declarations& decls);
  // The cell a name is written through, created when undeclared and allowed.
  CellPtr CellForWrite(Frame& f, std::string_view name);
  // Whether a name that is no variable names a procedure, built-in, constant
  // or member of a named object.
  bool IsCallable(Frame& f, std::string_view name);
  void DeclareVars(NameMap& into, const Declarations& decls);
  std::vector<long> Subscripts(Frame& f, const std::vector<ExprPtr>& args);

  // ----- objects of the script's classes (script_class.cpp) -----
  Variant MemberGet(Frame& f, const Variant& target, const std::string& name, std::vector<ArgSlot>& slots,
                    bool statement);
  void MemberAssign(Frame& f, const Variant& target, const std::string& name, std::vector<ArgSlot>& slots,
                    const Variant& value, bool isSet);

  // ----- errors -----
  ScriptError ToScriptError(const AutomationError& e, int line) const;
  void SetErr(const ScriptError& e);
  ErrState err;
  std::shared_ptr<ErrObject> errObject;

  // ----- global state -----
  NameMap globals;
  NoCaseMap<ProcPtr> procs;
  NoCaseMap<std::shared_ptr<const ClassInfo>> classes;
  std::vector<ObjectPtr> memberSources;  // AddObject(..., addMembers = True)
  std::unordered_set<std::string, NoCaseHash, NoCaseEqual> namedObjects;
  std::vector<std::shared_ptr<Program>> programs;  // keeps the trees alive
  bool optionExplicit = false;  // some text added with AddCode asked for it (holds until Reset)
  Frame globalFrame;

  // One level of nested running (a procedure call, or the code Eval and
  // Execute compile and run) counted against the depth and stack limits:
  // raises 28 (out of stack space) past them.
  class Nesting {
   public:
    explicit Nesting(Engine& e);
    ~Nesting() { --engine_.depth; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

   private:
    Engine& engine_;
  };

  // Counts every change to the names a Name may mean (globals, procedures,
  // named objects, any frame's names found by name): what an expression
  // remembers of an older count no longer holds. Each count is new to every
  // engine of the program: compiled texts are shared between engines, and
  // what one remembers in them never matches another's count.
  static std::uint64_t NewBindingsCount();
  std::uint64_t bindings = NewBindingsCount();
  void NamesChanged() { bindings = NewBindingsCount(); }

  // Frames of calls that ended, for the next calls to take.
  std::vector<std::unique_ptr<Frame>> spareFrames;
  // A procedure's frame for the length of one call.
  class FrameLease {
   public:
    explicit FrameLease(Engine& e);
    ~FrameLease();
    FrameLease(const FrameLease&) = delete;
    FrameLease& operator=(const FrameLease&) = delete;
    Frame& Get() { return *frame_; }

   private:
    Engine& engine_;
    std::unique_ptr<Frame> frame_;
  };

  std::int64_t steps = 0;
  int depth = 0;
  std::uintptr_t stackBase = 0;  // where the outermost run entered
  // SetLocale's choice; in force on the thread while the engine runs.
  const vb::Locale* locale = &vb::EnglishUnitedStates();
  std::uint32_t rndSeed = 0x50000;
  float rndLast = 0;

  // Starts counting steps for one outside call.
  struct RunScope {
    explicit RunScope(Engine& e);
    ~RunScope();
    Engine& engine;
    bool outer;
    const vb::Locale* savedLocale = nullptr;
  };
  int runNesting = 0;
};

}  // namespace qv::script
