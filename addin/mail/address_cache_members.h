#pragma once
// ClientObject's AddCachedItem and ClearCachedItems (the member family
// "mail.addresscache"), what the forms' scripts keep the address cache
// with, added to the session's member table by RegisterMembers; once this
// object has gone they do nothing.
#include <memory>

#include "addin/mail/address_cache.h"
#include "addin/mail/address_cache_files.h"
#include "addin/parameters/client_object_members.h"

namespace qv::mail {

inline constexpr const char* kAddressCacheFamily = "mail.addresscache";

class ClientAddressCache {
 public:
  ClientAddressCache(AddressCache& cache, AddressCacheFiles& files);
  ~ClientAddressCache();
  ClientAddressCache(const ClientAddressCache&) = delete;
  ClientAddressCache& operator=(const ClientAddressCache&) = delete;
  // AddCachedItem(item): the item cached under its own Email1Address.
  // ClearCachedItems(): an empty cache, saved at once, so the clearing is
  // kept. Neither raises.
  void RegisterMembers(client_object::MemberTableBuilder& members) const;

 private:
  struct Link {
    AddressCache* cache;
    AddressCacheFiles* files;
  };
  std::shared_ptr<Link> link_;
};

}  // namespace qv::mail
