/*
 * Registers two script methods whose handlers share one Link with the object that registers them.
 * The handlers hold the Link by shared pointer, so it can outlive that object; the destructor
 * empties its pointers, and the handlers test them on each call.
 */
#include "addin/mail/address_cache_members.h"

#include <string>

#include "addin/parameters/client_object.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::mail {

ClientAddressCache::ClientAddressCache(AddressCache& cache, AddressCacheFiles& files)
    : link_(std::make_shared<Link>(Link{&cache, &files})) {}

ClientAddressCache::~ClientAddressCache() {
  link_->cache = nullptr;
  link_->files = nullptr;
}

void ClientAddressCache::RegisterMembers(client_object::MemberTableBuilder& members) const {
  std::shared_ptr<Link> link = link_;
  members.Add(kAddressCacheFamily, [link](MemberTable& t) {
    t.Method<ClientObject>("AddCachedItem", [link](ClientObject&, Args& a) {
      ArgCount(a, 1, 1, "AddCachedItem");
      if (!link->cache) return Variant();
      std::string address;
      // The empty address makes AddCachedFile take the item's own; the text it fills in is not
      // used further.
      Try([&] { link->cache->AddCachedFile(a[0], address); });
      return Variant();
    });
    t.Method<ClientObject>("ClearCachedItems", [link](ClientObject&, Args& a) {
      ArgCount(a, 0, 0, "ClearCachedItems");
      if (!link->cache || !link->files) return Variant();
      // Emptying comes first, because SaveCacheFiles writes the rows held at that moment.
      link->cache->SetupCacheRS();
      link->files->SaveCacheFiles();
      return Variant();
    });
  });
}

}  // namespace qv::mail
