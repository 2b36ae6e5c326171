#include "addin/session/user_link_services.h"

#include "addin/mail/task_owner.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/progid.h"
#include "platform/automation/try.h"

namespace qv::session {

namespace {

// ClientObject's member of that name on the session's global instance; one
// the contact lookup has not added yet raises 91 saying so.
Variant CallUserLookupMember(const Variant& client, const char* member, Args args) {
  if (!client.IsObject() || !client.AsObject() || !HasMember(client, member)) {
    Raise(err::ObjectNotSet, "ClientObject", std::string("The contact lookup's ") + member + " is not built yet");
  }
  return CallMember(client, member, std::move(args));
}

}  // namespace

Variant SessionUserLookup::FindContactByEMailAddress(const std::string& address, const std::string& folderAlias) {
  return CallUserLookupMember(objects_.ClientObject, "FindContactByEMailAddress",
                              {Variant(address), Variant(folderAlias)});
}

Variant SessionUserLookup::FindContactByProperty(const std::string& property, const std::string& value,
                                                 const std::string& alias) {
  return CallUserLookupMember(objects_.ClientObject, "FindContactByProperty",
                              {Variant(property), Variant(value), Variant(alias)});
}

std::string SessionUserLookup::GetTaskOwner(const Variant& item) { return mail::GetTaskOwner(objects_, item); }

bool SessionUserLinkSwitches::LinkUsersTo(const std::string& alias) {
  const Variant value = parameters_.GetParameter("Link Users to {" + alias + "}", Variant(true), true);
  // A stored text that is no Boolean does not switch the linking off.
  return ValueOr([&] { return value.IsEmpty() || value.ToBool(); }, true);
}

std::string SessionUserStores::StoreOwnerName(const std::string& storeId) {
  const Variant name = classes_.GetStoreOwnerName(storeId);
  return ValueOr([&] { return name.IsEmpty() ? std::string() : name.ToString(); }, std::string());
}

Variant SessionCurrentUser::SafeCurrentUser() { return Variant(CreateObject("Redemption.SafeCurrentUser")); }

}  // namespace qv::session
