#pragma once
// Two commands of the explorer's product menu that the dispatcher's chain
// reaches: the parameter-language entry (row 1, "Parameters Language: *")
// and "Process Conflicts" (row 55), with the stores' conflict clean-up.
//
// Takes: the modules below the commands (the language, the folder rights,
// the parameter services, the store session). Gives: the two commands,
// registered with the dispatcher by `RegisterCommands`.
#include "addin/commands/dispatcher.h"
#include "addin/commands/parameter_language_command.h"
#include "addin/commands/process_conflicts_command.h"
#include "addin/dialogs/status_cancel_service.h"
#include "addin/session/conflict_command_services.h"
#include "addin/session/parameter_language_services.h"
#include "addin/session/wiring/hub_wiring.h"
#include "addin/stores/conflict_cleanup.h"

namespace qv::session::wiring {

struct LanguageConflictsWiring {
  explicit LanguageConflictsWiring(const HubModules& modules) : m(modules), core(modules.core) {}
  LanguageConflictsWiring(const LanguageConflictsWiring&) = delete;
  LanguageConflictsWiring& operator=(const LanguageConflictsWiring&) = delete;

  void RegisterCommands(::qv::commands::GeneralDispatcher& dispatcher) {
    using Name = ::qv::commands::ChainCommandName;
    dispatcher.Register(Name::kParametersLanguage, parametersLanguage);
    dispatcher.Register(Name::kProcessConflicts, processConflicts);
  }

  HubModules m;
  CoreWiring& core;

  SessionParameterLanguage languageServices{core.language, m.runtime.clientFolders, m.folders.folderRights,
                                            m.parameters.parameters};
  ::qv::commands::ParameterLanguageCommand parametersLanguage{core.boxes, core.translator, languageServices};

  ::qv::dialogs::StatusCancelService conflictCancel{core.statusModule};
  ::qv::stores::ConflictCleanup conflictCleanup{core.tracer, core.objects, m.runtime.identity, m.stores.root,
                                                conflictCancel};
  SessionConflictServices conflictServices{core.objects, conflictCleanup};
  ::qv::commands::ProcessConflictsCommand processConflicts{core.tracer, core.boxes, core.translator, core.statusModule,
                                                           conflictServices};
};

}  // namespace qv::session::wiring
