#pragma once
// The session's answers to what mail linked on request and the user
// associations ask (links::MailItemLinks, links::UserAssociation): the mail
// linking's LinkIncomingMail, the client item of a CDO message, the address
// book, the Users folder and its lookups, the key-field search, the store
// session's conversions and the association items; with ClientObject's
// members for them while this lives.
#include "addin/inspectors/association_neighbours.h"
#include "addin/links/association_item_neighbours.h"
#include "addin/links/client_recipient_links.h"
#include "addin/links/mail_item_links.h"
#include "addin/links/user_association.h"
#include "addin/mail/incoming_mail_link.h"
#include "addin/runtime/deferred_action_neighbours.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/session_objects.h"
#include "addin/session/mail_linking_services.h"
#include "addin/session/user_link_services.h"
#include "addin/stores/folder_conversion.h"
#include "addin/stores/message_search.h"

namespace qv::session {

// The mail linking's LinkIncomingMail.
class SessionIncomingMailLinks : public links::IncomingMailLinks {
 public:
  explicit SessionIncomingMailLinks(mail::IncomingMailLink& link) : link_(link) {}
  void LinkIncomingMail(const Variant& mail, bool force, bool linkItemsOnly) override {
    link_.LinkIncomingMail(mail, force, linkItemsOnly);
  }

 private:
  mail::IncomingMailLink& link_;
};

// The store session's conversions: an item's CDO message, a folder's CDO
// folder.
class SessionUserAssociationStores : public links::UserAssociationStores {
 public:
  explicit SessionUserAssociationStores(stores::FolderConversion& conversion) : conversion_(conversion) {}
  Variant CdoMessageOf(const Variant& item) override {
    std::string storeId;
    return conversion_.OutlookMessage2MapiMessage(item, storeId);
  }
  Variant CdoFolderOf(const Variant& folder) override {
    Variant session = Variant::Nothing();
    return conversion_.OutlookFolder2MapiFolder(folder, session);
  }

 private:
  stores::FolderConversion& conversion_;
};

struct RecipientLinkSessionParts {
  SessionMailLinking& mailLinking;
  SessionUserLinks& userLinks;
  links::MessageItems& messageItems;
  runtime::Recipients& recipients;
  stores::MessageSearch& search;
  stores::FolderConversion& conversion;
  inspectors::AssociationItems& associations;
  inspectors::ItemLinking& linking;
  runtime::ItemIdentity& identity;
  const runtime::SessionObjects& objects;
  modQVL::ExecutionLog& tracer;
};

// Mail linked on request and the user associations, with everything they
// are made with, in the order made.
struct SessionRecipientLinks {
  explicit SessionRecipientLinks(const RecipientLinkSessionParts& p)
      : incomingMail({p.mailLinking.linking, p.mailLinking.filing, p.mailLinking.parameters, p.mailLinking.links,
                      p.identity, p.objects, p.tracer}),
        incomingMailLinks(incomingMail),
        stores(p.conversion),
        mailItems({incomingMailLinks, p.messageItems, p.objects, p.tracer}),
        users({p.recipients, p.userLinks.folders, p.userLinks.lookup, p.search, stores, p.messageItems,
               p.associations, p.linking, p.objects, p.tracer}),
        members(mailItems, users) {}
  SessionRecipientLinks(const SessionRecipientLinks&) = delete;
  SessionRecipientLinks& operator=(const SessionRecipientLinks&) = delete;

  mail::IncomingMailLink incomingMail;
  SessionIncomingMailLinks incomingMailLinks;
  SessionUserAssociationStores stores;
  links::MailItemLinks mailItems;
  links::UserAssociation users;
  links::ClientRecipientLinks members;
};

}  // namespace qv::session
