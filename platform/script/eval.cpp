// Expressions, names, calls and assignments.
#include "platform/script/builtins.h"
#include "platform/script/engine.h"
#include "platform/script/operators.h"
#include "platform/script/regexp.h"
#include "platform/script/script_class.h"

namespace qv::script {

namespace {

// Gives null for a plain value, for Nothing and for a host object, so MemberGet and MemberAssign
// can use the result to choose between a script class and the host's own call path.
ScriptObject* AsScriptObject(const Variant& v) {
  if (!v.IsObject() || !v.AsObject()) return nullptr;
  return dynamic_cast<ScriptObject*>(v.AsObject().get());
}

// The result points into the array's own storage, so it must be copied before anything resizes or
// replaces that array.
const Variant& Element(const Variant& array, const std::vector<long>& subs) {
  const SafeArray& a = array.AsArray();
  return a.data[a.Offset(subs)];
}

// The one subscript of a(i), or nothing when there are more or it is left out.
bool SingleSubscript(const std::vector<ExprPtr>& args) { return args.size() == 1 && args[0]; }

}  // namespace

// A number or date written in the code, perhaps in parentheses.
bool IsNumericLiteral(const Expr& e) {
  // The walk passes through parentheses only, so ((5)) counts as a literal, while a Unary node
  // stops it and gives false.
  const Expr* x = &e;
  while (x->kind == ExprKind::Paren) x = x->target.get();
  if (x->kind != ExprKind::Literal) return false;
  const Variant& v = x->value;
  // Numbers and dates are what remains once text, booleans, Null and Empty are ruled out.
  return !v.IsString() && !v.IsBoolean() && !v.IsNull() && !v.IsEmpty();
}

// The class's address serves as its identity, and null stands for code running outside a class.
const void* Engine::MeClass(const Frame& f) { return f.me ? &f.me->Class() : nullptr; }

// Searches from the inside out: the procedure's slots, the frame's named locals, the fields of Me,
// then the globals. Null means no variable was found, and also that a method of Me hides a global
// of that name. isGlobal becomes true only when the last step finds the cell.
CellPtr Engine::LookupCell(Frame& f, std::string_view name, bool* isGlobal) {
  if (isGlobal) *isGlobal = false;
  if (!f.global) {
    if (f.proc) {
      int slot = f.proc->layout.Find(name);
      // A slot that is still empty does not end the search, which goes on to the named locals, the
      // fields and the globals.
      if (slot >= 0 && f.slots[static_cast<std::size_t>(slot)]) return Unowned(f.slots[static_cast<std::size_t>(slot)]);
    }
    auto it = f.locals.find(name);
    if (it != f.locals.end()) return it->second;
  }
  if (f.me) {
    if (CellPtr c = f.me->Field(name, true)) return c;
    // The class's own methods and properties hide global names.
    if (f.me->HasProcedure(name, true)) return nullptr;
  }
  auto it = globals.find(name);
  if (it == globals.end()) return nullptr;
  if (isGlobal) *isGlobal = true;
  return it->second;
}

// MakeSlots asks this before turning an unknown name into a variable. Constants count too, since
// they must be read rather than created afresh.
bool Engine::IsCallable(Frame& f, std::string_view name) {
  if (f.me && f.me->HasProcedure(name, true)) return true;
  if (FindProc(name) || FindBuiltin(name) || FindConstant(name)) return true;
  for (const auto& source : memberSources) {
    if (source->HasMember(name)) return true;
  }
  return false;
}

// Returns the existing cell or creates one, in the globals for global code and otherwise in the
// frame's locals. An existing cell may be a constant, so a caller about to store a value has to
// check that itself.
CellPtr Engine::CellForWrite(Frame& f, std::string_view name) {
  if (CellPtr c = LookupCell(f, name)) return c;
  // A procedure's name is no undefined variable, Option Explicit or not.
  if (FindProc(name) || FindBuiltin(name) || FindConstant(name)) Raise(rerr::IllegalAssignment);
  if (f.explicitNames) Raise(err::VariableUndefined);
  auto cell = std::make_shared<Cell>();
  (f.global ? globals : f.locals)[std::string(name)] = cell;
  // The new name can now answer a lookup that found something else or nothing before, so the
  // change is announced as soon as the cell is in place.
  NamesChanged();
  return cell;
}

// The innermost With comes last on the stack. A With whose object failed under On Error Resume
// Next pushes Nothing, so this succeeds there and the member access raises ObjectRequired instead.
Variant Engine::WithObject(Frame& f) {
  if (f.with.empty()) Raise(err::ObjectRequired);
  return f.with.back();
}

// Reads the subscripts from left to right. This may run script code, so callers do it before
// taking a reference to the array's data.
std::vector<long> Engine::Subscripts(Frame& f, const std::vector<ExprPtr>& args) {
  std::vector<long> subs;
  for (const auto& a : args) {
    if (!a) Raise(err::SubscriptOutOfRange);
    subs.push_back(Eval(f, *a).ToLong());
  }
  return subs;
}

// These are copies: what a callee changes in them reaches the script's variables only if the
// caller copies it back, as MemberGet does.
Args Engine::SlotValues(const std::vector<ArgSlot>& slots) {
  Args args;
  args.reserve(slots.size());
  for (const auto& s : slots) args.push_back(s.Value());
  return args;
}

// Each argument ends up in one of three forms: a variable's cell shared with the callee, an array
// element copied into temp with a writeBack, or a plain value in temp that leaves the caller's
// data alone.
ArgList Engine::MakeSlots(Frame& f, const std::vector<ExprPtr>& args) {
  ArgList list(argPool);
  std::vector<ArgSlot>& slots = list.Slots();
  slots.reserve(args.size());
  for (const auto& a : args) {
    ArgSlot& slot = slots.emplace_back();
    if (!a) {
      // An argument left out still takes its place, so f(1,,3) gives three slots and the 3 stays
      // third.
      slot.temp.value = Variant::Missing();
    } else if (a->kind == ExprKind::Name) {
      // A variable goes by reference: the callee shares its cell.
      if (Cell* own = SlotCell(f, *a)) {
        // A constant goes as a copy, so the callee can change its parameter without changing the
        // constant.
        if (own->constant) slot.temp.value = own->value;
        else slot.cell = own;
        continue;
      }
      CellPtr c = LookupCell(f, a->name);
      // A name that is nothing yet becomes a variable the callee can fill.
      if (!c && !IsCallable(f, a->name)) c = CellForWrite(f, a->name);
      if (c && !c->constant) {
        // The slot keeps a share in the cell as well as the bare pointer. The pointer is taken
        // first because the move on the next line empties c.
        slot.cell = c.get();
        slot.keep = std::move(c);
      } else {
        // A constant is copied here, and a function named without parentheses is called and its
        // result passed.
        slot.temp.value = Eval(f, *a);
      }
    } else if (a->kind == ExprKind::Call && a->target->kind == ExprKind::Name) {
      // An array element goes by reference too: copied back after the call.
      CellPtr c = CellOf(f, *a->target);
      if (c && c->value.IsArray()) {
        // The subscripts are read once and kept. If Foo a(i), i changes i from 2 to 5, the result
        // still goes back to a(2).
        std::vector<long> subs = Subscripts(f, a->args);
        slot.temp.value = Element(c->value, subs);
        // Holding c by value keeps the variable alive until the copy back. The offset is worked
        // out again then, because the callee may have resized the array.
        slot.writeBack = [c, subs](const Variant& v) {
          // The callee may have stored something other than an array in the variable, which leaves
          // no element to write to.
          if (!c->value.IsArray()) return;
          SafeArray& arr = c->value.ArrayMut();
          arr.data[arr.Offset(subs)] = v;
        };
      } else {
        slot.temp.value = Eval(f, *a);
      }
    } else {
      // An argument in parentheses arrives here as a Paren node, so Foo (x) passes a copy and x
      // keeps its value.
      slot.temp.value = Eval(f, *a);
    }
  }
  return list;
}

Variant Engine::Eval(Frame& f, const Expr& e) {
  switch (e.kind) {
    case ExprKind::Literal: return e.value;
    case ExprKind::Nothing: return Variant::Nothing();
    case ExprKind::Me:
      if (!f.me) Raise(err::ObjectRequired);
      return Variant(ObjectPtr(f.me));
    case ExprKind::New:
      // New RegExp is the built-in class, even where the script declares one.
      if (IsBuiltinClass(e.name)) return Variant(NewBuiltinObject(e.name));
      if (!classes.count(e.name)) {
        // The name is looked up as a variable first.
        if (f.explicitNames && !LookupCell(f, e.name)) Raise(err::VariableUndefined);
        Raise(rerr::ClassNotDefined);
      }
      return Variant(ObjectPtr(NewObject(e.name)));
    case ExprKind::Paren: return Eval(f, *e.target);
    case ExprKind::Unary: {
      Variant v = Eval(f, *e.target);
      return e.op == Op::Neg ? Negate(v) : NotOp(v);
    }
    case ExprKind::Binary: {
      // Operands that are the frame's variables or literals are read where
      // they lie. The left one only when reading the right one cannot change
      // it; neither when one holds an object, whose default value (script
      // code) could change the other.
      Variant heldA, heldB;
      // In x + F(), where F may assign x, the left side has to be copied before F runs. In x + 1
      // nothing can change x, so it is read in place.
      const Variant* a = QuietOperand(f, *e.right) ? InPlace(f, *e.target) : nullptr;
      if (!a) a = &(heldA = Eval(f, *e.target));
      const Variant* b = InPlace(f, *e.right);
      if (!b) b = &(heldB = Eval(f, *e.right));
      if (a->IsObject() || b->IsObject()) {
        // Only an operand still read in place is copied. One that was evaluated already lies in
        // its held variable.
        if (a != &heldA) a = &(heldA = *a);
        if (b != &heldB) b = &(heldB = *b);
      }
      // Is compares the objects themselves, so it is settled before BinaryOp gets the operands.
      if (e.op == Op::Is) return Variant(SameObject(*a, *b));
      // Only comparisons tell a number written in the code from another.
      bool comparison = e.op == Op::Eq || e.op == Op::Ne || e.op == Op::Lt || e.op == Op::Gt || e.op == Op::Le ||
                        e.op == Op::Ge;
      if (!comparison) return BinaryOp(e.op, *a, *b);
      return BinaryOp(e.op, *a, *b, IsNumericLiteral(*e.target), IsNumericLiteral(*e.right));
    }
    case ExprKind::Name:
      // The frame's own variable: its value (a Name without parentheses is
      // read, whatever it holds).
      if (Cell* own = SlotCell(f, e)) return own->value;
      return EvalCall(f, e, false);
    case ExprKind::Member:
    case ExprKind::Call: return EvalCall(f, e, false);
  }
  return Variant();
}

// Reads a name, a member or a call. As a statement (`statement`), methods
// are called rather than read, and a name that is no procedure raises 13.
Variant Engine::EvalCall(Frame& f, const Expr& e, bool statement) {
  // A bare name or member is its own target with an empty argument list, so x and x() share the
  // code below and only hasParens tells them apart.
  const Expr& target = e.kind == ExprKind::Call ? *e.target : e;
  static const std::vector<ExprPtr> kNoArgs;
  const std::vector<ExprPtr>& argExprs = e.kind == ExprKind::Call ? e.args : kNoArgs;
  bool hasParens = e.kind == ExprKind::Call;

  switch (target.kind) {
    case ExprKind::Name: {
      const std::string& name = target.name;
      // A slot's cell lives as long as the frame; another is held here.
      CellPtr held;
      Cell* cell = SlotCell(f, target);
      const ProcDecl* boundProc = nullptr;
      if (!cell) {
        Cell* global = nullptr;
        if (BoundName(f, target, global, boundProc) && global && !hasParens && !statement) return global->value;
        if (!boundProc) {
          bool isGlobal = false;
          held = LookupCell(f, name, &isGlobal);
          cell = held.get();
          // Only a global is bound to the expression. A local or a field belongs to this frame or
          // object, and the same code may run next with another.
          if (isGlobal) BindName(f, target, cell, nullptr);
        }
      }
      // Inside a function its name with parentheses is a recursive call, not
      // its result variable.
      if (cell && hasParens && !f.global && f.proc && EqualsNoCase(name, f.proc->name) &&
          !cell->value.IsArray() && !cell->value.IsObject())
        cell = nullptr;
      // A variable wins over every procedure, host member, built-in function and constant of the
      // same name, since this block always returns or raises.
      if (cell) {
        const Variant& v = cell->value;
        if (v.IsArray() && hasParens) {
          if (SingleSubscript(argExprs)) {
            // The subscript comes before the array reference because evaluating it may run code
            // that resizes the array.
            long sub = Eval(f, *argExprs[0]).ToLong();
            const SafeArray& a = v.AsArray();
            return a.data[a.Offset(sub)];
          }
          return Element(v, Subscripts(f, argExprs));
        }
        if (v.IsObject() && (hasParens || statement)) {
          auto slots = MakeSlots(f, argExprs);
          // The empty name asks for the default member, so o(1) on an object variable reads its
          // default property with the argument 1.
          return MemberGet(f, v, "", slots, statement);
        }
        if (hasParens || statement) Raise(err::TypeMismatch);
        return v;
      }
      if (boundProc) {
        // The direct way takes the argument expressions unevaluated; the general way below needs
        // them turned into slots first.
        if (CanCallDirect(f, *boundProc, e)) return CallDirect(f, *boundProc, argExprs);
        auto slots = MakeSlots(f, argExprs);
        return CallProc(*boundProc, slots, nullptr);
      }
      if (f.me && f.me->HasProcedure(name, true)) {
        auto slots = MakeSlots(f, argExprs);
        return f.me->Invoke(*this, name, slots, true);
      }
      if (const ProcDecl* p = FindProc(name)) {
        BindName(f, target, nullptr, p);
        if (CanCallDirect(f, *p, e)) return CallDirect(f, *p, argExprs);
        auto slots = MakeSlots(f, argExprs);
        return CallProc(*p, slots, nullptr);
      }
      // Host members are tried after the script's own procedures but before the built-in
      // functions, so a host member hides a built-in of the same name.
      for (const auto& source : memberSources) {
        if (source->HasMember(name)) {
          auto slots = MakeSlots(f, argExprs);
          return MemberGet(f, Variant(source), name, slots, statement);
        }
      }
      if (const BuiltinDef* b = FindBuiltin(name)) {
        auto slots = MakeSlots(f, argExprs);
        // Built-in functions get values only, so they cannot change the variables passed to them.
        Args args = SlotValues(slots);
        return CallBuiltin(*b, *this, f, args);
      }
      if (const Variant* c = FindConstant(name)) {
        if (hasParens || statement) Raise(err::TypeMismatch);
        return *c;
      }
      if (hasParens || statement) Raise(err::TypeMismatch);
      if (f.explicitNames) Raise(err::VariableUndefined);
      // Without Option Explicit a name comes into being on first use.
      (f.global ? globals : f.locals)[name] = std::make_shared<Cell>();
      NamesChanged();
      return Variant();
    }
    case ExprKind::Member: {
      // A member with no object before it, such as .Name, belongs to the innermost With. The
      // object is evaluated before the arguments.
      Variant object = target.target ? Eval(f, *target.target) : WithObject(f);
      auto slots = MakeSlots(f, argExprs);
      return MemberGet(f, object, target.name, slots, statement);
    }
    default: {
      // a(1)(2), Me(1), (expr)(1): index or call the default member of the value.
      Variant v = Eval(f, target);
      // Without parentheses an expression simply yields its value. As a statement it must be an
      // object, whose default member is then called below.
      if (!hasParens) {
        if (statement && !v.IsObject()) Raise(err::TypeMismatch);
        if (!statement) return v;
      }
      if (v.IsArray()) return Element(v, Subscripts(f, argExprs));
      if (v.IsObject()) {
        auto slots = MakeSlots(f, argExprs);
        return MemberGet(f, v, "", slots, statement);
      }
      Raise(err::TypeMismatch);
    }
  }
}

Variant Engine::MemberGet(Frame& f, const Variant& target, const std::string& name, std::vector<ArgSlot>& slots,
                          bool statement) {
  if (!target.IsObject() || !target.AsObject()) Raise(err::ObjectRequired);
  // Script classes take the slots themselves, so their parameters can share the caller's cells.
  // They return before the host locale is set, so their code keeps the script's locale. The last
  // argument tells whether the object is calling itself.
  if (ScriptObject* so = AsScriptObject(target)) return so->Invoke(*this, name, slots, so == f.me.get());
  Object& obj = *target.AsObject();
  Args args = SlotValues(slots);
  // The host's objects work in their own fixed locale, whatever the script
  // chose with SetLocale (its arguments are already converted).
  vb::ScopedLocale hostLocale(vb::EnglishUnitedStates());
  Variant result = statement ? obj.Call(name, args) : obj.Get(name, args);
  // Bit i of the mask marks argument i as one the host may change: a mask of 5 (binary 101) copies
  // the first and third back.
  std::uint64_t mask = slots.empty() ? 0 : obj.ByRefMask(name);
  // The limit of 64 matches the width of the mask, as a shift by 64 or more is undefined. The
  // check on args covers a host that shortened the list.
  for (std::size_t i = 0; i < slots.size() && i < 64 && i < args.size(); ++i) {
    if (!((mask >> i) & 1U)) continue;
    slots[i].Value() = args[i];
    // An array element's slot holds only a copy, so the changed value must also go through
    // writeBack to reach the array.
    if (slots[i].writeBack) slots[i].writeBack(args[i]);
  }
  return result;
}

// Follows the same split as MemberGet, but a host object's changes to the arguments are not copied
// back.
void Engine::MemberAssign(Frame& f, const Variant& target, const std::string& name, std::vector<ArgSlot>& slots,
                          const Variant& value, bool isSet) {
  if (!target.IsObject() || !target.AsObject()) Raise(err::ObjectRequired);
  if (ScriptObject* so = AsScriptObject(target)) return so->Assign(*this, name, slots, value, isSet, so == f.me.get());
  Object& obj = *target.AsObject();
  Args args = SlotValues(slots);
  vb::ScopedLocale hostLocale(vb::EnglishUnitedStates());
  if (isSet) obj.Set(name, args, value);
  else obj.Let(name, args, value);
}

// Finds the storage behind a name or a chain such as x(0)(1) by resolving the inner part first and
// indexing into it. Null means there is no such variable or array to write into. The pointer holds
// only while the arrays along the chain stay unchanged.
Variant* Engine::ElementSlot(Frame& f, const Expr& e) {
  if (e.kind == ExprKind::Name) {
    CellPtr cell = CellOf(f, e);
    return cell ? &cell->value : nullptr;
  }
  if (e.kind != ExprKind::Call) return nullptr;
  Variant* container = ElementSlot(f, *e.target);
  if (!container || !container->IsArray()) return nullptr;
  std::vector<long> subs = Subscripts(f, e.args);
  SafeArray& a = container->ArrayMut();
  return &a.data[a.Offset(subs)];
}

void Engine::Assign(Frame& f, const Expr& target, Variant value, bool isSet) {
  switch (target.kind) {
    case ExprKind::Name: {
      const std::string& name = target.name;
      if (Cell* own = SlotCell(f, target)) {
        if (own->constant) Raise(rerr::IllegalAssignment);
        // Without Set an object gives its default value: x = obj stores that value, while Set x =
        // obj stores the object itself.
        if (!isSet && value.IsObject()) value = value.Value();
        own->value = std::move(value);
        return;
      }
      Cell* global = nullptr;
      const ProcDecl* boundProc = nullptr;
      // The short way takes only what can be stored as it is. A constant, or an object assigned
      // without Set, goes on to the checks below.
      if (BoundName(f, target, global, boundProc) && global && !global->constant && (isSet || !value.IsObject())) {
        global->value = std::move(value);
        return;
      }
      bool isGlobal = false;
      CellPtr cell = LookupCell(f, name, &isGlobal);
      if (isGlobal) BindName(f, target, cell.get(), nullptr);
      // Inside a class, assigning to the name of one of its own properties runs that property's
      // code instead of creating a variable.
      if (!cell && f.me && f.me->HasProcedure(name, true)) {
        std::vector<ArgSlot> none;
        return f.me->Assign(*this, name, none, value, isSet, true);
      }
      if (!cell) {
        for (const auto& source : memberSources) {
          if (source->HasMember(name)) {
            std::vector<ArgSlot> none;
            return MemberAssign(f, Variant(source), name, none, value, isSet);
          }
        }
        // A new variable is made only after the class and the host members have had their chance
        // to take the assignment.
        cell = CellForWrite(f, name);
      }
      if (cell->constant) Raise(rerr::IllegalAssignment);
      if (!isSet && value.IsObject()) value = value.Value();
      cell->value = std::move(value);
      return;
    }
    case ExprKind::Member: {
      Variant object = target.target ? Eval(f, *target.target) : WithObject(f);
      std::vector<ArgSlot> none;
      return MemberAssign(f, object, target.name, none, value, isSet);
    }
    case ExprKind::Call: {
      const Expr& base = *target.target;
      if (base.kind == ExprKind::Name) {
        CellPtr cell = CellOf(f, base);
        if (cell && cell->value.IsArray()) {
          if (SingleSubscript(target.args)) {
            long sub = Eval(f, *target.args[0]).ToLong();
            // Both the subscript and an object's default value may run script code, so they are
            // settled before the array is opened for writing.
            if (!isSet && value.IsObject()) value = value.Value();
            SafeArray& a = cell->value.ArrayMut();
            a.data[a.Offset(sub)] = std::move(value);
            return;
          }
          std::vector<long> subs = Subscripts(f, target.args);
          if (!isSet && value.IsObject()) value = value.Value();
          SafeArray& a = cell->value.ArrayMut();
          a.data[a.Offset(subs)] = std::move(value);
          return;
        }
        if (cell && cell->value.IsObject()) {
          auto slots = MakeSlots(f, target.args);
          return MemberAssign(f, cell->value, "", slots, value, isSet);
        }
        // A property of the class that takes arguments is assigned here, with the values in
        // parentheses as its slots.
        if (!cell && f.me && f.me->HasProcedure(base.name, true)) {
          auto slots = MakeSlots(f, target.args);
          return f.me->Assign(*this, base.name, slots, value, isSet, true);
        }
        if (!cell) {
          for (const auto& source : memberSources) {
            if (source->HasMember(base.name)) {
              auto slots = MakeSlots(f, target.args);
              return MemberAssign(f, Variant(source), base.name, slots, value, isSet);
            }
          }
          // Only a name that is unknown altogether gets the undefined variable error. Assigning to
          // n(1) when n holds a number is a type mismatch.
          if (f.explicitNames && !FindProc(base.name) && !FindBuiltin(base.name)) Raise(err::VariableUndefined);
        }
        Raise(err::TypeMismatch);
      }
      if (base.kind == ExprKind::Member) {
        Variant object = base.target ? Eval(f, *base.target) : WithObject(f);
        auto slots = MakeSlots(f, target.args);
        return MemberAssign(f, object, base.name, slots, value, isSet);
      }
      if (base.kind == ExprKind::Call) {
        // x(0)(1) = v: the element of an element, written in place. The
        // arguments are read first, so a call among them cannot move it.
        std::vector<ArgSlot> slots;
        slots.reserve(target.args.size());
        for (const auto& a : target.args) slots.emplace_back(a ? Eval(f, *a) : Variant::Missing());
        if (Variant* element = ElementSlot(f, base)) {
          if (element->IsArray()) {
            std::vector<long> subs;
            for (const auto& slot : slots) {
              // An argument left out is acceptable to an object's default member but not as an
              // array subscript, so it is refused only here.
              if (slot.Value().IsMissing()) Raise(err::SubscriptOutOfRange);
              subs.push_back(slot.Value().ToLong());
            }
            SafeArray& a = element->ArrayMut();
            a.data[a.Offset(subs)] = isSet ? value : Plain(value);
            return;
          }
          if (!element->IsObject() || !element->AsObject()) Raise(err::TypeMismatch);
          // The copy keeps the object alive during the call, even if its code overwrites the
          // element that held it.
          Variant object = *element;
          return MemberAssign(f, object, "", slots, value, isSet);
        }
      }
      // The base is evaluated as a value, for example a function's result in f(1)(2) = v. Only an
      // object can take the assignment then, because a change to a temporary array would be lost.
      Variant object = Eval(f, base);
      if (!object.IsObject()) Raise(rerr::IllegalAssignment);
      auto slots = MakeSlots(f, target.args);
      return MemberAssign(f, object, "", slots, value, isSet);
    }
    case ExprKind::Me: {
      Raise(rerr::IllegalAssignment);
    }
    default:
      Raise(rerr::IllegalAssignment);
  }
}

}  // namespace qv::script
