/*
 * Finds users' entries and joins items to them. LinkUsers sends a bare item to LinkBareItem for a
 * direct link, and a wrapper to LinkWrapperItem, which picks an entry through OwnerEntry or
 * CurrentUserEntry and passes it to AssociateUsers. LinkRecipients is a separate path that
 * collects entries by address and then adds direct links. The state kept between calls is the
 * CurrentUserCache, which the caller of GetCurrentUser supplies. LinkUsers swallows errors, while
 * LinkRecipients and GetUserObjectByName show them in a message box.
 */
#include "addin/links/user_links.h"

#include <memory>
#include <optional>

#include "addin/inspectors/event_manager_modes.h"
#include "addin/links/client_user_links.h"
#include "addin/links/item_lookup.h"
#include "addin/parameters/client_object.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/message_pump.h"
#include "addin/runtime/trace_execution.h"
#include "addin/stores/session_reads.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/outlook/filter.h"
#include "platform/outlook/folder.h"
#include "platform/windows/message_box.h"

namespace qv::links {

namespace {

// The message of a client whose object-model guard refuses the current user.
constexpr const char* kUserLinksSecurityPrompt =
    "Quorvel requires the Outlook Security Features Administrative Package to be installed.\r\n"
    "Please contact your Administrator. Quorvel will not function correctly should you continue!";

std::string UserLinksText(const Variant& object, const char* member) {
  return ValueOr([&] { return GetMember(object, member).ToString(); }, std::string());
}

// Derived classes count too: "IPM.Contact.Custom" matches, "IPM.Task" does not. A class that
// cannot be read is "" and so not a contact.
bool UserLinksIsContact(const Variant& item) {
  return vb::Like(UserLinksText(item, "MessageClass"), "IPM.Contact*");
}

// Whether a filter of the folder's items may name the field; the items of a
// folder that is not the client's know no field.
bool UserLinksFilterKnows(const Variant& items, const std::string& field) {
  if (!items.IsObject()) return false;
  auto typed = std::dynamic_pointer_cast<outlook::Items>(items.AsObject());
  return typed && typed->KnowsField(field);
}

}  // namespace

Variant UserLinks::GetUserObjectByName(const std::string& name, const std::string& field) {
  modQVL::TraceScope trace(n_.tracer, "ClientObject", "GetUserObjectByName");
  if (name.empty()) return Variant::Nothing();
  Variant found = Variant::Nothing();
  // Errors raised inside, the two Raise calls included, stop here. The caller gets Nothing both
  // for a failure and for no match.
  const std::optional<AutomationError> error = CaughtError(
      [&] {
        const Variant folder = n_.folders.ClassFolder(n_.folders.UsersAlias());
        if (!folder.HoldsObject())
          Raise(err::ObjectNotSet, "GetUserObjectByName", "The folder set has no Users folder");
        const Variant items = GetMember(folder, "Items");
        // The field name comes from outside (ClientObject is public): only a
        // field the folder's items know goes into the filter, and the name
        // is quoted whatever it holds.
        if (!UserLinksFilterKnows(items, field)) {
          Raise(err::InvalidCall, "GetUserObjectByName", "\"" + field + "\" is not a field of the users' entries");
        }
        const Variant matches =
            CallMember(items, "Restrict", {Variant("[" + field + "] = " + outlook::Quote(name))});
        // Item counts from 1, so the count is tested first. When several entries share the name,
        // the first of the filtered items is taken.
        if (GetMember(matches, "Count").ToLong() > 0) found = CallMember(matches, "Item", {Variant::Long(1)});
      });
  if (error) {
    runtime::ShowStandardError(n_.boxes, "GetUserObjectByName", *error);
    return Variant::Nothing();
  }
  return found;
}

// Gives Empty, not Nothing, when the session's ClientObject is absent or is an object of another
// type.
Variant UserLinks::GetCurrentUser(bool asObject, std::optional<AutomationError>* lastError) {
  auto global = n_.objects.ClientObject.IsObject()
                    ? std::dynamic_pointer_cast<ClientObject>(n_.objects.ClientObject.AsObject())
                    : nullptr;
  if (!global) return Variant();
  return CurrentUserOf(*this, *global, asObject, lastError);
}

std::string UserLinks::CurrentUserName() {
  const Variant name = GetCurrentUser(false);
  return ValueOr([&] { return name.ToString(); }, std::string());
}

Variant UserLinks::GetCurrentUser(bool asObject, CurrentUserCache& cache, std::optional<AutomationError>* lastError) {
  modQVL::TraceScope trace(n_.tracer, "ClientObject", "GetCurrentUser");
  if (!n_.objects.ClientObject.HoldsObject()) return Variant();
  // Each step that fails is passed over; the last failure is what remains
  // for a caller that asks.
  auto step = [lastError](auto&& run) {
    // A later step that succeeds does not clear the noted failure, so lastError can be set even
    // though an entry is returned.
    if (std::optional<AutomationError> failed = CaughtError(run)) {
      if (lastError) *lastError = std::move(failed);
    }
  };

  Variant rootFolder = Variant::Nothing();
  step([&] { rootFolder = runtime::RequireGeneral(n_.objects).QuorvelFolder(); });
  const std::string rootEntryId = UserLinksText(rootFolder, "EntryID");
  std::string location;
  step([&] { location = runtime::RequireGeneral(n_.objects).SetupAs(); });

  // The root folder's ID is noted at the first call that can read it. If "A1" was noted and the
  // root is now "B2", the IDs below are cleared at every call, because each successful lookup
  // fills them in again.
  if (cache.rootEntryId.empty()) cache.rootEntryId = rootEntryId;
  // The root folder is not noted again: once it has changed, the cache stays
  // out of use.
  if (rootEntryId != cache.rootEntryId || vb::Like(location, "*PST*")) {
    cache.userEntryId.clear();
    cache.userStoreId.clear();
  }
  if (asObject && !cache.userEntryId.empty() && UserLinksText(rootFolder, "StoreID") == cache.userStoreId) {
    // When the remembered IDs no longer lead to an item, the call goes on to the full lookup,
    // which notes new ones.
    const Variant cached = GetItemFromID(n_.tracer, n_.objects, cache.userEntryId, cache.userStoreId);
    if (cached.HoldsObject()) return cached;
  }

  Variant user;
  step([&] { user = n_.currentUser.SafeCurrentUser(); });
  const std::string name = UserLinksText(user, "Name");
  // A caller that wants only the name leaves here, before any address is fetched or contact
  // searched.
  if (!asObject) return Variant(name);

  std::string smtp;
  step([&] { smtp = n_.smtp.UserSMTPAddress(); });
  Variant entry;
  if (!smtp.empty()) {
    entry = LookUpEntry(user, smtp, location, step);
  } else if (!name.empty()) {
    // Set ahead of the step so that a failing lookup leaves Nothing. Empty is kept for the case
    // where there was neither an address nor a name to search with.
    entry = Variant::Nothing();
    step([&] {
      entry = n_.lookup.FindContactByProperty(kUserNameField, name, n_.folders.UsersAlias());
    });
  }
  if (entry.HoldsObject()) {
    // Only IDs are remembered, not the object. If either step fails, the entry just found is still
    // returned.
    step([&] { cache.userEntryId = n_.entryIds.SafeEntryID(entry); });
    step([&] { cache.userStoreId = GetMember(GetMember(entry, "Parent"), "StoreID").ToString(); });
  }
  return entry;
}

// A template because step is the caller's lambda, so failures in these lookups also reach the
// caller's lastError.
template <class Step>
Variant UserLinks::LookUpEntry(const Variant& user, const std::string& smtp, const std::string& location, Step& step) {
  Variant entry = Variant::Nothing();
  const std::string address = UserLinksText(user, "Address");
  if (vb::LCase(location) == "exch-offline") {
    step([&] { entry = n_.lookup.FindContactByEMailAddress(address, kUsersFolderKey); });
    return entry;
  }
  step([&] { entry = n_.lookup.FindContactByEMailAddress(smtp, kUsersFolderKey); });
  // Runs when the SMTP lookup found no one and also when it failed, since entry is still Nothing
  // in both cases.
  if (!entry.HoldsObject()) step([&] { entry = n_.lookup.FindContactByEMailAddress(address, kUsersFolderKey); });
  return entry;
}

void UserLinks::LinkUsers(const Variant& itemOrWrapper, bool forceLink) {
  modQVL::TraceScope trace(n_.tracer, "ClientObject", "LinkUsers");
  // An error outside the steps that pass over their own ends the call
  // silently.
  Try([&] {
    // Having an "Alias" is what tells a wrapper from a bare item.
    if (!n_.fields.PropertyExists(itemOrWrapper, "Alias")) {
      LinkBareItem(itemOrWrapper);
    } else {
      LinkWrapperItem(itemOrWrapper, forceLink);
    }
  });
}

// The e-mail switch decides for every bare item, whatever its class, and forceLink has no say
// here. The link test keeps a repeated call from adding a second link.
void UserLinks::LinkBareItem(const Variant& item) {
  if (!n_.switches.LinkUsersToEMail()) return;
  const Variant entry = GetCurrentUser(true);
  if (!entry.HoldsObject()) return;
  if (!n_.links.LinkExistsByID(item, entry)) n_.links.AddLink(item, entry);
}

// The two named folders are answered before the class is looked at. In other folders a contact is
// refused before LinkUsersTo, so its parameter is neither read nor created for it.
bool UserLinks::LinksUsersOf(const std::string& alias, const Variant& item) {
  if (alias == "Appointments") return n_.switches.LinkUsersToAppointments();
  if (alias == "E-Mail") return n_.switches.LinkUsersToEMail();
  if (UserLinksIsContact(item)) return false;
  return n_.switches.LinkUsersTo(alias);
}

void UserLinks::LinkWrapperItem(const Variant& wrapper, bool forceLink) {
  const std::string alias = runtime::RequireAddinObject<runtime::WrapperFace>(wrapper).Alias();
  if (alias.empty()) return;
  const Variant item = runtime::RequireAddinObject<runtime::WrapperFace>(wrapper).ClassItem();
  const std::int32_t linkCount = GetMember(GetMember(item, "Links"), "Count").ToLong();
  // An item without links goes on only when forced, and then skips the system-link test below.
  // With two links forceLink changes nothing here and HasSystemLinks decides.
  if (linkCount == 0 && !forceLink) return;
  if (!LinksUsersOf(alias, item)) return;
  // Links into the Users folder count; a test that fails counts as yes.
  if (linkCount > 0 && !Holds([&] { return HasSystemLinks(n_.aliases, item, false); })) return;

  std::vector<std::string> ownerNames;
  Variant entry = OwnerEntry(item, ownerNames);
  if (!entry.HoldsObject()) {
    // AssociateUsers would otherwise still see several owners and treat entry as the first of
    // them. For "A;B" with A unknown, the item is joined to the current user alone and B is not
    // looked up.
    ownerNames.clear();
    if (!CurrentUserEntry(entry)) return;
  }
  // CurrentUserEntry returning true means only that the call may go on; the entry can still be
  // missing.
  if (!entry.HoldsObject()) return;

  // The wrapper's EventManager reads "Send" while the users are linked and
  // gets its value back however the linking ends.
  inspectors::EventManagerScope mode(wrapper, kUserLinkEventMode);
  AssociateUsers(item, entry, ownerNames, forceLink);
}

// Fills ownerNames only for an item with an "Owner" property. Such an item never reaches the
// "Organizer" test, even when its owner is empty; the Nothing returned then makes LinkWrapperItem
// fall back to the current user.
Variant UserLinks::OwnerEntry(const Variant& item, std::vector<std::string>& ownerNames) {
  Variant entry = Variant::Nothing();
  if (n_.fields.PropertyExists(item, "Owner")) {
    std::string owner;
    Try([&] {
      bool save = false;
      Variant safe = n_.identity.SafeItem(item, save);
      owner = n_.owners.GetTaskOwner(safe.HoldsObject() ? safe : item);
    });
    if (owner.empty()) return entry;
    // The owner text is not empty here, so there is a first name. "A; B" splits into "A" and " B";
    // the blank before later names is trimmed in AssociateUsers.
    ownerNames = vb::Split(owner, ";");
    return GetUserObjectByName(ownerNames.front(), kUserNameField);
  }
  if (n_.fields.PropertyExists(item, "Organizer")) Try([&] { entry = AppointmentOwnerEntry(item); });
  return entry;
}

// Looks for the owner of the mailbox that holds the item, not for its organizer. When there is an
// info store but its owner name cannot be read, the other way is not tried.
Variant UserLinks::AppointmentOwnerEntry(const Variant& item) {
  std::string ownerName;
  const Variant store = n_.stores.InfoStoreOf(item);
  if (store.HoldsObject()) {
    Try([&] { ownerName = stores::FieldValue(store, stores::tag::kMailboxOwnerName).ToString(); });
  } else {
    // Parent is read before UserLinksText is entered, so an error there does not become "". It
    // ends at the Try in OwnerEntry, which then returns Nothing.
    const std::string itemStore = UserLinksText(GetMember(item, "Parent"), "StoreID");
    const std::string shownStore =
        UserLinksText(GetMember(GetMember(n_.objects.Application, "ActiveExplorer"), "CurrentFolder"), "StoreID");
    // Two unreadable store IDs would be equal as "", hence the test for empty. The owner is asked
    // for only when the item lies in the store the active explorer shows.
    if (!itemStore.empty() && itemStore == shownStore) ownerName = n_.stores.StoreOwnerName(itemStore);
  }
  if (ownerName.empty()) return Variant::Nothing();
  return GetUserObjectByName(ownerName, kUserNameField);
}

bool UserLinks::CurrentUserEntry(Variant& entry) {
  std::optional<AutomationError> error;
  entry = GetCurrentUser(true, &error);
  if (!error) return true;
  const std::string version = UserLinksText(n_.objects.Application, "Version");
  // The description is upper-cased first, so "Access denied" matches. Version "11.0" stops the
  // call with the message, while "12.0" or a different error lets it go on with whatever entry was
  // found.
  if (vb::Like(vb::UCase(error->Description()), "*DENIED*") &&
      (vb::Like(version, "10.*") || vb::Like(version, "11.*"))) {
    runtime::ShowMessage(n_.boxes, kUserLinksSecurityPrompt, win::mb::Critical);
    return false;
  }
  return true;
}

// Errors are not caught here. One raised for an owner ends the whole LinkUsers call, and the
// owners after it in the list are not reached.
void UserLinks::Associate(const Variant& item, const Variant& entry, bool save) {
  inspectors::AssociationItemRequest request;
  request.associating = item;
  request.associated = entry;
  request.saveAssociation = save;
  request.updateIfExists = true;
  request.checkOnly = false;
  request.writeKeyField = true;
  n_.associations.CreateAssociationItem(request);
}

void UserLinks::AssociateUsers(const Variant& item, const Variant& entry, const std::vector<std::string>& ownerNames,
                               bool forceLink) {
  if (ownerNames.size() > 1) {
    // Every owner of a shared task gets the association, saved at once.
    Associate(item, entry, true);
    // Starts at 1 because name 0 is the entry already associated above. "A; B;" gives "A", " B"
    // and "": B is trimmed and looked up, and the empty last part is skipped.
    for (std::size_t i = 1; i < ownerNames.size(); ++i) {
      const std::string ownerName = vb::Trim(ownerNames[i]);
      if (ownerName.empty()) continue;
      const Variant other = GetUserObjectByName(ownerName, kUserNameField);
      if (other.HoldsObject()) Associate(item, other, true);
    }
    return;
  }
  const bool contact = UserLinksIsContact(item);
  std::string entryId;
  Try([&] {
    bool save = false;
    const Variant safe = n_.identity.SafeItem(item, save);
    entryId = n_.entryIds.SafeEntryID(safe.HoldsObject() ? safe : item);
  });
  // The entry ID matters only for contacts: one that has none yet is left alone unless forced.
  // Other items go on to the folder test.
  if (entryId.empty() && !forceLink && contact) return;
  if (contact) {
    Associate(item, entry, false);
    return;
  }
  const bool bothInTheSet = !n_.aliases.GetAliasByFolder(GetMember(item, "Parent")).empty() &&
                            !n_.aliases.GetAliasByFolder(GetMember(entry, "Parent")).empty();
  // forceLink stands in for the condition that both folders have an alias, but not for the link
  // test, so a forced call does not associate a pair that is already linked.
  if ((bothInTheSet || forceLink) && !n_.links.LinkExistsByID(item, entry)) Associate(item, entry, false);
}

// Only appointments have a switch of their own here; e-mail goes through the general one, unlike
// in LinksUsersOf.
bool UserLinks::LinksRecipientsOf(const std::string& alias) {
  if (alias == "Appointments") return n_.switches.LinkRecipientsToAppointments();
  return n_.switches.LinkRecipientsTo(alias);
}

Variant UserLinks::RecipientEntry(const Variant& recipient, const std::string& usersAlias) {
  // A recipient is one of the users only by address: a display name is the
  // sender's own text, and an outsider who writes a user's name in it must
  // not become that user. A lookup that fails finds no one.
  const Variant entry = ValueOr([&] { return GetMember(recipient, "AddressEntry"); }, Variant::Nothing());
  std::string address = UserLinksText(entry, "Address");
  // A recipient never resolved has no entry; its own address still counts.
  if (address.empty()) address = UserLinksText(recipient, "Address");
  if (address.empty()) return Variant::Nothing();
  return ValueOr([&] { return n_.lookup.FindContactByEMailAddress(address, usersAlias); }, Variant::Nothing());
}

void UserLinks::LinkRecipients(const Variant& wrapper) {
  modQVL::TraceScope trace(n_.tracer, "ClientObject", "LinkRecipients");
  // The early returns inside leave without an error, so an item that does not qualify is passed
  // over with no message.
  const std::optional<AutomationError> error = CaughtError([&] {
    if (!wrapper.HoldsObject()) return;
    const Variant item = runtime::RequireAddinObject<runtime::WrapperFace>(wrapper).ClassItem();
    if (!item.HoldsObject()) return;
    if (GetMember(GetMember(item, "Links"), "Count").ToLong() == 0) return;
    if (!n_.fields.PropertyExists(wrapper, "Alias")) return;
    if (!LinksRecipientsOf(runtime::RequireAddinObject<runtime::WrapperFace>(wrapper).Alias())) return;
    if (!n_.fields.PropertyExists(item, "Recipients")) return;

    const std::string usersAlias = n_.folders.UsersAlias();
    bool save = false;
    const Variant safe = n_.identity.SafeItem(item, save);
    std::vector<Variant> found;
    for (const Variant& recipient : Target(GetMember(safe, "Recipients")).Enumerate()) {
      const Variant entry = RecipientEntry(recipient, usersAlias);
      // Entries are only collected here, so no link is added to the item while its recipients are
      // still being enumerated.
      if (entry.HoldsObject() && !n_.links.LinkExistsByID(item, entry)) found.push_back(entry);
      modQVL::DoEvents(n_.tracer);
    }
    // A user among several recipients is linked once.
    for (const Variant& entry : found) {
      // The test is repeated because found can hold one user twice: both passed the first test
      // before any link existed. After the first AddLink the second copy is seen as linked and
      // skipped.
      if (!n_.links.LinkExistsByID(item, entry)) n_.links.AddLink(wrapper, entry);
    }
  });
  // Links added before the failure are not taken back.
  if (error) runtime::ShowStandardError(n_.boxes, "LinkRecipients", *error);
}

}  // namespace qv::links
