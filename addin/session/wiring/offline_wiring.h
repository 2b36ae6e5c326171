#pragma once
// The offline set-up's module: the "Setup Favorites" command
// (`setupFavoritesCommand`, which the general dispatcher's chain runs) over
// the session's answers with its one clsSyncObjects, and ClientObject's
// FolderEnableOfflineUse.
//
// Takes: the core and the modules of the runtime, the store session, the
// folder model.
// Gives: `setupFavorites`, `setupFavoritesCommand`.
#include "addin/commands/setup_favorites_command.h"
#include "addin/parameters/client_object_members.h"
#include "addin/session/offline_services.h"
#include "addin/session/wiring/folders_wiring.h"
#include "addin/session/wiring/runtime_wiring.h"
#include "addin/sync/offline_members.h"
#include "addin/sync/offline_setup.h"

namespace qv::session::wiring {

struct OfflineWiring {
  OfflineWiring(CoreWiring& coreModule, RuntimeWiring& runtimeModule, StoresWiring& storesModule,
                FoldersWiring& foldersModule)
      : core(coreModule), runtime(runtimeModule), stores(storesModule), folders(foldersModule) {}
  OfflineWiring(const OfflineWiring&) = delete;
  OfflineWiring& operator=(const OfflineWiring&) = delete;

  // ClientObject's members this module serves.
  void RegisterMembers(::qv::client_object::MemberTableBuilder& members) { offlineUse.RegisterMembers(members); }

  CoreWiring& core;
  RuntimeWiring& runtime;
  StoresWiring& stores;
  FoldersWiring& folders;

  SessionOfflineFolders offlineFolders{folders.folderModel, stores.storeClasses, stores.storeFolders};
  SessionOfflineProgress progress{core.statusModule};
  SessionOfflineFavorites setupFavorites{
      {core.tracer, core.objects, offlineFolders, core.statusWindow, progress, core.translator, core.boxes},
      stores.storeClasses,
      stores.storeFolders,
      folders.folderModel};
  ::qv::commands::SetupFavoritesCommand setupFavoritesCommand{
      core.tracer, core.boxes, core.translator, core.statusWindow, core.statusModule, setupFavorites};
  ::qv::sync::ClientOfflineUse offlineUse{{core.tracer, core.objects, runtime.clientFolders, core.boxes}};
};

}  // namespace qv::session::wiring
