#pragma once
// A stand-in for a folder class (clsFolder) in the tests of the parts above
// the folder model: its settings are the fields the test sets; its alias,
// parent alias, folder, display field and word and key fields answer as the
// members the test gives it by name ("FolderAlias", "DefaultField" ...),
// raising 438 for those it was not given, as FakeObject does.
#include <memory>
#include <string>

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
  std::string AssociatingKeyField() override { return Read("AssociatingKeyField").ToString(); }
  std::string AssociatedKeyField() override { return Read("AssociatedKeyField").ToString(); }

 private:
  Variant Read(const char* name) {
    Args none;
    return Get(name, none);
  }
};

using FakeFolderClassPtr = std::shared_ptr<FakeFolderClass>;

}  // namespace qv::runtime::test
