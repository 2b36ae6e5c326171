#pragma once
// A stand-in for a folder class (clsFolder) in the tests of the parts above
// the folder model: its settings are its fields, which the test sets
// directly or by their script names through With (a list from a Collection
// or a list of MakeList); its alias, parent alias, folder, display field and
// word and key fields answer as the members the test gives it by name
// ("FolderAlias", "DefaultField" ...), raising 438 for those it was not
// given, as FakeObject does.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "addin/runtime/folder_class_face.h"
#include "addin/runtime/test_support/runtime_test_support.h"

namespace qv::runtime::test {

class FakeFolderClass : public FakeObject, public FolderClassFace {
 public:
  FakeFolderClass() : FakeObject("clsFolder") {}
  static std::shared_ptr<FakeFolderClass> Make() { return std::make_shared<FakeFolderClass>(); }

  std::string FolderAlias() override { return Read("FolderAlias").ToString(); }
  std::string ParentFolderAlias() override { return Read("ParentFolderAlias").ToString(); }
  Variant Folder() override { return Read("Folder"); }
  std::string DefaultField() override { return Read("DefaultField").ToString(); }
  std::string FolderItem() override { return Read("FolderItem").ToString(); }
  std::string FolderItems() override { return Read("FolderItems").ToString(); }
  std::string AssociatingKeyField() override { return Read("AssociatingKeyField").ToString(); }
  std::string AssociatedKeyField() override { return Read("AssociatedKeyField").ToString(); }

  FakeObject& With(const std::string& name, Variant value) override;

 private:
  Variant Read(const char* name) {
    Args none;
    return Get(name, none);
  }
};

using FakeFolderClassPtr = std::shared_ptr<FakeFolderClass>;

inline FakeObject& FakeFolderClass::With(const std::string& name, Variant value) {
  auto texts = [&value] {
    FolderTextList list;
    if (!value.HoldsObject()) return list;
    const std::int32_t count = GetMember(value, "Count").ToLong();
    for (std::int32_t i = 1; i <= count; ++i) list.push_back(CallMember(value, "Item", {Variant(i)}).ToString());
    return list;
  };
  const std::pair<const char*, bool FolderClassSettings::*> flags[] = {
      {"AssociatingKeyIsPrimary", &FolderClassSettings::AssociatingKeyIsPrimary},
      {"AssociatedKeyIsPrimary", &FolderClassSettings::AssociatedKeyIsPrimary},
      {"IncludeInLinks", &FolderClassSettings::IncludeInLinks},
      {"LinksToolBar", &FolderClassSettings::LinksToolBar},
      {"ActivateInspectorOnOpen", &FolderClassSettings::ActivateInspectorOnOpen},
      {"GetAssociatingFields", &FolderClassSettings::GetAssociatingFields},
      {"GetAssociatedFields", &FolderClassSettings::GetAssociatedFields},
      {"Required", &FolderClassSettings::Required},
      {"AllowLinks", &FolderClassSettings::AllowLinks},
      {"ReturnCustomFields", &FolderClassSettings::ReturnCustomFields},
  };
  for (const auto& [flag, field] : flags) {
    if (EqualsNoCase(name, flag)) {
      this->*field = value.ToBool();
      return *this;
    }
  }
  const std::pair<const char*, FolderTextList FolderClassSettings::*> lists[] = {
      {"Associations", &FolderClassSettings::Associations},
      {"AssociatingFields", &FolderClassSettings::AssociatingFields},
      {"AssociatedFields", &FolderClassSettings::AssociatedFields},
      {"FieldAttributes", &FolderClassSettings::FieldAttributes},
  };
  for (const auto& [list, field] : lists) {
    if (EqualsNoCase(name, list)) {
      this->*field = texts();
      return *this;
    }
  }
  if (EqualsNoCase(name, "ConnectKeyField")) {
    ConnectKeyField = value.ToString();
    return *this;
  }
  return FakeObject::With(name, std::move(value));
}

}  // namespace qv::runtime::test
