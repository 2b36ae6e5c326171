#pragma once
// What the store session lends to the runtime: to item field access
// (runtime::StoreAccess) the program-wide MAPIUtils of the global clsCDO and
// the CDO message of an item, and to the tracer (runtime::MapiCleanup) the
// cleanup of that MAPIUtils. The add-in's session builds one over its
// objects and hands it to the runtime.
#include "addin/runtime/mapi_cleanup.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/store_access.h"

namespace qv::stores {

class StoreServices : public runtime::StoreAccess, public runtime::MapiCleanup {
 public:
  explicit StoreServices(const runtime::SessionObjects& objects) : objects_(objects) {}

  Variant MAPIUtils() override;
  Variant CdoMessageOf(const Variant& item, std::string& storeId) override;
  // Cleanup on the program-wide MAPIUtils; raises 91 before the logon.
  void CleanupMAPIUtils() override;

 private:
  const runtime::SessionObjects& objects_;
};

}  // namespace qv::stores
