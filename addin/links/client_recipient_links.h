#pragma once
// Mail linked on request and an item joined to a user, as forms' scripts and
// the other programs ask them through ClientObject: LinkMailItems and
// CreateUserAssociation (family "links.recipients").
#include <memory>

#include "addin/links/mail_item_links.h"
#include "addin/links/user_association.h"

namespace qv::links {

inline constexpr const char* kRecipientLinksFamily = "links.recipients";

// Registers the family for its lifetime; the members leave with it. Once
// the session has ended LinkMailItems does nothing and
// CreateUserAssociation answers False.
class ClientRecipientLinks {
 public:
  ClientRecipientLinks(MailItemLinks& mail, UserAssociation& users);
  ~ClientRecipientLinks();
  ClientRecipientLinks(const ClientRecipientLinks&) = delete;
  ClientRecipientLinks& operator=(const ClientRecipientLinks&) = delete;

 private:
  struct Link {
    MailItemLinks* mail;
    UserAssociation* users;
  };
  std::shared_ptr<Link> link_;
};

}  // namespace qv::links
