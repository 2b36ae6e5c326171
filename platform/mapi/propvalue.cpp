/*
 * Holds property values behind typed access and converts them to and from hex text and automation
 * Variants. Incoming data goes through FromVariant, which picks a type with NaturalType when none
 * is given, reads binary through VariantToBytes and builds the value with PropValue's factories;
 * ToVariant is the way back. Lists are handled by calling the same conversion on each element. The
 * hex functions share two constant tables, and a failed conversion to bytes leaves the caller's
 * output as it was.
 */
#include "platform/mapi/propvalue.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/mapi/errors.h"

namespace qv::mapi {

namespace {
constexpr char kHex[] = "0123456789ABCDEF";

// The two digits of every byte value, side by side: a byte is written as
// one pair rather than digit by digit.
struct HexPairs {
  // 256 pairs without a terminating zero, so this is not a C string and must be copied by length.
  char digits[512];
};
constexpr HexPairs MakeHexPairs() {
  HexPairs pairs{};
  for (int b = 0; b < 256; ++b) {
    // The pair for byte b starts at 2 * b: 0xAF (175) puts 'A' at 350 and 'F' at 351.
    pairs.digits[2 * b] = kHex[b >> 4];
    pairs.digits[2 * b + 1] = kHex[b & 15];
  }
  return pairs;
}
constexpr HexPairs kHexPairs = MakeHexPairs();

// The value of every hex digit, either case, and -1 for any other byte:
// an entry ID read back from its text (every ID a lookup is given) takes
// one load a digit rather than three ranges tested.
struct HexValues {
  // One entry for each value of an unsigned char, so such an index needs no range check.
  std::int8_t of[256];
};
constexpr HexValues MakeHexValues() {
  HexValues values{};
  // The table starts as zeros, and 0 is a valid digit value; without this fill any stray character
  // would read as 0.
  for (int c = 0; c < 256; ++c) values.of[c] = -1;
  for (int d = 0; d < 10; ++d) values.of['0' + d] = static_cast<std::int8_t>(d);
  for (int d = 0; d < 6; ++d) {
    values.of['a' + d] = static_cast<std::int8_t>(10 + d);
    values.of['A' + d] = static_cast<std::int8_t>(10 + d);
  }
  return values;
}
constexpr HexValues kHexValues = MakeHexValues();

// Being noreturn lets the accessors below end in this call without a return statement. That holds
// only while Fail always throws.
[[noreturn]] void WrongKind(const char* what) {
  Fail(err::INVALID_TYPE, std::string("property value is not ") + what);
}
}  // namespace

std::string ToHex(const Bytes& b) {
  // Entry ids are turned into text at every ID a script or a lookup asks:
  // written into their places, not appended a digit at a time.
  std::string s(b.size() * 2, '\0');
  char* out = s.data();
  for (auto c : b) {
    std::memcpy(out, kHexPairs.digits + 2 * static_cast<std::size_t>(c), 2);
    out += 2;
  }
  return s;
}

// Empty text succeeds and gives no bytes; callers that need at least one byte must check for it,
// as FromHexId does.
bool TryFromHex(std::string_view hex, Bytes& out) {
  if (hex.size() % 2 != 0) return false;
  Bytes b(hex.size() / 2);
  // Plain char may be signed, and a character from 0x80 up would then index before the table.
  const auto* digits = reinterpret_cast<const unsigned char*>(hex.data());
  for (std::size_t i = 0; i < b.size(); ++i) {
    const int hi = kHexValues.of[digits[2 * i]];
    const int lo = kHexValues.of[digits[2 * i + 1]];
    // One test covers both digits: -1 has every bit set, so the OR is negative if either is bad,
    // while two good digits stay within 0 to 15.
    if ((hi | lo) < 0) return false;
    b[i] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  // Assigned only after the last digit has passed, so a failure halfway does not touch `out`.
  out = std::move(b);
  return true;
}

// Empty text is refused here although TryFromHex accepts it. The error quotes at most 80
// characters of the input.
Bytes FromHexId(std::string_view hex) {
  Bytes b;
  if (hex.empty() || !TryFromHex(hex, b)) {
    Fail(err::INVALID_ENTRYID, "malformed entry identifier \"" + std::string(hex.substr(0, 80)) + "\"");
  }
  return b;
}

// The comparison is exact, so a PT_UNICODE element in a PT_STRING8 list fails. An empty list
// passes and still gets its type: PT_STRING8 0x001E becomes 0x101E.
PropValue PropValue::Multi(PropType elementType, std::vector<PropValue> values) {
  for (const auto& v : values) {
    if (v.Type() != elementType) Fail(err::INVALID_TYPE, "mixed types in a multi-valued property");
  }
  return PropValue(static_cast<PropType>(elementType | MV_FLAG), std::move(values));
}

PropValue PropValue::MultiString(std::vector<std::string> values) {
  std::vector<PropValue> out;
  out.reserve(values.size());
  for (auto& s : values) out.push_back(String(std::move(s)));
  return Multi(PT_STRING8, std::move(out));
}

// Goes by what is stored, not by the type label. A stored double is cut toward zero: 2.7 gives 2
// and -2.7 gives -2.
std::int64_t PropValue::Int() const {
  if (auto p = std::get_if<std::int64_t>(&v_)) return *p;
  if (auto d = std::get_if<double>(&v_)) return static_cast<std::int64_t>(*d);
  WrongKind("a number");
}

double PropValue::Real() const {
  if (auto d = std::get_if<double>(&v_)) return *d;
  // Integers beyond 2^53 may be rounded, as a double has no room for all their digits.
  if (auto p = std::get_if<std::int64_t>(&v_)) return static_cast<double>(*p);
  WrongKind("a number");
}

// The reference points into this value and lasts only while the value lives and is not changed.
const std::string& PropValue::Str() const {
  if (auto s = std::get_if<std::string>(&v_)) return *s;
  WrongKind("text");
}

const Bytes& PropValue::Bin() const {
  if (auto b = std::get_if<Bytes>(&v_)) return *b;
  WrongKind("binary");
}

// Only callable on a value being given up: the type stays as it was, but the bytes are gone from
// it.
Bytes PropValue::TakeBin() && {
  if (auto b = std::get_if<Bytes>(&v_)) return std::move(*b);
  WrongKind("binary");
}

const std::vector<PropValue>& PropValue::Values() const {
  if (auto m = std::get_if<std::vector<PropValue>>(&v_)) return *m;
  WrongKind("multi-valued");
}

void PropValue::Append(PropValue element) {
  auto m = std::get_if<std::vector<PropValue>>(&v_);
  if (!m) WrongKind("multi-valued");
  // Checked before the list is touched, so a refused element leaves it as it was. A successful
  // append may move the elements, which ends references taken from Values().
  if (element.Type() != BaseType(type_)) WrongKind("an element of its list");
  m->push_back(std::move(element));
}

// Changes only the label and converts nothing: a PT_LONG retyped as PT_STRING8 still holds an
// integer, and Str() on it raises.
PropValue PropValue::Retyped(PropType t) const {
  PropValue copy = *this;
  copy.type_ = t;
  return copy;
}

Variant BytesToVariant(const Bytes& b) {
  SafeArray a;
  a.lower = {0};
  a.count = {static_cast<long>(b.size())};
  a.elementType = VarType::Byte;
  a.data.reserve(b.size());
  for (auto c : b) a.data.emplace_back(static_cast<std::uint8_t>(c));
  return Variant(std::move(a));
}

bool VariantToBytes(const Variant& v, Bytes& out) {
  // A string is taken as hex and nothing else; its characters are never used as the bytes
  // themselves.
  if (v.IsString()) return TryFromHex(v.AsString(), out);
  if (!v.IsArray()) return false;
  const auto& a = v.AsArray();
  if (a.Dimensions() > 1) return false;
  Bytes b;
  b.reserve(a.data.size());
  for (const auto& e : a.data) {
    // Elements of any numeric type will do, not just Byte, as long as each one lies in 0 to 255.
    if (!e.IsNumeric()) return false;
    long n = e.ToLong();
    if (n < 0 || n > 255) return false;
    b.push_back(static_cast<std::uint8_t>(n));
  }
  out = std::move(b);
  return true;
}

Variant ToVariant(const PropValue& v, BinaryForm binary) {
  if (v.IsNull()) return Variant();
  // Must come before the switch: a type with MV_FLAG matches none of its cases and would end in
  // the default.
  if (v.IsMulti()) {
    std::vector<Variant> items;
    // Passing `binary` on gives the elements of a binary list the same form as a single binary
    // value.
    for (const auto& e : v.Values()) items.push_back(ToVariant(e, binary));
    return Variant::MakeArray(std::move(items));
  }
  switch (v.Type()) {
    case PT_I2: return Variant::Integer(v.Int());
    case PT_LONG: return Variant::Long(v.Int());
    case PT_I8: return Variant::LongLong(v.Int());
    case PT_BOOLEAN: return Variant(v.Bool());
    // Float() widened the value to a double; narrowing it again gives back the same float.
    case PT_R4: return Variant(static_cast<float>(v.Real()));
    case PT_DOUBLE: return Variant(v.Real());
    // The integer is already the scaled amount, as FromVariant stored it, so it is handed over
    // without multiplying or dividing.
    case PT_CURRENCY: return Variant(qv::Currency{v.Int()});
    case PT_APPTIME:
    case PT_SYSTIME: return Variant(v.Time());
    case PT_STRING8:
    case PT_UNICODE: return Variant(v.Str());
    case PT_BINARY:
    case PT_CLSID: return binary == BinaryForm::HexText ? Variant(ToHex(v.Bin())) : BytesToVariant(v.Bin());
    case PT_ERROR: return Variant(ErrorValue{static_cast<std::int32_t>(v.Int())});
    default: return Variant();
  }
}

PropType NaturalType(const Variant& v) {
  if (v.IsArray()) {
    const auto& a = v.AsArray();
    // Tested ahead of the general rule, or a Byte array would become a list of PT_I2 instead of
    // one binary value.
    if (a.elementType == VarType::Byte) return PT_BINARY;
    PropType element = PT_STRING8;
    // The first element that is not Empty decides for the whole array: (Empty, Long 5) gives
    // PT_LONG, so 0x1003. With no such element the list is text.
    for (const auto& e : a.data) {
      if (!e.IsEmpty()) {
        element = NaturalType(e);
        break;
      }
    }
    return static_cast<PropType>(element | MV_FLAG);
  }
  switch (v.Type()) {
    case VarType::Integer: return PT_I2;
    case VarType::Long: return PT_LONG;
    case VarType::LongLong: return PT_I8;
    // PropType has no single-byte type; 0 to 255 fits in PT_I2.
    case VarType::Byte: return PT_I2;
    case VarType::Single: return PT_R4;
    case VarType::Double:
    case VarType::Decimal: return PT_DOUBLE;
    case VarType::Currency: return PT_CURRENCY;
    case VarType::Date: return PT_SYSTIME;
    case VarType::Boolean: return PT_BOOLEAN;
    default: return PT_STRING8;
  }
}

PropValue FromVariant(const Variant& v, PropType type) {
  if (type == PT_UNSPECIFIED) type = NaturalType(v);
  if (v.IsNull()) Raise(qv::err::InvalidUseOfNull);
  if (IsMultiValued(type)) {
    PropType element = BaseType(type);
    // The scalar branch keeps PT_UNICODE on its result, so without this the list would come out as
    // PT_MV_UNICODE. Lists of text are thus always PT_MV_STRING8, while a single text value keeps
    // the type asked for.
    if (element == PT_UNICODE) element = PT_STRING8;
    std::vector<PropValue> out;
    if (v.IsArray()) {
      for (const auto& e : v.AsArray().data) out.push_back(FromVariant(e.IsEmpty() ? Variant("") : e, element));
    } else if (!v.IsEmpty()) {
      // A single value becomes a list of one: Long 5 for PT_MV_LONG gives one PT_LONG element.
      // Empty gives a list with no elements.
      out.push_back(FromVariant(v, element));
    }
    return PropValue::Multi(element, std::move(out));
  }
  switch (type) {
    case PT_I2: return PropValue::Short(v.ToInteger());
    case PT_LONG: return PropValue::Long(v.ToLong());
    case PT_I8: return PropValue::I8(v.ToLongLong());
    case PT_BOOLEAN: return PropValue::Boolean(v.ToBool());
    case PT_R4: return PropValue::Float(v.ToSingle());
    case PT_DOUBLE: return PropValue::Double(v.ToDouble());
    case PT_CURRENCY: return PropValue::Currency(v.ToCurrency().scaled);
    case PT_APPTIME: return PropValue::AppTime(v.ToDate());
    case PT_SYSTIME: return PropValue::Systime(v.ToDate());
    case PT_STRING8:
    // String() labels its value PT_STRING8; Retyped puts back the type the caller asked for.
    case PT_UNICODE: return PropValue::String(v.ToString()).Retyped(type);
    case PT_BINARY:
    case PT_CLSID: {
      Bytes b;
      if (v.IsEmpty()) return PropValue::Binary({});
      if (!VariantToBytes(v, b)) Raise(qv::err::TypeMismatch, "MAPI", "a binary property needs hex text or bytes");
      // Sixteen bytes are 32 hex digits when the value comes as text.
      if (type == PT_CLSID && b.size() != 16) Fail(err::INVALID_PARAMETER, "a GUID property needs 16 bytes");
      return type == PT_CLSID ? PropValue::Clsid(b) : PropValue::Binary(std::move(b));
    }
    default:
      // PT_NULL, PT_ERROR and PT_OBJECT end here. The type is printed in decimal, so PT_OBJECT
      // (0x000D) reads as 13.
      Fail(err::INVALID_TYPE, "property type " + std::to_string(type) + " cannot be written");
  }
}

}  // namespace qv::mapi

namespace qv::mapi {
std::string TagText(PropTag tag) {
  // Shifting the bytes out high end first gives the same text on any byte order, and ToHex keeps
  // leading zeros, so there are always eight digits.
  return "0x" + ToHex({static_cast<std::uint8_t>(tag >> 24), static_cast<std::uint8_t>(tag >> 16),
                       static_cast<std::uint8_t>(tag >> 8), static_cast<std::uint8_t>(tag)});
}
}  // namespace qv::mapi
