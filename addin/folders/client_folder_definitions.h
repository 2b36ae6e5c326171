#pragma once
// The folder-definition table as forms' scripts and the other programs ask
// for it through ClientObject: ReadFolderDefaults, the saved folder
// defaults as a recordset (family "folders.definitions").
#include <memory>

#include "addin/folders/folder_definition_store.h"
#include "addin/parameters/client_object_members.h"

namespace qv::folders {

inline constexpr const char* kFolderDefinitionsFamily = "folders.definitions";

// RegisterMembers adds the family to the session's member table (the
// session makes one over its table stores). ReadFolderDefaults gives the
// recordset or Nothing and never raises.
class ClientFolderDefinitions {
 public:
  explicit ClientFolderDefinitions(FolderDefinitionStores& stores);
  ~ClientFolderDefinitions();
  // Adds the family to the session's member table; its members reach
  // what this object was made over for as long as it lives.
  void RegisterMembers(client_object::MemberTableBuilder& members) const;
  ClientFolderDefinitions(const ClientFolderDefinitions&) = delete;
  ClientFolderDefinitions& operator=(const ClientFolderDefinitions&) = delete;

 private:
  struct Link {
    FolderDefinitionStores* stores;
  };
  std::shared_ptr<Link> link_;
};

}  // namespace qv::folders
