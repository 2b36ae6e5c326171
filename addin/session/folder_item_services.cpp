#include "addin/session/folder_item_services.h"

#include "addin/stores/mapi_message.h"
#include "platform/automation/error.h"

namespace qv::session {

namespace {

[[noreturn]] void ItemServicesNotBuilt(const char* what) {
  Raise(err::ObjectNotSet, what, std::string(what) + " is not built yet");
}

}  // namespace

Variant SessionFolderItemRecords::CdoMessageOf(const Variant& item) {
  std::string storeId;
  return stores::OutlookMessage2MapiMessage(objects_, item, storeId);
}

void PublicCopiesNotBuilt::SyncPublicCopy(const Variant&, bool, bool) { ItemServicesNotBuilt("SyncPublicCopy"); }

}  // namespace qv::session
