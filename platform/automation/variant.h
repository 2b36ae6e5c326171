#pragma once
// The dynamic value of the automation layer: every type a VB Variant can hold,
// with VB's conversion and comparison rules.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace qv {

class Object;
using ObjectPtr = std::shared_ptr<Object>;

// VARTYPE codes as COM numbers them; stored files carry these numbers.
enum class VarType : std::uint16_t {
  Empty = 0,
  Null = 1,
  Integer = 2,
  Long = 3,
  Single = 4,
  Double = 5,
  Currency = 6,
  Date = 7,
  String = 8,
  Object = 9,
  Error = 10,
  Boolean = 11,
  Variant = 12,
  Decimal = 14,
  Byte = 17,
  LongLong = 20,
  Array = 0x2000,
};

struct NullValue {
  bool operator==(const NullValue&) const = default;
};

// Currency: a 64-bit integer scaled by 10,000, as COM keeps it.
struct Currency {
  std::int64_t scaled = 0;
  static Currency FromDouble(double d);
  double ToDouble() const { return static_cast<double>(scaled) / 10000.0; }
  bool operator==(const Currency&) const = default;
};

// Date: days since 1899-12-30 with the time as the fraction (OLE DATE).
struct Date {
  double serial = 0.0;
  bool operator==(const Date&) const = default;
};

// An error value (VT_ERROR), e.g. the "missing optional argument" marker.
struct ErrorValue {
  std::int32_t code = 0;
  bool operator==(const ErrorValue&) const = default;
};

class Variant;

// A SAFEARRAY-like array: any number of dimensions, each with its lower bound.
// Elements are stored with the first index varying fastest, as COM does.
struct SafeArray {
  std::vector<long> lower;   // lower bound per dimension
  std::vector<long> count;   // element count per dimension
  std::vector<Variant> data;
  VarType elementType = VarType::Variant;

  SafeArray() = default;
  SafeArray(const SafeArray&) = default;
  SafeArray(SafeArray&&) = default;
  SafeArray& operator=(const SafeArray&) = default;
  SafeArray& operator=(SafeArray&&) = default;
  // Hands the arrays and objects it holds to a NestedRelease, so that an
  // array nested a million deep is freed in a loop.
  ~SafeArray();

  std::size_t Dimensions() const { return lower.size(); }
  long LBound(std::size_t dim = 1) const;   // 1-based dimension as VB numbers them
  long UBound(std::size_t dim = 1) const;
  // Flat index of a subscript list; raises 9 when out of range.
  std::size_t Offset(const std::vector<long>& subscripts) const;
  std::size_t Offset(long subscript) const;  // the same for one subscript
};

class Variant {
 public:
  Variant() = default;
  Variant(NullValue) : v_(NullValue{}) {}
  Variant(bool b) : v_(b) {}
  Variant(std::int16_t i) : v_(i) {}  // Integer
  Variant(std::int32_t l) : v_(l) {}  // Long
  Variant(std::uint8_t b) : v_(b) {}  // Byte
  Variant(float f) : v_(f) {}
  Variant(double d) : v_(d) {}
  Variant(qv::Currency c) : v_(c) {}
  Variant(qv::Date d) : v_(d) {}
  Variant(ErrorValue e) : v_(e) {}
  Variant(std::string s) : v_(std::move(s)) {}
  Variant(std::string_view s) : v_(std::string(s)) {}
  Variant(const char* s) : v_(std::string(s)) {}
  Variant(ObjectPtr o) : v_(std::move(o)) {}
  template <class T, class = std::enable_if_t<std::is_base_of_v<Object, T> && !std::is_same_v<T, Object>>>
  Variant(std::shared_ptr<T> o) : v_(ObjectPtr(std::move(o))) {}
  Variant(std::nullptr_t) : v_(ObjectPtr{}) {}  // Nothing
  Variant(SafeArray a) : v_(std::make_shared<SafeArray>(std::move(a))) {}
  // A C++ long is 64 bits here and 32 on Windows, so which VB type it should
  // become is never obvious: VB code means Long where C++ code says long.
  // Say which through a factory (Variant::Long, Variant::LongLong, ...).
  Variant(long) = delete;
  Variant(long long) = delete;
  Variant(unsigned int) = delete;
  Variant(unsigned long) = delete;
  Variant(unsigned long long) = delete;
  // Copied, moved and destroyed in variant.cpp: the fifteen-way
  // std::variant below has a visitation table for each of these, which
  // every file that copies or drops a value would otherwise compile again.
  Variant(const Variant& other);
  Variant(Variant&& other) noexcept;
  Variant& operator=(const Variant& other);
  Variant& operator=(Variant&& other) noexcept;
  ~Variant();

