#pragma once
// DisplayItem's folders as the session answers them: the folder set's
// folder of an alias, and the client's own answer whether a filter of that
// folder may name a field.
#include <string>

#include "addin/shell/general_item_helpers.h"
#include "addin/stores/folder_set_view.h"

namespace qv::shell {

class FolderSetItemFolders : public GeneralItemFolders {
 public:
  explicit FolderSetItemFolders(stores::FolderSet& folders) : folders_(folders) {}

  // The folder of the alias's class; Nothing when there is none.
  Variant FolderOfAlias(const std::string& alias) override { return folders_.GetFolderByAlias(alias); }
  // The client folder's answer (its Items' KnowsField); False for an object
  // that is no client folder.
  bool FolderKnowsField(const Variant& folder, const std::string& field) override;

 private:
  stores::FolderSet& folders_;
};

}  // namespace qv::shell
