#pragma once
// The folder model as the parameter loader and the parameter store see it,
// until the folder set's loading is built: no folder set is read yet, so
// they hear the least they ask for - no folders, no folder classes, a store
// of no known kind, no parameters folder (every parameter read gives its
// default). The folder model (folder_model.h) takes its place part by part;
// the add-in's session hands this to the loader and the parameter store
// meanwhile.
#include "addin/parameters/parameter_loader.h"
#include "addin/parameters/parameter_store.h"

namespace qv::folders {

class FolderSetNotBuilt : public parameters::FolderSetView, public parameters::ParameterFolderSource {
 public:
  parameters::ParameterFolderPtr ParametersFolder() override;
  bool OfflineInPublicStore() override;
  std::string SetupAs() override;
  bool ParametersFolderIsCachedCopy() override;
  bool RootInPersonalFile() override;
  bool FolderExists(const std::string& alias) override;
  bool FolderClassExists(const std::string& alias) override;
  std::vector<parameters::SetFolder> Folders() override;
};

}  // namespace qv::folders
