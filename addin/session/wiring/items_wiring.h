#pragma once
// The item classes' module: what each item class adds to the item
// wrappers' common road (the contact, mail, post, association, document,
// appointment, task, meeting request and journal entry), with what each
// asks of the session.
//
// Takes: the core and the modules of the runtime, the parameters, the store
// session, the folder model, the shell, the item windows, the links, the
// association items and the users' links. Gives: `itemClasses` (one entry a
// class) and the ports of the roles it needs of later modules (the mail
// linking, the public copies), which the connection phase joins.
#include "addin/items/appointment_item_class.h"
#include "addin/items/association_wrapper.h"
#include "addin/items/document_item_class.h"
#include "addin/items/item_wrappers.h"
#include "addin/items/journal_item_behaviour.h"
#include "addin/items/mail_item_behaviour.h"
#include "addin/items/meeting_item_behaviour.h"
#include "addin/items/post_item_class.h"
#include "addin/items/public_appointment_class.h"
#include "addin/items/task_item_class.h"
#include "addin/session/appointment_item_services.h"
#include "addin/session/association_wrapper_services.h"
#include "addin/session/contact_item_services.h"
#include "addin/session/document_item_services.h"
#include "addin/session/journal_item_services.h"
#include "addin/session/mail_item_services.h"
#include "addin/session/meeting_item_services.h"
#include "addin/session/post_item_services.h"
#include "addin/session/task_item_services.h"
#include "addin/session/wiring/items_ports.h"
#include "addin/session/wiring/user_links_wiring.h"

namespace qv::session::wiring {

struct ItemsWiring {
  ItemsWiring(CoreWiring& coreModule, RuntimeWiring& runtimeModule, ParametersWiring& parametersModule,
              StoresWiring& storesModule, FoldersWiring& foldersModule, ShellWiring& shellModule,
              InspectorsWiring& inspectorsModule, LinksWiring& linksModule, AssociationsWiring& associationsModule,
              UserLinksWiring& userLinksModule)
      : core(coreModule),
        runtime(runtimeModule),
        parameters(parametersModule),
        stores(storesModule),
        folders(foldersModule),
        shell(shellModule),
        inspectors(inspectorsModule),
        links(linksModule),
        associations(associationsModule),
        users(userLinksModule) {}
  ItemsWiring(const ItemsWiring&) = delete;
  ItemsWiring& operator=(const ItemsWiring&) = delete;

  CoreWiring& core;
  RuntimeWiring& runtime;
  ParametersWiring& parameters;
  StoresWiring& stores;
  FoldersWiring& folders;
  ShellWiring& shell;
  InspectorsWiring& inspectors;
  LinksWiring& links;
  AssociationsWiring& associations;
  UserLinksWiring& users;

  MailItemLinkingPort mailLinking{core.ports};
  PublicCopySyncPort publicCopies{core.ports};

