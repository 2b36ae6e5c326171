/*
 * Opens the CDO message behind a client item by its EntryID; when the store lookup fails, the
 * store ID stays empty and the open is still tried, so a caller must test the result for Nothing.
 */
#include "addin/stores/mapi_message.h"

#include "addin/stores/cls_cdo.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::stores {

Variant OutlookMessage2MapiMessage(const runtime::SessionObjects& objects, const Variant& item, std::string& storeId) {
  if (!item.IsObject() || !item.AsObject()) return Variant::Nothing();
  if (storeId.empty()) Try([&] { storeId = GetMember(GetMember(item, "Parent"), "StoreID").ToString(); });
  Variant message = Variant::Nothing();
  Try([&] {
    std::string entryId = GetMember(item, "EntryID").ToString();
    message = CallMember(CdoSession(objects), "GetMessage", {Variant(entryId), Variant(storeId)});
  });
  return message;
}

}  // namespace qv::stores
