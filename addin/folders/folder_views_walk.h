#pragma once
// The walk the views ask for, answered by the loading of the folder set:
// its OutlookFoldersHierarchy from a root folder (the root marker first).
#include <vector>

#include "addin/folders/folder_set_load.h"
#include "addin/folders/folder_views.h"

namespace qv::folders {

class LoaderFolderWalk : public SystemFolderWalk {
 public:
  explicit LoaderFolderWalk(FolderSetLoader& loader) : loader_(loader) {}
  // The root folder's subfolders walked from an empty walk; a root whose
  // subfolders cannot be listed gives what the walk found (its marker).
  std::vector<SystemFolderEntry> OutlookFoldersHierarchy(const Variant& rootFolder) override;

 private:
  FolderSetLoader& loader_;
};

}  // namespace qv::folders
