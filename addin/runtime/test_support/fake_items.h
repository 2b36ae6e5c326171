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
  const MemberTable& Members() const override;

  std::string name;
  std::int32_t type;
  Variant value;
  int assignments = 0;
};

class FakeProperties : public Object {
 public:
  std::string TypeName() const override { return "UserProperties"; }
  const MemberTable& Members() const override;
  std::shared_ptr<FakeProperty> Lookup(const std::string& name) const;

  struct AddCall {
    std::string name;
    std::int32_t type;
    bool addToFolderFields;
  };
  std::vector<std::shared_ptr<FakeProperty>> list;
  std::vector<AddCall> adds;
  std::function<void()> onAdd;
  // The lookups by name (Find and Item).
  int finds = 0;
};

class FakeItem : public Object {
 public:
  explicit FakeItem(std::string typeName, std::string messageClass)
      : typeName(std::move(typeName)), messageClass(std::move(messageClass)) {}
  std::string TypeName() const override { return typeName; }
  const MemberTable& Members() const override;

  std::string typeName;
  std::string messageClass;
  std::shared_ptr<FakeProperties> properties = std::make_shared<FakeProperties>();
};

}  // namespace qv::runtime::test
