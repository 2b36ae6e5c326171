#pragma once
// The links' module: item identity and conversions, the key-field search,
// the links' records, key fields and contact linking, the field mappings,
// the field-change history, item creation and the copying of folder
// classes' field lists.
//
// Takes: the core and the modules of the runtime, the parameters, the store
// session, the folder model, the shell and the item windows. Gives: `identity`,
// `itemLookup`, `keyFields`, `sessionLinks`, `fieldMapping`, `fieldChangeMaker`,
// `fieldChangeHistory`, `itemConversions`, `fieldValues`, `messageForms`,
// `saveStores`, `itemCreation`, `fieldListWriters`, `definitionFields`,
// `contactLookup`.
#include "addin/parameters/client_object_members.h"
#include "addin/links/client_change_keys.h"
#include "addin/links/client_field_copy.h"
#include "addin/links/client_item_identity.h"
#include "addin/links/client_key_field_search.h"
#include "addin/links/cls_field_changes.h"
#include "addin/links/field_change_log.h"
#include "addin/links/field_list_copy.h"
#include "addin/links/item_creation.h"
#include "addin/links/item_identity.h"
#include "addin/links/item_lookup.h"
#include "addin/links/key_field_search.h"
#include "addin/links/key_search_session.h"
#include "addin/links/message_forms.h"
#include "addin/session/associated_item_services.h"
#include "addin/session/common_handler_services.h"
#include "addin/session/contact_lookup_services.h"
#include "addin/session/field_change_services.h"
#include "addin/session/folder_table_neighbours.h"
#include "addin/session/item_identity_services.h"
#include "addin/session/item_save_services.h"
#include "addin/session/key_search_services.h"
#include "addin/session/link_services.h"
#include "addin/session/wiring/inspectors_wiring.h"
#include "addin/session/wiring/links_ports.h"

namespace qv::session::wiring {

struct LinksWiring {
  LinksWiring(CoreWiring& coreModule, RuntimeWiring& runtimeModule, ParametersWiring& parametersModule,
              StoresWiring& storesModule, FoldersWiring& foldersModule, ShellWiring& shellModule,
              InspectorsWiring& inspectorsModule)
      : core(coreModule),
        runtime(runtimeModule),
        parameters(parametersModule),
        stores(storesModule),
        folders(foldersModule),
        shell(shellModule),
        inspectors(inspectorsModule) {}
  LinksWiring(const LinksWiring&) = delete;
  LinksWiring& operator=(const LinksWiring&) = delete;

  // ClientObject's members this module serves.
  void RegisterMembers(::qv::client_object::MemberTableBuilder& members) {
    ::qv::links::RegisterClientObjectMembers(members);
    keyFieldMembers.RegisterMembers(members);
    changeKeyMembers.RegisterMembers(members);
    itemIdentityMembers.RegisterMembers(members);
    itemCreationMembers.RegisterMembers(members);
    fieldListMembers.RegisterMembers(members);
    sessionLinks.members.RegisterMembers(members);
    sessionLinks.primaryMembers.RegisterMembers(members);
    contactLookup.members.RegisterMembers(members);
  }

  CoreWiring& core;
  RuntimeWiring& runtime;
  ParametersWiring& parameters;
  StoresWiring& stores;
  FoldersWiring& folders;
  ShellWiring& shell;
  InspectorsWiring& inspectors;

  // The key search's shell is the contact lookup's, made after the search
  // it asks: the connection phase joins the two.
  KeySearchShellPort keySearchShell{core.ports};

