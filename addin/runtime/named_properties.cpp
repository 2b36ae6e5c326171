#include "addin/runtime/named_properties.h"

#include "platform/automation/error.h"
#include "platform/automation/object.h"

namespace qv::runtime {

Variant ReadNamedProperty(const Variant& object, std::string_view name) {
  Object& o = Target(object);
  // FindMember answers for the item behind a safe item too, so its methods
  // are refused the same way.
  const Member* member = o.FindMember(name);
  if (member && member->isMethod) Raise(err::NoSuchMember, o.TypeName());
  Args none;
  return o.Get(name, none);
}

void WriteNamedProperty(const Variant& object, std::string_view name, const Variant& value) {
  Object& o = Target(object);
  Args none;
  if (value.IsObject()) {
    o.Set(name, none, value);
  } else {
    o.Let(name, none, value);
  }
}

}  // namespace qv::runtime
