#include "addin/stores/store_services.h"

#include "addin/stores/cls_cdo.h"
#include "addin/stores/mapi_message.h"

namespace qv::stores {

Variant StoreServices::MAPIUtils() { return stores::MAPIUtils(); }

Variant StoreServices::CdoMessageOf(const Variant& item, std::string& storeId) {
  return OutlookMessage2MapiMessage(item, storeId);
}

}  // namespace qv::stores