  ::qv::links::IdentityServices identity{core.tracer, core.objects};
  // The one way to find an item again by its EntryID.
  ::qv::links::ItemLookupService itemLookup{core.tracer, core.objects};
  // The key-field search over the store session, and ClientObject's
  // FindMessageByKeyField over it.
  ::qv::links::SessionKeySearchNeighbours keySearchNeighbours{
      core.objects, stores.storeClasses, stores.storeFolders.conversion, runtime.fields, core.language, keySearchShell,
      core.tracer};
  ::qv::links::KeyFieldSearch keyFields{keySearchNeighbours, stores.valueCache, core.boxes, core.tracer};
  ::qv::links::ClientKeyFieldSearch keyFieldMembers{keyFields};
  // The contact lookup (by property, by e-mail address through the mail
  // linking's address cache, folder ancestry) and ClientObject's members
  // over it.
  SessionContactLookup contactLookup{{core.tracer, core.objects, core.boxes, core.statusWindow, core.statusModule,
                                      core.translator, parameters.loaded, folders.folderModel, folders.folderAliases,
                                      stores.storeFolders, stores.storeClasses, stores.folderValues, stores.valueCache,
                                      stores.addressBook, keyFields, identity, parameters.userAddress, itemLookup,
                                      &core.sharedChanges}};
  SessionKeySearchShell keySearchShellServer{shell.shell, contactLookup};
  // The copying of the folder classes' field lists (over item field access,
  // the safe items and the address book), and ClientObject's
  // WriteAssociatedFields, WriteAssociatingFields and
  // WriteCommonContactFields over it.
  SessionFieldListFolderClasses fieldListClasses{folders.folderModel};
  ::qv::links::FieldListCopy fieldListWriters{
      {fieldListClasses, folders.folderClasses, runtime.fields, identity, stores.addressBook, core.boxes, core.tracer}};
  ::qv::links::ClientFieldCopy fieldListMembers{fieldListWriters};
  // The links' records, key fields and contact linking, one of each for the
  // session.
  SessionLinks sessionLinks{{core.tracer, core.objects, core.state, runtime.events, core.boxes, core.statusWindow,
                             runtime.fields, identity, inspectors.openItems, folders.folderModel,
                             folders.folderClasses, folders.folderAliases, folders.folderAliases,
                             stores.routingFolderHelpers, stores.storeFolders.conversion, fieldListWriters,
                             stores.store, shell.prefix, keyFields, itemLookup, &core.sharedChanges}};
  // The field mappings the parameter loader builds from the posts of
  // "Field Mappings".
  ::qv::links::ItemFieldMappingPosts fieldMappingPosts{runtime.fields, shell.prefix, stores.storeFolders};
  ::qv::links::clsFieldMapping fieldMapping{fieldMappingPosts, runtime.events, core.tracer};
  // The field-change history and the change keys.
  ::qv::links::FieldChangeMaker fieldChangeMaker;
  SessionFieldChangeFolders fieldChangeFolders{shell.qvFolderSet, core.objects, stores.saveFolderHelpers};
  SessionPersonalStores fieldChangeStores{stores.storeClasses};
  ::qv::links::ChangeKeys fieldChangeKeys{fieldChangeStores, identity, core.objects, core.tracer};
  ::qv::links::ClientChangeKeys changeKeyMembers{fieldChangeKeys};
  ::qv::links::FieldChangeLog fieldChangeHistory{{fieldChangeFolders, folders.folderAliases, folders.folderAliases,
                                                  identity, fieldChangeKeys, shell.prefix, core.tracer}};
  // ClientObject's item conversions and field values, and the removal of a
  // one-off form that the end of an item asks for.
  SessionConversionStores conversionStores{stores.storeFolders.conversion, stores.saveFolderHelpers};
  SessionConversionFolders conversionFolders{folders.folderModel};
  ::qv::links::ItemConversions itemConversions{
      {conversionStores, sessionLinks.entryIds, conversionFolders, folders.folderClasses, keyFields, core.objects,
       core.boxes, core.tracer}};
  ::qv::links::FieldValues fieldValues{{runtime.fields, inspectors.openItems, core.objects, core.tracer}};
  ::qv::links::MessageFormRemoval messageForms{
      {conversionStores, sessionLinks.entryIds, inspectors.itemFolderClasses, core.objects, core.tracer}};
  ::qv::links::ClientItemIdentity itemIdentityMembers{itemConversions, fieldValues, messageForms};
  // What the common save asks of the store session: an item's CDO message
  // and a folder's default form.
  SessionSaveStores saveStores{itemConversions, stores.saveFolderHelpers};
  // New items in the folder set's folders and the client items of CDO
  // messages, and ClientObject's CreateNewItem and MapiMessage2OutlookItem.
  ::qv::links::FolderSetCreationFolders creationFolders{folders.folderModel, stores.routingFolderHelpers};
  ::qv::links::ItemCreation itemCreation{{creationFolders, core.objects, core.boxes, core.tracer}};
  ::qv::links::ClientItemCreation itemCreationMembers{itemCreation};
  // The fields and items of the folder-definition messages.
  SessionDefinitionFields definitionFields{runtime.fields, itemCreation};
};

}  // namespace qv::session::wiring
