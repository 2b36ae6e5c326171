/*
 * Offers two store queries as members of ClientObject and detaches them when their owner goes. The
 * registered functions share a small Link with this object, so a member table may outlive it. The
 * destructor clears the pointer in the Link, after which the members answer Nothing or False.
 */
#include "addin/stores/client_store_queries.h"

#include "addin/parameters/client_object.h"
#include "addin/parameters/client_object_members.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::stores {

ClientStoreQueries::ClientStoreQueries(StoreClassification& classes) : link_(std::make_shared<Link>(Link{&classes})) {}

void ClientStoreQueries::RegisterMembers(client_object::MemberTableBuilder& members) const {
  // The local copy lets the functions capture the shared pointer and not this object.
  std::shared_ptr<Link> link = link_;
  members.Add(kStoreQueriesFamily, [link](MemberTable& t) {
    t.Method<ClientObject>("GetInfoStoreFromID", [link](ClientObject&, Args& a) {
      ArgCount(a, 1, 1, "GetInfoStoreFromID");
      if (!link->classes) return Variant::Nothing();
      // A value that cannot be read as text becomes an empty ID.
      const std::string storeId = ValueOr([&] { return a[0].ToString(); }, std::string());
      // CDO's GetInfoStore gives the default store for an empty ID.
      if (storeId.empty()) return Variant::Nothing();
      return link->classes->GetInfoStoreFromID(storeId);
    });
    t.Method<ClientObject>("IsPublicStore", [link](ClientObject&, Args& a) {
      ArgCount(a, 1, 1, "IsPublicStore");
      if (!link->classes) return Variant(false);
      return Variant(link->classes->IsPublicStore(a[0]));
    });
  });
}

ClientStoreQueries::~ClientStoreQueries() {
  link_->classes = nullptr;
}

}  // namespace qv::stores
