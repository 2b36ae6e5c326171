#pragma once
// The store queries forms' scripts and the other programs ask through
// ClientObject: GetInfoStoreFromID and IsPublicStore, answered by the
// session's store classification (family "stores.queries").
#include <memory>
#include <string>

#include "addin/stores/store_classification.h"
#include "platform/automation/variant.h"

namespace qv::stores {

inline constexpr const char* kStoreQueriesFamily = "stores.queries";

// Registers the family for its lifetime (the session makes one over its
// classification); the members leave with it. Neither member raises: a
// value that is no text, or an empty one, asks for no store (Nothing).
class ClientStoreQueries {
 public:
  explicit ClientStoreQueries(StoreClassification& classes);
  ~ClientStoreQueries();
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
