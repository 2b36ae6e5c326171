#pragma once
// The store session's module: the stores' services and value cache, the
// classification of the profile's stores, the folder conversions and
// paths, the root search, the folder session values, and the folder
// helpers the save and the routing of new item windows work with.
//
// Takes: the core, the runtime's module and the parameters' module. Gives:
// `storeClasses`, `storeFolders`, `rootSearch`, `folderValues`,
// `saveFolderHelpers`, `routingFolderHelpers`, `routingMailboxItems` and
// the ports of the roles it needs of later modules (`folderSet`, `search`,
// `addressBook`, `root`), which the connection phase joins to the folder
// model, the key-field search, the mail linking's addresses and clsGeneral.
#include "addin/parameters/client_object_members.h"
#include "addin/session/item_routing_services.h"
#include "addin/session/item_save_services.h"
#include "addin/session/session_mapi_cleanup.h"
#include "addin/session/wiring/parameters_wiring.h"
#include "addin/session/wiring/runtime_wiring.h"
#include "addin/session/wiring/stores_ports.h"
#include "addin/stores/client_store_queries.h"
#include "addin/stores/folder_alias.h"
#include "addin/stores/folder_session_values.h"
#include "addin/stores/mailbox_item.h"
#include "addin/stores/mailbox_owners.h"
#include "addin/stores/root_test.h"
#include "addin/stores/store_classification.h"
#include "addin/stores/store_folders.h"
#include "addin/stores/store_names.h"
#include "addin/stores/store_services.h"
#include "addin/stores/value_cache.h"

namespace qv::session::wiring {

struct StoresWiring {
  StoresWiring(CoreWiring& coreModule, RuntimeWiring& runtimeModule, ParametersWiring& parametersModule)
      : core(coreModule), runtime(runtimeModule), parameters(parametersModule) {}
  StoresWiring(const StoresWiring&) = delete;
  StoresWiring& operator=(const StoresWiring&) = delete;

  // ClientObject's members this module serves.
  void RegisterMembers(::qv::client_object::MemberTableBuilder& members) {
    storeQueries.RegisterMembers(members);
  }

  CoreWiring& core;
  RuntimeWiring& runtime;
  ParametersWiring& parameters;

  // The roles of later modules.
  FolderSetPort folderSet{core.ports};
  MessageSearchPort search{core.ports};
  AddressBookAccessPort addressBook{core.ports};
  SessionRootPort root{core.ports};

  stores::StoreServices store{core.objects};
  // The tracer cleans up the MAPIUtils only once the store session is
  // logged on.
  LoggedOnMapiCleanup tracerMapiCleanup{core.objects, store};
  TracerCleanup tracerCleanup{core.tracer, tracerMapiCleanup};
  stores::SessionValueCache valueCache{&core.sharedChanges};
  stores::StoreContext storeContext{core.tracer,        core.objects, core.boxes, parameters.loaded, valueCache,
                                    addressBook,        runtime.identity, search, folderSet};
  stores::StoreClassification storeClasses{storeContext, &core.sharedChanges};
  stores::StoreFolders storeFolders{storeContext, storeClasses};
  // ClientObject's GetInfoStoreFromID and IsPublicStore.
  stores::ClientStoreQueries storeQueries{storeClasses};
  // The public-folder names the language chooser has read again.
  stores::CdoStoreNames storeNames{core.objects};
  stores::RootSearch rootSearch{storeContext, storeFolders.conversion, storeFolders};
  // The accounts alias the root discovery sets, and the sort switch.
  stores::FolderSessionValues folderValues;

  // The folder helpers of the common save: an item's CDO message and a
  // folder's default form.
  SessionSystemFolderAliases saveFolderAliases{parameters.loaded};
  stores::FolderHelpers saveFolderHelpers{core.tracer, folderSet, storeFolders, search, saveFolderAliases, root,
                                          folderValues};
  // Those of the routing of new item windows, and the mailbox items it
  // finds.
  SessionRoutingParameters routingParameters{parameters.parameters, parameters.loaded};
  stores::ProfileMailboxOwners routingMailboxOwners{storeClasses, storeFolders.conversion, addressBook};
  stores::MailboxItems routingMailboxItems{core.tracer,      core.objects, runtime.fields,      runtime.prefix,
                                           runtime.identity, search,       routingMailboxOwners};
  stores::FolderHelpers routingFolderHelpers{core.tracer,       folderSet, storeFolders, search,
                                             routingParameters, root,      folderValues};
};

}  // namespace qv::session::wiring
