#pragma once
// What the store session lends to item field access (runtime::StoreAccess):
// the program-wide MAPIUtils of the global clsCDO and the CDO message of an
// item. The add-in's session builds one and hands it to the runtime.
#include "addin/runtime/store_access.h"

namespace qv::stores {

class StoreServices : public runtime::StoreAccess {
 public:
  Variant MAPIUtils() override;
  Variant CdoMessageOf(const Variant& item, std::string& storeId) override;
};

}  // namespace qv::stores
