// Statements. Errors: a statement that fails under On Error Resume Next is
// abandoned and the next one runs; in a condition of If/ElseIf/While/Do While
// that next statement is the first of the block, as in VBScript.
#include <cstdint>
#include <exception>

#include "platform/script/engine.h"
#include "platform/script/operators.h"
#include "platform/script/script_class.h"

namespace qv::script {

namespace {

struct WithGuard {
  std::vector<Variant>& stack;
  WithGuard(std::vector<Variant>& s, Variant v) : stack(s) { stack.push_back(std::move(v)); }
  ~WithGuard() { stack.pop_back(); }
};

// ReDim Preserve: only the last dimension may change.
void Preserve(const Variant& old, Variant& fresh) {
  if (!old.IsArray()) return;
  const SafeArray& from = old.AsArray();
  if (from.Dimensions() == 0) return;
  SafeArray& to = fresh.ArrayMut();
  if (from.Dimensions() != to.Dimensions()) Raise(err::SubscriptOutOfRange);
  std::size_t dims = to.Dimensions();
  std::size_t inner = 1;
  for (std::size_t d = 0; d + 1 < dims; ++d) {
    if (from.count[d] != to.count[d]) Raise(err::SubscriptOutOfRange);
    inner *= static_cast<std::size_t>(to.count[d]);
  }
  to.lower = from.lower;
  std::size_t keep = static_cast<std::size_t>(std::min(from.count[dims - 1], to.count[dims - 1])) * inner;
  for (std::size_t i = 0; i < keep; ++i) to.data[i] = from.data[i];
}

// A For counter's value as a number, whole numbers without a conversion.
double CounterValue(const Variant& v) {
  if (auto l = v.Get<std::int32_t>()) return *l;
  if (auto i = v.Get<std::int16_t>()) return *i;
  return v.ToDouble();
}

// Adds a whole-number step to a whole-number counter where it lies, while
// the sum keeps the counter's type (as BinaryOp would give it: Integer and
// Integer stay Integer while they fit, Long and a whole number stay Long);
// false leaves the counter to the general way.
bool CountInPlace(Variant& counter, const Variant& step) {
  const std::int16_t* integerStep = step.Get<std::int16_t>();
  const std::int32_t* longStep = step.Get<std::int32_t>();
  if (!integerStep && !longStep) return false;
  std::int64_t by = integerStep ? *integerStep : *longStep;
  if (std::int32_t* l = counter.NumberMut<std::int32_t>()) {
    std::int64_t r = *l + by;
    if (r < INT32_MIN || r > INT32_MAX) return false;
    *l = static_cast<std::int32_t>(r);
    return true;
  }
  if (std::int16_t* i = counter.NumberMut<std::int16_t>()) {
    std::int64_t r = *i + by;
    if (!integerStep || r < INT16_MIN || r > INT16_MAX) return false;
    *i = static_cast<std::int16_t>(r);
    return true;
  }
  return false;
}

}  // namespace

void Engine::TimedOut(int line) {
  throw ScriptAbort(rerr::TimedOut, kRuntimeSource, "Script timed out", line, 0, false);
}

bool Engine::Swallow(Frame& f, const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const ScriptAbort&) {
    throw;
  } catch (const ScriptError& e) {
    if (!f.resumeNext) return false;
    SetErr(e);
    return true;
  } catch (const AutomationError& e) {
    if (!f.resumeNext) return false;
    SetErr(ToScriptError(e, f.line));
    return true;
  }
}

Flow Engine::ExecBlock(Frame& f, const Block& block) {
  for (const auto& s : block) {
    Flow flow = ExecGuarded(f, *s);
    if (flow != Flow::Normal) return flow;
  }
  return Flow::Normal;
}

Flow Engine::ExecGuarded(Frame& f, const Stmt& s) {
  f.line = s.line;
  Step(s.line);
  try {
    return Exec(f, s);
  } catch (const ScriptAbort&) {
    throw;
  } catch (const ScriptError& e) {
    if (!f.resumeNext) throw;
    SetErr(e);
  } catch (const AutomationError& e) {
    ScriptError se = ToScriptError(e, s.line);
    if (!f.resumeNext) throw se;
    SetErr(se);
  } catch (const std::bad_alloc&) {
    ScriptError se(err::OutOfMemory, kRuntimeSource, StandardDescription(err::OutOfMemory), s.line, 0, false);
    if (!f.resumeNext) throw se;
    SetErr(se);
  } catch (const std::exception&) {
    // The script engine's boundary: a fault below the script (an object's
    // own failure that is no automation error) ends the statement as VB's
    // "Internal error", which the script sees in Err.
    ScriptError se(51, kRuntimeSource, StandardDescription(51), s.line, 0, false);
    if (!f.resumeNext) throw se;
    SetErr(se);
  }
  return Flow::Normal;
}

