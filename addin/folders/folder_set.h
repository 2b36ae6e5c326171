#pragma once
// The folder model as the parameter loader and the parameter store see it,
// until the folder model is built: no folder set is read yet, so they hear
// the least they ask for - no folders, no folder classes, a store of no
// known kind, no parameters folder (every parameter read gives its
// default); the store session's conversions find no folder class and can
// make none. The folder model replaces this class when it lands; the
// add-in's session hands it to the loader, the parameter store and the
// store session meanwhile.
#include "addin/parameters/parameter_loader.h"
#include "addin/parameters/parameter_store.h"
#include "addin/stores/store_neighbours.h"

namespace qv::folders {

class FolderSetNotBuilt : public parameters::FolderSetView,
                          public parameters::ParameterFolderSource,
                          public stores::FolderSetAccess {
 public:
  parameters::ParameterFolderPtr ParametersFolder() override;
  bool OfflineInPublicStore() override;
  std::string SetupAs() override;
  bool ParametersFolderIsCachedCopy() override;
  bool RootInPersonalFile() override;
  bool FolderExists(const std::string& alias) override;
  bool FolderClassExists(const std::string& alias) override;
  std::vector<parameters::SetFolder> Folders() override;

  // No folder set is loaded: no folder has a class.
  Variant FolderClassByFolder(const Variant& outlookFolder) override;
  // Raise 91: there are no folder classes to make or keep yet.
  Variant NewFolderClass() override;
  void AddFolderClass(const Variant& folderClass, const std::string& alias) override;
  std::vector<Variant> FolderClasses() override;
};

}  // namespace qv::folders
