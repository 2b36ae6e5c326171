#pragma once
// The session's wiring: every module, built bottom-up, each from the
// modules below it, then the connection phase that joins each port to the
// module that serves it. No module's constructor touches what it is
// handed: a port used before the connection phase raises 91 naming itself.
//
// A new subsystem adds its module here (a member in its place and, if it
// serves a role a lower module waits for, a line of `Connect`) and touches
// no other module.
#include <memory>

#include "addin/session/wiring/attachments_wiring.h"
#include "addin/session/wiring/commands_wiring.h"
#include "addin/session/wiring/contact_capture_wiring.h"
#include "addin/session/wiring/explorer_commands_wiring.h"
#include "addin/session/wiring/explorer_import_wiring.h"
#include "addin/session/wiring/explorer_menu_wiring.h"
#include "addin/session/wiring/forms_dialog_wiring.h"
#include "addin/session/wiring/folder_admin_wiring.h"
#include "addin/session/wiring/item_page_commands_wiring.h"
#include "addin/session/wiring/language_conflicts_wiring.h"
#include "addin/session/wiring/offline_wiring.h"
#include "addin/session/wiring/print_wiring.h"
#include "addin/session/wiring/public_copies_wiring.h"
#include "addin/session/wiring/reports_wiring.h"
#include "addin/session/wiring/contact_sync_wiring.h"
#include "addin/session/wiring/import_wiring.h"
#include "addin/session/wiring/routing_wiring.h"
#include "addin/session/wiring/tab_page_mail_wiring.h"
#include "addin/session/wiring/tab_page_delete_wiring.h"

namespace qv::session::wiring {

struct SessionWiring {
  // Builds every module and runs the connection phase, unless `connect` is
  // False (the test of the connection phase builds the modules alone).
  SessionWiring(const std::shared_ptr<outlook::Application>& application, bool connect = true);
  SessionWiring(const SessionWiring&) = delete;
  SessionWiring& operator=(const SessionWiring&) = delete;

  // Joins every port to its server; afterwards `core.ports.Unconnected()`
  // is empty.
  void Connect();
  // Each module adds the ClientObject members its subsystem serves (and the
  // stand-ins of those not built yet) to the session's member table.
  void RegisterMembers(client_object::MemberTableBuilder& members);

  CoreWiring core;
  RuntimeWiring runtime{core};
  ParametersWiring parameters{core, runtime};
  DialogsWiring dialogs{core};
  StoresWiring stores{core, runtime, parameters};
  FoldersWiring folders{core, runtime, parameters, stores};
  FolderDefinitionsWiring definitions{core, parameters, stores, folders};
  ShellWiring shell{core, parameters, stores, folders};
  InspectorsWiring inspectors{core, runtime, parameters, dialogs, stores, folders, shell};
  LinksWiring links{core, runtime, parameters, stores, folders, shell, inspectors};
  AssociationsWiring associations{core, runtime, parameters, stores, folders, shell, inspectors, links};
  ControlsWiring controls{core, runtime, parameters, stores, folders, shell, inspectors, links, associations};
  CommandBarsWiring commandBars{core, runtime, parameters, stores, folders, shell, inspectors, links, associations, controls};
  UserLinksWiring users{core, runtime, parameters, stores, folders, shell, links, associations};
  ItemsWiring items{core, runtime, parameters, stores, folders, shell, inspectors, links, associations, users};
  MailWiring mail{core, runtime, parameters, stores, folders, inspectors, links, associations, users};
  ContactCaptureWiring capture{core, stores, folders, inspectors, links, associations, mail};
  SyncWiring sync{core, folders, definitions};
  PublicCopiesWiring publicCopies{core,  runtime, parameters,   stores, folders, shell,
                                  inspectors, links, associations, users,  mail};
  OfflineWiring offline{core, runtime, stores, folders};
  ContactSyncWiring contactSync{core, runtime, parameters, stores, folders, shell, links, associations, users};
  ImportStepsWiring importSteps{core, runtime, parameters, stores, folders, shell, inspectors, links, associations, users};
  ImportWiring importRun{core, dialogs, folders, importSteps};
  ReportsWiring reports{core, runtime, parameters, folders, links, contactSync};
  SearchWiring search{core, parameters, stores, folders, shell, inspectors, links, controls, commandBars};
  ItemWindowsWiring itemWindows{core, folders, shell, inspectors, links, associations, mail, sync};
  ItemEventsWiring itemEvents{core,     runtime, folders, shell,       inspectors, links,
                              associations, controls, users, items, itemWindows, commandBars};
  HubModules below{core,   runtime,    parameters, dialogs,      stores, folders, definitions,
                   shell,  inspectors, links,      associations, mail,   sync,    search};
  HubWiring hub{below};
  AttachmentsWiring attachments{below, hub};
  ExplorersWiring explorers{below, commandBars, hub};
  RoutingWiring routing{below, hub, itemWindows, itemEvents, explorers};
  // The commands of the product's buttons: the families the first stage
  // runs itself, then the first stage and the general dispatcher.
  CommandFamiliesWiring commandFamilies{
      {below, hub, controls, commandBars, users, items, capture, itemWindows, itemEvents, explorers, routing}};
  CommandsWiring commands{
      {below, hub, controls, commandBars, users, items, capture, itemWindows, itemEvents, explorers, routing},
      commandFamilies};
  // The item windows' tab-page buttons and the mail bar's commands.
  TabPageMailWiring tabPageMail{commands, attachments};
  // The item window's commands on its linked items.
  ItemPageCommandsWiring itemPageCommands{
      {below, hub, controls, commandBars, users, items, capture, itemWindows, itemEvents, explorers, routing},
      commandFamilies, commands, attachments};
  // The explorer's recent-items, folder-set and folder navigation commands.
  ExplorerCommandsWiring explorerCommands{
      {below, hub, controls, commandBars, users, items, capture, itemWindows, itemEvents, explorers, routing}};
  // The print command.
  PrintWiring print{below};
  // The explorer's import, new-item, mail-linking and Sync menu commands.
  ExplorerImportWiring explorerImport{
      {below, hub, controls, commandBars, users, items, capture, itemWindows, itemEvents, explorers, routing},
      importRun, contactSync};
  // The explorer menu's views, about, help and Word toolbar commands.
  ExplorerMenuWiring explorerMenu{below};
  // The tab page's Remove Item and Remove Link.
  TabPageDeleteWiring tabPageDelete{
      {below, hub, controls, commandBars, users, items, capture, itemWindows, itemEvents, explorers, routing},
      commandFamilies, commands};
  // "Verify Custom Fields" and its options dialog.
  FormsDialogWiring formsDialog{below};
  // The explorer menu's folder administration commands.
  FolderAdminWiring folderAdmin{below, reports};
  // The parameter-language entry and the conflict processing.
  LanguageConflictsWiring languageConflicts{below};
};

}  // namespace qv::session::wiring
