#pragma once
// The item windows' tab-page buttons ("Quorvel Direct", "Quorvel Search")
// and the mail bar's commands ("Link to Quorvel", "Refresh Contacts",
// "Refresh Recipients", "flag private", "Save Attachments", "Load
// Recipients"), registered on their rows of the general dispatcher's chain.
//
// Takes: the commands' module (its modules and its dispatcher) and the
// attachments' module (the attachment mover). Gives: nothing further.
#include "addin/commands/mail_bar_commands.h"
#include "addin/commands/tab_page_commands.h"
#include "addin/session/item_window_tab_mail_services.h"
#include "addin/session/wiring/attachments_wiring.h"
#include "addin/session/wiring/commands_wiring.h"

namespace qv::session::wiring {

struct TabPageMailWiring {
  TabPageMailWiring(CommandsWiring& commandsModule, AttachmentsWiring& attachmentsModule)
      : m(commandsModule.m), core(commandsModule.core), attachments(attachmentsModule) {
    auto& dispatcher = commandsModule.dispatcher;
    dispatcher.Register(::qv::commands::ChainCommandName::kDirectView, directView);
    dispatcher.Register(::qv::commands::ChainCommandName::kTabPageSearch, tabPageSearch);
    mailBar.RegisterRows(dispatcher);
  }
  TabPageMailWiring(const TabPageMailWiring&) = delete;
  TabPageMailWiring& operator=(const TabPageMailWiring&) = delete;

  CommandModules m;
  CoreWiring& core;
  AttachmentsWiring& attachments;

  SessionTabPageViews tabPageViews;
  ::qv::commands::DirectViewToggle directView{core.state, tabPageViews};
  ::qv::commands::TabPageSearch tabPageSearch{
      {core.tracer, core.boxes, m.below.folders.folderClasses, m.below.search.searchWindow}};
  SessionMailBarServices mailBarServices{{core.tracer, core.objects, core.statusWindow,
                                          m.below.stores.storeFolders.conversion, m.below.mail.mailLinking.linking,
                                          m.below.associations.primaryContacts.contacts, attachments.mover}};
  ::qv::commands::MailBarCommands mailBar{{core.tracer, core.statusWindow, core.translator, mailBarServices}};
};

}  // namespace qv::session::wiring
