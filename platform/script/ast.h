#pragma once
// The syntax tree the parser builds and the interpreter walks.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/automation/variant.h"

namespace qv::script {

enum class Op {
  Pow, Neg, Mul, Div, IntDiv, Mod, Add, Sub, Concat,
  Eq, Ne, Lt, Gt, Le, Ge, Is,
  Not, And, Or, Xor, Eqv, Imp,
};

struct Expr;
using ExprPtr = std::unique_ptr<Expr>;

enum class ExprKind {
  Literal,  // value
  Name,     // name: a variable, constant, procedure or built-in
  Member,   // target.name; target null means the object of the enclosing With
  Call,     // target(args): procedure call, array element or default member
  Unary,    // op target
  Binary,   // target op right
  Paren,    // (target): forces a value (arguments in parentheses go by value)
  New,      // New name
  Me,       // Me
  Nothing,  // Nothing
};

struct ProcDecl;

struct Expr {
  ExprKind kind = ExprKind::Literal;
  int line = 0;
  int depth = 1;  // height of the tree below, bounded so evaluation cannot exhaust the stack
  // A Name that is one of the procedure's own names (see LocalLayout): its
  // slot in the frames of `slotOwner`; -1 for any other name.
  int slot = -1;
  const ProcDecl* slotOwner = nullptr;
  // Another Name: what it was found to mean when last evaluated (a global
  // variable or a procedure of the script), good while the engine's names
  // stay as they were (Engine::bindings) and the frame has no name of its
  // own that hides it.
  struct Binding {
    std::uint64_t generation = 0;  // 0: nothing remembered
    const void* meClass = nullptr;  // the class whose code it was evaluated in
    void* global = nullptr;         // the global variable's Cell
    const ProcDecl* proc = nullptr;
  };
  mutable Binding binding;
  // A Call whose arguments can be bound straight to a callee's slots (each
  // one a slot of the procedure it stands in, or an expression that is
  // neither a name nor a name with parentheses; none left out): that
  // procedure. Null for any other call.
  const ProcDecl* plainArgsIn = nullptr;
  Variant value;
  std::string name;
  Op op = Op::Add;
  ExprPtr target;
  ExprPtr right;
  std::vector<ExprPtr> args;  // a null entry is an omitted argument
};

struct Stmt;
using StmtPtr = std::unique_ptr<Stmt>;
using Block = std::vector<StmtPtr>;

enum class StmtKind {
  Call,        // call: a procedure or method call made as a statement
  Assign,      // target = value
  SetAssign,   // Set target = value
  Dim,         // allocates the arrays a Dim declares (dims)
  ReDim,
  Erase,
  If,
  Select,
  For,
  ForEach,
  Do,
  While,
  With,
  OnErrorResumeNext,
  OnErrorGoto0,
  Exit,
  Nop,  // Dim, Const, Option Explicit (all compile-time), Stop
};

enum class ExitKind { Sub, Function, Property, For, Do };
enum class LoopTest { None, While, Until };

struct DimItem {
  std::string name;
  int line = 0;
  bool isArray = false;            // declared with parentheses
  std::vector<long> fixedBounds;   // Dim: constant upper bounds (empty for "x()")
  std::vector<ExprPtr> bounds;     // ReDim: upper bounds
};

struct ConstItem {
  std::string name;
  int line = 0;
  Variant value;
};

// What a scope declares with Dim and Const. VBScript makes these names exist
// from the start of their scope, wherever the statement stands in it.
struct Declarations {
  std::vector<DimItem> vars;
  std::vector<ConstItem> consts;
};

struct CaseClause {
  std::vector<ExprPtr> tests;  // the values compared; empty: Case Else
  bool isElse = false;
  int line = 0;
  Block body;
};

struct IfBranch {
  ExprPtr condition;  // null: Else
  int line = 0;
  Block body;
};

struct Stmt {
  StmtKind kind = StmtKind::Nop;
  int line = 0;
  ExprPtr target;  // Call/Assign/Set target; For variable; With object; Select subject
  ExprPtr value;   // assigned value; For start; ForEach collection; Do/While condition
  ExprPtr limit;   // For end
  ExprPtr step;    // For step
  std::vector<DimItem> dims;                                 // ReDim, Erase (names)
  bool preserve = false;                                     // ReDim Preserve
  bool callKeyword = false;                                  // "Call x"
  std::string name;                                          // For/For Each variable
  std::vector<IfBranch> branches;                            // If
  std::vector<CaseClause> cases;                             // Select
  LoopTest test = LoopTest::None;                            // Do
  bool testAtEnd = false;                                    // Do ... Loop While
  ExitKind exit = ExitKind::Sub;
  Block body;
};

struct Param {
  std::string name;
  bool byVal = false;
  bool isArray = false;  // "x()" in the parameter list
};

enum class ProcKind { Sub, Function, PropertyGet, PropertyLet, PropertySet };

// The names a procedure has from its first statement on: its parameters,
// its result (Function, Property Get), its Dim and Const names. Each has a
// slot in the procedure's frame, and the names its body uses are bound to
// their slots once, when the text is compiled, instead of being looked up
// at every use. Other names (undeclared variables, names that code run
// with Execute declares) are still found by name.
struct LocalLayout {
  std::vector<std::string> names;  // the name of each slot
  std::vector<int> paramSlots;     // per parameter
  int resultSlot = -1;
  std::vector<int> varSlots;    // per Dim name (decls.vars)
  std::vector<int> constSlots;  // per Const name (decls.consts)
  // The slot of a name, -1 when it is none of these.
  int Find(std::string_view name) const;
};

struct ProcDecl {
  ProcKind kind = ProcKind::Sub;
  std::string name;
  bool isPublic = true;
  bool isDefault = false;
  bool optionExplicit = false;  // the text declaring it has Option Explicit
  int line = 0;
  std::vector<Param> params;
  Declarations decls;
  Block body;
  LocalLayout layout;
};
using ProcPtr = std::shared_ptr<const ProcDecl>;

// Lays out a procedure's own names and binds its body's uses of them.
void ResolveLocals(ProcDecl& proc);

struct FieldDecl {
  DimItem item;
  bool isPublic = true;
};

struct ClassDecl {
  std::string name;
  int line = 0;
  std::vector<FieldDecl> fields;
  std::vector<ProcPtr> procs;
};
using ClassPtr = std::shared_ptr<const ClassDecl>;

// One compiled text: top-level statements in order, procedures and classes.
struct Program {
  bool optionExplicit = false;
  Declarations decls;
  Block statements;
  std::vector<ProcPtr> procs;
  std::vector<ClassPtr> classes;
};

}  // namespace qv::script
