// `s = s & a & b`: the text grows where it lies. Done as written, each
// such statement copies the whole of s, so a loop building a text this way
// costs time in the square of its length; here s keeps its spare room and
// the loop costs time in proportion to the length.
//
// The right side is worked out before s is touched, which is the same as
// reading s first only while nothing on the right can change s: the
// shortcut is taken when every operand only reads variables, constants and
// built-ins without effects. A call of the script's procedures, a member of
// an object, or a value that is an object (whose default member may run
// script code) takes the statement the way it is written.
#include <array>

#include "platform/script/builtins.h"
#include "platform/script/engine.h"
#include "platform/script/operators.h"
#include "platform/script/script_class.h"

namespace qv::script {

namespace {

// More operands than this in one statement take the general way.
constexpr std::size_t kMaxAppended = 16;

bool AppendOperandReadsOnly(Engine& engine, Frame& f, const Expr& e, bool top);

// A name, with `args` when written with parentheses. `top`: an operand of
// the & itself, whose value is looked at before it is used, so an array
// element (which may hold an object) is allowed there only.
bool AppendNameReadsOnly(Engine& engine, Frame& f, const Expr& nameExpr, const std::vector<ExprPtr>* args,
                         bool top) {
  const std::string& name = nameExpr.name;
  CellPtr cell = engine.CellOf(f, nameExpr);
  // Inside a function its name with parentheses calls it again.
  if (cell && args && !f.global && f.proc && EqualsNoCase(name, f.proc->name) && !cell->value.IsArray() &&
      !cell->value.IsObject())
    cell = nullptr;
  if (cell) {
    const Variant& v = cell->value;
    if (v.IsObject()) return false;
    if (!args) return true;
    if (!v.IsArray() || !top) return false;
    for (const auto& a : *args) {
      if (!a || !AppendOperandReadsOnly(engine, f, *a, false)) return false;
    }
    return true;
  }
  if (f.me && f.me->HasProcedure(name, true)) return false;
  if (engine.FindProc(name)) return false;
  for (const auto& source : engine.memberSources) {
    if (source->HasMember(name)) return false;
  }
  if (const BuiltinDef* b = FindBuiltin(name)) {
    if (b->effects) return false;
    if (args) {
      for (const auto& a : *args) {
        if (a && !AppendOperandReadsOnly(engine, f, *a, false)) return false;
      }
    }
    return true;
  }
  // A constant, or a name that is nothing yet (Empty, or 500 under Option
  // Explicit); with parentheses either raises.
  return !args;
}

bool AppendOperandReadsOnly(Engine& engine, Frame& f, const Expr& e, bool top) {
  switch (e.kind) {
    case ExprKind::Literal: return true;
    case ExprKind::Paren: return AppendOperandReadsOnly(engine, f, *e.target, top);
    case ExprKind::Unary: return AppendOperandReadsOnly(engine, f, *e.target, false);
    case ExprKind::Binary:
      return e.op != Op::Is && AppendOperandReadsOnly(engine, f, *e.target, false) &&
             AppendOperandReadsOnly(engine, f, *e.right, false);
    case ExprKind::Name: return AppendNameReadsOnly(engine, f, e, nullptr, top);
    case ExprKind::Call:
      return e.target->kind == ExprKind::Name && AppendNameReadsOnly(engine, f, *e.target, &e.args, top);
    default: return false;
  }
}

}  // namespace

bool Engine::AppendInPlace(Frame& f, const Stmt& s) {
  const Expr& target = *s.target;
  if (target.kind != ExprKind::Name) return false;
  // The operands of the chain ((s & a) & b), last first.
  std::array<const Expr*, kMaxAppended> operands{};
  std::size_t count = 0;
  const Expr* left = s.value.get();
  while (left->kind == ExprKind::Binary && left->op == Op::Concat) {
    if (count == operands.size()) return false;
    operands[count++] = left->right.get();
    left = left->target.get();
  }
  if (count == 0 || left->kind != ExprKind::Name || !EqualsNoCase(left->name, target.name)) return false;
  CellPtr cell = CellOf(f, target);
  if (!cell || cell->constant || !cell->value.IsString()) return false;
  for (std::size_t i = 0; i < count; ++i) {
    if (!AppendOperandReadsOnly(*this, f, *operands[i], true)) return false;
  }
  std::string tail;
  for (std::size_t i = count; i-- > 0;) {
    Variant v = Eval(f, *operands[i]);
    if (v.IsObject()) {
      // Its default value may run script code: from here on as written,
      // with s as it was (nothing before could change it).
      Variant result(cell->value.AsString() + tail);
      result = BinaryOp(Op::Concat, result, v);
      for (std::size_t j = i; j-- > 0;) result = BinaryOp(Op::Concat, result, Eval(f, *operands[j]));
      Assign(f, target, result, false);
      return true;
    }
    if (v.IsArray()) Raise(err::TypeMismatch);
    if (v.IsString()) tail += v.AsString();
    else if (!v.IsNull()) tail += v.ToString();
  }
  cell->value.StringMut() += tail;
  return true;
}

}  // namespace qv::script
