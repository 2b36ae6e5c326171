/*
 * Answers the mail wrapper's questions about system folder aliases and safe items from the loaded
 * parameters and the item identity.
 */
#include "addin/session/mail_item_services.h"

#include "platform/automation/error.h"

namespace qv::session {

std::string SessionMailItem::SystemFolderAlias(const std::string& key) {
  if (!p_.loaded.SystemFolderAliases.Contains(key)) {
    Raise(err::InvalidCall, "SystemFolderAliases", "No system folder alias \"" + key + "\"");
  }
  return p_.loaded.SystemFolderAliases.Alias(key);
}

Variant SessionMailItem::SafeItem(const Variant& item) {
  // The call needs a save flag; its value is not passed on.
  bool save = false;
  return p_.identity.SafeItem(item, save);
}

}  // namespace qv::session
