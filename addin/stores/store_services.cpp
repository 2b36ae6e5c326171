#include "addin/stores/store_services.h"

#include "addin/stores/cls_cdo.h"
#include "addin/stores/mapi_message.h"
#include "platform/automation/object.h"

namespace qv::stores {

Variant StoreServices::MAPIUtils() { return stores::MAPIUtils(objects_); }

Variant StoreServices::CdoMessageOf(const Variant& item, std::string& storeId) {
  return OutlookMessage2MapiMessage(objects_, item, storeId);
}

void StoreServices::CleanupMAPIUtils() { CallMember(stores::MAPIUtils(objects_), "Cleanup"); }

}  // namespace qv::stores
