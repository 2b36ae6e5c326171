#pragma once
// The contact synchronisation's module: a folder's fields and an item's
// values as recordsets (ClientObject's FolderFieldsToRS and
// ItemDataToRSData), and the two-way synchronisation of the user's own
// Contacts with the folder set's, at start-up and when the default window
// closes (through the hub's ports).
//
// Takes: the core and the modules of the runtime, the parameters, the
// store session, the folder model, the shell and the links. Gives:
// `folderRecordsets`, `contactSync`, `startupSync`, `personalSync`.
#include "addin/dialogs/status_cancel_service.h"
#include "addin/parameters/client_object_members.h"
#include "addin/session/contact_sync_services.h"
#include "addin/session/folder_recordset_services.h"
#include "addin/session/wiring/links_wiring.h"
#include "addin/sync/contact_sync.h"
#include "addin/sync/contact_sync_state.h"
#include "addin/sync/folder_recordsets.h"

namespace qv::session::wiring {

struct ContactSyncWiring {
  ContactSyncWiring(CoreWiring& coreModule, RuntimeWiring& runtimeModule, ParametersWiring& parametersModule,
                    StoresWiring& storesModule, FoldersWiring& foldersModule, ShellWiring& shellModule,
                    LinksWiring& linksModule)
      : core(coreModule),
        runtime(runtimeModule),
        parameters(parametersModule),
        stores(storesModule),
        folders(foldersModule),
        shell(shellModule),
        links(linksModule) {}
  ContactSyncWiring(const ContactSyncWiring&) = delete;
  ContactSyncWiring& operator=(const ContactSyncWiring&) = delete;

  // ClientObject's members this module serves.
  void RegisterMembers(::qv::client_object::MemberTableBuilder& members) { recordsetMembers.RegisterMembers(members); }

  CoreWiring& core;
  RuntimeWiring& runtime;
  ParametersWiring& parameters;
  StoresWiring& stores;
  FoldersWiring& folders;
  ShellWiring& shell;
  LinksWiring& links;

  SessionFolderRecordsetServices recordsetServices{{core.tracer, core.objects, core.boxes, folders.folderModel,
                                                    parameters.loaded, runtime.clientFolders, runtime.userFieldLists,
                                                    runtime.fields, runtime.identity}};
  ::qv::sync::FolderRecordsets folderRecordsets{recordsetServices};
  ::qv::sync::FolderRecordsetMembers recordsetMembers{folderRecordsets};

  // The synchronisation, its state and its runs.
  ::qv::dialogs::StatusCancelService syncCancel{core.statusModule};
  SessionContactSyncServices syncServices{{core.tracer, core.objects, core.boxes, core.translator, core.statusWindow,
                                           syncCancel, folders.folderModel, stores.storeFolders,
                                           stores.saveFolderHelpers, stores.root, stores.store, parameters.loaded,
                                           runtime.fields, runtime.userFieldLists, shell.prefix, links.identity,
                                           links.fieldChangeKeys, links.itemLookup, links.keyFields,
                                           links.contactLookup.lookup}};
  ::qv::sync::ContactSyncState syncState{syncServices};
  ::qv::sync::ContactSync contactSync{syncServices, syncState};
  SessionStartupContactSync startupSync{contactSync, parameters.loaded, shell.shell};
  SessionPersonalContactSync personalSync{contactSync};
};

}  // namespace qv::session::wiring
