#pragma once
// The association items' module (the links subsystem's second module): the
// folder classes' field attributes, the association items with their link
// lists, the association and related-item queries, the display values and
// parents' defaults, the view controls of the item windows' forms, the
// link rebuild of the post and document items, the association code of the
// item windows, the recent-items list, the removal of items, the link
// repair, the primary contacts of an item and the company of a contact.
//
// Takes: the core and the modules of the runtime, the parameters, the store
// session, the folder model, the shell, the item windows and the links.
// Gives: `fieldAttributes`, `associationItems`, `associationQueries`,
// `parentDefaults`, `viewControls`, `linkFieldsRebuild`, `linkRewrite`,
// `associations`, `recentItems`, `linkRepair`, `companies`.
#include "addin/links/client_link_rewrite.h"
#include "addin/parameters/client_object_members.h"
#include "addin/session/association_item_services.h"
#include "addin/session/association_query_services.h"
#include "addin/session/association_services.h"
#include "addin/session/company_services.h"
#include "addin/session/field_attribute_services.h"
#include "addin/session/item_removal_services.h"
#include "addin/session/link_repair_services.h"
#include "addin/session/parent_default_services.h"
#include "addin/session/primary_contacts_services.h"
#include "addin/session/recent_items_services.h"
#include "addin/session/view_control_services.h"
#include "addin/session/wiring/associations_ports.h"
#include "addin/session/wiring/links_wiring.h"

namespace qv::session::wiring {

struct AssociationsWiring {
  AssociationsWiring(CoreWiring& coreModule, RuntimeWiring& runtimeModule, ParametersWiring& parametersModule,
                     StoresWiring& storesModule, FoldersWiring& foldersModule, ShellWiring& shellModule,
                     InspectorsWiring& inspectorsModule, LinksWiring& linksModule)
      : core(coreModule),
        runtime(runtimeModule),
        parameters(parametersModule),
        stores(storesModule),
        folders(foldersModule),
        shell(shellModule),
        inspectors(inspectorsModule),
        links(linksModule) {}
  AssociationsWiring(const AssociationsWiring&) = delete;
  AssociationsWiring& operator=(const AssociationsWiring&) = delete;

  // ClientObject's members this module serves.
  void RegisterMembers(::qv::client_object::MemberTableBuilder& members) {
    fieldAttributes.members.RegisterMembers(members);
    associationItems.linkListMembers.RegisterMembers(members);
    associationItems.members.RegisterMembers(members);
    associationQueries.members.RegisterMembers(members);
    parentDefaults.members.RegisterMembers(members);
    itemRemoval.members.RegisterMembers(members);
    linkRepair.members.RegisterMembers(members);
    primaryContacts.members.RegisterMembers(members);
    companies.members.RegisterMembers(members);
    linkRewrite.RegisterMembers(members);
  }

  CoreWiring& core;
  RuntimeWiring& runtime;
  ParametersWiring& parameters;
  StoresWiring& stores;
  FoldersWiring& folders;
  ShellWiring& shell;
  InspectorsWiring& inspectors;
  LinksWiring& links;

