#pragma once
// Mail linked on request and an item joined to a user, as forms' scripts and
// the other programs ask them through ClientObject: LinkMailItems and
// CreateUserAssociation (family "links.recipients").
#include <memory>

#include "addin/links/mail_item_links.h"
#include "addin/links/user_association.h"
#include "addin/parameters/client_object_members.h"

namespace qv::links {

inline constexpr const char* kRecipientLinksFamily = "links.recipients";

// RegisterMembers adds the family to the session's member table. Once
// this object has gone LinkMailItems does nothing and
// CreateUserAssociation answers False.
class ClientRecipientLinks {
 public:
  ClientRecipientLinks(MailItemLinks& mail, UserAssociation& users);
  ~ClientRecipientLinks();
  // Adds the family to the session's member table; its members reach
  // what this object was made over for as long as it lives.
  void RegisterMembers(client_object::MemberTableBuilder& members) const;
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
