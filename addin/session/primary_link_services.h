#pragma once
// The folder model as the primary links ask it: an item's alias, a folder by
// alias and how the association folder of two folders marks its keys.
#include <string>

#include "addin/folders/folder_model.h"
#include "addin/links/primary_links.h"

namespace qv::session {

class SessionPrimaryKeyFolders : public links::PrimaryKeyFolders {
 public:
  explicit SessionPrimaryKeyFolders(folders::FolderModel& model) : model_(model) {}
  std::string GetFolderAliasByItem(const Variant& item) override {
    return model_.ByFolder().GetFolderAliasByItem(item);
  }
  Variant GetFolderByAlias(const std::string& alias) override { return model_.Directory().GetFolderByAlias(alias); }
  // Only a class whose two associations are the two aliases joins them: the
  // directory's lookup also answers a class found under the first alias
  // alone.
  links::PrimaryPairMarks PairMarks(const std::string& alias1, const std::string& alias2) override;

 private:
  folders::FolderModel& model_;
};

}  // namespace qv::session
