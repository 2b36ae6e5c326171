#include "addin/links/item_change_key.h"

#include "addin/links/safe_items.h"
#include "addin/parameters/client_object.h"
#include "addin/runtime/trace_execution.h"
#include "addin/stores/cls_cdo.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/outlook/item.h"
#include "platform/redemption/mapiutils.h"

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
  // The client's own item, with the program's own MAPIUtils: its message's
  // key read and written as hexadecimal text in C++, as its safe item's
  // Fields and HrArrToString would give it, without a safe item made and
  // asked by name for each save's history.
  auto* own = dynamic_cast<redemption::MAPIUtils*>(stores::HeldMAPIUtilsObject(objects_));
  if (own && outlook::AsItem(item) && !SafeItemClassFor(item).empty()) {
    modQVL::TraceScope safeTrace(tracer_, kClientObjectModule, "SafeItem", item);
    return own->FindOnePropText(item, static_cast<mapi::PropTag>(kPR_CHANGE_KEY)).value_or(std::string());
  }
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
