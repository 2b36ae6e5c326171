#pragma once
// What writing folder definitions and restoring folder classes reach of
// the folder-definition table through the session: the saved defaults read
// and written, the root marker, and the folder definition cache rewritten
// after a single definition changed.
#include <memory>

#include "addin/folders/folder_class_defaults.h"
#include "addin/folders/folder_definition_store.h"
#include "addin/folders/folder_location_message.h"

namespace qv::session {

class SessionFolderDefaults : public folders::FolderDefaultsStore, public folders::FolderDefinitionCache {
 public:
  explicit SessionFolderDefaults(folders::FolderDefinitionStores& tables) : tables_(tables) {}
  std::shared_ptr<ado::Recordset> ReadFolderDefaults() override { return tables_.ReadFolderDefaults(); }
  bool WriteFolderProperties(bool savedDefaults) override { return tables_.WriteFolderProperties(savedDefaults); }
  Variant FindRootMarker() override { return tables_.FindRootMarker(); }
  void RewriteFolderDefinitionCache() override { tables_.WriteFolderProperties(false); }

 private:
  folders::FolderDefinitionStores& tables_;
};

}  // namespace qv::session
