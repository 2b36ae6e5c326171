#pragma once
// The folder model's GetAliasByFolder and GetFolderAliasByItem, the one
// answer the session hands to every part above the folder model that asks a
// folder's or an item's alias.
#include <string>
#include <vector>

#include "addin/folders/folder_model.h"
#include "addin/runtime/folder_aliases.h"

namespace qv::session {

class SessionFolderAliases : public runtime::FolderAliases, public runtime::ItemFolderAliases {
 public:
  explicit SessionFolderAliases(folders::FolderModel& model) : model_(model) {}
  std::string GetAliasByFolder(const Variant& folder) override { return model_.GetAliasByFolder(folder); }
  std::string GetFolderAliasByItem(const Variant& item) override {
    return model_.ByFolder().GetFolderAliasByItem(item);
  }
  std::vector<std::string> GetFolderAliasesByItems(const std::vector<Variant>& items) override {
    return model_.ByFolder().GetFolderAliasesByItems(items);
  }
  void BeginItemAliasHold() override { model_.ByFolder().BeginItemAliasHold(); }
  void EndItemAliasHold() override { model_.ByFolder().EndItemAliasHold(); }

 private:
  folders::FolderModel& model_;
};

}  // namespace qv::session
