#pragma once
// A typed MAPI property value. The type is the PT_ type of the tag the value
// belongs to; the faces convert to and from automation Variants.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/automation/variant.h"
#include "platform/mapi/proptags.h"

namespace qv::mapi {

using Bytes = std::vector<std::uint8_t>;

// Upper-case hex, two digits a byte, in byte order ("0AFF").
std::string ToHex(const Bytes& b);
// Reads hex text (either case, even length). False on anything else.
bool TryFromHex(std::string_view hex, Bytes& out);
// As TryFromHex; raises MAPI_E_INVALID_ENTRYID ("malformed hex") otherwise.
Bytes FromHexId(std::string_view hex);

class PropValue {
 public:
  PropValue() = default;  // PT_NULL: no value

  static PropValue Short(std::int16_t v) { return PropValue(PT_I2, std::int64_t{v}); }
  static PropValue Long(std::int32_t v) { return PropValue(PT_LONG, std::int64_t{v}); }
  static PropValue I8(std::int64_t v) { return PropValue(PT_I8, v); }
  static PropValue Boolean(bool v) { return PropValue(PT_BOOLEAN, std::int64_t{v ? 1 : 0}); }
  static PropValue Float(float v) { return PropValue(PT_R4, double{v}); }
  static PropValue Double(double v) { return PropValue(PT_DOUBLE, v); }
  static PropValue Currency(std::int64_t scaled) { return PropValue(PT_CURRENCY, scaled); }
  static PropValue AppTime(qv::Date d) { return PropValue(PT_APPTIME, d.serial); }
  // Times are OLE dates (days since 1899-12-30) in the store's clock.
  static PropValue Systime(qv::Date d) { return PropValue(PT_SYSTIME, d.serial); }
  static PropValue String(std::string v) { return PropValue(PT_STRING8, std::move(v)); }
  static PropValue Binary(Bytes v) { return PropValue(PT_BINARY, std::move(v)); }
  static PropValue Clsid(const Bytes& v16) { return PropValue(PT_CLSID, v16); }
  static PropValue Error(std::int32_t code) { return PropValue(PT_ERROR, std::int64_t{code}); }
  // Multi-valued: every element must have `elementType`.
  static PropValue Multi(PropType elementType, std::vector<PropValue> values);
  static PropValue MultiString(std::vector<std::string> values);

  PropType Type() const { return type_; }
  bool IsNull() const { return type_ == PT_NULL; }
  bool IsError() const { return type_ == PT_ERROR; }
  bool IsMulti() const { return IsMultiValued(type_); }

  // Typed access; each raises MAPI_E_INVALID_TYPE when the value is of another kind.
  std::int64_t Int() const;     // PT_I2, PT_LONG, PT_I8, PT_BOOLEAN, PT_CURRENCY, PT_ERROR
  double Real() const;          // PT_R4, PT_DOUBLE, PT_SYSTIME, PT_APPTIME
  bool Bool() const { return Int() != 0; }
  qv::Date Time() const { return qv::Date{Real()}; }
  const std::string& Str() const;  // PT_STRING8
  const Bytes& Bin() const;        // PT_BINARY, PT_CLSID
  Bytes TakeBin() &&;              // the same bytes, moved out
  const std::vector<PropValue>& Values() const;  // multi-valued elements
  // A multi-valued value grows by one element of its element type, in
  // place; MAPI_E_INVALID_TYPE for any other value or element.
  void Append(PropValue element);

  // The same value under another tag type (PT_UNICODE reads as PT_STRING8 ...).
  PropValue Retyped(PropType t) const;

  bool operator==(const PropValue& o) const { return type_ == o.type_ && v_ == o.v_; }

 private:
  using Storage = std::variant<std::monostate, std::int64_t, double, std::string, Bytes, std::vector<PropValue>>;
  // The value goes straight into its place: the store builds one for every
  // property row it reads, and a Storage made first was then moved again.
  template <class T>
  PropValue(PropType t, T&& v) : type_(t), v_(std::forward<T>(v)) {}

  PropType type_ = PT_NULL;
  Storage v_;
};

// How binary values surface as Variants: CDO's Field.Value gives hex text,
// the safe-item library gives a Byte array (VT_ARRAY | VT_UI1).
enum class BinaryForm { HexText, ByteArray };

// The automation value of a property (PT_SYSTIME as Date, PT_BOOLEAN as
// Boolean, multi-valued as a 0-based Variant array ...).
qv::Variant ToVariant(const PropValue& v, BinaryForm binary);

// The property value of an automation value for a tag of `type`. Text that is
// hex becomes binary; byte arrays become binary; arrays become multi-valued.
// A value that does not fit the type raises 13 (type mismatch) or 6 (overflow)
// as VB's conversions do.
PropValue FromVariant(const qv::Variant& v, PropType type);

// The PT_ type an automation value naturally has (String -> PT_STRING8,
// Long -> PT_LONG, Byte array -> PT_BINARY, String array -> PT_MV_STRING8 ...).
PropType NaturalType(const qv::Variant& v);

// Bytes of a Byte array Variant, or of hex text. False when it is neither.
bool VariantToBytes(const qv::Variant& v, Bytes& out);

// A 0-based Byte array Variant of the bytes.
qv::Variant BytesToVariant(const Bytes& b);

}  // namespace qv::mapi

namespace qv::mapi {
// "0x0037001E": a tag as the error texts and documents write it.
std::string TagText(PropTag tag);
}  // namespace qv::mapi
