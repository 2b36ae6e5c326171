#pragma once
// The search windows' module: clsGeneral's LoadVBForm, the search windows
// over the folder set and the explorer list, with their link buttons
// handing the chosen item back to the asking control and their bars.
//
// Takes: the core and the modules of the parameters, the store session, the
// folder model, the shell, the item windows, the links, the form controls
// and the command bars. Gives: `searchWindow`.
#include "addin/session/search_window.h"
#include "addin/session/search_window_services.h"
#include "addin/session/wiring/commandbars_wiring.h"
#include "addin/session/wiring/controls_wiring.h"

namespace qv::session::wiring {

struct SearchWiring {
  SearchWiring(CoreWiring& coreModule, ParametersWiring& parametersModule, StoresWiring& storesModule,
               FoldersWiring& foldersModule, ShellWiring& shellModule, InspectorsWiring& inspectorsModule,
               LinksWiring& linksModule, ControlsWiring& controlsModule, CommandBarsWiring& commandBarsModule)
      : core(coreModule),
        parameters(parametersModule),
        stores(storesModule),
        folders(foldersModule),
        shell(shellModule),
        inspectors(inspectorsModule),
        links(linksModule),
        controls(controlsModule),
        commandBars(commandBarsModule) {}
  SearchWiring(const SearchWiring&) = delete;
  SearchWiring& operator=(const SearchWiring&) = delete;

  CoreWiring& core;
  ParametersWiring& parameters;
  StoresWiring& stores;
  FoldersWiring& folders;
  ShellWiring& shell;
  InspectorsWiring& inspectors;
  LinksWiring& links;
  ControlsWiring& controls;
  CommandBarsWiring& commandBars;

  SessionSearchWindowFolders searchFolders{folders.folderModel, stores.storeFolders, parameters.parameters};
  SessionSearchExplorerList searchExplorers{shell.shell};
  // The link buttons hand the chosen item back to the asking control.
  SessionSearchLinkServices searchLinkServices{controls.controlLinks.searchReturn, links.fieldListWriters,
                                               inspectors.associatedFieldCopy};
  BuilderSearchWindowBars searchBars{commandBars.barBuilders, commandBars.linksMailBars};
  SearchWindow searchWindow{{core.tracer, core.objects, core.state, shell.shell, core.boxes, core.statusWindow,
                             core.translator, searchFolders, folders.folderClasses, searchExplorers, searchBars}};
};

}  // namespace qv::session::wiring
