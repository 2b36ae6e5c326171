#pragma once
// The session's answers to what the offline set-up asks
// (addin/sync/offline_setup.h): the folder set's client folders, the store
// classification and the store session's folders, the status window's
// progress bar; the "Setup Favorites" command, which keeps the session's one
// clsSyncObjects while the client synchronises; and the product buttons'
// commands with that one added.
#include <memory>
#include <vector>

#include "addin/dialogs/frm_status.h"
#include "addin/folders/folder_model.h"
#include "addin/commands/dispatcher.h"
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

// The "Setup Favorites" command: under a store location like "Exch*" and a
// client version not like "9*", a new clsSyncObjects becomes the session's
// one and runs its set-up; when it went through, the active explorer's
// Send/Receive control starts the client's synchronisation, whose end lets
// the instance go.
class SessionSetupFavorites {
 public:
  explicit SessionSetupFavorites(const sync::OfflineNeighbours& neighbours) : n_(neighbours) {}
  void Run();
  // The session's clsSyncObjects; null when none is held.
  const std::shared_ptr<sync::clsSyncObjects>& Held() const { return held_; }

 private:
  sync::OfflineNeighbours n_;
  std::shared_ptr<sync::clsSyncObjects> held_;
};

// The chain's "Setup Favorites" command.
class SessionSetupFavoritesCommand : public commands::ChainCommand {
 public:
  explicit SessionSetupFavoritesCommand(SessionSetupFavorites& favorites) : favorites_(favorites) {}
  void Run(commands::DispatchClick& dispatch) override;

 private:
  SessionSetupFavorites& favorites_;
};

}  // namespace qv::session
