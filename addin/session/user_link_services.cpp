/*
 * Answers the user-linking code's questions by passing them on to the session's contact lookup,
 * parameters, store classification and Redemption. The lookup, switch and store classes hold
 * references, so the objects behind them must outlive them.
 */
#include "addin/session/user_link_services.h"

#include "addin/mail/task_owner.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/progid.h"
#include "platform/automation/try.h"

namespace qv::session {

Variant SessionUserLookup::FindContactByEMailAddress(const std::string& address, const std::string& folderAlias) {
  return lookup_.FindContactByEMailAddress(address, folderAlias);
}

Variant SessionUserLookup::FindContactByProperty(const std::string& property, const std::string& value,
                                                 const std::string& alias) {
  // The lookup hands back the value as it searched it (resolved, its
  // apostrophes doubled); the user links keep their own.
  std::string searched = value;
  return lookup_.FindContactByProperty(property, searched, alias, Variant::Nothing());
}

std::string SessionUserLookup::GetTaskOwner(const Variant& item) { return mail::GetTaskOwner(objects_, item); }

bool SessionUserLinkSwitches::LinkUsersTo(const std::string& alias) {
  // For the alias "Contacts" this reads "Link Users to {Contacts}". An empty value counts as on,
  // so only a value that converts to False stops the linking.
  const Variant value = parameters_.GetParameter("Link Users to {" + alias + "}", Variant(true), true);
  // A stored text that is no Boolean does not switch the linking off.
  return ValueOr([&] { return value.IsEmpty() || value.ToBool(); }, true);
}

bool SessionUserLinkSwitches::LinkRecipientsTo(const std::string& alias) {
  // The parameter's name carries the translated alias, while the test for creating it compares the
  // untranslated one, so it holds in any language.
  const Variant value = parameters_.GetParameter("Link Recipients to {" + translator_.Translate(alias) + "}",
                                                 Variant(false), alias == "Tasks");
  // Unlike LinkUsersTo, an empty or unconvertible value leaves the linking off.
  return ValueOr([&] { return !value.IsEmpty() && value.ToBool(); }, false);
}

std::string SessionUserStores::StoreOwnerName(const std::string& storeId) {
  // Only the conversion below is guarded; a raise from this call reaches the caller.
  const Variant name = classes_.GetStoreOwnerName(storeId);
  return ValueOr([&] { return name.IsEmpty() ? std::string() : name.ToString(); }, std::string());
}

Variant SessionCurrentUser::SafeCurrentUser() { return Variant(CreateObject("Redemption.SafeCurrentUser")); }

}  // namespace qv::session
