#pragma once
// The explorer menu's folder administration commands that the dispatcher's
// chain reaches: the publishing of form templates (rows 34 to 36), Restore
// and Save Folder Defaults (38, 39), Create TTX (52) and Language Settings
// (54).
//
// Takes: the modules below the commands and the reports' module (the
// definition files). Gives: the commands, registered with the dispatcher by
// `RegisterCommands`.
#include "addin/commands/dispatcher.h"
#include "addin/commands/folder_admin_commands.h"
#include "addin/session/folder_admin_services.h"
#include "addin/session/wiring/hub_wiring.h"
#include "addin/session/wiring/reports_wiring.h"

namespace qv::session::wiring {

struct FolderAdminWiring {
  FolderAdminWiring(const HubModules& modules, ReportsWiring& reportsModule)
      : m(modules), core(modules.core), reports(reportsModule) {}
  FolderAdminWiring(const FolderAdminWiring&) = delete;
  FolderAdminWiring& operator=(const FolderAdminWiring&) = delete;

  void RegisterCommands(::qv::commands::GeneralDispatcher& dispatcher) {
    using Name = ::qv::commands::ChainCommandName;
    dispatcher.Register(Name::kPublishToFolder, publishToFolder);
    dispatcher.Register(Name::kPublishToPersonal, publishToPersonal);
    dispatcher.Register(Name::kPublishToOrganization, publishToOrganization);
    dispatcher.Register(Name::kRestoreFolderDefaults, restoreDefaults);
    dispatcher.Register(Name::kSaveFolderDefaults, saveDefaults);
    dispatcher.Register(Name::kCreateTtx, reportDefinitions);
    dispatcher.Register(Name::kLanguageSettings, languageSettings);
  }

  HubModules m;
  CoreWiring& core;
  ReportsWiring& reports;

  SessionFolderAdmin admin{{core.objects, m.sync.formPublishing, m.folders.folderModel, m.shell.generalRoot,
                            m.folders.folderOwnerCheck, m.definitions.folderClassDefaults, reports.fieldDefinitions,
                            m.parameters.folderLanguage}};
  ::qv::commands::FolderAdminParts parts{core.tracer, core.boxes, core.statusWindow, core.translator, admin};
  ::qv::commands::PublishFormsCommand publishToFolder{parts, ::qv::commands::kPublishTargetFolder};
  ::qv::commands::PublishFormsCommand publishToPersonal{parts, ::qv::commands::kPublishTargetPersonal};
  ::qv::commands::PublishFormsCommand publishToOrganization{parts, ::qv::commands::kPublishTargetOrganization};
  ::qv::commands::FolderDefaultsCommand restoreDefaults{parts, true};
  ::qv::commands::FolderDefaultsCommand saveDefaults{parts, false};
  ::qv::commands::ReportDefinitionsCommand reportDefinitions{parts};
  ::qv::commands::LanguageSettingsCommand languageSettings{parts};
};

}  // namespace qv::session::wiring
