#pragma once
// "Remove Item" and "Remove Link" of an item window's tab page, rows 2 and
// 3 of the dispatcher's chain, with the session's answers to what they ask.
//
// Takes: the modules below the commands, the command families (the button
// wrapper's services) and the commands' module (the open commands' session
// answers). Gives: `command`, registered with the dispatcher by
// `RegisterCommands`.
#include "addin/commands/dispatcher.h"
#include "addin/commands/tab_page_delete.h"
#include "addin/session/tab_page_delete_services.h"
#include "addin/session/wiring/commands_wiring.h"

namespace qv::session::wiring {

struct TabPageDeleteWiring {
  TabPageDeleteWiring(const CommandModules& modules, CommandFamiliesWiring& families, CommandsWiring& commands)
      : m(modules),
        core(modules.below.core),
        services({commands.openLinks.services, families.wrapperServices, m.below.folders.folderAliases,
                  m.below.links.sessionLinks.records, m.below.links.itemConversions, m.itemEvents.propertyChange,
                  m.below.folders.folderRights}) {}
  TabPageDeleteWiring(const TabPageDeleteWiring&) = delete;
  TabPageDeleteWiring& operator=(const TabPageDeleteWiring&) = delete;

  void RegisterCommands(::qv::commands::GeneralDispatcher& dispatcher) {
    dispatcher.Register(::qv::commands::ChainCommandName::kDeleteOrRemoveLink, command);
  }

  CommandModules m;
  CoreWiring& core;
  SessionTabPageDelete services;
  ::qv::commands::TabPageDelete command{{core.boxes, core.objects, services}};
};

}  // namespace qv::session::wiring
