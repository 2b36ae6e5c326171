#pragma once
// What the session hub (SessionHub) works with: the session's objects and
// parts it drives, and the few parts that exist only for it (the logging
// switches of the start-up, the root discovery's store answers and session
// values, the personal store, the neighbours other subsystems still have to
// build). The add-in's session builds one HubServices in its Wiring; each
// hub the connection makes is given it.
#include "addin/dialogs/frm_status.h"
#include "addin/dialogs/status_cancel_service.h"
#include "addin/inspectors/open_wrappers.h"
#include "addin/parameters/client_session.h"
#include "addin/parameters/language_session.h"
#include "addin/parameters/parameter_loader.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/folder_aliases.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/logging_switches.h"
#include "addin/runtime/mapi_cleanup.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/registry_settings.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/session_state.h"
#include "addin/runtime/status_window.h"
#include "addin/runtime/translator.h"
#include "addin/session/hub_neighbours.h"
#include "addin/session/post_load_steps.h"
#include "addin/session/property_page_note.h"
#include "addin/session/qv_folders_neighbours.h"
#include "addin/session/shared_state_follower.h"
#include "addin/shell/cls_general.h"
#include "addin/shell/shell_session.h"
#include "addin/stores/discovery_stores.h"
#include "addin/stores/folder_session_values.h"
#include "addin/stores/personal_store.h"
#include "addin/stores/root_discovery.h"
#include "addin/stores/store_classification.h"
#include "addin/stores/store_folders.h"
#include "addin/stores/store_neighbours.h"

namespace qv::session {

class SessionHub;

// The session's parts the hub reaches, as the Wiring hands them over.
struct HubSessionParts {
  modQVL::ExecutionLog& tracer;
  runtime::SessionObjects& objects;
  runtime::SessionState& state;
  runtime::MessageBoxes& boxes;
  runtime::Translator& translator;
  runtime::StatusWindow& status;
  dialogs::StatusModuleState& statusModule;
  modLanguage::LanguageSession& language;
  shell::ShellSession& shell;
  inspectors::InspectorSession& inspectors;
  client_object::ClientSession& client;
  runtime::ItemIdentity& identity;
  runtime::MapiCleanup& mapiCleanup;
  // The parameters as loaded (the property page's switch, the ripple
  // component the shut-down lets go).
  parameters::LoadedParameters& loaded;
  // The contact name-parser setting the shut-down restores.
  modRegistry::RegistryModule& registry;
  // clsGeneral's neighbours, and its root as the store session reads it.
  shell::GeneralNeighbours& general;
  stores::SessionRoot& root;
  // The store session.
  stores::StoreContext& storeContext;
  stores::StoreClassification& storeClasses;
  stores::StoreFolders& storeFolders;
  stores::RootTest& rootTest;
  stores::MessageSearch& search;
  // The folder set (colFolders) and its loading under the root.
  stores::FolderSet& folderSet;
  stores::FolderSetLoading& loading;
  // The setup wizard, shown by the discovery when no root is known.
  stores::SetupWizard& wizard;
  // What clsQvFolders is made with besides the discovery and the hub.
  SystemParameterLoad& qvParameters;
  QvFolderSet& qvFolderSet;
  QvFolderStores& qvFolderStores;
  FolderItemEvents& folderEvents;
  // What the start-up notes of the folder property-page component.
  PropertyPageNote& propertyPageNote;
  // The parts other subsystems own.
  ExplorerToolbars& explorerToolbars;
  ItemWindowRouting& itemRouting;
  InboxMail& inboxMail;
  RootLists& rootLists;
  StartupContactSync& contactSync;
  // The recent-items list the personal store saves into its folder.
  stores::RecentItemsList& recentFiles;
  // The accounts alias the discovery sets, and the sort switch.
  stores::FolderSessionValues& folderValues;
  // The alias of the folder of the set that holds an item.
  runtime::ItemFolderAliases& itemAliases;
  // Other users' changes to what the session keeps from the shared store,
  // followed from the end of the start-up to the close.
  SharedStateFollow& sharedState;
};

struct HubServices {
  explicit HubServices(const HubSessionParts& session)
      : parts(session),
        logging(session.objects, session.boxes, session.translator, session.tracer),
        cancel(session.statusModule),
        folderValues(session.folderValues),
        personal(session.tracer, session.objects, session.folderSet, session.rootTest, session.recentFiles,
                 session.root),
        discoveryStores(session.objects, session.rootTest, session.storeClasses, personal) {}
  HubServices(const HubServices&) = delete;
  HubServices& operator=(const HubServices&) = delete;

  HubSessionParts parts;
  // The setting "Logging" and the marker file "logging.txt".
  modQVL::LoggingSwitches logging;
  // The status window's Cancel, as the discovery and clsQvFolders poll it.
  dialogs::StatusCancelService cancel;
  // The accounts alias the discovery sets, and the sort switch (the store
  // session's).
  stores::FolderSessionValues& folderValues;
  stores::PersonalStore personal;
  stores::SessionDiscoveryStores discoveryStores;
  // The global ClientObject the start-up publishes on Application (the
  // session makes it when it is built) and the shut-down withdraws.
  Variant clientObject = Variant::Nothing();
  // The hub the connection made and has not dropped yet, else null.
  SessionHub* running = nullptr;
};

// The personal folder's setup after a parameter load is the hub's.
class HubPersonalFolder : public PersonalFolderSetup {
 public:
  explicit HubPersonalFolder(HubServices& services) : services_(services) {}
  void SetupPersonalStore() override { services_.personal.SetupPersonalStore(); }

 private:
  HubServices& services_;
};

// Whether the running hub's start-up found the pane "OutlookBar" (the
// "Advanced" toolbar's name after a parameter load depends on it).
class HubOutlookBarPane : public OutlookBarPaneNote {
 public:
  explicit HubOutlookBarPane(HubServices& services) : services_(services) {}
  bool OutlookBarPaneFound() override;

 private:
  HubServices& services_;
};

}  // namespace qv::session
