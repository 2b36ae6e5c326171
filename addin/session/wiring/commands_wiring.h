#pragma once
// The commands' module: the first stage of a click on a product button
// (the button wrappers' click handler), the item-window built-in buttons,
// and the general dispatcher with the commands of its chain built so far.
//
// Takes: every module below it (`CommandModules`) and the command
// families. Gives: `firstStage` (the command bars' `buttonClicks`),
// `dispatcher`.
#include "addin/commands/dispatcher.h"
#include "addin/commands/first_stage.h"
#include "addin/session/command_services.h"
#include "addin/session/wiring/command_families_wiring.h"

namespace qv::session::wiring {

struct CommandsWiring {
  CommandsWiring(const CommandModules& modules, CommandFamiliesWiring& familiesModule)
      : m(modules), core(modules.below.core), families(familiesModule) {
    // The chain's commands built so far.
    dispatcher.Register(::qv::commands::ChainCommandName::kCreateQuorvelContact, m.capture.buttonCommands);
    dispatcher.Register(::qv::commands::ChainCommandName::kAttachToPersonalContact, m.capture.buttonCommands);
  }
  CommandsWiring(const CommandsWiring&) = delete;
  CommandsWiring& operator=(const CommandsWiring&) = delete;

  CommandModules m;
  CoreWiring& core;
  CommandFamiliesWiring& families;

  // Until the built-in buttons are built: every click goes on to the window
  // guard.
  struct PassingBuiltIns final : ::qv::commands::ItemWindowBuiltInButtons {
    ::qv::commands::BuiltInOutcome Run(::qv::commands::ButtonClick&) override {
      return ::qv::commands::BuiltInOutcome::kWindowGuard;
    }
  } builtIns;
  ::qv::commands::NoItemWindowOpen open;
  ::qv::commands::GeneralDispatcher dispatcher{core.tracer, core.boxes};
  SessionFirstStage firstStageSession{m.explorers.explorerLogging,   m.below.folders.folderAliases,
                                      m.below.associations.recentItems.list, m.below.links.identity,
                                      m.below.stores.storeFolders.conversion, m.below.inspectors.openItems};
  ::qv::commands::FirstStage firstStage{{core.tracer, core.objects, core.boxes, core.statusModule, core.statusWindow,
                                         firstStageSession, builtIns, open, families.linkTo, families.newItems,
                                         families.searchLinks, dispatcher}};
};

}  // namespace qv::session::wiring
