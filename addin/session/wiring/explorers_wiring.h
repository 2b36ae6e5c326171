#pragma once
// The explorer windows' module (the session's own): each window's wrapper
// (clsExplorer) in the explorer list, the windows' registration
// (clsExplorers), the product's bars on them with what they read, and the
// default window's close.
//
// Takes: the core and the modules of the runtime, the parameters, the
// store session, the folder model and its definitions, the shell, the item
// windows, the association items, the command bars and the session hub.
// Gives: `explorerWindows`, `explorerToolbars`.
#include "addin/runtime/logging_switches.h"
#include "addin/session/cls_explorers.h"
#include "addin/session/explorer_context_menu.h"
#include "addin/session/explorer_session_services.h"
#include "addin/session/explorer_toolbar.h"
#include "addin/session/running_hub.h"
#include "addin/session/wiring/hub_wiring.h"

namespace qv::session::wiring {

struct ExplorersWiring {
  ExplorersWiring(const HubModules& modules, CommandBarsWiring& commandBarsModule, HubWiring& hubModule)
      : m(modules), core(modules.core), bars(commandBarsModule), hubModule(hubModule) {}
  ExplorersWiring(const ExplorersWiring&) = delete;
  ExplorersWiring& operator=(const ExplorersWiring&) = delete;

  HubModules m;
  CoreWiring& core;
  CommandBarsWiring& bars;
  HubWiring& hubModule;

  // The explorer list is made with the default window's close, which
  // releases the list: the connection phase joins the two.
  DefaultExplorerClosePort closePort{core.ports};

  // The product's bars on the windows, with what they read.
  SessionExplorerToolbarSources toolbarSources{core.objects,   m.parameters.loaded,    m.folders.folderModel,
                                               core.language,  m.runtime.word,         m.folders.propertyPage,
                                               m.associations.recentItems.list};
  modQVL::LoggingSwitches explorerLogging{core.objects, core.boxes, core.translator, core.tracer};
  ExplorerToolbar explorerToolbar{{bars.barBuilders, toolbarSources, m.folders.folderClasses, core.translator,
                                   core.boxes, explorerLogging, core.tracer, m.shell.shell.SyncMenuBuilt}};
  ExplorerContextMenu explorerContextMenu{core.objects, bars.barBuilders, core.translator};
  SessionExplorerWindowBars explorerBars{explorerToolbar, explorerContextMenu, bars.barBuilders};
  // The running hub's steps a folder switch and the default window's close
  // take.
  RunningHubSteps explorerHub{hubModule.hub};
  SessionExplorerFolders explorerFolders{core.tracer,           core.boxes,          core.objects,
                                         m.stores.storeClasses, m.stores.storeFolders, m.folders.folderModel,
                                         m.folders.folderRights, explorerHub};
  SessionExplorerParameters explorerParameters{m.parameters.loaded};
  ExplorerWindowList explorerWindows{{core.tracer, core.objects, core.statusWindow, m.shell.shell, core.translator,
                                      explorerBars, explorerFolders, m.folders.folderAliases, explorerParameters,
                                      closePort}};
  SessionDefaultExplorerClose explorerClose{{core.tracer, core.objects, m.shell.shell, core.language,
                                             m.runtime.registry, m.inspectors.inspectors, m.stores.store,
                                             m.parameters.client, m.definitions.folderSetLoading, m.runtime.word,
                                             explorerWindows, explorerHub, m.associations.recentItems.list,
                                             m.parameters.loaded, hubModule.cacheFiles, hubModule.closeContactSync,
                                             m.dialogs.exitWindow}};
  // The explorer list answers the start-up's toolbars, the switch button
  // and clsExplorers.
  ExplorerListToolbars explorerToolbars{explorerWindows};
};

}  // namespace qv::session::wiring
