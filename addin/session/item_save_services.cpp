/*
 * Looks up system folder aliases among the loaded parameters and gets an item's MAPI message for
 * the save handler.
 */
#include "addin/session/item_save_services.h"

#include "platform/automation/error.h"

namespace qv::session {

std::string SessionSystemFolderAliases::AliasOf(const std::string& key) {
  if (!loaded_.SystemFolderAliases.Contains(key)) {
    Raise(err::InvalidCall, "SystemFolderAliases", "No system folder alias \"" + key + "\"");
  }
  return loaded_.SystemFolderAliases.Alias(key);
}

Variant SessionSaveStores::OutlookItem2MAPIMessage(const Variant& item, const std::string& storeId) {
  // The conversion works on a copy, so the caller's storeId stays as it was.
  std::string store = storeId;
  return conversions_.OutlookItem2MAPIMessage(item, store);
}

}  // namespace qv::session
