#pragma once
// What the session gives the field-change log: the history folder and its
// alias, the root folder, the folder model's aliases, the store session's
// default form class of a folder and its test for personal folders files.
#include <string>

#include "addin/links/field_change_log.h"
#include "addin/links/item_change_key.h"
#include "addin/runtime/session_objects.h"
#include "addin/session/qv_folders_neighbours.h"
#include "addin/stores/folder_alias.h"
#include "addin/stores/store_classification.h"

namespace qv::session {

// Where the field-change log writes: the folder of the folder set's "Field
// Changes" alias (Nothing while the set has none) and clsGeneral's root
// folder (Nothing without clsGeneral).
class SessionFieldChangeFolders : public links::FieldChangeFolders {
 public:
  SessionFieldChangeFolders(QvFolderSet& folders, runtime::SessionObjects& objects, stores::FolderHelpers& helpers)
      : folders_(folders), objects_(objects), helpers_(helpers) {}
  Variant HistoryFolder() override;
  std::string HistoryAlias() override;
  Variant RootFolder() override;
  std::string FolderMessageClass(const Variant& folder) override { return helpers_.GetFolderMessageClass(folder); }

 private:
  QvFolderSet& folders_;
  runtime::SessionObjects& objects_;
  stores::FolderHelpers& helpers_;
};

// The store session's IsPSTstore for the change keys.
class SessionPersonalStores : public links::PersonalStoreTest {
 public:
  explicit SessionPersonalStores(stores::StoreClassification& classes) : classes_(classes) {}
  bool IsPSTstore(const Variant& object) override { return classes_.IsPSTstore(object); }

 private:
  stores::StoreClassification& classes_;
};

}  // namespace qv::session
