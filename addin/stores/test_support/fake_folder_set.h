#pragma once
// A folder set for tests: folder classes that keep what they are given, in
// the order added; folders are matched by their EntryID (a CDO folder's ID).
// A class is an automation object too, as the folder model's are (it answers
// no member by name).
#include <memory>
#include <string>
#include <vector>

#include "addin/stores/folder_set_view.h"
#include "platform/automation/object.h"
#include "platform/automation/variant.h"

namespace qv::stores::test {

class FakeFolderClass : public Object, public FolderClass {
 public:
  explicit FakeFolderClass(std::string alias) : alias(std::move(alias)) {}
  std::string TypeName() const override { return "clsFolder"; }
  std::string alias;
  Variant folder = Variant::Nothing();
  std::string path;
  Variant parent = Variant::Nothing();
  std::string parentAlias;
  bool enabled = false;
  std::string folderId;
  std::string storeId;
  Variant mapiFolder = Variant::Nothing();
  std::string FolderAlias() override { return alias; }
  Variant Folder() override { return folder; }
  void SetFolder(const Variant& f) override { folder = f; }
  std::string FolderPath() override { return path; }
  void SetFolderPath(const std::string& p) override { path = p; }
  Variant ParentFolder() override { return parent; }
  void SetParentFolder(const Variant& p) override { parent = p; }
  void SetParentFolderAlias(const std::string& a) override { parentAlias = a; }
  void SetEnabled(bool e) override { enabled = e; }
  std::string FolderID() override { return folderId; }
  void SetFolderID(const std::string& id) override { folderId = id; }
  std::string StoreID() override { return storeId; }
  void SetStoreID(const std::string& id) override { storeId = id; }
  Variant MAPIFolder() override { return mapiFolder; }
  void SetMAPIFolder(const Variant& f) override { mapiFolder = f; }
};
using FakeClassPtr = std::shared_ptr<FakeFolderClass>;

// The folder set: classes in order; folders match by EntryID.
class FakeFolderSet : public FolderSet {
 public:
  std::vector<FakeClassPtr> classes;
  FakeClassPtr Put(const std::string& alias, const Variant& folder, const Variant& parent = Variant::Nothing());
  FakeClassPtr Get(const std::string& alias);
  FolderClassPtr Find(const std::string& alias) override { return Get(alias); }
  FolderClassPtr Add(const std::string& alias) override;
  std::vector<FolderClassPtr> Classes() override { return {classes.begin(), classes.end()}; }
  Variant GetFolderByAlias(const std::string& alias) override;
  std::string GetAliasByFolder(const Variant& folder) override;
  std::string GetParentFolderAlias(const Variant& folder) override;
  FolderClassPtr GetFolderClassByFolder(const Variant& folder) override;
  FakeClassPtr ClassOf(const Variant& folder);
};

}  // namespace qv::stores::test
