#pragma once
// The item windows' module: the item windows' session (the open wrappers),
// the open items by EntryID and search key, what a timer's deferred actions
// reach, an item window's associated item and alias defaults, the
// recording of field changes, the common save handler and the field
// copying between associated items.
//
// Takes: the core and the modules of the runtime, the parameters, the
// dialogs, the store session, the folder model and the shell. Gives:
// `inspectors`, `openItems`, `wrappers`, `deferredActions`,
// `associatedDefaults`, `fieldChanges`, `commonSave`, `associationSave`,
// `associatedFieldCopy`, `contactRecipients` and the ports of the roles it
// needs of later modules (the recipients, the pending field changes, the
// save's retry and stores, the field-list copying, contacts' addresses).
#include "addin/inspectors/associated_defaults.h"
#include "addin/inspectors/associated_field_copying.h"
#include "addin/inspectors/common_save_handler.h"
#include "addin/inspectors/contact_recipients.h"
#include "addin/inspectors/field_change_recording.h"
#include "addin/inspectors/open_wrappers.h"
#include "addin/inspectors/wrapper_registry.h"
#include "addin/runtime/deferred_action_neighbours.h"
#include "addin/session/associated_item_services.h"
#include "addin/session/association_services.h"
#include "addin/session/inspector_window_services.h"
#include "addin/session/item_event_services.h"
#include "addin/session/item_save_services.h"
#include "addin/session/wiring/dialogs_wiring.h"
#include "addin/session/wiring/inspectors_ports.h"
#include "addin/session/wiring/shell_wiring.h"

namespace qv::session::wiring {

struct InspectorsWiring {
  InspectorsWiring(CoreWiring& coreModule, RuntimeWiring& runtimeModule, ParametersWiring& parametersModule,
                   DialogsWiring& dialogsModule, StoresWiring& storesModule, FoldersWiring& foldersModule,
                   ShellWiring& shellModule)
      : core(coreModule),
        runtime(runtimeModule),
        parameters(parametersModule),
        dialogs(dialogsModule),
        stores(storesModule),
        folders(foldersModule),
        shell(shellModule) {}
  InspectorsWiring(const InspectorsWiring&) = delete;
  InspectorsWiring& operator=(const InspectorsWiring&) = delete;

  CoreWiring& core;
  RuntimeWiring& runtime;
  ParametersWiring& parameters;
  DialogsWiring& dialogs;
  StoresWiring& stores;
  FoldersWiring& folders;
  ShellWiring& shell;

  // The roles of later modules.
  RecipientsPort recipients{core.ports};
  PendingChangeMakerPort changeMaker{core.ports};
  SaveRetryWriterPort saveRetryWriter{core.ports};
  SaveHandlerStoresPort saveStores{core.ports};
  AssociationFieldWritersPort fieldWriters{core.ports};
  SmtpAddressesPort contactAddresses{core.ports};

  ::qv::inspectors::InspectorSession inspectors;
  ::qv::inspectors::OpenItemLookup openItems{inspectors, runtime.identity};
  ::qv::inspectors::OpenWrapperRegistry wrappers{inspectors, runtime.identity, core.objects, core.boxes, core.tracer};
  // What the timers' deferred actions reach.
  runtime::DeferredActionNeighbours deferredActions{core.objects, core.state,          recipients,
                                                    wrappers,     *dialogs.keyboard, dialogs.commonDialog,
                                                    runtime.itemLookup, folders.folderModel.Directory()};
  // The item windows' associated item and alias defaults: clsGeneral's
  // record of the window a new item is opened from, the folder model's
  // aliases, the loaded system folder aliases and the info stores.
  SessionOpeningWindow openingWindow{core.objects};
  SessionAssociationFolders associationFolders{folders.folderModel, parameters.loaded, stores.storeClasses};
  ::qv::inspectors::AssociatedDefaults associatedDefaults{
      {inspectors, runtime.identity, core.objects, openingWindow, folders.folderAliases, folders.folderAliases,
       associationFolders, associationFolders, core.boxes, core.tracer}};
  // The recording of field changes, switched by the parameters.
  SessionFieldChangeSwitch fieldChangeSwitch{parameters.loaded};
  ::qv::inspectors::ItemFieldValues fieldChangeValues{runtime.fields};
  ::qv::inspectors::FieldChangeRecorder fieldChanges{fieldChangeSwitch, changeMaker, fieldChangeValues, runtime.identity,
                                                     core.tracer};
  SessionActiveWindow activeWindow{core.objects};
  SessionItemFolderClasses itemFolderClasses{folders.folderModel};
  // The common save handler: its retry runs the wrappers' write as the item
  // events answer it; an item's CDO message and a folder's default form
  // come from the store session. The association code asks it as
  // `SaveHandler`.
  ::qv::inspectors::CommonSaveHandler commonSave{
      {inspectors, runtime.identity, core.objects, saveRetryWriter, saveStores, core.boxes, core.tracer}};
  SessionAssociationSave associationSave{commonSave};
  // The field copying between an item and the item it was made from: the
  // folder model's classes, the links' copying of the classes' field lists,
  // item field access, the prefix and the companies alias.
  ::qv::inspectors::ItemFieldCopyAccess fieldCopyAccess{runtime.fields, core.tracer};
  SessionCompanyFolderAlias companyAlias{stores.folderValues};
  ::qv::inspectors::AssociatedFieldCopy associatedFieldCopy{{inspectors, runtime.identity, folders.folderClasses,
                                                             fieldWriters, fieldCopyAccess, shell.prefix, companyAlias,
                                                             core.boxes, core.tracer}};
  // Contacts as recipients of new items, and the contact names' parser the
  // item windows and the contact wrapper use.
  ::qv::inspectors::ContactRecipients contactRecipients{
      {folders.folderAliases, contactAddresses, core.boxes, core.tracer}};
  SessionContactNameParser contactNameParser{runtime.registry, core.objects};
};

}  // namespace qv::session::wiring
