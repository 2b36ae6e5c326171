#pragma once
// The contact synchronisation's module: a folder's fields and an item's
// values as recordsets (ClientObject's FolderFieldsToRS and
// ItemDataToRSData), and the two-way synchronisation of the user's own
// Contacts with the folder set's, at start-up and when the default window
// closes (through the hub's ports); the import of the mail client's contacts
// into the system's (ContactItem2QVContact), which "Export to Quorvel"
// calls.
//
// Takes: the core and the modules of the runtime, the parameters, the
// store session, the folder model, the shell, the links, the association
// items and the users' links. Gives: `folderRecordsets`, `contactSync`,
// `startupSync`, `personalSync`, `contactImport`.
#include "addin/dialogs/status_cancel_service.h"
#include "addin/parameters/client_object_members.h"
#include "addin/mail/contact_import.h"
#include "addin/session/contact_import_services.h"
#include "addin/session/contact_sync_services.h"
#include "addin/session/folder_recordset_services.h"
#include "addin/session/wiring/associations_wiring.h"
#include "addin/session/wiring/user_links_wiring.h"
#include "addin/sync/contact_sync.h"
#include "addin/sync/contact_sync_state.h"
#include "addin/sync/folder_recordsets.h"

namespace qv::session::wiring {

struct ContactSyncWiring {
  ContactSyncWiring(CoreWiring& coreModule, RuntimeWiring& runtimeModule, ParametersWiring& parametersModule,
                    StoresWiring& storesModule, FoldersWiring& foldersModule, ShellWiring& shellModule,
                    LinksWiring& linksModule, AssociationsWiring& associationsModule, UserLinksWiring& usersModule)
      : core(coreModule),
        runtime(runtimeModule),
        parameters(parametersModule),
        stores(storesModule),
        folders(foldersModule),
        shell(shellModule),
        links(linksModule),
        associations(associationsModule),
        users(usersModule) {}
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
  AssociationsWiring& associations;
  UserLinksWiring& users;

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

  // The import of the mail client's contacts.
  ::qv::dialogs::StatusCancelService importCancel{core.statusModule};
  SessionContactImportServices importServices{{core.tracer, core.boxes, core.translator, core.statusWindow,
                                               importCancel, folders.folderModel, parameters.parameters,
                                               runtime.fields, links.identity, links.keyFields,
                                               links.contactLookup.lookup, users.userLinks.users,
                                               associations.associationItems.creation,
                                               associations.companies.companies, contactSync, syncServices}};
  ::qv::mail::ContactImport contactImport{importServices};
};

}  // namespace qv::session::wiring
