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
#include "addin/session/wiring/open_links_wiring.h"

namespace qv::session::wiring {

struct CommandsWiring {
  CommandsWiring(const CommandModules& modules, CommandFamiliesWiring& familiesModule)
      : m(modules), core(modules.below.core), families(familiesModule) {
    // The chain's commands built so far.
    dispatcher.Register(::qv::commands::ChainCommandName::kTagNewItem, tagNewItem);
    dispatcher.Register(::qv::commands::ChainCommandName::kNewItemInFolder, folderNewItem);
    dispatcher.Register(::qv::commands::ChainCommandName::kCreateQuorvelContact, m.capture.buttonCommands);
    dispatcher.Register(::qv::commands::ChainCommandName::kAttachToPersonalContact, m.capture.buttonCommands);
    dispatcher.Register(::qv::commands::ChainCommandName::kRemoveLinkFromList, openLinks.removeLink);
  }
  CommandsWiring(const CommandsWiring&) = delete;
  CommandsWiring& operator=(const CommandsWiring&) = delete;

  CommandModules m;
  CoreWiring& core;
  CommandFamiliesWiring& families;

  SessionCommandClient commandClient{core.tracer, core.objects, core.statusWindow};
  // The item windows' built-in buttons and "Save and Close".
  SessionBuiltInButtons builtInSession{{commandClient, m.below.folders.folderModel, m.below.parameters.loaded,
                                        m.below.stores.storeFolders.conversion, m.below.inspectors.wrappers,
                                        m.below.inspectors.openItems, m.below.links.itemLookup,
                                        m.below.associations.recentItems.list}};
  ::qv::commands::ItemWindowBuiltIns builtIns{{core.boxes, core.translator, builtInSession}};
  // The explorer's new-item commands: by Tag ("Alias=...") and New Item.
  SessionTagNewItem tagNewItemSession{{commandClient, m.below.folders.folderModel, m.below.folders.folderRights,
                                       m.below.folders.folderAliases, m.below.links.identity,
                                       m.below.mail.recipientEntry, m.below.inspectors.wrappers,
                                       m.commandBars.buttons}};
  ::qv::commands::TagNewItem tagNewItem{{core.tracer, core.boxes, tagNewItemSession}};
  SessionFolderNewItem folderNewItemSession{{commandClient, m.below.stores.storeClasses,
                                             m.below.stores.routingFolderHelpers, m.below.folders.folderAliases,
                                             m.below.parameters.loaded, m.below.stores.storeFolders}};
  ::qv::commands::FolderNewItem folderNewItem{core.objects, folderNewItemSession};
  // The open commands of item windows and the links list's Remove.
  OpenLinksWiring openLinks{m, families};
  ::qv::commands::GeneralDispatcher dispatcher{core.tracer, core.boxes};
  SessionFirstStage firstStageSession{m.explorers.explorerLogging,   m.below.folders.folderAliases,
                                      m.below.associations.recentItems.list, m.below.links.identity,
                                      m.below.stores.storeFolders.conversion, m.below.inspectors.openItems};
  ::qv::commands::FirstStage firstStage{{core.tracer, core.objects, core.boxes, core.statusModule, core.statusWindow,
                                         firstStageSession, builtIns, openLinks.open, families.linkTo, families.newItems,
                                         families.searchLinks, dispatcher}};
};

}  // namespace qv::session::wiring
