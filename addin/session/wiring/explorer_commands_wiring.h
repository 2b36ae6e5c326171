#pragma once
// The explorer's recent-items, folder-set and folder navigation commands
// that the dispatcher's chain reaches: the recent items' guard and "Open
// Recent", "Email Recent", "Clear Recent" (rows 20 to 23), "Switch Quorvel
// Folders" (26), "Folder Setup Wizard" (28), "Active Quorvel Folder" (37)
// and the go-to entries (53).
//
// Takes: the modules below the commands. Gives: the commands, registered
// with the dispatcher by `RegisterCommands`; the recent item "Email Recent"
// holds is the routing's (`heldRecentItem`), which lets go of it.
#include "addin/commands/dispatcher.h"
#include "addin/commands/folder_navigation.h"
#include "addin/commands/folder_set_commands.h"
#include "addin/commands/recent_commands.h"
#include "addin/session/explorer_command_services.h"
#include "addin/session/wiring/command_families_wiring.h"

namespace qv::session::wiring {

struct ExplorerCommandsWiring {
  explicit ExplorerCommandsWiring(const CommandModules& modules)
      : m(modules),
        core(modules.below.core),
        services({core.tracer, core.objects, m.below.parameters.loaded, m.below.associations.recentItems.list,
                  m.below.links.identity, m.below.mail.smtpAddress, m.below.links.sessionLinks.itemLinking,
                  m.below.inspectors.openItems, m.itemEvents.propertyChange, m.below.inspectors.wrappers,
                  m.below.shell.shell, m.below.shell.generalRoot, m.hub.setupWizard.dialog,
                  m.below.stores.storeFolders, m.below.stores.storeClasses, m.hub.hub}) {}
  ExplorerCommandsWiring(const ExplorerCommandsWiring&) = delete;
  ExplorerCommandsWiring& operator=(const ExplorerCommandsWiring&) = delete;

  void RegisterCommands(::qv::commands::GeneralDispatcher& dispatcher) {
    using Name = ::qv::commands::ChainCommandName;
    dispatcher.Register(Name::kRecentGuard, recentGuard);
    dispatcher.Register(Name::kOpenRecent, openRecent);
    dispatcher.Register(Name::kEmailRecent, emailRecent);
    dispatcher.Register(Name::kClearRecent, clearRecent);
    dispatcher.Register(Name::kSwitchFolders, switchFolders);
    dispatcher.Register(Name::kSetupWizard, setupWizard);
    dispatcher.Register(Name::kActiveQuorvelFolder, activeFolder);
    dispatcher.Register(Name::kGoTo, goTo);
  }

  CommandModules m;
  CoreWiring& core;
  SessionExplorerCommands services;
  ::qv::commands::RecentGuard recentGuard{services};
  ::qv::commands::OpenRecent openRecent{services};
  ::qv::commands::EmailRecent emailRecent{{core.boxes, services, m.routing.heldRecentItem}};
  ::qv::commands::ClearRecent clearRecent{{core.boxes, services, m.routing.heldRecentItem}};
  ::qv::commands::SwitchFoldersCommand switchFolders{services};
  ::qv::commands::SetupWizardCommand setupWizard{services};
  ::qv::commands::ActiveQuorvelFolderCommand activeFolder{services};
  ::qv::commands::GoToFolderCommand goTo{{core.tracer, core.boxes, services}};
};

}  // namespace qv::session::wiring
