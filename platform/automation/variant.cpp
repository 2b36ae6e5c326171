#include "platform/automation/variant.h"

#include <cmath>
#include <limits>

#include "platform/automation/error.h"
#include "platform/automation/nested_release.h"
#include "platform/automation/object.h"
#include "platform/automation/vbruntime.h"

namespace qv {

namespace {

enum Alt {
  kEmpty,
  kNull,
  kBool,
  kInt16,
  kInt32,
  kInt64,
  kByte,
  kFloat,
  kDouble,
  kCurrency,
  kDate,
  kString,
  kObject,
  kError,
  kArray
};

// Number first, date second: text that parses as both is taken as a number here, while ToDate
// tries the two in the opposite order.
double ParseTextNumber(const std::string& s) {
  double d = 0;
  if (vb::ParseNumber(s, d)) return d;
  Date dt;
  // VB converts date text to its serial when a number is asked for.
  if (vb::ParseDate(s, dt)) return dt.serial;
  Raise(err::TypeMismatch);
}

// OLE dates run from year 100 to 9999.
qv::Date DateInRange(double serial) {
  // The test is written as a negated "in range" so that NaN, which fails both comparisons, raises
  // too. The upper bound is exclusive to keep the times of the last day: 2958465.75 passes,
  // 2958466 does not.
  if (!(serial >= -657434.0 && serial < 2958466.0)) Raise(err::Overflow);
  return qv::Date{serial};
}

// Rounds before checking the range, so the limits apply to the rounded value: for a 16-bit target
// 32767.4 gives 32767, but 32767.5 rounds to 32768 and overflows. NaN fails both comparisons and
// raises as well.
template <class I>
I CheckedRound(double d) {
  double r = vb::RoundHalfEven(d, 0);
  if (!(r >= static_cast<double>(std::numeric_limits<I>::min()) &&
        r <= static_cast<double>(std::numeric_limits<I>::max()))) {
    Raise(err::Overflow);
  }
  return static_cast<I>(r);
}

// Built from the scaled integer so no binary fraction shows through.
std::string CurrencyText(Currency c) {
  std::int64_t whole = c.scaled / 10000;
  std::int64_t frac = c.scaled % 10000;
  // Integer division drops the sign when the whole part is zero, so it is put back by hand: scaled
  // -5000 gives whole 0 and frac -5000, and the text is "-0.5".
  std::string out = (c.scaled < 0 && whole == 0) ? "-0" : std::to_string(whole);
  if (frac != 0) {
    std::string digits = std::to_string(frac < 0 ? -frac : frac);
    // The fraction is padded to four digits before trailing zeros go, or its place value would be
    // lost: scaled 500 gives "500", then "0500", then "05", so the text is "0.05". The trimming
    // loop ends because frac is not zero.
    digits.insert(0, 4 - digits.size(), '0');
    while (digits.back() == '0') digits.pop_back();
    out += "." + digits;
  }
  return out;
}

}  // namespace

Currency Currency::FromDouble(double d) {
  double scaled = vb::RoundHalfEven(d * 10000.0, 0);
  // -2^63 is the smallest Currency; 2^63 itself is one past the largest.
  if (!(scaled >= -9.2233720368547758e18 && scaled < 9.2233720368547758e18)) Raise(err::Overflow);
  return Currency{static_cast<std::int64_t>(scaled)};
}

Variant::Variant(const Variant& other) = default;
// A moved-from value keeps its type tag: a moved-from array still answers IsArray but has no
// SafeArray behind it, so assign to it before reading it again. A moved-from object reads as
// Nothing.
Variant::Variant(Variant&& other) noexcept = default;
Variant& Variant::operator=(const Variant& other) = default;
Variant& Variant::operator=(Variant&& other) noexcept = default;
Variant::~Variant() = default;

SafeArray::~SafeArray() {
  // An array whose data was moved out, as happens when a SafeArray goes into a Variant, has
  // nothing to hand over.
  if (data.empty()) return;
  NestedRelease release;
  for (auto it = data.rbegin(); it != data.rend(); ++it) release.Take(*it);
}

long SafeArray::LBound(std::size_t dim) const {
  // Dimension 0 must be refused before the subtraction below, which would wrap around in an
  // unsigned type.
  if (dim < 1 || dim > lower.size()) Raise(err::SubscriptOutOfRange);
  return lower[dim - 1];
}

long SafeArray::UBound(std::size_t dim) const {
  if (dim < 1 || dim > lower.size()) Raise(err::SubscriptOutOfRange);
  // An empty dimension ends one below its start: lower bound 0 with count 0 gives -1.
  return lower[dim - 1] + count[dim - 1] - 1;
}

// Each dimension's relative index is multiplied by the sizes of the dimensions before it. With
// lower bounds 0 and 1 and counts 3 and 2, subscripts (2, 2) give 2 * 1 + 1 * 3 = 5, the last of
// six elements.
std::size_t SafeArray::Offset(const std::vector<long>& subscripts) const {
  if (subscripts.size() != lower.size()) Raise(err::SubscriptOutOfRange);
  std::size_t offset = 0, stride = 1;
  for (std::size_t i = 0; i < subscripts.size(); ++i) {
    long rel = subscripts[i] - lower[i];
    // The negative test has to come before the cast to an unsigned type, where a subscript below
    // the lower bound would turn into a huge index.
    if (rel < 0 || rel >= count[i]) Raise(err::SubscriptOutOfRange);
    offset += static_cast<std::size_t>(rel) * stride;
    stride *= static_cast<std::size_t>(count[i]);
  }
  return offset;
}

// Needs no subscript vector, but accepts only one-dimensional arrays; others raise just as a wrong
// subscript count does.
std::size_t SafeArray::Offset(long subscript) const {
  if (lower.size() != 1) Raise(err::SubscriptOutOfRange);
  long rel = subscript - lower[0];
  if (rel < 0 || rel >= count[0]) Raise(err::SubscriptOutOfRange);
  return static_cast<std::size_t>(rel);
}

Variant Variant::MakeArray(std::vector<Variant> values, long lowerBound) {
  SafeArray a;
  a.lower = {lowerBound};
  // The count is read before the values are moved away in the next step; afterwards the size would
  // be lost.
  a.count = {static_cast<long>(values.size())};
  a.data = std::move(values);
  return Variant(std::move(a));
}

// A null pointer, such as Nothing, has no reference to be the last one, and types held by value
// answer false.
bool Variant::HoldsLastReference() const {
  if (auto p = std::get_if<ObjectPtr>(&v_)) return *p && p->use_count() == 1;
  if (auto p = std::get_if<std::shared_ptr<SafeArray>>(&v_)) return *p && p->use_count() == 1;
  return false;
}

VarType Variant::Type() const {
  switch (v_.index()) {
    case kEmpty: return VarType::Empty;
    case kNull: return VarType::Null;
    case kBool: return VarType::Boolean;
    case kInt16: return VarType::Integer;
    case kInt32: return VarType::Long;
    case kInt64: return VarType::LongLong;
    case kByte: return VarType::Byte;
    case kFloat: return VarType::Single;
    case kDouble: return VarType::Double;
    case kCurrency: return VarType::Currency;
    case kDate: return VarType::Date;
    case kString: return VarType::String;
    case kObject: return VarType::Object;
    case kError: return VarType::Error;
    default:
      // Sets the array bit on top of the element type: an array of Variant gives 0x2000 | 12 =
      // 0x200C. The result is a combination rather than a named enumerator, so callers cannot
      // catch arrays with a plain case label.
      return static_cast<VarType>(static_cast<std::uint16_t>(VarType::Array) |
                                  static_cast<std::uint16_t>(AsArray().elementType));
  }
}

bool Variant::IsNothing() const {
  auto p = std::get_if<ObjectPtr>(&v_);
  return p && !*p;
}

bool Variant::IsNumeric() const {
  switch (v_.index()) {
    case kInt16:
    case kInt32:
    case kInt64:
    case kByte:
    case kFloat:
    case kDouble:
    case kCurrency:
      return true;
    default:
      return false;
  }
}

Variant Variant::Value() const {
  if (auto p = std::get_if<ObjectPtr>(&v_)) {
    if (!*p) Raise(err::ObjectNotSet);
    Args none;
    // The result goes through Value again, so a default member that is itself an object is
    // followed until a non-object comes out. The conversions rely on this: their object case
    // recurses only once.
    return (*p)->Get("", none).Value();
  }
  return *this;
}

std::string Variant::ToString() const {
  switch (v_.index()) {
    case kEmpty: return "";
    case kNull: Raise(err::InvalidUseOfNull);
    case kBool: return std::get<bool>(v_) ? "True" : "False";
    case kInt16: return std::to_string(std::get<std::int16_t>(v_));
    case kInt32: return std::to_string(std::get<std::int32_t>(v_));
    case kInt64: return std::to_string(std::get<std::int64_t>(v_));
    case kByte: return std::to_string(std::get<std::uint8_t>(v_));
    case kFloat: return vb::NumberToString(std::get<float>(v_), 7);
    case kDouble: return vb::NumberToString(std::get<double>(v_), 15);
    case kCurrency: return CurrencyText(std::get<qv::Currency>(v_));
    case kDate: return vb::DateToString(std::get<qv::Date>(v_));
    case kString: return std::get<std::string>(v_);
    case kObject: return Value().ToString();
    case kError: return "Error " + std::to_string(std::get<ErrorValue>(v_).code);
    default: Raise(err::TypeMismatch);
  }
}

std::string Variant::Text() const {
  // These tests come before Value because Nothing would raise there. An object whose default
  // member is Null also gives "", through the check on the resolved value below.
  if (IsNull() || IsEmpty() || IsNothing()) return "";
  if (IsArray()) return "";
  return Value().IsNull() ? std::string() : Value().ToString();
}

double Variant::ToDouble() const {
  switch (v_.index()) {
    case kEmpty: return 0;
    case kNull: Raise(err::InvalidUseOfNull);
    // True is -1 in VB, so it converts to -1 in the numeric types and compares below 0.
    case kBool: return std::get<bool>(v_) ? -1 : 0;
    case kInt16: return std::get<std::int16_t>(v_);
    case kInt32: return std::get<std::int32_t>(v_);
    case kInt64: return static_cast<double>(std::get<std::int64_t>(v_));
    case kByte: return std::get<std::uint8_t>(v_);
    case kFloat: return std::get<float>(v_);
    case kDouble: return std::get<double>(v_);
    case kCurrency: return std::get<qv::Currency>(v_).ToDouble();
    case kDate: return std::get<qv::Date>(v_).serial;
    case kString: return ParseTextNumber(std::get<std::string>(v_));
    case kObject: return Value().ToDouble();
    default: Raise(err::TypeMismatch);
  }
}

std::int32_t Variant::ToLong() const {
  if (auto p = std::get_if<std::int32_t>(&v_)) return *p;
  if (auto p = std::get_if<std::int16_t>(&v_)) return *p;
  return CheckedRound<std::int32_t>(ToDouble());
}

std::int16_t Variant::ToInteger() const {
  if (auto p = std::get_if<std::int16_t>(&v_)) return *p;
  return CheckedRound<std::int16_t>(ToDouble());
}

std::int64_t Variant::ToLongLong() const {
  if (auto p = std::get_if<std::int64_t>(&v_)) return *p;
  if (auto p = std::get_if<qv::Currency>(&v_)) return CheckedRound<std::int64_t>(p->ToDouble());
  return CheckedRound<std::int64_t>(ToDouble());
}

float Variant::ToSingle() const {
  if (auto p = std::get_if<float>(&v_)) return *p;
  double d = ToDouble();
  // Values up to half a unit past the largest Single still round to it.
  constexpr double kLimit = 3.4028235677973366e38;
  // The limit lies halfway between the largest Single and 2^128. Exactly on it, rounding to even
  // would give infinity, so the comparison is strict; NaN and infinite doubles raise too.
  if (!(std::fabs(d) < kLimit)) Raise(err::Overflow);
  return static_cast<float>(d);
}

std::uint8_t Variant::ToByte() const { return CheckedRound<std::uint8_t>(ToDouble()); }

bool Variant::ToBool() const {
  switch (v_.index()) {
    case kBool: return std::get<bool>(v_);
    case kString: {
      const auto& s = std::get<std::string>(v_);
      // The words are matched without regard to case or surrounding blanks before a number is
      // tried. Other text counts by its value, so "0" is False and "2" is True, and text that is
      // neither raises.
      std::string t = LowerAscii(vb::Trim(s));
      if (t == "true" || t == "#true#") return true;
      if (t == "false" || t == "#false#") return false;
      double d = 0;
      if (vb::ParseNumber(s, d)) return d != 0;
      Raise(err::TypeMismatch);
    }
    case kObject: return Value().ToBool();
    default: return ToDouble() != 0;
  }
}

qv::Date Variant::ToDate() const {
  switch (v_.index()) {
    case kDate: return std::get<qv::Date>(v_);
    case kString: {
      qv::Date d;
      const auto& s = std::get<std::string>(v_);
      // Date reading goes first, so text that could be either is a date; only what ParseDate
      // refuses is taken as a serial and range-checked.
      if (vb::ParseDate(s, d)) return d;
      double n = 0;
      if (vb::ParseNumber(s, n)) return DateInRange(n);
      Raise(err::TypeMismatch);
    }
    case kObject: return Value().ToDate();
    case kBool: return qv::Date{std::get<bool>(v_) ? -1.0 : 0.0};
    default: return DateInRange(ToDouble());
  }
}

qv::Currency Variant::ToCurrency() const {
  // Keeps the scaled integer untouched; large amounts would lose digits in a round trip through
  // double.
  if (auto p = std::get_if<qv::Currency>(&v_)) return *p;
  return qv::Currency::FromDouble(ToDouble());
}

ObjectPtr Variant::ToObject() const {
  // Nothing is held as a null pointer and is returned as such, so a caller must still test for it
  // before calling the object.
  if (auto p = std::get_if<ObjectPtr>(&v_)) return *p;
  Raise(err::ObjectRequired);
}

// No conversion takes place: a Long raises here instead of giving its digits. The reference refers
// into this Variant and ends with its next change of value.
const std::string& Variant::AsString() const {
  if (auto p = std::get_if<std::string>(&v_)) return *p;
  Raise(err::TypeMismatch);
}

std::string& Variant::StringMut() {
  if (auto p = std::get_if<std::string>(&v_)) return *p;
  Raise(err::TypeMismatch);
}

const SafeArray& Variant::AsArray() const {
  if (auto p = std::get_if<std::shared_ptr<SafeArray>>(&v_)) return **p;
  Raise(err::TypeMismatch);
}

SafeArray& Variant::ArrayMut() {
  auto p = std::get_if<std::shared_ptr<SafeArray>>(&v_);
  if (!p) Raise(err::TypeMismatch);
  // Another Variant still shares the array, so this one gets its own copy before it is changed.
  // Nested arrays inside the copy remain shared until ArrayMut is called on those elements in
  // turn. A reference obtained earlier from AsArray keeps pointing at the old array.
  if (p->use_count() > 1) *p = std::make_shared<SafeArray>(**p);
  return **p;
}

const ObjectPtr& Variant::AsObject() const {
  if (auto p = std::get_if<ObjectPtr>(&v_)) return *p;
  Raise(err::ObjectRequired);
}

bool Variant::operator==(const Variant& other) const {
  // Type is part of identity: Integer 1 and Long 1 differ here, though Compare finds them equal.
  if (v_.index() != other.v_.index()) return false;
  if (IsArray()) {
    const auto& a = AsArray();
    const auto& b = other.AsArray();
    // Arrays are compared by bounds and elements, as comparing v_ would only tell whether both
    // share the same pointer. The declared element type is not considered.
    return a.lower == b.lower && a.count == b.count && a.data == b.data;
  }
  return v_ == other.v_;
}

namespace {

int Sign(double d) { return d < 0 ? -1 : (d > 0 ? 1 : 0); }

CompareResult FromInt(int c) {
  return c < 0 ? CompareResult::Less : (c > 0 ? CompareResult::Greater : CompareResult::Equal);
}

CompareResult CompareNumbers(double a, double b) { return FromInt(Sign(a - b)); }

CompareResult CompareText(const std::string& a, const std::string& b, bool textCompare) {
  return FromInt(vb::StrComp(a, b, textCompare ? vb::CompareMode::Text : vb::CompareMode::Binary));
}

}  // namespace

// The order of the tests matters: Null is settled before arrays are refused, so Null against an
// array gives Null rather than an error. An operand that is Nothing raises while being resolved.
CompareResult Compare(const Variant& left, const Variant& right, bool textCompare) {
  Variant a = left.IsObject() ? left.Value() : left;
  Variant b = right.IsObject() ? right.Value() : right;
  if (a.IsNull() || b.IsNull()) return CompareResult::Null;
  if (a.IsArray() || b.IsArray()) Raise(err::TypeMismatch);
  const bool aText = a.IsString(), bText = b.IsString();
  if (aText && bText) return CompareText(a.AsString(), b.AsString(), textCompare);
  if (a.IsEmpty() && b.IsEmpty()) return CompareResult::Equal;
  // Empty meets text as "" and numbers as 0.
  if (a.IsEmpty() && bText) return CompareText("", b.AsString(), textCompare);
  if (b.IsEmpty() && aText) return CompareText(a.AsString(), "", textCompare);
  if (aText || bText) {
    // A number against text: numeric when the text is a number, otherwise
    // the number sorts before the text, as VB does for Variants.
    const std::string& s = aText ? a.AsString() : b.AsString();
    // Empty and Null are already dealt with, so the other side is neither of them here.
    const Variant& n = aText ? b : a;
    double d = 0;
    if (!vb::ParseNumber(s, d)) {
      if (n.IsDate()) {
        Date dt;
        if (vb::ParseDate(s, dt)) d = dt.serial;
        else return aText ? CompareResult::Greater : CompareResult::Less;
      } else if (n.IsBoolean()) {
        // A Boolean meets non-numeric text as its own word, so True equals "True"; against numeric
        // text it counts as -1 or 0.
        return CompareText(a.ToString(), b.ToString(), textCompare);
      } else {
        return aText ? CompareResult::Greater : CompareResult::Less;
      }
    }
    // Operands keep their original sides, or the answer would be reversed: "10" against 9 compares
    // 10 with 9 and gives Greater, 9 against "10" gives Less.
    return aText ? CompareNumbers(d, n.ToDouble()) : CompareNumbers(n.ToDouble(), d);
  }
  if (auto x = a.Get<std::int32_t>()) {
    if (auto y = b.Get<std::int32_t>()) return FromInt((*x > *y) - (*x < *y));
  }
  // Pairs of 64-bit integers are compared exactly, because as doubles 9007199254740993 and
  // 9007199254740992 would come out equal.
  if (auto x = a.Get<std::int64_t>()) {
    if (auto y = b.Get<std::int64_t>()) return FromInt((*x > *y) - (*x < *y));
  }
  return CompareNumbers(a.ToDouble(), b.ToDouble());
}

// Because Null counts as not equal, a false answer does not mean that VB's "<>" would hold.
bool VbEquals(const Variant& a, const Variant& b, bool textCompare) {
  return Compare(a, b, textCompare) == CompareResult::Equal;
}

std::string TypeNameOf(const Variant& v) {
  // Arrays are handled first because their Type carries the array bit and would match no case of
  // the second switch.
  if (v.IsArray()) {
    switch (v.AsArray().elementType) {
      case VarType::String: return "String()";
      case VarType::Long: return "Long()";
      case VarType::Integer: return "Integer()";
      case VarType::Double: return "Double()";
      case VarType::Byte: return "Byte()";
      case VarType::Object: return "Object()";
      default: return "Variant()";
    }
  }
  switch (v.Type()) {
    case VarType::Empty: return "Empty";
    case VarType::Null: return "Null";
    case VarType::Boolean: return "Boolean";
    case VarType::Integer: return "Integer";
    case VarType::Long: return "Long";
    case VarType::LongLong: return "LongLong";
    case VarType::Byte: return "Byte";
    case VarType::Single: return "Single";
    case VarType::Double: return "Double";
    case VarType::Currency: return "Currency";
    case VarType::Date: return "Date";
    case VarType::String: return "String";
    case VarType::Error: return "Error";
    case VarType::Object: {
      const auto& o = v.AsObject();
      return o ? o->TypeName() : "Nothing";
    }
    default: return "Unknown";
  }
}

}  // namespace qv
