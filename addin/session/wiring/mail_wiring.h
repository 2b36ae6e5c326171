#pragma once
// The mail's module: the address book the mail linking resolves with, the
// mail linking and filing (LinkIncomingEmail, LinkOutgoingEmail,
// FindRecipients, CopyEmailToPublicFolder, FileSentMessage), mail linked on
// request and items joined to users, the sent-mail queue with its mail
// timer, and what the mail wrapper and a new contact's mail ask of them.
//
// Takes: the core and the modules of the runtime, the parameters, the store
// session, the folder model, the item windows, the links, the association
// items and the users' links. Gives: `mailAddresses`, `mailLinking`,
// `mailItemLinking`, `sentMail`, `mailContactLinks`, `recipientLinks`,
// `smtpAddress`, `recipientEntry`.
#include "addin/parameters/client_object_members.h"
#include "addin/dialogs/status_cancel_service.h"
#include "addin/mail/client_object_members.h"
#include "addin/mail/mail_addresses.h"
#include "addin/mail/outside_contact.h"
#include "addin/mail/recipient_entry.h"
#include "addin/mail/smtp_address.h"
#include "addin/session/folder_item_services.h"
#include "addin/session/inspector_window_services.h"
#include "addin/session/mail_item_services.h"
#include "addin/session/mail_linking_services.h"
#include "addin/session/recipient_link_services.h"
#include "addin/session/sent_mail_queue.h"
#include "addin/session/wiring/attachments_ports.h"
#include "addin/session/wiring/contact_capture_ports.h"
#include "addin/session/wiring/recipient_ports.h"
#include "addin/session/wiring/user_links_wiring.h"

namespace qv::session::wiring {

struct MailWiring {
  MailWiring(CoreWiring& coreModule, RuntimeWiring& runtimeModule, ParametersWiring& parametersModule,
             StoresWiring& storesModule, FoldersWiring& foldersModule, InspectorsWiring& inspectorsModule,
             LinksWiring& linksModule, AssociationsWiring& associationsModule, UserLinksWiring& userLinksModule)
      : core(coreModule),
        runtime(runtimeModule),
        parameters(parametersModule),
        stores(storesModule),
        folders(foldersModule),
        inspectors(inspectorsModule),
        links(linksModule),
        associations(associationsModule),
        users(userLinksModule) {}
  MailWiring(const MailWiring&) = delete;
  MailWiring& operator=(const MailWiring&) = delete;

  // ClientObject's members this module serves.
  void RegisterMembers(::qv::client_object::MemberTableBuilder& members) {
    recipientLinks.members.RegisterMembers(members);
  }

  CoreWiring& core;
  RuntimeWiring& runtime;
  ParametersWiring& parameters;
  StoresWiring& stores;
  FoldersWiring& folders;
  InspectorsWiring& inspectors;
  LinksWiring& links;
  AssociationsWiring& associations;
  UserLinksWiring& users;

  // The address book: it resolves the timers' recipients and serves the
  // store session.
  ::qv::mail::MailAddresses mailAddresses{core.objects, core.tracer};
  // The SMTP address of a text or a contact (GetSMTPAddress), for every
  // part that asks it.
  ::qv::mail::SmtpAddress smtpAddress{core.objects, links.itemLookup};
  // Recipients and attendees added to open items (AddMailItemRecipient,
  // AddAttendee), through the items' recipients.
  ::qv::mail::RecipientEntry recipientEntry{{mailAddresses, smtpAddress, core.tracer}};
  // The mail linking and filing over the contact lookup, the links and the
  // store session.
  ::qv::dialogs::StatusCancelService mailCancel{core.statusModule};
  // The attachment mover, made after the hub (attachments_wiring.h).
  MailAttachmentsPort attachmentsPort{core.ports};
  // What the matching of a mail's addresses asks besides; the capture of a
  // contact for an unknown sender, made after this module
  // (contact_capture_wiring.h).
  MailLinksWindowPort linksWindow{core.ports};
  SessionRecipientSources recipientSources{{links.contactLookup.addressCache, parameters.userAddress,
                                            users.userLinks.users, stores.storeFolders, links.contactLookup.stores,
                                            mailAddresses, linksWindow, links.contactLookup.lookup}};
  ContactCapturePort contactCapture{core.ports};
  SessionMailLinking mailLinking{{core.tracer,
                                  core.objects,
                                  core.state,
                                  parameters.parameters,
                                  parameters.loaded,
                                  links.contactLookup.lookup,
                                  links.sessionLinks.itemLinking,
                                  associations.associationItems.linkFields,
                                  folders.folderAliases,
                                  folders.folderAliases,
                                  stores.storeClasses,
                                  stores.storeFolders,
                                  folders.folderModel,
                                  links.keyFields,
                                  folders.folderRights,
                                  links.identity,
                                  runtime.fields,
                                  inspectors.openItems,
                                  stores.valueCache,
                                  core.statusWindow,
                                  mailCancel,
                                  core.translator,
                                  core.boxes,
                                  links.itemConversions,
                                  attachmentsPort,
                                  recipientSources,
                                  contactCapture}};
  // Message files into a folder and the capture of an outside contact,
  // which the routing of new item windows asks first.
  ::qv::mail::OutsideContacts outsideContacts{
      {mailLinking.neighbours, mailAddresses, runtime.timers, inspectors.deferredActions}};
  // What the mail wrapper asks of them.
  SessionMailItemLinking mailItemLinking{mailLinking.linking, mailLinking.filing};
  // Mail linked on request and items joined to users (LinkMailItems,
  // CreateUserAssociation), with ClientObject's members for them.
  SessionRecipientLinks recipientLinks{{mailLinking, users.userLinks, associations.associationItems.messages,
                                        mailAddresses, links.keyFields, stores.storeFolders.conversion,
                                        associations.associations.associationItems, links.sessionLinks.itemLinking,
                                        links.identity, core.objects, core.tracer}};
  // The sent-mail queue with its mail timer.
  SessionSentMailLinking sentMailLinking{links.identity, folders.folderAliases, mailLinking.linking, mailLinking.filing};
  SessionMailPrompt mailPrompt{core.boxes};
  MailTimerNeighbours mailTimer{core.tracer,          core.objects,   core.state,
                                core.statusWindow,    core.translator, parameters.loaded,
                                runtime.userActivity, runtime.timers, inspectors.deferredActions,
                                mailPrompt};
  SentMailQueue sentMail{{mailTimer, sentMailLinking}};
  // New Inbox mail, linked at once or queued for the mail timer.
  SessionIncomingMailLinker incomingLinker{recipientLinks.incomingMail};
  IncomingMailQueue incomingMail{{mailTimer, incomingLinker, mailLinking.queue}};
  // A new contact's mail: the contact linked to it, with the users.
  SessionMailContactLinks mailContactLinks{users.itemLinkServices};
};

}  // namespace qv::session::wiring
