#pragma once
// The contact capture's module: a contact made from a mail's text
// (ItemToContact, the one `mail::ContactCapture` of the session), mail
// filed with the user's own contacts (LinkPersonalContacts), and the
// commands of the buttons that run them.
//
// Takes: the core, the store session, the folder model, the item windows,
// the links, the association items and the mail. Gives: `capture`,
// `personalContacts`, `buttonCommands`.
#include "addin/mail/contact_capture.h"
#include "addin/mail/personal_contacts.h"
#include "addin/session/contact_capture_services.h"
#include "addin/session/wiring/contact_capture_ports.h"
#include "addin/session/wiring/mail_wiring.h"

namespace qv::session::wiring {

struct ContactCaptureWiring {
  ContactCaptureWiring(CoreWiring& coreModule, StoresWiring& storesModule, FoldersWiring& foldersModule,
                       InspectorsWiring& inspectorsModule, LinksWiring& linksModule,
                       AssociationsWiring& associationsModule, MailWiring& mailModule)
      : core(coreModule),
        stores(storesModule),
        folders(foldersModule),
        inspectors(inspectorsModule),
        links(linksModule),
        associations(associationsModule),
        mail(mailModule) {}
  ContactCaptureWiring(const ContactCaptureWiring&) = delete;
  ContactCaptureWiring& operator=(const ContactCaptureWiring&) = delete;

  CoreWiring& core;
  StoresWiring& stores;
  FoldersWiring& folders;
  InspectorsWiring& inspectors;
  LinksWiring& links;
  AssociationsWiring& associations;
  MailWiring& mail;

  SessionContactCaptureServices captureServices{{folders.folderModel, stores.saveFolderHelpers,
                                                 inspectors.companyAlias, mail.smtpAddress,
                                                 associations.companies.companies,
                                                 associations.associationItems.linkFields, inspectors.wrappers}};
  // A contact from a mail's labelled lines and sender.
  ::qv::mail::ContactFromText capture{{mail.mailLinking.neighbours, captureServices}};
  // Mail attached to the user's own contacts.
  SessionPersonalContactLookup personalLookup{links.contactLookup.lookup};
  ::qv::mail::PersonalContactLinking personalContacts{mail.mailLinking.neighbours, personalLookup};
  // The buttons' commands, which the command bars' button wrappers reach
  // through their port.
  SessionButtonCommandRunner buttonCommands{core.objects, capture, personalContacts};
};

}  // namespace qv::session::wiring
