#pragma once
// The database import's module: the run (`import`, sync::AccessImport)
// with its table dialog and what it reaches of the session, and
// ClientObject's ImportMDB. The writing steps come from the steps' module
// (import_steps_wiring.h).
//
// Takes: the core and the modules of the dialogs, the folder model and the
// import's steps. Gives: `services` (its `Forms()`: the last table dialog),
// `import`.
#include "addin/parameters/client_object_members.h"
#include "addin/session/import_services.h"
#include "addin/session/wiring/import_steps_wiring.h"
#include "addin/sync/access_import.h"
#include "addin/sync/access_import_members.h"

namespace qv::session::wiring {

struct ImportWiring {
  ImportWiring(CoreWiring& coreModule, DialogsWiring& dialogsModule, FoldersWiring& foldersModule,
               ImportStepsWiring& stepsModule)
      : core(coreModule), dialogs(dialogsModule), folders(foldersModule), steps(stepsModule) {}
  ImportWiring(const ImportWiring&) = delete;
  ImportWiring& operator=(const ImportWiring&) = delete;

  // ClientObject's members this module serves.
  void RegisterMembers(::qv::client_object::MemberTableBuilder& members) { importMembers.RegisterMembers(members); }

  CoreWiring& core;
  DialogsWiring& dialogs;
  FoldersWiring& folders;
  ImportStepsWiring& steps;

  SessionImportServices services{{core.tracer, core.boxes, core.translator, core.statusWindow, core.statusModule,
                                  folders.folderModel, dialogs.dialogHooks}};
  ::qv::sync::AccessImport import{services, steps.recordsStep, steps.linksStep};
  ::qv::sync::ClientImport importMembers{import};
};

}  // namespace qv::session::wiring
