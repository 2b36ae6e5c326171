/*
 * Lets code that reaches a mail item by member name run without a mail client, while the test
 * reads the same objects through their public fields. An item holds one property collection; Add
 * puts a new property into its list and hands out that same shared object, so a later write to its
 * Value shows up in the list. The member tables are function statics shared by all instances, so
 * each accessor gets its object as an argument and captures nothing.
 */
#pragma once
// An item with user properties whose every call the test can see: how many
// times a property's Value was assigned, what Add was asked, and an Add that
// changes the item's message class as the mail client may do.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/automation/object.h"

namespace qv::runtime::test {

class FakeProperty : public Object {
 public:
  FakeProperty(std::string name, std::int32_t type, Variant value)
      : name(std::move(name)), type(type), value(std::move(value)) {}
  std::string TypeName() const override { return "UserProperty"; }
  const MemberTable& Members() const override {
    static const MemberTable table = [] {
      MemberTable t;
      t.Property<FakeProperty>("Name", [](FakeProperty& p) { return Variant(p.name); });
      t.Property<FakeProperty>("Type", [](FakeProperty& p) { return Variant(p.type); });
      t.Property<FakeProperty>("Value", [](FakeProperty& p) { return p.value; },
                               [](FakeProperty& p, const Variant& v) {
                                 // Counts writes made through the automation member; the
                                 // constructor's value and a direct write to the field leave it
                                 // alone, so a fresh property stands at 0.
                                 ++p.assignments;
                                 p.value = v;
                               });
      t.Default("Value");
      return t;
    }();
    return table;
  }

  std::string name;
  std::int32_t type;
  Variant value;
  int assignments = 0;
};

class FakeProperties : public Object {
 public:
  std::string TypeName() const override { return "UserProperties"; }
  const MemberTable& Members() const override {
    static const MemberTable table = [] {
      MemberTable t;
      t.Method<FakeProperties>("Find", [](FakeProperties& u, Args& a) {
        auto p = u.Lookup(a.at(0).ToString());
        // A name not in the list gives Nothing here, where Item raises InvalidCall.
        return p ? Variant(p) : Variant::Nothing();
      });
      t.Method<FakeProperties>("Item", [](FakeProperties& u, Args& a) {
        // The index is turned into text and looked up as a name, so Item(1) asks for a property
        // named "1" and not for the first one.
        auto p = u.Lookup(a.at(0).ToString());
        if (!p) Raise(err::InvalidCall, "UserProperties");
        return Variant(p);
      });
      t.Method<FakeProperties>("Add", [](FakeProperties& u, Args& a) {
        // Recorded before the property is made, with the third argument taken as True when the
        // caller leaves it out.
        u.adds.push_back({a.at(0).ToString(), a.at(1).ToLong(), Arg(a, 2, Variant(true)).ToBool()});
        auto p = std::make_shared<FakeProperty>(a.at(0).ToString(), a.at(1).ToLong(), Variant(""));
        // A second Add of the same name makes a second entry, and Lookup goes on returning the
        // first.
        u.list.push_back(p);
        // Runs once the property is in the list, so the hook can already find it there.
        if (u.onAdd) u.onAdd();
        return Variant(p);
      });
      t.Property<FakeProperties>("Count", [](FakeProperties& u) { return Variant::Long(u.list.size()); });
      return t;
    }();
    return table;
  }
  std::shared_ptr<FakeProperty> Lookup(const std::string& name) const {
    for (const auto& p : list) {
      if (EqualsNoCase(p->name, name)) return p;
    }
    return nullptr;
  }

  struct AddCall {
    std::string name;
    std::int32_t type;
    bool addToFolderFields;
  };
  std::vector<std::shared_ptr<FakeProperty>> list;
  std::vector<AddCall> adds;
  std::function<void()> onAdd;
};

class FakeItem : public Object {
 public:
  explicit FakeItem(std::string typeName, std::string messageClass)
      : typeName(std::move(typeName)), messageClass(std::move(messageClass)) {}
  std::string TypeName() const override { return typeName; }
  const MemberTable& Members() const override {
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

  std::string typeName;
  std::string messageClass;
  std::shared_ptr<FakeProperties> properties = std::make_shared<FakeProperties>();
};

}  // namespace qv::runtime::test
