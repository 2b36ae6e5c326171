/*
 * Answers late-bound calls on a fake item, its property collection and its properties through one
 * member table per class. Each table is built on first use and shared by all instances, so the
 * handlers hold no state and work on the object passed in. Counts and recorded arguments are kept
 * on that object, where the test reads them.
 */
#include "addin/runtime/test_support/fake_items.h"

namespace qv::runtime::test {

const MemberTable& FakeProperty::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<FakeProperty>("Name", [](FakeProperty& p) { return Variant(p.name); });
    t.Property<FakeProperty>("Type", [](FakeProperty& p) { return Variant(p.type); });
    t.Property<FakeProperty>("Value", [](FakeProperty& p) { return p.value; },
                             [](FakeProperty& p, const Variant& v) {
                               // Counts an assignment even when the value stays the same, so a
                               // test can notice a needless write.
                               ++p.assignments;
                               p.value = v;
                             });
    t.Default("Value");
    return t;
  }();
  return table;
}

const MemberTable& FakeProperties::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Method<FakeProperties>("Find", [](FakeProperties& u, Args& a) {
      // Counted before the lookup, so a miss counts too.
      ++u.finds;
      auto p = u.Lookup(a.at(0).ToString());
      return p ? Variant(p) : Variant::Nothing();
    });
    t.Method<FakeProperties>("Item", [](FakeProperties& u, Args& a) {
      ++u.finds;
      auto p = u.Lookup(a.at(0).ToString());
      // Unlike Find, which answers Nothing for an unknown name, Item raises.
      if (!p) Raise(err::InvalidCall, "UserProperties");
      return Variant(p);
    });
    t.Method<FakeProperties>("Add", [](FakeProperties& u, Args& a) {
      // Records the request as asked; a third argument left out counts as True.
      u.adds.push_back({a.at(0).ToString(), a.at(1).ToLong(), Arg(a, 2, Variant(true)).ToBool()});
      auto p = std::make_shared<FakeProperty>(a.at(0).ToString(), a.at(1).ToLong(), Variant(""));
      // A name already present is appended again, and Lookup keeps returning the earlier property.
      u.list.push_back(p);
      // The hook runs once the property is in the list, so it sees the collection as changed.
      if (u.onAdd) u.onAdd();
      return Variant(p);
    });
    t.Property<FakeProperties>("Count", [](FakeProperties& u) { return Variant::Long(u.list.size()); });
    return t;
  }();
  return table;
}

std::shared_ptr<FakeProperty> FakeProperties::Lookup(const std::string& name) const {
  for (const auto& p : list) {
    if (EqualsNoCase(p->name, name)) return p;
  }
  return nullptr;
}

const MemberTable& FakeItem::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<FakeItem>("MessageClass", [](FakeItem& i) { return Variant(i.messageClass); },
                         [](FakeItem& i, const Variant& v) { i.messageClass = v.ToString(); });
    t.ObjectProperty<FakeItem>("UserProperties", [](FakeItem& i) { return Variant(i.properties); });
    t.Property<FakeItem>("EntryID", [](FakeItem&) { return Variant(""); });
    return t;
  }();
  return table;
}

}  // namespace qv::runtime::test