Flow Engine::Exec(Frame& f, const Stmt& s) {
  switch (s.kind) {
    case StmtKind::Nop:
      return Flow::Normal;

    case StmtKind::Call:
      EvalCall(f, *s.target, true);
      return Flow::Normal;

    case StmtKind::Assign: {
      if (s.value->kind == ExprKind::Binary && s.value->op == Op::Concat && AppendInPlace(f, s)) return Flow::Normal;
      Variant value = Eval(f, *s.value);
      // A variable of the frame takes a plain value as it is. Its cell is
      // found once the right side has run (code run with Execute there may
      // have put a Const in its place).
      Cell* own = SlotCell(f, *s.target);
      if (own && !own->constant && !value.IsObject()) {
        own->value = std::move(value);
        return Flow::Normal;
      }
      Assign(f, *s.target, std::move(value), false);
      return Flow::Normal;
    }

    case StmtKind::SetAssign: {
      Variant v = Eval(f, *s.value);
      if (!v.IsObject()) Raise(err::ObjectRequired);
      Assign(f, *s.target, v, true);
      return Flow::Normal;
    }

    case StmtKind::Dim:
      for (const auto& item : s.dims) {
        CellPtr cell = CellForWrite(f, item.name);
        if (cell->value.IsArray()) continue;  // a loop running its Dim again keeps the array
        cell->value = NewArray(item.fixedBounds);
        cell->fixedArray = !item.fixedBounds.empty();
      }
      return Flow::Normal;

    case StmtKind::ReDim:
      for (const auto& item : s.dims) {
        // ReDim declares the name where nothing else did (Option Explicit
        // or not); in a class's code a field of that name is the one resized.
        CellPtr cell = LookupCell(f, item.name);
        if (!cell) {
          cell = std::make_shared<Cell>();
          (f.global ? globals : f.locals)[item.name] = cell;
          NamesChanged();
        }
        if (cell->constant) Raise(rerr::IllegalAssignment);
        // As VBScript does: ReDim refuses a fixed array before it reads the
        // bounds, ReDim Preserve after (so a bad bound gives its own error).
        auto readBounds = [&] {
          std::vector<long> bounds;
          for (const auto& b : item.bounds) bounds.push_back(Eval(f, *b).ToLong());
          return bounds;
        };
        std::vector<long> upper;
        if (s.preserve) upper = readBounds();
        if (cell->fixedArray) Raise(err::ArrayFixedOrLocked);
        if (!s.preserve) upper = readBounds();
        Variant fresh = NewArray(upper);
        if (s.preserve) Preserve(cell->value, fresh);
        cell->value = std::move(fresh);
      }
      return Flow::Normal;

    case StmtKind::Erase: {
      CellPtr cell = LookupCell(f, s.dims[0].name);
      if (!cell) Raise(f.explicitNames ? err::VariableUndefined : err::TypeMismatch);
      if (!cell->value.IsArray()) Raise(err::TypeMismatch);
      if (cell->fixedArray) {
        for (auto& v : cell->value.ArrayMut().data) v = Variant();
      } else {
        cell->value = Variant(SafeArray{});
      }
      return Flow::Normal;
    }

    case StmtKind::If:
      for (const auto& b : s.branches) {
        bool take = true;
        if (b.condition) {
          f.line = b.line;
          try {
            take = Truth(Eval(f, *b.condition));
          } catch (const AutomationError&) {
            if (!Swallow(f, std::current_exception())) throw;
          }
        }
        if (take) return ExecBlock(f, b.body);
      }
      return Flow::Normal;

    case StmtKind::Select: {
      Variant subject;
      try {
        subject = Eval(f, *s.target);
        if (subject.IsObject()) subject = subject.Value();
      } catch (const AutomationError&) {
        if (!Swallow(f, std::current_exception())) throw;
        return Flow::Normal;  // the whole Select is skipped
      }
      for (const auto& c : s.cases) {
        bool match = c.isElse;
        for (const auto& t : c.tests) {
          if (match) break;
          f.line = c.line;
          Variant v = Eval(f, *t);
          match = Truth(BinaryOp(Op::Eq, subject, v, false, IsNumericLiteral(*t)));
        }
        if (match) return ExecBlock(f, c.body);
      }
      return Flow::Normal;
    }

    case StmtKind::For: {
      Variant start, limit, step = Variant::Integer(1);
      try {
        start = Eval(f, *s.value);
        limit = Eval(f, *s.limit);
        if (s.step) step = Eval(f, *s.step);
        if (start.IsObject()) start = start.Value();
        if (step.IsObject()) step = step.Value();
        // Counting needs numbers: text and Empty become numbers here.
        if (start.IsString() || start.IsEmpty() || start.IsBoolean()) start = BinaryOp(Op::Add, start, Variant::Integer(0));
        if (step.IsString() || step.IsEmpty() || step.IsBoolean()) step = BinaryOp(Op::Add, step, Variant::Integer(0));
      } catch (const AutomationError&) {
        if (!Swallow(f, std::current_exception())) throw;
        // The loop never started: its Next finds it uninitialised.
        SetErr(ScriptError(rerr::ForNotInitialized, kRuntimeSource, StandardDescription(rerr::ForNotInitialized),
                           s.line, 0, false));
        return Flow::Normal;
      }
      if (start.IsNull() || limit.IsNull() || step.IsNull()) Raise(err::InvalidUseOfNull);
      double end = limit.ToDouble();
      double direction = step.ToDouble();
      CellPtr cell = CellForWrite(f, s.name);
      cell->value = start;
      while (true) {
        Step(s.line);
        double current = CounterValue(cell->value);
        if (direction >= 0 ? current > end : current < end) break;
        Flow flow = ExecBlock(f, s.body);
        if (flow == Flow::ExitFor) break;
        if (flow != Flow::Normal) return flow;
        f.line = s.line;
        if (!CountInPlace(cell->value, step)) cell->value = BinaryOp(Op::Add, cell->value, step);
      }
      return Flow::Normal;
    }

    case StmtKind::ForEach: {
      std::vector<Variant> items;
      try {
        Variant group = Eval(f, *s.value);
        if (group.IsArray()) {
          items = group.AsArray().data;
        } else if (group.IsObject()) {
          if (!group.AsObject()) Raise(err::ObjectRequired);
          items = group.AsObject()->Enumerate();
        } else {
          Raise(rerr::NotACollection);
        }
      } catch (const AutomationError&) {
        if (!Swallow(f, std::current_exception())) throw;
        return Flow::Normal;
      }
      CellPtr cell = CellForWrite(f, s.name);
      for (auto& item : items) {
        Step(s.line);
        cell->value = std::move(item);
        Flow flow = ExecBlock(f, s.body);
        if (flow == Flow::ExitFor) break;
        if (flow != Flow::Normal) return flow;
      }
      return Flow::Normal;
    }

    case StmtKind::Do:
    case StmtKind::While: {
      LoopTest test = s.kind == StmtKind::While ? LoopTest::While : s.test;
      bool atEnd = s.kind == StmtKind::Do && s.testAtEnd;
      auto holds = [&](bool onError) {
        f.line = s.line;
        try {
          bool c = Truth(Eval(f, *s.value));
          return test == LoopTest::While ? c : !c;
        } catch (const AutomationError&) {
          if (!Swallow(f, std::current_exception())) throw;
          return onError;
        }
      };
      while (true) {
        Step(s.line);
        if (test != LoopTest::None && !atEnd && !holds(true)) break;
        Flow flow = ExecBlock(f, s.body);
        if (flow == Flow::ExitDo && s.kind == StmtKind::Do) break;
        if (flow != Flow::Normal) return flow;
        if (test != LoopTest::None && atEnd && !holds(false)) break;
      }
      return Flow::Normal;
    }

    case StmtKind::With: {
      Variant target;
      try {
        target = Eval(f, *s.target);
      } catch (const AutomationError&) {
        if (!Swallow(f, std::current_exception())) throw;
        target = Variant::Nothing();
      }
      WithGuard guard(f.with, std::move(target));
      return ExecBlock(f, s.body);
    }

    case StmtKind::OnErrorResumeNext:
      f.resumeNext = true;
      err.Clear();
      return Flow::Normal;

    case StmtKind::OnErrorGoto0:
      f.resumeNext = false;
      err.Clear();
      return Flow::Normal;

    case StmtKind::Exit:
      switch (s.exit) {
        case ExitKind::For: return Flow::ExitFor;
        case ExitKind::Do: return Flow::ExitDo;
        default: return Flow::ExitProc;
      }

  }
  return Flow::Normal;
}

}  // namespace qv::script
