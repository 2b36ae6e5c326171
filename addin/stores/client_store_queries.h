#pragma once
// The store queries forms' scripts and the other programs ask through
// ClientObject: GetInfoStoreFromID and IsPublicStore, answered by the
// session's store classification (family "stores.queries").
#include <memory>
#include <string>

#include "addin/parameters/client_object_members.h"
#include "addin/stores/store_classification.h"
#include "platform/automation/variant.h"

namespace qv::stores {

inline constexpr const char* kStoreQueriesFamily = "stores.queries";

// RegisterMembers adds the family to the session's member table (the
// session makes one over its classification). Neither member raises: a
// value that is no text, or an empty one, asks for no store (Nothing), as
// does a call after this object has gone.
class ClientStoreQueries {
 public:
  explicit ClientStoreQueries(StoreClassification& classes);
  ~ClientStoreQueries();
  // Adds the family to the session's member table; its members reach
  // what this object was made over for as long as it lives.
  void RegisterMembers(client_object::MemberTableBuilder& members) const;
  ClientStoreQueries(const ClientStoreQueries&) = delete;
  ClientStoreQueries& operator=(const ClientStoreQueries&) = delete;

 private:
  // What the registered members reach; cleared when the session ends, for a
  // table handed out before.
  struct Link {
    StoreClassification* classes;
  };
  std::shared_ptr<Link> link_;
};

}  // namespace qv::stores
