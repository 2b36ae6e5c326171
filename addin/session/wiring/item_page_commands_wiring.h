#pragma once
// The item window's commands on its linked items that the dispatcher's
// chain reaches: the linked activities (row 12), the replies from a tab
// page (row 13), the related list (row 16) and the new message to the tab
// page's contacts (row 56).
//
// Takes: the modules below the commands, the command families' services,
// the commands' client and the attachments' selection helpers. Gives: the
// four commands, registered with the dispatcher by `RegisterCommands`.
#include "addin/commands/dispatcher.h"
#include "addin/commands/linked_activity.h"
#include "addin/commands/new_message_to_contacts.h"
#include "addin/commands/related_items.h"
#include "addin/commands/reply_commands.h"
#include "addin/session/item_page_command_services.h"
#include "addin/session/wiring/attachments_wiring.h"
#include "addin/session/wiring/commands_wiring.h"

namespace qv::session::wiring {

struct ItemPageCommandsWiring {
  ItemPageCommandsWiring(const CommandModules& modules, CommandFamiliesWiring& families, CommandsWiring& commandsModule,
                         AttachmentsWiring& attachments)
      : m(modules),
        core(modules.below.core),
        services({core.tracer, core.objects, core.statusWindow, commandsModule.commandClient, families.services,
                  m.below.folders.folderModel, m.below.folders.folderAliases, m.below.folders.folderAliases,
                  m.below.folders.folderClasses, m.below.runtime.fields, m.below.shell.prefix, m.below.links.identity,
                  m.below.stores.storeFolders.conversion, m.below.links.sessionLinks.itemLinking,
                  m.below.inspectors.openItems, m.below.inspectors.wrappers, m.itemEvents.propertyChange,
                  m.below.associations.associationQueries.queries, m.below.links.contactLookup.lookup,
                  attachments.selection}) {}
  ItemPageCommandsWiring(const ItemPageCommandsWiring&) = delete;
  ItemPageCommandsWiring& operator=(const ItemPageCommandsWiring&) = delete;

  void RegisterCommands(::qv::commands::GeneralDispatcher& dispatcher) {
    using Name = ::qv::commands::ChainCommandName;
    dispatcher.Register(Name::kLinkedActivity, linkedActivity);
    dispatcher.Register(Name::kReplyOrForward, reply);
    dispatcher.Register(Name::kRelatedItems, related);
    dispatcher.Register(Name::kNewMessageToContacts, newMessage);
  }

  CommandModules m;
  CoreWiring& core;
  SessionItemPageCommands services;
  ::qv::commands::LinkedActivity linkedActivity{{core.tracer, core.boxes, services}};
  ::qv::commands::ReplyFromTabPage reply{core.objects, services};
  ::qv::commands::RelatedItems related{{core.statusWindow, core.translator, services}};
  ::qv::commands::NewMessageToContacts newMessage{services, services};
};

}  // namespace qv::session::wiring
