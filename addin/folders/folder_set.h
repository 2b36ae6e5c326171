#pragma once
// The folder model as the parameter loader sees it, until the folder model
// is built: no folder set is read yet, so the loader hears the least it asks
// for - no folders, no folder classes, a store of no known kind. The folder
// model replaces this class when it lands; the add-in's session hands it to
// the loader meanwhile.
#include "addin/parameters/parameter_loader.h"

namespace qv::folders {

class FolderSetNotBuilt : public parameters::FolderSetView {
 public:
  std::string SetupAs() override;
  bool ParametersFolderIsCachedCopy() override;
  bool RootInPersonalFile() override;
  bool FolderExists(const std::string& alias) override;
  bool FolderClassExists(const std::string& alias) override;
  std::vector<parameters::SetFolder> Folders() override;
};

}  // namespace qv::folders
