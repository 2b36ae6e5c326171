/*
 * Turns an item and a piece of text into an association between the item's CDO message and one
 * entry of the Users folder. CreateUserAssociation is a chain of gates: CDO message, resolved
 * recipient, Exchange type, reopened address entry, Users entry. The first gate that yields no
 * object ends the call with false before anything is written. Lookups run under Try or ValueOr, so
 * a failure travels down the chain as Nothing or an empty string. Joined is consulted last, when
 * no association item came back.
 */
#include "addin/links/user_association.h"

#include "addin/runtime/trace_execution.h"
#include "addin/stores/cls_cdo.h"
#include "platform/automation/object.h"
#include "platform/automation/progid.h"
#include "platform/automation/try.h"

namespace qv::links {

namespace {

// An error while reading gives the same "" as an empty member, so callers test the text alone.
std::string UserAssociationText(const Variant& object, const char* member) {
  return ValueOr([&] { return GetMember(object, member).ToString(); }, std::string());
}

}  // namespace

// Takes only the ID from the recipient's own address entry and has a new MAPIUtils object open the
// entry again under it. UserEntryOf then reads the address field from that second object.
Variant UserAssociation::ReopenedEntry(const Variant& recipient) {
  return ValueOr(
      [&] {
        const Variant entry = GetMember(recipient, "AddressEntry");
        Variant utils(CreateObject("Redemption.MAPIUtils"));
        // The new object works on the MAPI session CDO shares, when there is one.
        const Variant session = stores::CdoSession(n_.objects);
        // Binding the session is optional. Its own Try keeps an error from reaching the outer
        // ValueOr, so the entry is still asked for on an unbound object.
        if (session.HoldsObject()) Try([&] { LetMember(utils, "MAPIOBJECT", GetMember(session, "MAPIOBJECT")); });
        return CallMember(utils, "GetAddressEntryFromID", {GetMember(entry, "ID")});
      },
      Variant::Nothing());
}

// The name is tried only when the address is empty. An entry that has an address matching no user
// gives Nothing, even if its name would have matched one.
Variant UserAssociation::UserEntryOf(const Variant& addressEntry) {
  Variant user = Variant::Nothing();
  std::string usersAlias;
  if (!Try([&] { usersAlias = n_.folders.UsersAlias(); })) return user;
  const Variant usersFolder = ValueOr(
      [&] { return n_.stores.CdoFolderOf(n_.folders.ClassFolder(usersAlias)); }, Variant::Nothing());
  // Only the address search uses this folder, but without it the name lookup is not tried either.
  if (!usersFolder.HoldsObject()) return user;
  const std::string address = ValueOr(
      [&] {
        const Variant value = CallMember(addressEntry, "Fields", {Variant::Long(kUserAssociationEmailAddressTag)});
        // Both an Empty field and a failed read end as "", which sends the call on to the lookup
        // by name.
        return value.IsEmpty() ? std::string() : value.ToString();
      },
      std::string());
  if (!address.empty()) {
    Try([&] { user = n_.search.FindMessageByKeyField(kUserAddressKeyField, address, usersFolder, true, false); });
    return user;
  }
  const std::string name = UserAssociationText(addressEntry, "Name");
  if (name.empty()) return user;
  Try([&] { user = n_.lookup.FindContactByProperty(kUserNameField, name, usersAlias); });
  return user;
}

bool UserAssociation::CreateUserAssociation(const Variant& item, const std::string& nameOrAddress) {
  modQVL::TraceScope trace(n_.tracer, "ClientObject", "CreateUserAssociation");
  Variant message = Variant::Nothing();
  // A CDO message is used as it stands and other objects are converted. A value that holds no
  // object leaves message at Nothing and fails the next test.
  if (TypeNameOf(item) == "Message") {
    message = item;
  } else if (item.HoldsObject()) {
    Try([&] { message = n_.stores.CdoMessageOf(item); });
  }
  if (!message.HoldsObject()) return false;

  const Variant recipient =
      ValueOr([&] { return n_.recipients.ResolveRecipient(nameOrAddress, true); }, Variant::Nothing());
  if (!recipient.HoldsObject()) return false;
  // Only the organisation's own users are associated.
  if (UserAssociationText(ValueOr([&] { return GetMember(recipient, "AddressEntry"); }, Variant::Nothing()),
                          "Type") != "EX") {
    return false;
  }
  // The type was read from the recipient's first entry, so a recipient outside Exchange never
  // costs a MAPIUtils object.
  const Variant entry = ReopenedEntry(recipient);
  if (!entry.HoldsObject()) return false;

  const Variant user = UserEntryOf(entry);
  if (!user.HoldsObject()) return false;
  inspectors::AssociationItemRequest request;
  request.associating = message;
  request.associated = user;
  request.saveAssociation = true;
  request.updateIfExists = true;
  request.checkOnly = false;
  request.writeKeyField = true;
  // What the caller learns is whether the association now exists.
  if (ValueOr([&] { return n_.associations.CreateAssociationItem(request).HoldsObject(); }, false)) return true;
  // Reached when CreateAssociationItem returned no object and also when it raised, so an existing
  // direct link still counts as success.
  return Joined(message, user);
}

// The link may be found from either side, so both directions are asked. An error in the first test
// counts as no and the second still runs.
bool UserAssociation::Joined(const Variant& message, const Variant& user) {
  const Variant item = ValueOr([&] { return n_.items.MapiMessage2OutlookItem(message); }, Variant::Nothing());
  if (!item.HoldsObject()) return false;
  return ValueOr([&] { return n_.links.LinkExistsByID(item, user); }, false) ||
         ValueOr([&] { return n_.links.LinkExistsByID(user, item); }, false);
}

}  // namespace qv::links
