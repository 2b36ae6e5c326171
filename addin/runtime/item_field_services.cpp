#include "addin/runtime/item_field_services.h"

#include "platform/automation/try.h"

namespace qv::runtime {

ItemFieldServices& FieldServices() { return win::Current<ItemFieldServices>::Get(); }

Variant ProgramMAPIUtils() { return CallOr(FieldServices().mapiUtils, Variant::Nothing()); }

Variant OutlookMessage2MapiMessage(const Variant& item, std::string& storeId) {
  return CallOr(FieldServices().outlookMessage2MapiMessage, Variant::Nothing(), item, storeId);
}

Variant GetItemClassFromItem(const Variant& item, bool& entryIdOnly) {
  return CallOr(FieldServices().getItemClassFromItem, Variant::Nothing(), item, entryIdOnly);
}

Variant SafeItemOf(const Variant& item, bool& save) {
  return CallOr(FieldServices().safeItem, Variant::Nothing(), item, save);
}

std::string SearchKeyOf(const Variant& item) { return CallOr(FieldServices().getSearchKey, std::string(), item); }

std::string FieldPrefix() {
  std::string prefix = CallOr(FieldServices().fieldPrefix, std::string(kDefaultFieldPrefix));
  return prefix;
}

}  // namespace qv::runtime
