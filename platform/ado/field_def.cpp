#include "platform/ado/field_def.h"

#include <cmath>
#include <limits>

#include "platform/ado/errors.h"
#include "platform/ado/value_text.h"
#include "platform/automation/object.h"
#include "platform/automation/utf8.h"
#include "platform/automation/vbruntime.h"

namespace qv::ado {

bool IsKnownType(int t) {
  switch (t) {
    case adSmallInt: case adInteger: case adSingle: case adDouble: case adCurrency: case adDate:
    case adBSTR: case adBoolean: case adVariant: case adDecimal: case adTinyInt: case adUnsignedTinyInt:
    case adUnsignedSmallInt: case adUnsignedInt: case adBigInt: case adUnsignedBigInt: case adGUID:
    case adBinary: case adChar: case adWChar: case adNumeric: case adDBDate: case adDBTime:
    case adDBTimeStamp: case adVarChar: case adLongVarChar: case adVarWChar: case adLongVarWChar:
    case adVarBinary: case adLongVarBinary:
      return true;
    default:
      return false;
  }
}

bool IsTextType(int t) {
  return t == adBSTR || t == adChar || t == adWChar || t == adVarChar || t == adVarWChar || t == adLongVarChar ||
         t == adLongVarWChar;
}

bool IsAnsiTextType(int t) { return t == adChar || t == adVarChar || t == adLongVarChar; }

bool IsBinaryType(int t) { return t == adBinary || t == adVarBinary || t == adLongVarBinary; }

bool IsLongType(int t) { return t == adLongVarChar || t == adLongVarWChar || t == adLongVarBinary; }

bool IsDateType(int t) { return t == adDate || t == adDBDate || t == adDBTime || t == adDBTimeStamp; }

bool IsNumberType(int t) {
  switch (t) {
    case adSmallInt: case adInteger: case adSingle: case adDouble: case adCurrency: case adDecimal:
    case adTinyInt: case adUnsignedTinyInt: case adUnsignedSmallInt: case adUnsignedInt: case adBigInt:
    case adUnsignedBigInt: case adNumeric:
      return true;
    default:
      return false;
  }
}

long FixedSize(int t) {
  switch (t) {
    case adTinyInt: case adUnsignedTinyInt: return 1;
    case adSmallInt: case adUnsignedSmallInt: case adBoolean: return 2;
    case adInteger: case adUnsignedInt: case adSingle: return 4;
    case adDouble: case adCurrency: case adDate: case adBigInt: case adUnsignedBigInt: return 8;
    case adDBDate: case adDBTime: return 6;
    case adDBTimeStamp: case adGUID: case adDecimal: case adVariant: return 16;
    case adNumeric: return 19;
    default: return 0;
  }
}

bool IsFixedSizeType(int t) { return FixedSize(t) > 0; }

bool IsPaddedType(int t) { return t == adChar || t == adWChar || t == adBinary; }

std::string TypeName(int t) {
  switch (t) {
    case adSmallInt: return "adSmallInt";
    case adInteger: return "adInteger";
    case adSingle: return "adSingle";
    case adDouble: return "adDouble";
    case adCurrency: return "adCurrency";
    case adDate: return "adDate";
    case adBSTR: return "adBSTR";
    case adBoolean: return "adBoolean";
    case adVariant: return "adVariant";
    case adDecimal: return "adDecimal";
    case adTinyInt: return "adTinyInt";
    case adUnsignedTinyInt: return "adUnsignedTinyInt";
    case adUnsignedSmallInt: return "adUnsignedSmallInt";
    case adUnsignedInt: return "adUnsignedInt";
    case adBigInt: return "adBigInt";
    case adUnsignedBigInt: return "adUnsignedBigInt";
    case adGUID: return "adGUID";
    case adBinary: return "adBinary";
    case adChar: return "adChar";
    case adWChar: return "adWChar";
    case adNumeric: return "adNumeric";
    case adDBDate: return "adDBDate";
    case adDBTime: return "adDBTime";
    case adDBTimeStamp: return "adDBTimeStamp";
    case adVarChar: return "adVarChar";
    case adLongVarChar: return "adLongVarChar";
    case adVarWChar: return "adVarWChar";
    case adLongVarWChar: return "adLongVarWChar";
    case adVarBinary: return "adVarBinary";
    case adLongVarBinary: return "adLongVarBinary";
    default: return std::to_string(t);
  }
}

FieldDef MakeAppendedField(std::string name, int type, long definedSize, long attributes) {
  if (!IsKnownType(type)) RaiseAdo(err::InvalidArgument, "ADODB.Fields", "Unknown field type " + std::to_string(type) + ".");
  if (name.empty()) RaiseAdo(err::InvalidArgument, "ADODB.Fields", "A field needs a name.");
  FieldDef def;
  def.name = std::move(name);
  def.type = type;
  if (IsFixedSizeType(type)) {
    def.definedSize = FixedSize(type);
  } else if (IsLongType(type) || type == adBSTR) {
    def.definedSize = definedSize > 0 ? definedSize : 2147483647;
  } else {
    if (definedSize <= 0) {
      RaiseAdo(err::InvalidArgument, "ADODB.Fields",
               "Field '" + def.name + "' of type " + TypeName(type) + " needs a defined size.");
    }
    def.definedSize = definedSize;
  }
  long given = attributes == adFldUnspecified ? 0 : attributes;
  def.attributes = given | adFldUpdatable;
  if (given & adFldIsNullable) def.attributes |= adFldMayBeNull;
  if (IsFixedSizeType(type) || IsPaddedType(type)) def.attributes |= adFldFixed;
  if (IsLongType(type)) def.attributes |= adFldLong;
  if (type == adNumeric || type == adDecimal) def.precision = 18;
  return def;
}

bool SameName(std::string_view a, std::string_view b) { return EqualsNoCase(a, b); }

namespace {

[[noreturn]] void Refuse(const FieldDef& def, const std::string& source, const std::string& why) {
  RaiseAdo(err::ErrorsOccurred, source,
           AdoDescription(err::ErrorsOccurred) + " (field '" + def.name + "': " + why + ")");
}

template <class F>
Variant Convert(const FieldDef& def, const std::string& source, F&& f) {
  try {
    return f();
  } catch (const AutomationError& e) {
    Refuse(def, source, "the value cannot be converted to " + TypeName(def.type) + ": " + e.Description());
  }
}

// Inside Convert: an out-of-range value reads as VB's overflow.
void CheckRange(double d, double lo, double hi) {
  if (!(d >= lo && d <= hi)) Raise(qv::err::Overflow);
}

}  // namespace

Variant FieldValue(const FieldDef& def, const Variant& stored) {
  if (IsBinaryType(def.type) && stored.IsString()) return BytesToVariant(stored.AsString());
  return stored;
}

Variant CoerceToField(const FieldDef& def, const Variant& in, const std::string& source) {
  // An object's default value is taken; any other value is read where it
  // is, copied only into what is kept.
  Variant unwrapped;
  if (in.IsObject() && !in.IsNothing()) unwrapped = in.Value();
  const Variant& v = in.IsObject() && !in.IsNothing() ? unwrapped : in;
  if (v.IsNull()) {
    if (!def.Nullable()) Refuse(def, source, "the field does not accept Null");
    return Variant::Null();
  }
  if (v.IsObject() || v.IsMissing()) Refuse(def, source, "the value is no data value");
  if (def.type == adVariant) return v;

  if (IsTextType(def.type)) {
    if (v.IsArray()) Refuse(def, source, "an array is no text");
    std::string s = v.IsString() ? v.AsString() : Convert(def, source, [&] { return Variant(v.ToString()); }).AsString();
    if (def.definedSize > 0) {
      auto length = static_cast<long>(vb::utf8::CountChars(s));
      if (length > def.definedSize) {
        Refuse(def, source,
               "the text has " + std::to_string(length) + " characters, the field holds " +
                   std::to_string(def.definedSize));
      }
      if (IsPaddedType(def.type)) s.append(static_cast<std::size_t>(def.definedSize - length), ' ');
    }
    return Variant(std::move(s));
  }
  if (IsBinaryType(def.type)) {
    std::string bytes;
    if (!VariantToBytes(v, bytes)) {
      if (!v.IsString()) Refuse(def, source, "the value is no byte array");
      bytes = v.AsString();
    }
    if (def.definedSize > 0 && static_cast<long>(bytes.size()) > def.definedSize) {
      Refuse(def, source,
             "the value has " + std::to_string(bytes.size()) + " bytes, the field holds " +
                 std::to_string(def.definedSize));
    }
    if (IsPaddedType(def.type)) bytes.append(static_cast<std::size_t>(def.definedSize) - bytes.size(), '\0');
    return StoredBytes(std::move(bytes));
  }
  if (v.IsArray()) Refuse(def, source, "an array does not fit " + TypeName(def.type));

  switch (def.type) {
    case adBoolean: return Convert(def, source, [&] { return Variant(v.ToBool()); });
    case adSmallInt: return Convert(def, source, [&] { return Variant(v.ToInteger()); });
    case adTinyInt:
      return Convert(def, source, [&] {
        std::int16_t i = v.ToInteger();
        CheckRange(i, -128, 127);
        return Variant(i);
      });
    case adUnsignedTinyInt: return Convert(def, source, [&] { return Variant(v.ToByte()); });
    case adInteger: return Convert(def, source, [&] { return Variant(v.ToLong()); });
    case adUnsignedSmallInt:
      return Convert(def, source, [&] {
        std::int32_t i = v.ToLong();
        CheckRange(i, 0, 65535);
        return Variant(i);
      });
    case adUnsignedInt:
    case adUnsignedBigInt:
      return Convert(def, source, [&] {
        std::int64_t i = v.ToLongLong();
        CheckRange(static_cast<double>(i), 0, 1.8446744073709552e19);
        return Variant::LongLong(i);
      });
    case adBigInt: return Convert(def, source, [&] { return Variant::LongLong(v.ToLongLong()); });
    case adSingle: return Convert(def, source, [&] { return Variant(v.ToSingle()); });
    case adDouble:
    case adNumeric:
    case adDecimal: return Convert(def, source, [&] { return Variant(v.ToDouble()); });
    case adCurrency: return Convert(def, source, [&] { return Variant(v.ToCurrency()); });
    case adDate:
    case adDBTimeStamp: return Convert(def, source, [&] { return Variant(v.ToDate()); });
    case adDBDate: return Convert(def, source, [&] { return Variant(Date{std::trunc(v.ToDate().serial)}); });
    case adDBTime:
      return Convert(def, source, [&] {
        double s = v.ToDate().serial;
        return Variant(Date{std::fabs(s - std::trunc(s))});
      });
    case adGUID: {
      std::string g;
      if (!v.IsString() || !NormalizeGuid(v.AsString(), g)) Refuse(def, source, "the value is no GUID");
      return Variant(g);
    }
    default: return v;
  }
}

}  // namespace qv::ado
