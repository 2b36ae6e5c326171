#pragma once
// The folder model's GetAliasByFolder, the one answer the session hands to
// every part above the folder model that asks a folder's alias.
#include <string>

#include "addin/folders/folder_model.h"
#include "addin/runtime/folder_aliases.h"

namespace qv::session {

class SessionFolderAliases : public runtime::FolderAliases {
 public:
  explicit SessionFolderAliases(folders::FolderModel& model) : model_(model) {}
  std::string GetAliasByFolder(const Variant& folder) override { return model_.GetAliasByFolder(folder); }

 private:
  folders::FolderModel& model_;
};

}  // namespace qv::session
