#pragma once
// The folder-definition table as forms' scripts and the other programs ask
// for it through ClientObject: ReadFolderDefaults, the saved folder
// defaults as a recordset (family "folders.definitions").
#include <memory>

#include "addin/folders/folder_definition_store.h"

namespace qv::folders {

inline constexpr const char* kFolderDefinitionsFamily = "folders.definitions";

// Registers the family for its lifetime (the session makes one over its
// table stores); the members leave with it. ReadFolderDefaults gives the
// recordset or Nothing and never raises.
class ClientFolderDefinitions {
 public:
  explicit ClientFolderDefinitions(FolderDefinitionStores& stores);
  ~ClientFolderDefinitions();
  ClientFolderDefinitions(const ClientFolderDefinitions&) = delete;
  ClientFolderDefinitions& operator=(const ClientFolderDefinitions&) = delete;

 private:
  struct Link {
    FolderDefinitionStores* stores;
  };
  std::shared_ptr<Link> link_;
};

}  // namespace qv::folders
