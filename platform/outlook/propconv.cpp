#include "platform/outlook/propconv.h"

#include "platform/automation/error.h"
#include "platform/automation/vbruntime.h"

namespace qv::outlook {

Date NoDate() { return Date{kNoDateSerial}; }

FieldType FieldTypeOf(mapi::PropType type) {
  switch (mapi::BaseType(type)) {
    case mapi::PT_I2:
    case mapi::PT_LONG:
    case mapi::PT_I8:
      return mapi::IsMultiValued(type) ? FieldType::Keywords : FieldType::Long;
    case mapi::PT_R4:
    case mapi::PT_DOUBLE:
    case mapi::PT_APPTIME:
      return FieldType::Double;
    case mapi::PT_CURRENCY: return FieldType::Currency;
    case mapi::PT_BOOLEAN: return FieldType::Boolean;
    case mapi::PT_SYSTIME: return FieldType::Date;
    case mapi::PT_BINARY:
    case mapi::PT_CLSID:
      return FieldType::Binary;
    default:
      return mapi::IsMultiValued(type) ? FieldType::Keywords : FieldType::Text;
  }
}

namespace {

std::string JoinKeywords(const mapi::PropValue& v) {
  std::string out;
  for (const auto& e : v.Values()) {
    if (!out.empty()) out += ", ";
    out += e.Type() == mapi::PT_STRING8 ? e.Str() : mapi::ToVariant(e, mapi::BinaryForm::HexText).Text();
  }
  return out;
}

std::vector<std::string> SplitKeywords(const Variant& value) {
  std::vector<std::string> out;
  if (value.IsArray()) {
    for (const auto& e : value.AsArray().data) {
      std::string s = vb::Trim(e.Text());
      if (!s.empty()) out.push_back(s);
    }
    return out;
  }
  std::string text = value.IsNull() || value.IsEmpty() ? std::string() : value.ToString();
  for (auto& part : vb::Split(text, ",")) {
    std::string s = vb::Trim(part);
    // ";" separates too, as the client accepts both.
    for (auto& sub : vb::Split(s, ";")) {
      std::string t = vb::Trim(sub);
      if (!t.empty()) out.push_back(t);
    }
  }
  return out;
}

}  // namespace

Variant ReadField(FieldType type, const std::optional<mapi::PropValue>& stored) {
  bool has = stored && !stored->IsNull() && !stored->IsError();
  switch (type) {
    case FieldType::Text:
      if (!has) return Variant(std::string());
      if (stored->Type() == mapi::PT_STRING8) return Variant(stored->Str());
      if (stored->IsMulti()) return Variant(JoinKeywords(*stored));
      return Variant(mapi::ToVariant(*stored, mapi::BinaryForm::HexText).Text());
    case FieldType::Long:
      if (!has) return Variant::Long(0);
      if (stored->Type() == mapi::PT_DOUBLE || stored->Type() == mapi::PT_R4)
        return Variant::Long(stored->Real());
      if (stored->Type() == mapi::PT_STRING8) return Variant::Long(vb::Val(stored->Str()));
      return Variant::Long(stored->Int());
    case FieldType::Double:
      if (!has) return Variant(0.0);
      if (stored->Type() == mapi::PT_DOUBLE || stored->Type() == mapi::PT_R4 || stored->Type() == mapi::PT_APPTIME)
        return Variant(stored->Real());
      if (stored->Type() == mapi::PT_STRING8) return Variant(vb::Val(stored->Str()));
      return Variant(static_cast<double>(stored->Int()));
    case FieldType::Currency:
      if (!has) return Variant(Currency{});
      if (stored->Type() == mapi::PT_CURRENCY) return Variant(Currency{stored->Int()});
      return Variant(Currency::FromDouble(mapi::ToVariant(*stored, mapi::BinaryForm::HexText).ToDouble()));
    case FieldType::Boolean:
      if (!has) return Variant(false);
      if (stored->Type() == mapi::PT_BOOLEAN || stored->Type() == mapi::PT_LONG || stored->Type() == mapi::PT_I2)
        return Variant(stored->Int() != 0);
      return Variant(mapi::ToVariant(*stored, mapi::BinaryForm::HexText).ToBool());
    case FieldType::Date:
      if (!has) return Variant(NoDate());
      if (stored->Type() == mapi::PT_SYSTIME || stored->Type() == mapi::PT_APPTIME) return Variant(stored->Time());
      return Variant(NoDate());
    case FieldType::Binary:
      if (!has) return Variant(std::string());
      if (stored->Type() == mapi::PT_BINARY) return Variant(mapi::ToHex(stored->Bin()));
      return Variant(mapi::ToVariant(*stored, mapi::BinaryForm::HexText).Text());
    case FieldType::Keywords:
      if (!has) return Variant(std::string());
      if (stored->IsMulti()) return Variant(JoinKeywords(*stored));
      return Variant(mapi::ToVariant(*stored, mapi::BinaryForm::HexText).Text());
  }
  return Variant();
}

std::optional<mapi::PropValue> ToStored(FieldType type, mapi::PropType storeType, const Variant& in) {
  Variant value = in.IsObject() ? in.Value() : in;
  switch (type) {
    case FieldType::Text:
      return mapi::PropValue::String(value.IsNull() || value.IsEmpty() ? std::string() : value.ToString());
    case FieldType::Long: {
      std::int32_t l = value.IsEmpty() ? 0 : value.ToLong();
      if (storeType == mapi::PT_I2) return mapi::PropValue::Short(static_cast<std::int16_t>(Variant(l).ToInteger()));
      return mapi::PropValue::Long(l);
    }
    case FieldType::Double:
      return mapi::PropValue::Double(value.IsEmpty() ? 0.0 : value.ToDouble());
    case FieldType::Currency:
      return mapi::PropValue::Currency(value.IsEmpty() ? 0 : value.ToCurrency().scaled);
    case FieldType::Boolean:
      return mapi::PropValue::Boolean(value.IsEmpty() ? false : value.ToBool());
    case FieldType::Date: {
      if (value.IsEmpty() || value.IsNull()) return std::nullopt;
      Date d = value.ToDate();
      if (IsNoDate(d.serial)) return std::nullopt;
      return mapi::PropValue::Systime(d);
    }
    case FieldType::Binary: {
      mapi::Bytes b;
      if (value.IsEmpty() || (value.IsString() && value.AsString().empty())) return std::nullopt;
      if (!mapi::VariantToBytes(value, b)) Raise(qv::err::TypeMismatch);
      return mapi::PropValue::Binary(std::move(b));
    }
    case FieldType::Keywords:
      return mapi::PropValue::MultiString(SplitKeywords(value));
  }
  return std::nullopt;
}

}  // namespace qv::outlook
