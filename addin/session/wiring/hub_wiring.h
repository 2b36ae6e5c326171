#pragma once
// The session hub's module (the session's own): what each hub the
// connection makes starts, closes and switches the session with - what
// clsGeneral and the session folder object (clsQvFolders) are made with,
// the handlers of the Items events clsQvFolders follows, the setup wizard,
// the lists of the personal folder, the following of other users' changes
// to the folder set, the parameters and the pick lists - and the steps
// after a parameter load.
//
// Takes: the core and the modules below it. Gives: `hub` (HubServices),
// `setupWizard`, `postLoadSteps`, and the ports of the explorer windows'
// toolbars and the routing of new item windows, which the connection phase
// joins to the modules built after it.
#include "addin/mail/address_cache_members.h"
#include "addin/session/folder_item_handlers.h"
#include "addin/session/folder_item_services.h"
#include "addin/session/hub_services.h"
#include "addin/session/post_load_steps.h"
#include "addin/session/wiring/contact_sync_ports.h"
#include "addin/session/qv_folders_services.h"
#include "addin/session/recent_items_services.h"
#include "addin/session/shared_state_sources.h"
#include "addin/session/wiring/folder_definitions_wiring.h"
#include "addin/session/wiring/item_windows_wiring.h"
#include "addin/session/wiring/search_wiring.h"
#include "addin/session/wiring/session_ports.h"
#include "addin/session/wizard_services.h"

namespace qv::session::wiring {

// The modules the hub is made with.
struct HubModules {
  CoreWiring& core;
  RuntimeWiring& runtime;
  ParametersWiring& parameters;
  DialogsWiring& dialogs;
  StoresWiring& stores;
  FoldersWiring& folders;
  FolderDefinitionsWiring& definitions;
  ShellWiring& shell;
  InspectorsWiring& inspectors;
  LinksWiring& links;
  AssociationsWiring& associations;
  MailWiring& mail;
  SyncWiring& sync;
  SearchWiring& search;
};

struct HubWiring {
  explicit HubWiring(const HubModules& modules) : m(modules), core(modules.core) {}
  HubWiring(const HubWiring&) = delete;
  HubWiring& operator=(const HubWiring&) = delete;

  // ClientObject's members this module serves.
  void RegisterMembers(::qv::client_object::MemberTableBuilder& members) { cacheMembers.RegisterMembers(members); }

  HubModules m;
  CoreWiring& core;

  ExplorerToolbarsPort explorerToolbars{core.ports};
  ItemWindowRoutingPort itemRouting{core.ports};

  // What clsGeneral is made with at the start-up.
  ::qv::shell::GeneralNeighbours generalNeighbours{
      core.tracer,       core.objects,      core.boxes, core.statusWindow, m.shell.shell, m.shell.generalStores,
      m.parameters.loaded, m.search.searchWindow, m.shell.generalItemFolders};
  // What clsQvFolders is made with besides the root-folder discovery and
  // the hub's close: the parameters' first load, the store session's
  // answers, and the handlers of the Items events it follows (the
  // field-change engine, the public copies of personal appointments and
  // tasks, the sent-mail queue with its mail timer).
  SessionParameterLoad qvParameterLoad{m.parameters.loader};
  SessionQvFolderStores qvFolderStores{core.objects, m.stores.storeFolders, m.stores.storeClasses};
  SessionFolderItemRecords folderItemRecords{core.objects, m.links.identity, m.runtime.fields};
  FolderItemHandlers folderItemEvents{{core.tracer, core.objects, core.boxes, m.shell.prefix, m.shell.qvFolderSet,
                                       m.inspectors.openItems, folderItemRecords, m.links.keyFields,
                                       m.links.itemLookup, m.sync.publicCopies},
                                      m.mail.sentMail};
  // The folder-set setup wizard over the session's answers, as the root
  // discovery and the commands show it: `setupWizard.dialog` is the stores'
  // SetupWizard.
  SessionWizardDefaultViews wizardViews{m.definitions.folderViews};
  SessionSetupWizard setupWizard{core.tracer,           core.objects,          core.boxes,
                                 core.statusWindow,     core.translator,       m.stores.storeClasses,
                                 m.stores.storeFolders, m.stores.rootSearch,   m.folders.folderModel,
                                 wizardViews,           m.shell.generalRoot,   m.folders.propertyPage,
                                 m.dialogs.dialogHooks};
  // The address cache's stored form, loaded and saved with the recent-items
  // list of the root in use.
  SessionAddressCacheStorage cacheStorage{{m.parameters.loaded, m.folders.folderModel, m.runtime.fields,
                                           m.links.sessionLinks.entryIds, m.links.itemLookup, m.links.keyFields,
                                           m.shell.generalRoot, core.objects, core.tracer}};
  ::qv::mail::AddressCacheFiles cacheFiles{m.links.contactLookup.addressCache, cacheStorage, core.tracer};
  // ClientObject's AddCachedItem and ClearCachedItems.
  ::qv::mail::ClientAddressCache cacheMembers{m.links.contactLookup.addressCache, cacheFiles};
  SessionRootLists rootLists{m.associations.recentItems.list, cacheFiles, m.shell.shell};
  // The contact synchronisation's module is built after this one's
  // neighbours: the connection phase joins the two.
  StartupContactSyncPort contactSync{core.ports};
  PersonalContactSyncPort closeContactSync{core.ports};
  // What the session keeps from the shared public store, read again when
  // another user changes it.
  SessionSharedStateSources sharedStateSources{{core.objects, m.parameters.parameters, m.parameters.loaded,
                                                m.parameters.loader, m.folders.folderModel,
                                                m.definitions.folderCacheReader}};
  SharedStateFollower sharedState{&core.sharedChanges, sharedStateSources, core.tracer};
  HubServices hub{HubSessionParts{
      core.tracer,          core.objects,           core.state,            core.boxes,
      core.translator,      core.statusWindow,      core.statusModule,     core.language,
      m.shell.shell,        m.inspectors.inspectors, m.parameters.client,  m.links.identity,
      m.stores.store,       m.parameters.loaded,    m.runtime.registry,    generalNeighbours,
      m.shell.generalRoot,  m.stores.storeContext,  m.stores.storeClasses, m.stores.storeFolders,
      m.stores.rootSearch,  m.links.keyFields,      m.folders.folderModel, m.definitions.folderSetLoading,
      setupWizard.dialog,   qvParameterLoad,        m.shell.qvFolderSet,   qvFolderStores,
      folderItemEvents,     m.folders.propertyPage, explorerToolbars,      itemRouting,
      m.mail.incomingMail,  rootLists,              contactSync,           rootLists,
      m.stores.folderValues, m.folders.folderAliases, sharedState}};
  // The steps after a parameter load, with the hub's personal folder.
  HubPersonalFolder personalFolder{hub};
  HubOutlookBarPane outlookBarPane{hub};
  SessionPostLoadSteps postLoadSteps{{core.objects, core.translator, m.shell.shell, m.stores.valueCache,
                                      m.folders.folderModel, m.links.fieldMapping, personalFolder, outlookBarPane,
                                      m.parameters.loaded, m.search.commandBars.outlookBar}};
};

}  // namespace qv::session::wiring
