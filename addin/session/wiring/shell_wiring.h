#pragma once
// The add-in shell's module: the shell's state (the user's field prefix,
// the explorer list), what the session state object clsGeneral is made
// with and its root, the folder set as the session folder object sees it,
// and the bars the language chooser rebuilds.
//
// Takes: the core and the modules of the store session and the folder
// model. Gives: `shell`, `prefix`, `explorerList`, `generalStores`,
// `generalItemFolders`, `generalRoot`, `qvFolderSet`, `languageBars`.
#include "addin/session/language_neighbours.h"
#include "addin/session/qv_folders_services.h"
#include "addin/session/wiring/folders_wiring.h"
#include "addin/shell/general_item_folders.h"
#include "addin/shell/general_root.h"
#include "addin/shell/general_stores.h"
#include "addin/shell/shell_services.h"
#include "addin/shell/shell_session.h"

namespace qv::session::wiring {

struct ShellWiring {
  ShellWiring(CoreWiring& coreModule, ParametersWiring& parametersModule, StoresWiring& storesModule,
              FoldersWiring& foldersModule)
      : core(coreModule), parameters(parametersModule), stores(storesModule), folders(foldersModule) {}
  ShellWiring(const ShellWiring&) = delete;
  ShellWiring& operator=(const ShellWiring&) = delete;

  CoreWiring& core;
  ParametersWiring& parameters;
  StoresWiring& stores;
  FoldersWiring& folders;

  ::qv::shell::ShellSession shell;
  ::qv::shell::ShellFieldPrefix prefix{shell};
  ::qv::shell::ShellExplorerList explorerList{shell};
  // The session state object clsGeneral: what the start-up makes it with
  // (shell::CreateGeneral), and its root as the store session reads and
  // sets it.
  ::qv::shell::SessionGeneralStores generalStores{core.objects, stores.storeFolders, stores.storeClasses,
                                                  folders.runtime.identity};
  // clsGeneral's DisplayItem: the folder set's folders and the client's
  // fields of each.
  ::qv::shell::FolderSetItemFolders generalItemFolders{folders.folderModel};
  ::qv::shell::GeneralRoot generalRoot{core.objects};
  // The folder set as the session folder object (clsQvFolders) looks it up.
  SessionQvFolderSet qvFolderSet{folders.folderModel, parameters.loaded};
  // The Outlook Bar and explorer toolbar the language chooser rebuilds.
  // The Outlook Bar group, made by the command bars after this module.
  Port<::qv::modCommandBar::OutlookBar> outlookBar{core.ports, "OutlookBar"};
  SessionLanguageBars languageBars{shell, outlookBar};
};

}  // namespace qv::session::wiring