  // One factory per VB type, so the type is never left to C++'s integer rules.
  static Variant Integer(std::int16_t n) { return Variant(n); }
  static Variant Long(std::int32_t n) { return Variant(n); }
  static Variant LongLong(std::int64_t n) {
    Variant v;
    v.v_.emplace<std::int64_t>(n);
    return v;
  }
  static Variant Byte(std::uint8_t n) { return Variant(n); }
  static Variant Boolean(bool b) { return Variant(b); }
  static Variant Single(float f) { return Variant(f); }
  static Variant Double(double d) { return Variant(d); }
  static Variant Currency(qv::Currency c) { return Variant(c); }
  static Variant Currency(double amount) { return Variant(qv::Currency::FromDouble(amount)); }
  static Variant Date(qv::Date d) { return Variant(d); }
  static Variant Date(double serial) { return Variant(qv::Date{serial}); }
  static Variant String(std::string s) { return Variant(std::move(s)); }

  static Variant Null() { return Variant(NullValue{}); }
  static Variant Nothing() { return Variant(ObjectPtr{}); }
  // The marker a caller passes for an omitted optional argument.
  static Variant Missing() { return Variant(ErrorValue{static_cast<std::int32_t>(0x80020004)}); }
  // A one-dimensional array of the given values with lower bound 0, as Array() makes.
  static Variant MakeArray(std::vector<Variant> values, long lowerBound = 0);

  VarType Type() const;  // VarType(); arrays report Array | element type
  bool IsEmpty() const { return v_.index() == 0; }
  bool IsNull() const { return std::holds_alternative<NullValue>(v_); }
  bool IsObject() const { return std::holds_alternative<ObjectPtr>(v_); }
  bool IsNothing() const;
  // Holds an object that is not Nothing: a live object to call.
  bool HoldsObject() const { return IsObject() && !IsNothing(); }
  bool IsString() const { return std::holds_alternative<std::string>(v_); }
  bool IsArray() const { return std::holds_alternative<std::shared_ptr<SafeArray>>(v_); }
  bool IsNumeric() const;  // holds a number type (not text that looks like one)
  bool IsMissing() const {
    auto e = std::get_if<ErrorValue>(&v_);
    return e && e->code == static_cast<std::int32_t>(0x80020004);
  }
  bool IsBoolean() const { return std::holds_alternative<bool>(v_); }
  bool IsDate() const { return std::holds_alternative<qv::Date>(v_); }
  // Holds the only reference to an array or object: letting go of this
  // value frees it.
  bool HoldsLastReference() const;

  // VB conversions. Each raises 13 (type mismatch) or 6 (overflow) as VB does.
  std::string ToString() const;      // CStr; Null raises 94
  std::int32_t ToLong() const;       // CLng (banker's rounding)
  std::int16_t ToInteger() const;    // CInt
  std::int64_t ToLongLong() const;
  double ToDouble() const;           // CDbl
  float ToSingle() const;            // CSng
  bool ToBool() const;               // CBool
  qv::Date ToDate() const;           // CDate
  qv::Currency ToCurrency() const;   // CCur
  std::uint8_t ToByte() const;       // CByte
  ObjectPtr ToObject() const;        // raises 424 when not an object

  // Text as it would be shown, with Null and Empty as "": never raises for
  // scalars. Objects give their default member's text.
  std::string Text() const;

  // Direct access; raise 13 when the variant holds another type.
  const std::string& AsString() const;
  const SafeArray& AsArray() const;
  SafeArray& ArrayMut();  // copy-on-write: arrays behave as values, as in VB
  std::string& StringMut();  // the text in place, to grow it without a copy
  const ObjectPtr& AsObject() const;

  // Resolves an object to the value of its default member; other values as they are.
  Variant Value() const;

  template <class T>
  const T* Get() const { return std::get_if<T>(&v_); }
  // A number held in place, to change it without making a new value.
  template <class T>
  T* NumberMut() {
    static_assert(std::is_arithmetic_v<T>);
    return std::get_if<T>(&v_);
  }

  // Identity on the underlying representation (Empty == Empty, same object
  // pointer, same text case-sensitively). For VB's "=", use Compare.
  bool operator==(const Variant& other) const;

 private:
  std::variant<std::monostate, NullValue, bool, std::int16_t, std::int32_t, std::int64_t,
               std::uint8_t, float, double, qv::Currency, qv::Date, std::string, ObjectPtr, ErrorValue,
               std::shared_ptr<SafeArray>>
      v_;
};

// Result of VB comparison: Null when either side is Null.
enum class CompareResult { Less, Equal, Greater, Null };

// VB's comparison of two values (the rules of "=", "<", ">" on mixed types):
// numbers numerically, text as text (binary or case-insensitive), a number and
// numeric text numerically, Empty as 0 or "", Null propagates.
CompareResult Compare(const Variant& a, const Variant& b, bool textCompare = false);

// Convenience: VB "a = b" where Null counts as not equal.
bool VbEquals(const Variant& a, const Variant& b, bool textCompare = false);

// The TypeName() VB reports for a value ("String", "Long", "Empty", "Nothing",
// "Variant()", or the object's own type name).
std::string TypeNameOf(const Variant& v);

}  // namespace qv
