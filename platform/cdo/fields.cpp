#include "platform/cdo/fields.h"

#include "platform/cdo/cdo.h"
#include "platform/cdo/common.h"
#include "platform/mapi/errors.h"
#include "platform/mapi/store.h"

namespace qv::cdo {

using mapi::PropTag;
using mapi::PropType;

bool LooksLikeTag(const Variant& v) {
  if (v.IsNumeric()) return v.ToDouble() >= 65536.0 || v.ToDouble() < 0;
  if (v.IsString()) {
    double d = 0;
    const std::string& s = v.AsString();
    if (s.empty() || s.size() > 10 || s.find_first_not_of("0123456789") != std::string::npos) return false;
    d = std::stod(s);
    return d >= 65536.0 && d <= 4294967295.0;
  }
  return false;
}

PropTag TagOf(const Variant& v) {
  double d = v.ToDouble();
  // Tags arrive as Longs (negative for 0x8000xxxx) or as their unsigned value.
  if (!(d >= -2147483648.0 && d <= 4294967295.0)) {
    mapi::Fail(mapi::err::INVALID_PARAMETER, "\"" + v.Text() + "\" is no property tag");
  }
  return static_cast<PropTag>(static_cast<std::uint32_t>(static_cast<std::int64_t>(d)));
}

PropType TypeOfClass(int cdoClass, const Variant& value) {
  switch (cdoClass) {
    case 2: return mapi::PT_I2;
    case 3: return mapi::PT_LONG;
    case 4: return mapi::PT_R4;
    case 5: return mapi::PT_DOUBLE;
    case 6: return mapi::PT_CURRENCY;
    case 7: return mapi::PT_SYSTIME;
    case 8: return mapi::PT_STRING8;
    case 11: return mapi::PT_BOOLEAN;
    case 17: return mapi::PT_I2;
    case 20: return mapi::PT_I8;
    case CdoBlob: return mapi::PT_BINARY;
    case 0:
    case 12: return mapi::NaturalType(value);
    default: break;
  }
  if (cdoClass & 0x2000) {
    int element = cdoClass & ~0x2000;
    if (element == 12 || element == 0) {
      PropType natural = mapi::NaturalType(value);
      return mapi::IsMultiValued(natural) ? natural : static_cast<PropType>(natural | mapi::MV_FLAG);
    }
    return static_cast<PropType>(TypeOfClass(element, value) | mapi::MV_FLAG);
  }
  mapi::Fail(mapi::err::INVALID_PARAMETER, "unknown field class " + std::to_string(cdoClass));
}

// ----- Field -----

Field::Field(mapi::TargetPtr target, PropTag tag, std::string name, long index)
    : target_(std::move(target)), tag_(tag), name_(std::move(name)), index_(index) {}

Variant Field::Value() const {
  auto v = target_->Read(tag_);
  if (!v) NotFound("field " + mapi::TagText(tag_) + " has no value");
  return mapi::ToVariant(*v, mapi::BinaryForm::HexText);
}

void Field::SetValue(const Variant& v) {
  PropType t = mapi::TypeOf(tag_);
  if (t == mapi::PT_UNSPECIFIED) {
    auto current = target_->Read(tag_);
    t = current ? current->Type() : mapi::NaturalType(v);
    tag_ = mapi::WithType(tag_, t);
  }
  target_->Write(tag_, mapi::FromVariant(v, t));
}

int Field::Type() const {
  PropType t = mapi::TypeOf(tag_);
  if (t == mapi::PT_UNSPECIFIED) {
    auto v = target_->Read(tag_);
    t = v ? v->Type() : mapi::PT_STRING8;
  }
  PropType base = mapi::BaseType(t);
  int vt;
  switch (base) {
    case mapi::PT_I2: vt = 2; break;
    case mapi::PT_LONG: vt = 3; break;
    case mapi::PT_R4: vt = 4; break;
    case mapi::PT_DOUBLE: vt = 5; break;
    case mapi::PT_CURRENCY: vt = 6; break;
    case mapi::PT_SYSTIME:
    case mapi::PT_APPTIME: vt = 7; break;
    case mapi::PT_BOOLEAN: vt = 11; break;
    case mapi::PT_I8: vt = 20; break;
    case mapi::PT_BINARY:
    case mapi::PT_CLSID: vt = CdoBlob; break;
    default: vt = 8; break;
  }
  return mapi::IsMultiValued(t) ? 0x2000 | vt : vt;
}

void Field::Delete() {
  if (!target_->Remove(tag_)) NotFound("field " + mapi::TagText(tag_) + " has no value");
}

const MemberTable& Field::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<Field>("Value", [](Field& f) { return f.Value(); }, [](Field& f, const Variant& v) { f.SetValue(v); });
    t.Property<Field>("Name", [](Field& f) { return Variant(f.Name()); });
    t.Property<Field>("ID", [](Field& f) { return Variant::Long(f.Tag()); });
    t.Property<Field>("Type", [](Field& f) { return Variant::Long(f.Type()); });
    t.Property<Field>("Index", [](Field& f) { return Variant::Long(f.index_); });
    t.Property<Field>("Class", [](Field&) { return Variant::Long(CdoField); });
    t.Method<Field>("Delete", [](Field& f, Args&) {
      f.Delete();
      return Variant();
    });
    t.Default("Value");
    return t;
  }();
  return table;
}

