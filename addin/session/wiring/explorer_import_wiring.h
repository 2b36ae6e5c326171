#pragma once
// The explorer's commands that import, create items, link received mail
// and drive the contact synchronisation: rows 32 and 41 to 49 of the
// dispatcher's chain ("Export to Quorvel", "Import Data", "_New Contact",
// "_New Company", "LinkMail" and the Sync menu's five).
//
// Takes: the modules below the commands, the database import and the
// contact synchronisation's module. Gives: the commands, registered with
// the dispatcher by `RegisterCommands`.
#include "addin/commands/contact_import_command.h"
#include "addin/commands/contact_sync_commands.h"
#include "addin/commands/dispatcher.h"
#include "addin/commands/explorer_item_commands.h"
#include "addin/session/explorer_import_command_services.h"
#include "addin/session/wiring/command_families_wiring.h"
#include "addin/session/wiring/contact_sync_wiring.h"
#include "addin/session/wiring/import_wiring.h"

namespace qv::session::wiring {

struct ExplorerImportWiring {
  ExplorerImportWiring(const CommandModules& modules, ImportWiring& importModule, ContactSyncWiring& syncModule)
      : m(modules),
        core(modules.below.core),
        services({core.objects, core.boxes, m.below.folders.folderModel, m.below.parameters.loaded,
                  m.below.stores.storeFolders, m.below.shell.shell, importModule.import,
                  m.below.mail.recipientLinks.incomingMail, m.below.mail.mailLinking.queue,
                  syncModule.contactImport, syncModule.contactSync}) {}
  ExplorerImportWiring(const ExplorerImportWiring&) = delete;
  ExplorerImportWiring& operator=(const ExplorerImportWiring&) = delete;

  void RegisterCommands(::qv::commands::GeneralDispatcher& dispatcher) {
    dispatcher.Register(::qv::commands::ChainCommandName::kExportToQuorvel, contactImport);
    itemCommands.RegisterRows(dispatcher);
    syncCommands.RegisterRows(dispatcher);
  }

  CommandModules m;
  CoreWiring& core;
  SessionExplorerImportCommands services;
  ::qv::commands::ExplorerItemCommands itemCommands{core.objects, services};
  ::qv::commands::ContactImportCommand contactImport{core.objects, core.boxes, services};
  ::qv::commands::ContactSyncCommands syncCommands{core.objects, core.boxes, services};
};

}  // namespace qv::session::wiring
