#pragma once
// The session's answers to what the offline set-up asks
// (addin/sync/offline_setup.h): the folder set's client folders, the store
// classification and the store session's folders, the status window's
// progress bar; and what the "Setup Favorites" command asks, with the
// session's one clsSyncObjects kept while the client synchronises.
#include <memory>
#include <vector>

#include "addin/dialogs/frm_status.h"
#include "addin/folders/folder_model.h"
#include "addin/commands/setup_favorites_command.h"
#include "addin/stores/store_classification.h"
#include "addin/stores/store_folders.h"
#include "addin/sync/offline_setup.h"

namespace qv::session {

class SessionOfflineFolders : public sync::OfflineFolders {
 public:
  SessionOfflineFolders(folders::FolderModel& model, stores::StoreClassification& classes,
                        stores::StoreFolders& storeFolders)
      : model_(model), classes_(classes), storeFolders_(storeFolders) {}
  std::vector<Variant> SetFolders() override;
  bool IsPublicStore(const Variant& folder) override { return classes_.IsPublicStore(folder); }
  Variant ResolveFolder(const Variant& folder) override { return storeFolders_.ResolveFolder(folder); }

 private:
  folders::FolderModel& model_;
  stores::StoreClassification& classes_;
  stores::StoreFolders& storeFolders_;
};

class SessionOfflineProgress : public sync::OfflineProgress {
 public:
  explicit SessionOfflineProgress(dialogs::StatusModuleState& status) : status_(status) {}
  void ShowBar(long min, long max) override;
  void SetBarValue(long value) override;
  void HideBar() override;

 private:
  dialogs::StatusModuleState& status_;
};

// What the "Setup Favorites" command (addin/commands/setup_favorites_command.h)
// asks of the session: clsGeneral, the store session's tests, the folder
// set, the client's explorer and Redemption's property access; and the
// session's one clsSyncObjects, made by each run after version 9 and kept
// while the client synchronises, whose end lets the instance go.
class SessionOfflineFavorites : public commands::OfflineFavoritesServices {
 public:
  SessionOfflineFavorites(const sync::OfflineNeighbours& neighbours, stores::StoreClassification& classes,
                          stores::StoreFolders& storeFolders, folders::FolderModel& model)
      : n_(neighbours), classes_(classes), storeFolders_(storeFolders), model_(model) {}

  std::string StoreLocation() override;
  Variant RootFolder() override;
  std::string ClientVersion() override;
  bool IsPublicStore(const Variant& folder) override { return classes_.IsPublicStore(folder); }
  Variant ResolveFolder(const Variant& folder) override { return storeFolders_.ResolveFolder(folder); }
  bool IsCachedPublicFolder(const Variant& folder) override { return classes_.IsCachedPublicFolder(folder); }
  std::string FolderPath(const Variant& folder) override { return storeFolders_.paths.GetFolderPathByFolder(folder); }
  bool SyncFolders() override;
  void ExecuteSendReceive() override;
  std::vector<Variant> SetFolders() override { return n_.folders.SetFolders(); }
  Variant PublicFavorites(const Variant& folder) override;
  void AddRootToFavorites(const Variant& root) override;
  void MarkForOfflineUse(const Variant& folder) override;
  long OfflineFlags(const Variant& folder) override;

  // The session's clsSyncObjects; null when none is held.
  const std::shared_ptr<sync::clsSyncObjects>& Held() const { return held_; }

 private:
  sync::OfflineNeighbours n_;
  stores::StoreClassification& classes_;
  stores::StoreFolders& storeFolders_;
  folders::FolderModel& model_;
  std::shared_ptr<sync::clsSyncObjects> held_;
};

}  // namespace qv::session
