#pragma once
// ClientObject's FindContactByProperty and FindContactByEMailAddress (the
// member family "links.contacts") over the session's contact lookup, while
// the object that registered them lives: afterwards they answer Nothing.
#include <memory>

#include "addin/links/contact_lookup.h"

namespace qv::links {

inline constexpr const char* kContactLookupFamily = "links.contacts";

class ClientContactLookup {
 public:
  explicit ClientContactLookup(ContactLookup& lookup);
  ~ClientContactLookup();
  ClientContactLookup(const ClientContactLookup&) = delete;
  ClientContactLookup& operator=(const ClientContactLookup&) = delete;

 private:
  struct Link {
    ContactLookup* lookup;
  };
  std::shared_ptr<Link> link_;
};

}  // namespace qv::links
