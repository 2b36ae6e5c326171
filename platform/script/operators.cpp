#include "platform/script/operators.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/vbruntime.h"

namespace qv::script {

namespace {

// Numeric kinds in widening order.
enum class Kind { Byte, Integer, Long, LongLong, Single, Double, Currency, Date };


// The numeric kind a value takes part in arithmetic with; text counts as Double.
Kind KindOf(const Variant& v) {
  switch (v.Type()) {
    case VarType::Byte: return Kind::Byte;
    case VarType::Empty:
    case VarType::Boolean:
    case VarType::Integer: return Kind::Integer;
    case VarType::Long: return Kind::Long;
    case VarType::LongLong: return Kind::LongLong;
    case VarType::Single: return Kind::Single;
    case VarType::Currency: return Kind::Currency;
    case VarType::Date: return Kind::Date;
    case VarType::String:
    case VarType::Double: return Kind::Double;
    default: Raise(err::TypeMismatch);
  }
}

// Wraps a double result in the kind, widening on overflow as VB does.
Variant Make(Kind k, double r) {
  switch (k) {
    case Kind::Byte:
      if (r >= 0 && r <= 255) return Variant::Byte(r);
      [[fallthrough]];
    case Kind::Integer:
      if (r >= -32768 && r <= 32767) return Variant::Integer(r);
      [[fallthrough]];
    case Kind::Long:
      if (r >= -2147483648.0 && r <= 2147483647.0) return Variant::Long(r);
      return Variant(r);
    case Kind::LongLong:
      if (std::fabs(r) < 9.2e18) return Variant::LongLong(r);
      return Variant(r);
    case Kind::Single:
      if (std::fabs(r) <= std::numeric_limits<float>::max()) return Variant(static_cast<float>(r));
      return Variant(r);
    case Kind::Double:
      if (!std::isfinite(r)) Raise(err::Overflow);
      return Variant(r);
    case Kind::Currency: return Variant(Currency::FromDouble(r));
    case Kind::Date: {
      Variant d(r);
      return Variant(d.ToDate());
    }
  }
  return Variant(r);
}

Kind Widen(Kind a, Kind b) {
  // Single with Long gives Double, as in VB.
  if ((a == Kind::Single && (b == Kind::Long || b == Kind::LongLong)) ||
      (b == Kind::Single && (a == Kind::Long || a == Kind::LongLong)))
    return Kind::Double;
  if (a == Kind::Currency || b == Kind::Currency) {
    Kind other = a == Kind::Currency ? b : a;
    return (other == Kind::Single || other == Kind::Double) ? Kind::Double : Kind::Currency;
  }
  return a > b ? a : b;
}

Variant AddSubMul(Op op, const Variant& a, const Variant& b) {
  Kind ka = KindOf(a), kb = KindOf(b);
  Kind k;
  if (ka == Kind::Date || kb == Kind::Date) {
    // Date +/- number stays a date; date - date and products are numbers.
    if (op == Op::Mul || (op == Op::Sub && ka == Kind::Date && kb == Kind::Date)) k = Kind::Double;
    else k = Kind::Date;
  } else {
    k = Widen(ka, kb);
  }
  if (k == Kind::Currency) {
    Currency x = a.ToCurrency(), y = b.ToCurrency();
    if (op == Op::Mul) return Make(k, x.ToDouble() * y.ToDouble());
    std::int64_t r = 0;
    bool overflow = op == Op::Add ? __builtin_add_overflow(x.scaled, y.scaled, &r)
                                  : __builtin_sub_overflow(x.scaled, y.scaled, &r);
    if (overflow) Raise(err::Overflow);
    return Variant(Currency{r});
  }
  double x = a.ToDouble(), y = b.ToDouble();
  double r = op == Op::Add ? x + y : op == Op::Sub ? x - y : x * y;
  return Make(k, r);
}

// Operands of \ and Mod: rounded to whole numbers (Byte, Integer or Long).
Kind IntegerKind(const Variant& a, const Variant& b) {
  Kind ka = KindOf(a), kb = KindOf(b);
  auto norm = [](Kind k) { return k <= Kind::Integer ? k : Kind::Long; };
  ka = norm(ka);
  kb = norm(kb);
  return ka > kb ? ka : kb;
}

Variant IntDivMod(Op op, const Variant& a, const Variant& b) {
  Kind k = IntegerKind(a, b);
  std::int64_t x = a.ToLong(), y = b.ToLong();
  if (y == 0) Raise(err::DivisionByZero);
  std::int64_t r = op == Op::IntDiv ? x / y : x % y;
  return Make(k, static_cast<double>(r));
}

Variant Divide(const Variant& a, const Variant& b) {
  double x = a.ToDouble(), y = b.ToDouble();
  if (y == 0) Raise(x == 0 ? err::Overflow : err::DivisionByZero);
  double r = x / y;
  if (!std::isfinite(r)) Raise(err::Overflow);
  return Variant(r);
}

Variant Power(const Variant& a, const Variant& b) {
  double x = a.ToDouble(), y = b.ToDouble();
  if (x == 0 && y < 0) Raise(err::InvalidCall);
  if (x < 0 && y != std::floor(y)) Raise(err::InvalidCall);
  double r = std::pow(x, y);
  if (!std::isfinite(r)) Raise(err::Overflow);
  return Variant(r);
}

// Logical operators: Booleans stay Booleans; numbers combine bit by bit.
std::int32_t Bits(const Variant& v) {
  if (auto b = v.Get<bool>()) return *b ? -1 : 0;
  return v.ToLong();
}

// The logical operators read Empty as a Long 0 (arithmetic reads it as an
// Integer), so Empty And Empty is a Long.
Kind LogicKind(const Variant& v) {
  if (v.IsBoolean()) return Kind::Integer;
  if (v.IsEmpty()) return Kind::Long;
  return KindOf(v);
}

Variant LogicResult(const Variant& a, const Variant& b, std::int32_t r) {
  if (a.IsBoolean() && b.IsBoolean()) return Variant(r != 0);
  Kind ka = LogicKind(a);
  Kind kb = LogicKind(b);
  if (ka == Kind::Byte && kb == Kind::Byte) return Variant::Byte(r);
  if (ka <= Kind::Integer && kb <= Kind::Integer) return Variant::Integer(r);
  return Variant(r);
}

std::int32_t Combine(Op op, std::int32_t x, std::int32_t y) {
  switch (op) {
    case Op::And: return x & y;
    case Op::Or: return x | y;
    case Op::Xor: return x ^ y;
    case Op::Eqv: return ~(x ^ y);
    default: return ~x | y;  // Imp
  }
}

Variant Logic(Op op, const Variant& a, const Variant& b) {
  bool an = a.IsNull(), bn = b.IsNull();
  if (an || bn) {
    // Null is "unknown": the result is known only where the other side decides it.
    if (an && bn) return Variant::Null();
    const Variant& other = an ? b : a;
    std::int32_t o = Bits(other);
    switch (op) {
      case Op::And:
        return o == 0 ? LogicResult(other, other, 0) : Variant::Null();
      case Op::Or:
        return o == -1 ? LogicResult(other, other, -1) : Variant::Null();
      case Op::Imp:
        if (an) return o == -1 ? LogicResult(other, other, -1) : Variant::Null();  // Null Imp x
        // A Byte keeps its width: Not x, whatever Null would have been.
        if (other.Type() == VarType::Byte) return Variant::Byte(~o);
        return o == 0 ? LogicResult(other, other, -1) : Variant::Null();             // x Imp Null
      default:
        return Variant::Null();
    }
  }
  return LogicResult(a, b, Combine(op, Bits(a), Bits(b)));
}

// Appends the text of a value (Null adds nothing).
void AppendText(std::string& to, const Variant& v) {
  if (v.IsString()) to += v.AsString();
  else if (!v.IsNull()) to += v.ToString();
}

Variant ConcatOp(const Variant& a, const Variant& b) {
  if (a.IsNull() && b.IsNull()) return Variant::Null();
  if (a.IsArray() || b.IsArray()) Raise(err::TypeMismatch);
  std::string s;
  if (a.IsString() && b.IsString()) s.reserve(a.AsString().size() + b.AsString().size());
  AppendText(s, a);
  AppendText(s, b);
  return Variant(std::move(s));
}

bool IsNumber(const Variant& v) {
  switch (v.Type()) {
    case VarType::Byte: case VarType::Integer: case VarType::Long: case VarType::LongLong:
    case VarType::Single: case VarType::Double: case VarType::Currency: case VarType::Date:
      return true;
    default:
      return false;
  }
}

CompareResult Order(int c) {
  return c < 0 ? CompareResult::Less : c > 0 ? CompareResult::Greater : CompareResult::Equal;
}

// Text against a number. A number written in the code asks the text to read
// as a number (13 when it does not). A computed number (a variable, a
// function's result, arithmetic) is less than any text that is no number,
// greater than "", and compared as text with numeric text, so "010" is not
// 10 but "5" is CInt(5).
CompareResult TextAgainstNumber(const std::string& text, const Variant& number, bool literal) {
  double d = 0;
  bool numeric = vb::ParseNumber(text, d);
  if (literal) {
    if (!numeric && number.IsDate()) {
      Date dt;
      numeric = vb::ParseDate(text, dt);
      d = dt.serial;
    }
    if (!numeric) Raise(err::TypeMismatch);
    double n = number.ToDouble();
    return d < n ? CompareResult::Less : d > n ? CompareResult::Greater : CompareResult::Equal;
  }
  if (text.empty()) return CompareResult::Less;
  if (!numeric) return CompareResult::Greater;
  return Order(text.compare(number.ToString()));
}

Variant Comparison(Op op, const Variant& a, const Variant& b, bool aLiteral, bool bLiteral) {
  CompareResult c;
  if (a.IsNull() || b.IsNull()) {
    c = CompareResult::Null;
  } else if (a.IsString() && IsNumber(b)) {
    c = TextAgainstNumber(a.AsString(), b, bLiteral);
  } else if (b.IsString() && IsNumber(a)) {
    CompareResult r = TextAgainstNumber(b.AsString(), a, aLiteral);
    c = r == CompareResult::Less ? CompareResult::Greater : r == CompareResult::Greater ? CompareResult::Less : r;
  } else if (a.IsString() && b.IsBoolean()) {
    // Text against a Boolean compares with its name, case and all.
    c = Order(a.AsString().compare(b.ToString()));
  } else if (b.IsString() && a.IsBoolean()) {
    c = Order(a.ToString().compare(b.AsString()));
  } else {
    c = Compare(a, b);
  }
  if (c == CompareResult::Null) return Variant::Null();
  switch (op) {
    case Op::Eq: return Variant(c == CompareResult::Equal);
    case Op::Ne: return Variant(c != CompareResult::Equal);
    case Op::Lt: return Variant(c == CompareResult::Less);
    case Op::Gt: return Variant(c == CompareResult::Greater);
    case Op::Le: return Variant(c != CompareResult::Greater);
    default: return Variant(c != CompareResult::Less);  // Ge
  }
}

// A whole number as VB widens one: Integer while it fits, then Long, then
// Double (what Make gives for these kinds).
Variant WholeResult(bool integers, std::int64_t r) {
  if (integers && r >= -32768 && r <= 32767) return Variant::Integer(static_cast<std::int16_t>(r));
  if (r >= INT32_MIN && r <= INT32_MAX) return Variant::Long(static_cast<std::int32_t>(r));
  return Variant(static_cast<double>(r));
}

Variant Compared(Op op, double x, double y) {
  switch (op) {
    case Op::Eq: return Variant(x == y);
    case Op::Ne: return Variant(x != y);
    case Op::Lt: return Variant(x < y);
    case Op::Gt: return Variant(x > y);
    case Op::Le: return Variant(x <= y);
    default: return Variant(x >= y);  // Ge
  }
}

// Integers and Longs, the operands of most arithmetic.
bool WholeOperand(const Variant& v, std::int64_t& n, bool& integer) {
  if (auto i = v.Get<std::int16_t>()) {
    n = *i;
    integer = true;
    return true;
  }
  if (auto l = v.Get<std::int32_t>()) {
    n = *l;
    integer = false;
    return true;
  }
  return false;
}

// A Double with a Double, Integer or Long.
bool RealOperands(const Variant& a, const Variant& b, double& x, double& y) {
  const double* pa = a.Get<double>();
  const double* pb = b.Get<double>();
  if (!pa && !pb) return false;
  std::int64_t n = 0;
  bool integer = false;
  if (pa) x = *pa;
  else if (WholeOperand(a, n, integer)) x = static_cast<double>(n);
  else return false;
  if (pb) y = *pb;
  else if (WholeOperand(b, n, integer)) y = static_cast<double>(n);
  else return false;
  return true;
}

}  // namespace

Variant BinaryOp(Op op, const Variant& left, const Variant& right, bool aLiteral, bool bLiteral) {
  // Whole numbers and Doubles without the general path's conversions; the
  // results are those of the general path.
  std::int64_t x = 0, y = 0;
  bool xInteger = false, yInteger = false;
  if (WholeOperand(left, x, xInteger) && WholeOperand(right, y, yInteger)) {
    bool integers = xInteger && yInteger;
    switch (op) {
      case Op::Add: return WholeResult(integers, x + y);
      case Op::Sub: return WholeResult(integers, x - y);
      case Op::Mul: return WholeResult(integers, x * y);
      case Op::IntDiv:
      case Op::Mod:
        if (y == 0) Raise(err::DivisionByZero);
        return WholeResult(integers, op == Op::IntDiv ? x / y : x % y);
      case Op::Eq: case Op::Ne: case Op::Lt: case Op::Gt: case Op::Le: case Op::Ge:
        return Compared(op, static_cast<double>(x), static_cast<double>(y));
      default: break;
    }
  } else if (double dx = 0, dy = 0; RealOperands(left, right, dx, dy)) {
    double r = 0;
    switch (op) {
      case Op::Add: r = dx + dy; break;
      case Op::Sub: r = dx - dy; break;
      case Op::Mul: r = dx * dy; break;
      case Op::Eq: case Op::Ne: case Op::Lt: case Op::Gt: case Op::Le: case Op::Ge:
        return Compared(op, dx, dy);
      default: r = std::numeric_limits<double>::quiet_NaN(); break;
    }
    if (!std::isnan(r)) {
      if (!std::isfinite(r)) Raise(err::Overflow);
      return Variant(r);
    }
  }
  // Objects by their default values; other operands as they are, uncopied.
  Variant heldA, heldB;
  const Variant& a = left.IsObject() ? (heldA = left.Value()) : left;
  const Variant& b = right.IsObject() ? (heldB = right.Value()) : right;
  if (a.IsArray() || b.IsArray()) Raise(err::TypeMismatch);
  switch (op) {
    case Op::Concat: return ConcatOp(a, b);
    case Op::Eq: case Op::Ne: case Op::Lt: case Op::Gt: case Op::Le: case Op::Ge:
      return Comparison(op, a, b, aLiteral, bLiteral);
    case Op::And: case Op::Or: case Op::Xor: case Op::Eqv: case Op::Imp:
      return Logic(op, a, b);
    default: break;
  }
  if (a.IsNull() || b.IsNull()) return Variant::Null();
  switch (op) {
    case Op::Add:
      // "+" joins text when both sides are text (or one is Empty).
      if ((a.IsString() && (b.IsString() || b.IsEmpty())) || (b.IsString() && a.IsEmpty())) {
        return Variant(a.ToString() + b.ToString());
      }
      return AddSubMul(op, a, b);
    case Op::Sub:
    case Op::Mul: return AddSubMul(op, a, b);
    case Op::Div: return Divide(a, b);
    case Op::IntDiv:
    case Op::Mod: return IntDivMod(op, a, b);
    case Op::Pow: return Power(a, b);
    default: Raise(err::TypeMismatch);
  }
}

Variant Negate(const Variant& value) {
  Variant v = Plain(value);
  if (v.IsNull()) return Variant::Null();
  if (v.IsArray()) Raise(err::TypeMismatch);
  Kind k = KindOf(v);
  if (k == Kind::Currency) {
    Currency c = v.ToCurrency();
    if (c.scaled == std::numeric_limits<std::int64_t>::min()) Raise(err::Overflow);
    return Variant(Currency{-c.scaled});
  }
  if (k == Kind::Byte) k = Kind::Integer;
  return Make(k, -v.ToDouble());
}

Variant NotOp(const Variant& value) {
  Variant v = Plain(value);
  if (v.IsNull()) return Variant::Null();
  if (v.IsArray()) Raise(err::TypeMismatch);
  if (auto b = v.Get<bool>()) return Variant(!*b);
  if (v.IsEmpty()) return Variant::Long(-1);
  if (v.IsString()) {
    // Text reads as a number when it can, else as a Boolean ("#FALSE#").
    double d = 0;
    if (vb::ParseNumber(v.AsString(), d)) return Variant::Long(~Variant(d).ToLong());
    return Variant(!v.ToBool());
  }
  std::int32_t r = ~v.ToLong();
  Kind k = KindOf(v);
  if (k == Kind::Byte) return Variant::Byte(r);
  if (k <= Kind::Integer) return Variant::Integer(r);
  return Variant(r);
}

bool SameObject(const Variant& a, const Variant& b) {
  if (!a.IsObject() || !b.IsObject()) Raise(err::ObjectRequired);
  return a.AsObject() == b.AsObject();
}

bool Truth(const Variant& value) {
  if (auto b = value.Get<bool>()) return *b;
  Variant v = Plain(value);
  if (v.IsNull() || v.IsEmpty()) return false;
  if (v.IsArray()) Raise(err::TypeMismatch);
  return v.ToBool();
}

}  // namespace qv::script
