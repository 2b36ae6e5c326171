/*
 * Keeps the folder classes in one vector that lookups scan from the front, by alias regardless of
 * case or by folder ID. New classes go to the end, so the earliest match wins. Alias answers for a
 * folder go through its ID.
 */
#include "addin/stores/test_support/fake_folder_set.h"

#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::stores::test {

namespace {

std::string FolderSetIdOf(const Variant& folderOrItem) {
  if (!folderOrItem.IsObject() || folderOrItem.IsNothing()) return {};
  if (HasMember(folderOrItem, "EntryID")) return GetMember(folderOrItem, "EntryID").ToString();
  return GetMember(folderOrItem, "ID").ToString();
}

}  // namespace

// Does not look for the alias first: after a second Put of "Inbox", Get still answers the first.
FakeClassPtr FakeFolderSet::Put(const std::string& alias, const Variant& folder, const Variant& parent) {
  auto cls = std::make_shared<FakeFolderClass>(alias);
  cls->folder = folder;
  cls->parent = parent;
  classes.push_back(cls);
  return cls;
}

FakeClassPtr FakeFolderSet::Get(const std::string& alias) {
  for (const auto& c : classes)
    if (vb::LCase(c->alias) == vb::LCase(alias)) return c;
  return nullptr;
}

FolderClassPtr FakeFolderSet::Add(const std::string& alias) {
  for (auto it = classes.begin(); it != classes.end(); ++it) {
    if (vb::LCase((*it)->alias) == vb::LCase(alias)) {
      // Erasing invalidates the iterator, so the loop must end here.
      classes.erase(it);
      break;
    }
  }
  auto cls = std::make_shared<FakeFolderClass>(alias);
  classes.push_back(cls);
  return cls;
}

Variant FakeFolderSet::GetFolderByAlias(const std::string& alias) {
  auto cls = Get(alias);
  return cls ? cls->folder : Variant::Nothing();
}

FakeClassPtr FakeFolderSet::ClassOf(const Variant& folder) {
  std::string id = FolderSetIdOf(folder);
  // Without this, Nothing would match the first class whose folder is Nothing, both IDs being
  // empty.
  if (id.empty()) return nullptr;
  for (const auto& c : classes)
    if (FolderSetIdOf(c->folder) == id) return c;
  return nullptr;
}

std::string FakeFolderSet::GetAliasByFolder(const Variant& folder) {
  auto cls = ClassOf(folder);
  return cls ? cls->alias : std::string();
}

std::string FakeFolderSet::GetParentFolderAlias(const Variant& folder) {
  Variant parent = Variant::Nothing();
  // A Parent that raises leaves Nothing, whose empty ID gives an empty alias.
  Try([&] { parent = GetMember(folder, "Parent"); });
  return GetAliasByFolder(parent);
}

FolderClassPtr FakeFolderSet::GetFolderClassByFolder(const Variant& folder) { return ClassOf(folder); }

}  // namespace qv::stores::test