  // The mail wrapper's own behaviour and what it reaches.
  SessionMailItem mailItemSession{
      {parameters.loaded, folders.folderAliases, links.identity, inspectors.activeWindow, runtime.fields}};
  ::qv::items::MailItemBehaviour mailItemClass{
      {mailLinking, links.sessionLinks.itemLinking, mailItemSession, links.sessionLinks.entryIds}};
  // The post wrapper's own behaviour: the system's own posts (parameters,
  // pick lists, field mappings, field-change history items).
  SessionPostItems postItems{{folders.folderModel, parameters.loaded, parameters.parameters, parameters.loader,
                              runtime.fields, links.identity, associations.linkFieldsRebuild, core.objects,
                              inspectors.activeWindow, inspectors.contactRecipients, core.tracer}};
  ::qv::items::PostItemClass postItemClass{{postItems, postItems, postItems, postItems}};
  // The association wrapper's: its links, its form's design mode and the
  // entity folders of its association folder.
  SessionAssociationWrapperLinks associationWrapperLinks{links.sessionLinks.records,
                                                         associations.associationItems.linkFields, runtime.fields,
                                                         links.identity};
  SessionFormDesignMode formDesignMode{core.objects};
  SessionAssociationSides associationSides{folders.folderModel, links.keyFields};
  ::qv::items::AssociationWrapperBehaviour associationClass{{associationWrapperLinks, formDesignMode, associationSides}};
  // The document wrapper's own behaviour: document posts linked and
  // associated with the current user.
  SessionDocumentItems documentItems{{users.userLinks, associations.linkFieldsRebuild,
                                      associations.associationItems.creation, parameters.parameters, links.identity}};
  ::qv::items::DocumentItemClass documentItemClass{{documentItems, links.sessionLinks.itemLinking,
                                                    links.sessionLinks.entryIds, documentItems, formDesignMode}};
  // The appointment wrappers' own behaviour and what it asks of the session.
  SessionAppointmentLinks appointmentLinks{users.userLinks, associations.associationItems.linkFields, links.identity};
  SessionAppointmentFields appointmentFields{runtime.fields, associations.parentDefaults.fields};
  SessionAppointmentStores appointmentStores{core.objects, shell.generalRoot, folders.folderRights,
                                             stores.routingFolderHelpers};
  SessionAppointmentSettings appointmentSettings{parameters.loaded, core.language};
  ::qv::items::AppointmentItemClass appointmentItemClass{
      {appointmentLinks, links.sessionLinks.itemLinking, appointmentFields, appointmentStores, appointmentSettings,
       core.translator, formDesignMode, runtime.timers, inspectors.deferredActions}};
  ::qv::items::PublicAppointmentClass publicAppointmentClass{appointmentLinks, links.sessionLinks.itemLinking,
                                                             appointmentStores};
  // The task wrappers' own: the user's own tasks, and the public copies
  // that lead to them.
  SessionTaskItems taskItems{{stores.storeClasses, runtime.fields, users.userLinks,
                              associations.associationItems.linkFields, parameters.loaded,
                              associations.parentDefaults.fields, core.objects}};
  ::qv::items::TaskItemClass taskItemClass{taskItems, core.boxes};
  SessionPublicTasks publicTasks{core.objects, stores.routingFolderHelpers};
  ::qv::items::PublicTaskItemClass publicTaskItemClass{publicTasks, links.sessionLinks.itemLinking, core.boxes};
  // The contact's, the meeting request's and the journal entry's own roads.
  SessionContactItems contactItems{{folders.folderModel, parameters.loaded, parameters.parameters,
                                    inspectors.contactNameParser, core.objects, users.userLinks,
                                    associations.associationItems.linkFields, associations.associationItems.creation,
                                    runtime.fields, shell.prefix, core.boxes}};
  SessionMeetingItems meetingItems{stores.storeClasses, links.identity, publicCopies};
  ::qv::items::MeetingItemBehaviour meetingItemClass{meetingItems};
  SessionJournalItems journalItems{{users.userLinks, associations.associationItems.linkFields,
                                    runtime.fields, shell.prefix, associations.parentDefaults.fields,
                                    folders.folderAliases, parameters.loaded, core.objects}};
  ::qv::items::JournalItemBehaviour journalItemClass{journalItems, links.sessionLinks.itemLinking};
  // What each item class adds to the wrappers' common road, one entry a
  // class; a class left out keeps the common road.
  ::qv::items::ItemClassBehaviours itemClasses{
      {"clsContactItem", &contactItems.behaviour},
      {"clsMeetingItem", &meetingItemClass},
      {"clsJournalItem", &journalItemClass},
      {"clsMailItem", &mailItemClass},
      {"clsPostItem", &postItemClass},
      {"clsAssociations", &associationClass},
      {"clsDocumentItem", &documentItemClass},
      {"clsAppointmentItem", &appointmentItemClass},
      {"clsPublicAppointments", &publicAppointmentClass},
      {"clsTaskItem", &taskItemClass},
      {"clsPublicTaskItem", &publicTaskItemClass},
  };
};

}  // namespace qv::session::wiring
