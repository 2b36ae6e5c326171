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
#include "addin/stores/folder_set_view.h"

namespace qv::folders {

class FolderSetNotBuilt : public parameters::FolderSetView,
                          public parameters::ParameterFolderSource,
                          public stores::FolderSet {
 public:
  parameters::ParameterFolderPtr ParametersFolder() override;
  bool OfflineInPublicStore() override;
  std::string SetupAs() override;
  bool ParametersFolderIsCachedCopy() override;
  bool RootInPersonalFile() override;
  bool FolderExists(const std::string& alias) override;
  bool FolderClassExists(const std::string& alias) override;
  std::vector<parameters::SetFolder> Folders() override;

  // No folder set is loaded: no class, no folder, no alias.
  stores::FolderClassPtr Find(const std::string& alias) override;
  // Raises 91: there is no folder set to keep a class in yet.
  stores::FolderClassPtr Add(const std::string& alias) override;
  std::vector<stores::FolderClassPtr> Classes() override;
  Variant GetFolderByAlias(const std::string& alias) override;
  std::string GetAliasByFolder(const Variant& folder) override;
  std::string GetParentFolderAlias(const Variant& folder) override;
  stores::FolderClassPtr GetFolderClassByFolder(const Variant& folder) override;
};

}  // namespace qv::folders
