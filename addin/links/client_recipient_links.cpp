/*
 * Gives scripts mail linking and user association through two handlers that share a Link with the
 * registering object. The destructor clears both pointers, and each handler tests the one it uses,
 * so calls through an older table do no work.
 */
#include "addin/links/client_recipient_links.h"

#include <string>

#include "addin/parameters/client_object.h"
#include "addin/parameters/client_object_members.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::links {

ClientRecipientLinks::ClientRecipientLinks(MailItemLinks& mail, UserAssociation& users)
    : link_(std::make_shared<Link>(Link{&mail, &users})) {}

void ClientRecipientLinks::RegisterMembers(client_object::MemberTableBuilder& members) const {
  std::shared_ptr<Link> link = link_;
  members.Add(kRecipientLinksFamily, [link](MemberTable& t) {
    t.Method<ClientObject>(
        "LinkMailItems",
        [link](ClientObject&, Args& a) {
          ArgCount(a, 1, 2, "LinkMailItems");
          // A missing flag, or one that is no Boolean, files the copies.
          const bool itemsOnly = ValueOr([&] { return Arg(a, 1, Variant(false)).ToBool(); }, false);
          // The flag is read beforehand either way; without the service the call falls through to
          // Empty.
          if (link->mail) link->mail->LinkMailItems(a[0], itemsOnly);
          return Variant();
        },
        0b10);
    t.Method<ClientObject>(
        "CreateUserAssociation",
        [link](ClientObject&, Args& a) {
          ArgCount(a, 2, 2, "CreateUserAssociation");
          if (!link->users) return Variant(false);
          // A name that cannot be converted reaches the service as the empty text instead of
          // raising.
          const std::string name = ValueOr([&] { return a[1].ToString(); }, std::string());
          return Variant(link->users->CreateUserAssociation(a[0], name));
        },
        0);
  });
}

ClientRecipientLinks::~ClientRecipientLinks() {
  // The Link itself lives on while any closure holds it; just the borrowed services are let go.
  link_->mail = nullptr;
  link_->users = nullptr;
}

}  // namespace qv::links
