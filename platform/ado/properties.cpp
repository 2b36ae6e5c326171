#include "platform/ado/properties.h"

#include "platform/ado/errors.h"

namespace qv::ado {

Properties::Properties(std::vector<std::pair<std::string, Variant>> items) {
  for (auto& [name, value] : items) items_.push_back(std::make_shared<Property>(name, value));
}

std::shared_ptr<Property> Properties::Item(const Variant& keyIn) const {
  Variant key = keyIn.IsObject() && !keyIn.IsNothing() ? keyIn.Value() : keyIn;
  if (key.IsString()) {
    for (const auto& p : items_) {
      if (EqualsNoCase(p->Name(), key.AsString())) return p;
    }
  } else if (key.IsNumeric()) {
    double d = key.ToDouble();
    if (d >= 0 && d < static_cast<double>(items_.size())) return items_[static_cast<std::size_t>(d)];
  }
  RaiseAdo(err::ItemNotFound, "ADODB.Properties", AdoDescription(err::ItemNotFound) + " (property " + key.Text() + ")");
}

std::vector<Variant> Properties::Enumerate() {
  std::vector<Variant> out;
  for (const auto& p : items_) out.emplace_back(ObjectPtr(p));
  return out;
}

const MemberTable& Property::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<Property>("Value", [](Property& p) { return p.Value(); });
    t.Property<Property>("Name", [](Property& p) { return Variant(p.Name()); });
    t.Default("Value");
    return t;
  }();
  return table;
}

const MemberTable& Properties::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<Properties>("Count", [](Properties& p) { return Variant::Long(p.Count()); });
    t.Method<Properties>("Item", [](Properties& p, Args& a) {
      ArgCount(a, 1, 1, "Item");
      return Variant(ObjectPtr(p.Item(a[0])));
    });
    t.Default("Item");
    return t;
  }();
  return table;
}

}  // namespace qv::ado
