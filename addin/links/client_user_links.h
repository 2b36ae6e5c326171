#pragma once
// The user links as forms' scripts and the other programs ask them through
// ClientObject: LinkUsers, LinkRecipients, GetUserObjectByName and
// GetCurrentUser, answered
// by the session's UserLinks (family "links.users"). GetCurrentUser keeps
// its cache per ClientObject instance.
#include <memory>
#include <optional>

#include "addin/links/user_links.h"
#include "addin/parameters/client_object_members.h"

namespace qv {
class ClientObject;
}

namespace qv::links {

inline constexpr const char* kUserLinksFamily = "links.users";

// GetCurrentUser with the cache `instance` keeps (its remembered values).
Variant CurrentUserOf(UserLinks& users, ClientObject& instance, bool asObject,
                      std::optional<AutomationError>* lastError = nullptr);

// RegisterMembers adds the family to the session's member table. Once
// this object has gone, GetCurrentUser gives Empty, GetUserObjectByName
// Nothing and LinkUsers and LinkRecipients do nothing.
class ClientUserLinks {
 public:
  explicit ClientUserLinks(UserLinks& users);
  ~ClientUserLinks();
  // Adds the family to the session's member table; its members reach
  // what this object was made over for as long as it lives.
  void RegisterMembers(client_object::MemberTableBuilder& members) const;
  ClientUserLinks(const ClientUserLinks&) = delete;
  ClientUserLinks& operator=(const ClientUserLinks&) = delete;

 private:
  // What the registered members reach; cleared when the session ends, for a
  // table handed out before.
  struct Link {
    UserLinks* users;
  };
  std::shared_ptr<Link> link_;
};

}  // namespace qv::links
