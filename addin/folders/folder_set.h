#pragma once
// The folder model as the parameter loader and the parameter store see it,
// until the folder set's loading is built: no folder set is read yet, so
// they hear the least they ask for - no folders, no folder classes, a store
// of no known kind, no parameters folder (every parameter read gives its
// default), no folder paths to forget. The folder model (folder_model.h)
// takes its place part by part; the add-in's session hands this to the
// loader, the parameter store and the language chooser meanwhile.
#include "addin/parameters/folder_language_neighbours.h"
#include "addin/parameters/parameter_loader.h"
#include "addin/parameters/parameter_store.h"

namespace qv::folders {

class FolderSetNotBuilt : public parameters::FolderSetView,
                          public parameters::ParameterFolderSource,
                          public parameters::FolderPaths {
 public:
  parameters::ParameterFolderPtr ParametersFolder() override;
  bool OfflineInPublicStore() override;
  std::string SetupAs() override;
  bool ParametersFolderIsCachedCopy() override;
  bool RootInPersonalFile() override;
  bool FolderExists(const std::string& alias) override;
  bool FolderClassExists(const std::string& alias) override;
  std::vector<parameters::SetFolder> Folders() override;
  // No folders: nothing to forget.
  void ForgetFolderPaths() override;
};

}  // namespace qv::folders
