#include "addin/session/wiring/session_wiring.h"

namespace qv::session::wiring {

SessionWiring::SessionWiring(const std::shared_ptr<outlook::Application>& application, bool connect)
    : core(application) {
  if (connect) Connect();
}

void SessionWiring::Connect() {
  // Item field access.
  runtime.identity.port.Connect(links.identity);
  runtime.openItems.port.Connect(inspectors.openItems);
  runtime.prefix.port.Connect(shell.prefix);
  runtime.store.port.Connect(stores.store);
  runtime.itemLookup.port.Connect(links.itemLookup);
  runtime.clientFolders.port.Connect(folders.folderModel.Directory());
  // The parameters.
  parameters.parameterFolders.port.Connect(folders.folderSet);
  parameters.folderSetView.port.Connect(folders.folderSet);
  parameters.folderPaths.port.Connect(folders.folderSet);
  parameters.explorerList.port.Connect(shell.explorerList);
  parameters.pickLists.port.Connect(controls.pickLists);
  parameters.postLoadSteps.port.Connect(hub.postLoadSteps);
  parameters.storeNames.port.Connect(stores.storeNames);
  parameters.languageBars.port.Connect(shell.languageBars);
  shell.outlookBar.Connect(commandBars.outlookBar);
  commandBars.outlookBarPane.port.Connect(hub.outlookBarPane);
  commandBars.recipients.port.Connect(mail.recipientEntry);
  parameters.rootMarkerSearch.port.Connect(links.keyFields);
  // The store session.
  stores.folderSet.port.Connect(folders.folderModel);
  stores.search.port.Connect(links.keyFields);
  stores.addressBook.port.Connect(mail.mailAddresses);
  stores.root.port.Connect(shell.generalRoot);
  // The folder definitions.
  definitions.definitionFields.port.Connect(links.definitionFields);
  definitions.requiredFolderForms.port.Connect(sync.requiredFolderForms);
  // The item windows.
  inspectors.recipients.port.Connect(mail.mailAddresses);
  inspectors.changeMaker.port.Connect(links.fieldChangeMaker);
  inspectors.saveRetryWriter.port.Connect(itemEvents.saveRetryWriter);
  inspectors.saveStores.port.Connect(links.saveStores);
  inspectors.fieldWriters.port.Connect(links.fieldListWriters);
  inspectors.contactAddresses.port.Connect(mail.smtpAddress);
  // The links.
  links.keySearchShell.port.Connect(links.keySearchShellServer);
  associations.attributeMethods.port.Connect(associations.parentDefaults.fields);
  // The command bars.
  commandBars.outlookBarPane.port.Connect(hub.outlookBarPane);
  commandBars.recipients.port.Connect(mail.recipientEntry);
  controls.viewsCombo.port.Connect(commandBars.comboBuilders);
  commandBars.linksFilling.port.Connect(itemEvents.propertyChange);
  commandBars.controlBuilder.SetKeyedControls(&commandBars.keyedCatalogue);
  // The form controls and the item classes.
  controls.searchWindows.port.Connect(search.searchWindow);
  items.mailLinking.port.Connect(mail.mailItemLinking);
  items.publicCopies.port.Connect(sync.publicCopies);
  sync.publicCopies.port.Connect(publicCopies.copies);
  // The session's own.
  hub.explorerToolbars.port.Connect(explorers.explorerToolbars);
  hub.itemRouting.port.Connect(routing.itemRouting);
  explorers.closePort.port.Connect(explorers.explorerClose);
  // The attachments.
  mail.attachmentsPort.port.Connect(attachments.mover);
  // The product buttons' wrappers: their clicks, their services, and the
  // wrappers the item windows' open handler makes.
  commandBars.buttonClicks.port.Connect(commands.firstStage);
  commandBars.wrapperServices.port.Connect(commandFamilies.wrapperServices);
  users.itemButtons.port.Connect(commandBars.buttons);
  // The offline set-up's command, a row of the dispatcher's chain.
  commands.dispatcher.Register(::qv::commands::ChainCommandName::kSetupFavorites, offline.setupFavoritesCommand);
  // The item window's commands on its linked items, rows of the same chain.
  itemPageCommands.RegisterCommands(commands.dispatcher);
  // The explorer's recent-items, folder-set and navigation commands.
  explorerCommands.RegisterCommands(commands.dispatcher);
  print.RegisterCommands(commands.dispatcher);
  // The explorer's import, new-item, mail-linking and Sync menu commands.
  explorerImport.RegisterCommands(commands.dispatcher);
  // The explorer menu's views, about, help and Word toolbar commands.
  explorerMenu.RegisterCommands(commands.dispatcher);
  // The tab page's Remove Item and Remove Link.
  tabPageDelete.RegisterCommands(commands.dispatcher);
  // "Verify Custom Fields" and its options dialog.
  formsDialog.RegisterCommands(commands.dispatcher);
  // The explorer menu's folder administration commands.
  folderAdmin.RegisterCommands(commands.dispatcher);
  // The parameter-language entry and the conflict processing.
  languageConflicts.RegisterCommands(commands.dispatcher);
  mail.linksWindow.port.Connect(itemEvents.propertyChange);
  // The offer of a contact for a mail's unknown sender.
  mail.contactCapture.port.Connect(capture.capture);
  // The contact synchronisation at start-up and at the default window's close.
  hub.contactSync.port.Connect(contactSync.startupSync);
  hub.closeContactSync.port.Connect(contactSync.personalSync);
}

void SessionWiring::RegisterMembers(client_object::MemberTableBuilder& members) {
  parameters.RegisterMembers(members);
  stores.RegisterMembers(members);
  folders.RegisterMembers(members);
  definitions.RegisterMembers(members);
  links.RegisterMembers(members);
  associations.RegisterMembers(members);
  users.RegisterMembers(members);
  controls.RegisterMembers(members);
  commandBars.RegisterMembers(members);
  mail.RegisterMembers(members);
  hub.RegisterMembers(members);
  sync.RegisterMembers(members);
  publicCopies.RegisterMembers(members);
  offline.RegisterMembers(members);
  contactSync.RegisterMembers(members);
  importRun.RegisterMembers(members);
  attachments.RegisterMembers(members);
  reports.RegisterMembers(members);
}

}  // namespace qv::session::wiring
