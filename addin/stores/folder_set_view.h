#pragma once
// The folder model as the store helpers see it: the session's folder set
// (colFolders, keyed by folder alias), its folder classes (clsFolder) and
// the lookups by alias and by folder. The folder model stands above the
// stores and implements these; the add-in's session hands them in, a test
// hands in its own.
#include <memory>
#include <string>
#include <vector>

#include "platform/automation/object.h"
#include "platform/automation/variant.h"

namespace qv::stores {

// One folder class of the folder set, with the members the store helpers
// read and set. Folders are mail-client folders (MAPIFolder) or Nothing.
class FolderClass {
 public:
  virtual ~FolderClass() = default;
  virtual std::string FolderAlias() = 0;
  virtual Variant Folder() = 0;
  virtual void SetFolder(const Variant& folder) = 0;
  virtual std::string FolderPath() = 0;
  virtual void SetFolderPath(const std::string& path) = 0;
  virtual Variant ParentFolder() = 0;
  virtual void SetParentFolder(const Variant& folder) = 0;
  virtual void SetParentFolderAlias(const std::string& alias) = 0;
  virtual void SetEnabled(bool enabled) = 0;
  // The folder's EntryID and StoreID as the class keeps them (empty until
  // known).
  virtual std::string FolderID() = 0;
  virtual void SetFolderID(const std::string& id) = 0;
  virtual std::string StoreID() = 0;
  virtual void SetStoreID(const std::string& id) = 0;
  // The CDO form of the folder the class keeps beside its client folder
  // (Nothing until a conversion sets it).
  virtual Variant MAPIFolder() = 0;
  virtual void SetMAPIFolder(const Variant& cdoFolder) = 0;
};
using FolderClassPtr = std::shared_ptr<FolderClass>;

// The typed view of a folder class handed out as its automation object (as
// the folder classes by alias give it); nullptr for Nothing and for any
// other object.
inline FolderClassPtr FolderClassOf(const Variant& folderClass) {
  return folderClass.HoldsObject() ? std::dynamic_pointer_cast<FolderClass>(folderClass.AsObject()) : nullptr;
}

// The session's folder set and its lookups.
class FolderSet {
 public:
  virtual ~FolderSet() = default;
  // The class under that alias key (any case); nullptr when there is none
  // or no folder set is loaded.
  virtual FolderClassPtr Find(const std::string& alias) = 0;
  // A new class whose FolderAlias is `alias`, added under that key; an entry
  // already under the key is replaced.
  virtual FolderClassPtr Add(const std::string& alias) = 0;
  // The classes in index order; none while no folder set is loaded.
  virtual std::vector<FolderClassPtr> Classes() = 0;
  // ClientObject.GetFolderByAlias: the class's folder, Nothing when none.
  virtual Variant GetFolderByAlias(const std::string& alias) = 0;
  // ClientObject.GetAliasByFolder and GetParentFolderAlias: empty when the
  // folder (its parent) belongs to no class.
  virtual std::string GetAliasByFolder(const Variant& folder) = 0;
  virtual std::string GetParentFolderAlias(const Variant& folder) = 0;
  // ClientObject.GetFolderClassByFolder with NewClass False: the folder's
  // class, nullptr when it has none.
  virtual FolderClassPtr GetFolderClassByFolder(const Variant& folder) = 0;
};

}  // namespace qv::stores