  // The field attributes name the parents' defaults, which are made with
  // the association items below: the connection phase joins them.
  FieldAttributeMethodsPort attributeMethods{core.ports};
  // The folder classes' field attributes and ClientObject's members for
  // them.
  SessionFieldAttributes fieldAttributes{folders.folderModel, attributeMethods, inspectors.fieldChanges, runtime.fields,
                                         runtime.events,      core.boxes,       core.tracer};
  // The association items (ClientObject.CreateAssociationItem) with the item
  // wrappers' association defaults and their link lists.
  SessionMessagePump associationItemPump{core.tracer, core.objects, core.statusWindow};
  SessionAssociationItems associationItems{
      {core.tracer, core.objects, core.state, core.boxes, runtime.fields, links.identity, inspectors.openItems,
       folders.folderModel, folders.folderRights, stores.storeFolders, stores.saveFolderHelpers, parameters.loaded,
       stores.folderValues, folders.folderAliases, folders.folderClasses, inspectors.associatedFieldCopy,
       associationItemPump, links.fieldListWriters, links.fieldChangeHistory, inspectors.associationSave,
       links.itemCreation, links.sessionLinks.records, links.itemLookup, links.sessionLinks.linking,
       links.sessionLinks.entryIds,
       links.contactLookup, shell.prefix, fieldAttributes.attributes}};
  // The association and related-item queries (GetAssociationItem,
  // GetItemAssociations, FindRelatedItems).
  SessionAssociationQueries associationQueries{
      {associationItems.folders, folders.folderClasses, associationItems.stores, folders.folderModel, links.keyFields,
       links.sessionLinks.records, links.itemLookup, associationItems.linkLists, links.itemConversions, associationItemPump,
       links.identity, runtime.fields, shell.prefix, core.boxes, core.tracer}};
  // The display values of items and ParentAndDefault, the one method the
  // field attributes may name.
  SessionParentDefaults parentDefaults{{associationItems.folders, folders.folderClasses, associationItems.settings,
                                        inspectors.openItems,
                                        inspectors.associatedFieldCopy, links.fieldValues, runtime.fields, core.boxes,
                                        core.tracer}};
  // The view controls of the item windows' forms, over the association
  // items' link lists.
  SessionViewControls viewControls{{folders.folderModel, folders.folderClasses, associationItems.linkLists, links.identity,
                                    inspectors.openItems, shell.prefix, core.boxes, core.tracer}};
  // The post and document items' rebuild of an item's link fields: the
  // association items' rebuild.
  SessionLinkFieldsRebuild linkFieldsRebuild{associationItems.linkFields};
  // ClientObject.WriteQuorvelLinks, over the same rebuild.
  links::ClientLinkRewrite linkRewrite{associationItems.linkFields, core.boxes};
  // The association code of the item windows (clsGeneral's association
  // helpers, CreateAssociation).
  SessionAssociations associations{{core.tracer, core.objects, core.boxes, core.statusWindow, inspectors.inspectors,
                                    links.identity, shell.prefix, runtime.fields, folders.folderClasses,
                                    inspectors.associationFolders, inspectors.associationSave,
                                    inspectors.associatedFieldCopy, links.sessionLinks.records,
                                    links.sessionLinks.itemLinking, links.itemLookup, links.contactLookup,
                                    associationItems.creation,
                                    viewControls.views}};
  // The recent-items list, stored per folder set in the personal folder.
  SessionRecentItems recentItems{{parameters.loaded, folders.folderModel, runtime.fields, links.sessionLinks.entryIds,
                                  links.itemLookup, links.keyFields, shell.generalRoot, core.objects, core.tracer},
                                 core.boxes};
  // The removal of items (RemoveDuplicates, DeleteItems), with
  // ClientObject's members.
  SessionItemRemoval itemRemoval{{associationQueries.queries, folders.folderModel, stores.storeFolders.conversion,
                                  links.sessionLinks.entryIds, folders.folderRights, associationItems.messages,
                                  links.identity, core.statusWindow, core.translator, core.objects, core.boxes,
                                  core.tracer}};
  // The link repair of opened items and ClientObject's RepairLinks.
  SessionLinkRepair linkRepair{{core.tracer, core.objects, folders.folderModel, folders.folderClasses, stores.storeFolders,
                                links.contactLookup.lookup, links.sessionLinks.itemLinking, associationItems.linkFields,
                                runtime.fields, links.identity, links.sessionLinks.entryIds, shell.prefix,
                                core.statusWindow, core.translator, core.boxes}};
  // The primary contacts of an item and ClientObject's
  // GetPrimaryContactsFromItem.
  SessionPrimaryContacts primaryContacts{{core.tracer, core.objects, folders.folderModel, folders.folderClasses,
                                          stores.folderValues, links.sessionLinks.records, links.itemLookup,
                                          links.sessionLinks.linking, runtime.fields, links.identity,
                                          links.sessionLinks.entryIds, core.statusWindow, core.boxes}};
  // ClientObject.CreateCompanyFromContact: a contact's company found or made
  // in the company folder, and associated with the contact when asked.
  SessionCompanies companies{{folders.folderModel, inspectors.companyAlias, links.fieldListWriters, associationItemPump,
                              associationItems.linkFields, associationItems.creation, runtime.fields, core.boxes,
                              core.tracer}};
};

}  // namespace qv::session::wiring
