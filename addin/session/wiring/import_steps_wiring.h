#pragma once
// The database import's writing steps: the rows of each chosen table made
// into items (`recordsStep`) and the links and association items between them
// (`linksStep`), which the import's run (import_wiring.h) calls. Until they are
// built, stand-ins that raise 91 naming themselves.
//
// Takes: the core and the modules of the runtime, the parameters, the store
// session, the folder model, the shell, the inspectors, the links, the
// association items and the users' links. Gives: `recordsStep`, `linksStep`.
#include "addin/session/wiring/user_links_wiring.h"
#include "addin/sync/access_import_not_built.h"

namespace qv::session::wiring {

struct ImportStepsWiring {
  ImportStepsWiring(CoreWiring& coreModule, RuntimeWiring& runtimeModule, ParametersWiring& parametersModule,
                    StoresWiring& storesModule, FoldersWiring& foldersModule, ShellWiring& shellModule,
                    InspectorsWiring& inspectorsModule, LinksWiring& linksModule,
                    AssociationsWiring& associationsModule, UserLinksWiring& usersModule)
      : core(coreModule),
        runtime(runtimeModule),
        parameters(parametersModule),
        stores(storesModule),
        folders(foldersModule),
        shell(shellModule),
        inspectors(inspectorsModule),
        links(linksModule),
        associations(associationsModule),
        users(usersModule) {}
  ImportStepsWiring(const ImportStepsWiring&) = delete;
  ImportStepsWiring& operator=(const ImportStepsWiring&) = delete;

  CoreWiring& core;
  RuntimeWiring& runtime;
  ParametersWiring& parameters;
  StoresWiring& stores;
  FoldersWiring& folders;
  ShellWiring& shell;
  InspectorsWiring& inspectors;
  LinksWiring& links;
  AssociationsWiring& associations;
  UserLinksWiring& users;

  ::qv::sync::ImportRecordsNotBuilt recordsStep;
  ::qv::sync::ImportLinksNotBuilt linksStep;
};

}  // namespace qv::session::wiring
