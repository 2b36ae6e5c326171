#pragma once
// ClientObject's FindContactByProperty and FindContactByEMailAddress (the
// member family "links.contacts") over the session's contact lookup, added
// to the session's member table by RegisterMembers; once this object has
// gone they answer Nothing.
#include <memory>

#include "addin/links/contact_lookup.h"
#include "addin/parameters/client_object_members.h"

namespace qv::links {

inline constexpr const char* kContactLookupFamily = "links.contacts";

class ClientContactLookup {
 public:
  explicit ClientContactLookup(ContactLookup& lookup);
  ~ClientContactLookup();
  // Adds the family to the session's member table; its members reach
  // what this object was made over for as long as it lives.
  void RegisterMembers(client_object::MemberTableBuilder& members) const;
  ClientContactLookup(const ClientContactLookup&) = delete;
  ClientContactLookup& operator=(const ClientContactLookup&) = delete;

 private:
  struct Link {
    ContactLookup* lookup;
  };
  std::shared_ptr<Link> link_;
};

}  // namespace qv::links
