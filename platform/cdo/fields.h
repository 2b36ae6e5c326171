#pragma once
// Fields and Field: the properties of a CDO object by tag, by name in the
// current property set (PS_PUBLIC_STRINGS unless SetNamespace changed it) or
// by "{set}name" / "{set}0x8083". Binary values read as upper-case hex text.
#include <memory>
#include <optional>

#include "platform/automation/object.h"
#include "platform/mapi/guid.h"
#include "platform/mapi/target.h"

namespace qv::cdo {

class Field : public Object {
 public:
  Field(mapi::TargetPtr target, mapi::PropTag tag, std::string name, long index);
  std::string TypeName() const override { return "Field"; }
  const MemberTable& Members() const override;

  mapi::PropTag Tag() const { return tag_; }
  Variant Value() const;
  void SetValue(const Variant& v);
  // The VB type of the value (8 text, 3 Long, 11 Boolean, 7 Date, 65 binary,
  // 8192 + type for lists).
  int Type() const;
  const std::string& Name() const { return name_; }
  void Delete();

 private:
  mapi::TargetPtr target_;
  mapi::PropTag tag_;
  std::string name_;
  long index_;
};

class Fields : public Object {
 public:
  explicit Fields(mapi::TargetPtr target) : target_(std::move(target)) {}
  std::string TypeName() const override { return "Fields"; }
  const MemberTable& Members() const override;
  std::vector<Variant> Enumerate() override;

  long Count();
  // Item(index | tag | name [, propset]). MAPI_E_NOT_FOUND when absent.
  ObjectPtr Item(const Args& args);
  // Add(tag, value) or Add(name, class, value [, propset]).
  ObjectPtr Add(const Args& args);
  void SetNamespace(const Variant& propset);

  // The tag a name argument stands for in the target's store (0 when it is
  // not mapped and `create` is false).
  mapi::PropTag ResolveName(const std::string& name, const Variant& propset, mapi::PropType type, bool create);

 private:
  // The field of a tag at a place (1-based) of the collection.
  ObjectPtr FieldAt(mapi::PropTag tag, long index);

  mapi::TargetPtr target_;
  mapi::Guid namespace_ = mapi::psets::PS_PUBLIC_STRINGS;
};

// The PT_ type of a CDO field class; 8204 (list of variants) takes the
// element type from the value.
mapi::PropType TypeOfClass(int cdoClass, const Variant& value);
// Whether a numeric argument is a property tag rather than a 1-based index.
bool LooksLikeTag(const Variant& v);
// The tag a numeric argument gives; MAPI_E_INVALID_PARAMETER outside 32 bits.
mapi::PropTag TagOf(const Variant& v);

}  // namespace qv::cdo
