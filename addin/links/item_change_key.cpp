#include "addin/links/item_change_key.h"

#include "addin/parameters/client_object.h"
#include "addin/runtime/trace_execution.h"
#include "addin/stores/cls_cdo.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::links {

std::string ChangeKeys::GetChangeKey(const Variant& item) {
  modQVL::TraceScope trace(tracer_, kClientObjectModule, "GetChangeKey");
  if (!item.HoldsObject()) return {};
  std::string key;
  Try([&] { key = stores_.IsPSTstore(item) ? PersonalStoreKey(item) : StoredChangeKey(item); });
  return key;
}

std::string ChangeKeys::PersonalStoreKey(const Variant& item) {
  const Variant modified =
      CallMember(stores::MAPIUtils(objects_), "HrGetOneProp", {item, Variant(kPR_LAST_MODIFICATION_TIME)});
  return identity_.SearchKey(item) + vb::Format(modified, "YYMMDDHHNNSS");
}

std::string ChangeKeys::StoredChangeKey(const Variant& item) {
  bool save = false;
  const Variant safe = identity_.SafeItem(item, save);
  if (safe.HoldsObject()) {
    const Variant bytes = GetMember(safe, "Fields", {Variant(kPR_CHANGE_KEY)});
    if (bytes.IsEmpty()) return {};
    return CallMember(stores::MAPIUtils(objects_), "HrArrToString", {bytes}).ToString();
  }
  if (TypeNameOf(item) != "Message") return {};
  // CDO reads a binary field as its hexadecimal text.
  const Variant value = GetMember(GetMember(item, "Fields", {Variant(kPR_CHANGE_KEY)}), "Value");
  return value.IsEmpty() || value.IsNull() ? std::string() : value.ToString();
}

}  // namespace qv::links
