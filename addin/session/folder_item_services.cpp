/*
 * Fetches an item's MAPI message through the session's objects; the store id string handed along
 * is dropped.
 */
#include "addin/session/folder_item_services.h"

#include "addin/stores/mapi_message.h"
#include "platform/automation/error.h"

namespace qv::session {

Variant SessionFolderItemRecords::CdoMessageOf(const Variant& item) {
  std::string storeId;
  return stores::OutlookMessage2MapiMessage(objects_, item, storeId);
}

}  // namespace qv::session
