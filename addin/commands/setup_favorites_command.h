#pragma once
// The product menu's "Copy Quorvel Folders to Favorites" (Tag "Setup
// Favorites", row 30 of the dispatcher's chain): a folder set in Exchange
// public folders made ready for offline work. Under client versions after 9
// the offline set-up (clsSyncObjects) asks, copies and defines the
// Send/Receive settings, and the client's Send/Receive (control 7095) then
// runs; under version 9 the command puts the root into the public folders'
// Favorites and marks every folder of the set for offline use itself, with
// the progress in the status window. Outside Exchange (store location not
// like "Exch*") nothing happens.
#include <string>
#include <vector>

#include "addin/commands/dispatcher.h"
#include "addin/dialogs/frm_status.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/status_window.h"
#include "addin/runtime/translator.h"
#include "platform/automation/variant.h"

namespace qv::commands {

inline constexpr const char* kFavoritesAgainHead =
    "There already appears to be a set of offline folders for Quorvel under {";
inline constexpr const char* kFavoritesAgainTail =
    "}. Do you wish to continue and setup Favorites again for the active set of Quorvel folders?";
inline constexpr const char* kFavoritesQuestion =
    "This function will copy the active set of Quorvel folders to your Favorites folder so that you may work "
    "offline. Note that this process may take some time depending on your volume of data. Do you wish to proceed?";
inline constexpr const char* kFavoritesCaption = "Setup Favorites";
inline constexpr const char* kFavoritesCopying = "Copying Quorvel Folders to the Favorites Folder...";
inline constexpr const char* kFavoritesMarking = "Marking Folders for Offline Use...";
inline constexpr const char* kFavoritesUnsure =
    "Quorvel was unable to determine whether your Offline folders have been setup correctly! Please review your "
    "settings and confirm that your profile is enabled for Offline use. Please note that you will have to perform a "
    "Send/Receive before you can work offline!";

// What the command asks of the session, the stores and the client.
class OfflineFavoritesServices {
 public:
  virtual ~OfflineFavoritesServices() = default;
  // clsGeneral's SetupAs and QuorvelFolder; the client's Version.
  virtual std::string StoreLocation() = 0;
  virtual Variant RootFolder() = 0;
  virtual std::string ClientVersion() = 0;
  // The store session's tests and lookups.
  virtual bool IsPublicStore(const Variant& folder) = 0;
  virtual Variant ResolveFolder(const Variant& folder) = 0;
  virtual bool IsCachedPublicFolder(const Variant& folder) = 0;
  virtual std::string FolderPath(const Variant& folder) = 0;
  // A new offline set-up becomes the session's one and runs; whether it
  // went through (its Syncing).
  virtual bool SyncFolders() = 0;
  // The active explorer's Send/Receive control (7095) executed.
  virtual void ExecuteSendReceive() = 0;
  // The client folder of each folder of the set, in its order (Nothing for
  // a class without one).
  virtual std::vector<Variant> SetFolders() = 0;
  // The public folders' Favorites of the store that holds the folder;
  // Nothing when there is none.
  virtual Variant PublicFavorites(const Variant& folder) = 0;
  // The root shown in the active explorer and added to the Favorites.
  virtual void AddRootToFavorites(const Variant& root) = 0;
  // The folder's offline flags (PR_OFFLINE_FLAGS) written with a save, and
  // read back.
  virtual void MarkForOfflineUse(const Variant& folder) = 0;
  virtual long OfflineFlags(const Variant& folder) = 0;
};

class SetupFavoritesCommand : public ChainCommand {
 public:
  SetupFavoritesCommand(modQVL::ExecutionLog& tracer, runtime::MessageBoxes& boxes, runtime::Translator& translator,
                        runtime::StatusWindow& status, dialogs::StatusModuleState& statusModule,
                        OfflineFavoritesServices& services)
      : tracer_(tracer),
        boxes_(boxes),
        translator_(translator),
        status_(status),
        statusModule_(statusModule),
        services_(services) {}
  // Leaves the chain.
  void Run(DispatchClick& dispatch) override;

 private:
  // Version 9's own road: Favorites and offline flags, with progress.
  void MarkFolders();
  void Pump();

  modQVL::ExecutionLog& tracer_;
  runtime::MessageBoxes& boxes_;
  runtime::Translator& translator_;
  runtime::StatusWindow& status_;
  dialogs::StatusModuleState& statusModule_;
  OfflineFavoritesServices& services_;
};

}  // namespace qv::commands