// ----- Fields -----

long Fields::Count() { return static_cast<long>(target_->Tags().size()); }

ObjectPtr Fields::FieldAt(PropTag tag, long index) {
  std::string name;
  if (mapi::IsNamedId(mapi::IdOf(tag)) && target_->NameStore()) {
    auto n = target_->NameStore()->NameFromTag(tag);
    if (n && !n->IsId()) name = n->Text();
  }
  return std::make_shared<Field>(target_, tag, name, index);
}

std::vector<Variant> Fields::Enumerate() {
  std::vector<Variant> out;
  long i = 1;
  for (PropTag tag : target_->Tags()) out.emplace_back(FieldAt(tag, i++));
  return out;
}

PropTag Fields::ResolveName(const std::string& name, const Variant& propset, PropType type, bool create) {
  mapi::Store* store = target_->NameStore();
  if (!store) mapi::Fail(mapi::err::NO_SUPPORT, "named properties need a store");
  std::optional<mapi::NamedProp> named = mapi::ParseCdoName(name);
  if (!named) {
    mapi::Guid set = namespace_;
    if (!propset.IsEmpty() && !propset.IsMissing() && !propset.ToString().empty()) {
      auto g = mapi::Guid::Parse(propset.ToString());
      if (!g) mapi::Fail(mapi::err::INVALID_PARAMETER, "bad property set \"" + propset.ToString() + "\"");
      set = *g;
    }
    named = mapi::NamedFromText(set, name);
  }
  return store->TagFromName(*named, type, create);
}

ObjectPtr Fields::Item(const Args& args) {
  ArgCount(args, 1, 2, "Item");
  const Variant& key = args[0];
  if (IsIndex(key) && !LooksLikeTag(key)) {
    long i = key.ToLong();
    // Only the one asked for is made: a walk over the fields by index
    // would otherwise make every field once for each.
    const auto all = target_->Tags();
    if (i < 1 || i > static_cast<long>(all.size())) NotFound("no field " + std::to_string(i));
    return FieldAt(all[static_cast<std::size_t>(i - 1)], i);
  }
  if (LooksLikeTag(key)) {
    PropTag tag = TagOf(key);
    if (!target_->Read(tag)) NotFound("field " + mapi::TagText(tag) + " not found");
    return std::make_shared<Field>(target_, tag, std::string(), 0);
  }
  std::string name = key.ToString();
  PropTag tag = ResolveName(name, Arg(args, 1), mapi::PT_UNSPECIFIED, false);
  if (!tag || !target_->Read(tag)) NotFound("field \"" + name + "\" not found");
  auto stored = target_->Read(tag);
  return std::make_shared<Field>(target_, mapi::WithType(tag, stored->Type()), name, 0);
}

ObjectPtr Fields::Add(const Args& args) {
  ArgCount(args, 2, 4, "Add");
  if (args.size() == 2 && LooksLikeTag(args[0])) {
    PropTag tag = TagOf(args[0]);
    if (mapi::TypeOf(tag) == mapi::PT_UNSPECIFIED) tag = mapi::WithType(tag, mapi::NaturalType(args[1]));
    target_->Write(tag, mapi::FromVariant(args[1], mapi::TypeOf(tag)));
    return std::make_shared<Field>(target_, tag, std::string(), 0);
  }
  std::string name = args[0].ToString();
  Variant value = Arg(args, 2);
  PropType type = TypeOfClass(Arg(args, 1, Variant::Long(8)).ToLong(), value);
  PropTag tag = ResolveName(name, Arg(args, 3), type, true);
  // A field of another type under the same name is replaced.
  if (!value.IsEmpty()) target_->Write(tag, mapi::FromVariant(value, type));
  return std::make_shared<Field>(target_, tag, name, 0);
}

void Fields::SetNamespace(const Variant& propset) {
  if (propset.IsEmpty() || propset.IsMissing() || propset.ToString().empty()) {
    namespace_ = mapi::psets::PS_PUBLIC_STRINGS;
    return;
  }
  auto g = mapi::Guid::Parse(propset.ToString());
  if (!g) mapi::Fail(mapi::err::INVALID_PARAMETER, "bad property set \"" + propset.ToString() + "\"");
  namespace_ = *g;
}

const MemberTable& Fields::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<Fields>("Count", [](Fields& f) { return Variant::Long(f.Count()); });
    t.Method<Fields>("Item", [](Fields& f, Args& a) { return Variant(f.Item(a)); });
    t.Method<Fields>("Add", [](Fields& f, Args& a) { return Variant(f.Add(a)); });
    t.Method<Fields>("SetNamespace", [](Fields& f, Args& a) {
      f.SetNamespace(Arg(a, 0));
      return Variant();
    });
    t.Property<Fields>("Class", [](Fields&) { return Variant::Long(22); });
    t.Default("Item");
    return t;
  }();
  return table;
}

}  // namespace qv::cdo
