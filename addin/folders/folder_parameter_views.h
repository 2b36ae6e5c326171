#pragma once
// The folder set as the parameter loader, the parameter store and the
// language chooser see it, answered from the session's folder model and
// its stores: the "Parameters" folder is the folder of the class of that
// alias (its online folder or its checked cached copy where the system
// lives in Exchange public folders), the folders of the set are resolved
// by their FolderID, and the store questions are the classification's.
#include <string>
#include <vector>

#include "addin/folders/folder_model.h"
#include "addin/parameters/folder_language_neighbours.h"
#include "addin/parameters/parameter_loader.h"
#include "addin/parameters/parameter_store.h"
#include "addin/runtime/item_identity.h"
#include "addin/stores/store_classification.h"
#include "platform/automation/variant.h"

namespace qv::folders {

// What the views ask of the store session's folder resolution.
class ParameterFolderResolution {
 public:
  virtual ~ParameterFolderResolution() = default;
  // The folder to work in for a folder, or for an EntryID of the root's
  // store; Nothing when none opens. May raise.
  virtual Variant ResolveFolder(const Variant& folderOrId) = 0;
  // The online public folder a cached copy stands for. May raise.
  virtual Variant GetPublicFolder(const Variant& folder) = 0;
};

class FolderSetParameterViews : public parameters::FolderSetView,
                                public parameters::ParameterFolderSource,
                                public parameters::FolderPaths {
 public:
  // `identity` gives a new parameter item its search key. All must outlive
  // the views.
  FolderSetParameterViews(FolderModel& model, stores::StoreClassification& classes,
                          ParameterFolderResolution& resolution, runtime::ItemIdentity& identity);

  // The folder of the class "Parameters". Where the store location is like
  // "Exch*", the cached copy is read only when it is a cached public copy,
  // synchronised, and has the online folder's creation and modification
  // times; otherwise the online folder. Null without a folder.
  parameters::ParameterFolderPtr ParametersFolder() override;
  // clsCDO reads offline and the root folder lies in a public store.
  bool OfflineInPublicStore() override;

  std::string SetupAs() override;
  bool ParametersFolderIsCachedCopy() override;
  bool RootInPersonalFile() override;
  bool FolderExists(const std::string& alias) override;
  bool FolderClassExists(const std::string& alias) override;
  // The classes of the set whose FolderID resolves to a folder (resolves
  // false for the others), with that folder's DefaultMessageClass.
  std::vector<parameters::SetFolder> Folders() override;
  // Every class of the set forgets its stored path.
  void ForgetFolderPaths() override;

 private:
  Variant ParametersFolderObject();
  bool CachedCopyMatches(const Variant& online, const Variant& copy);

  FolderModel& model_;
  stores::StoreClassification& classes_;
  ParameterFolderResolution& resolution_;
  runtime::ItemIdentity& identity_;
};

}  // namespace qv::folders
