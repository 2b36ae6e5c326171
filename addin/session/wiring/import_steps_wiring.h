#pragma once
// The database import's writing steps: the rows of each chosen table made
// into items (`recordsStep`) and the links and association items between them
// (`linksStep`), which the import's run (import_wiring.h) calls.
//
// Takes: the core and the modules of the runtime, the parameters, the store
// session, the folder model, the shell, the inspectors, the links, the
// association items and the users' links. Gives: `recordsStep`, `linksStep`.
#include "addin/session/import_step_services.h"
#include "addin/session/wiring/user_links_wiring.h"
#include "addin/sync/import_links.h"
#include "addin/sync/import_records.h"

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

  SessionImportStepServices stepServices{{core.tracer, core.boxes, core.state, folders.folderModel,
                                          stores.saveFolderHelpers, stores.store, stores.storeClasses, runtime.fields, links.identity,
                                          links.keyFields, links.itemLookup, links.sessionLinks.records,
                                          links.sessionLinks.linking, links.sessionLinks.keyFields,
                                          associations.associationItems.linkFields,
                                          associations.associationItems.creation}};
  ::qv::sync::ImportRecords recordsStep{stepServices};
  ::qv::sync::ImportLinks linksStep{stepServices};
};

}  // namespace qv::session::wiring
