/*
 * Finds the mailbox copy of an appointment or task by its search key. GetMailBoxItemFromPublic
 * looks in the user's own default folder first, then in the shared default folder of the owner
 * whose store ID the item carries. ByOwnersAccount takes over when that store cannot be opened or
 * its owner cannot be resolved, and asks for the shared folder by account name. Only this last way
 * also brings the folder up on the screen, through ShowOwnersFolder.
 */
#include "addin/stores/mailbox_item.h"

#include "addin/runtime/trace_execution.h"
#include "addin/stores/mapi_message.h"
#include "platform/automation/object.h"
#include "platform/automation/progid.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/windows/desktop.h"
#include "platform/windows/window_registry.h"

namespace qv::stores {

namespace {

constexpr std::int32_t kMailboxCalendar = 9;
constexpr std::int32_t kMailboxTasks = 13;
constexpr std::int32_t kMailboxNormalDisplay = 0;

std::string MailboxFieldText(const Variant& object, std::int32_t tag) {
  return ValueOr(
      [&] {
        // The field may arrive as an object with a Value or as the bare value; both end as text,
        // and a failure gives the empty text.
        Variant field = GetMember(object, "Fields", {Variant::Long(tag)});
        return (field.IsObject() ? GetMember(field, "Value") : field).ToString();
      },
      std::string());
}

}  // namespace

Variant MailboxItems::NameSpace() { return CallMember(objects_.Application, "GetNamespace", {Variant("MAPI")}); }

// Errors pass through to the two callers, which both run this inside Try.
Variant MailboxItems::SharedFolder(const std::string& owner, std::int32_t number) {
  Variant recipient = CallMember(NameSpace(), "CreateRecipient", {Variant(owner)});
  return CallMember(NameSpace(), "GetSharedDefaultFolder", {recipient, Variant::Long(number)});
}

Variant MailboxItems::GetMailBoxItemFromPublic(const Variant& item) {
  modQVL::TraceScope trace(tracer_, "modQVL", "GetMailBoxItemFromPublic");
  if (!item.HoldsObject()) return Variant::Nothing();
  // The folder number also tells whether the item qualifies: "IPM.Task.Extra" gives 13, while
  // another class, or one that cannot be read, leaves 0 and ends the method.
  std::int32_t number = 0;
  Try([&] {
    const std::string messageClass = GetMember(item, "MessageClass").ToString();
    if (vb::Like(messageClass, "IPM.Appointment*")) number = kMailboxCalendar;
    else if (vb::Like(messageClass, "IPM.Task*")) number = kMailboxTasks;
  });
  if (number == 0) return Variant::Nothing();
  Variant own = Variant::Nothing();
  Try([&] { own = CallMember(NameSpace(), "GetDefaultFolder", {Variant::Long(number)}); });
  if (!own.HoldsObject()) return Variant::Nothing();

  // The user's own copy.
  const std::string key = ValueOr([&] { return identity_.SearchKey(item); }, std::string());
  Variant found = Variant::Nothing();
  Try([&] { found = search_.FindMessageByKeyField(kKeySearchKey, key, own, true, false); });
  if (found.HoldsObject()) return found;

  // The owner's store, named by the item's StoreID user property.
  std::string storeId;
  Try([&] {
    const std::string property = prefix_.Prefix() + "StoreID";
    storeId = fields_.FormFieldValue(item, property).Text();
    // The MAPI field of the same name is asked only when the form field is empty.
    if (storeId.empty()) storeId = fields_.MAPIFieldValue(item, property).Text();
  });
  if (storeId.empty()) return Variant::Nothing();
  Variant store = Variant::Nothing();
  Try([&] { store = owners_.GetInfoStoreFromID(storeId); });
  // The store ID is still of use when the store itself does not open, because the owner's address
  // entry can be looked up from it.
  if (!store.HoldsObject()) return ByOwnersAccount(item, storeId, number);

  const std::string owner = MailboxFieldText(store, kPR_MAILBOX_OWNER_NAME);
  Variant resolved = Variant::Nothing();
  Try([&] { resolved = owners_.ResolveRecipient(owner); });
  if (!resolved.HoldsObject()) return ByOwnersAccount(item, storeId, number);
  Try([&] {
    // The shared folder comes from the client's NameSpace and is converted to CDO before this
    // search.
    Variant cdoFolder = owners_.OutlookFolder2MapiFolder(SharedFolder(owner, number));
    found = search_.FindMessageByKeyField(kKeySearchKey, key, cdoFolder, true, false);
  });
  return found.HoldsObject() ? found : Variant::Nothing();
}

Variant MailboxItems::ByOwnersAccount(const Variant& item, const std::string& storeId, std::int32_t number) {
  // Takes the store ID the conversion may write back; the owner is looked up from the `storeId`
  // parameter instead.
  std::string ignored;
  Variant message = Variant::Nothing();
  Try([&] { message = OutlookMessage2MapiMessage(objects_, item, ignored); });
  if (!message.HoldsObject()) return Variant::Nothing();
  std::string account;
  Try([&] { account = MailboxFieldText(owners_.GetStoreOwnerAddressEntry(storeId), kPR_ACCOUNT); });
  const std::string key = ValueOr([&] { return identity_.SearchKey(message); }, std::string());
  // The account names the folder and the key names the item, so without either there is nothing to
  // search for.
  if (account.empty() || key.empty()) return Variant::Nothing();
  std::string me;
  Try([&] { me = MailboxFieldText(Variant(CreateObject("Redemption.SafeCurrentUser")), kPR_7BIT_DISPLAY_NAME); });
  // The caller has already searched the user's own folder, so an owner who is the user ends the
  // search. If the user's name could not be read, `me` is empty, differs from the account, and the
  // search goes on.
  if (account == me) return Variant::Nothing();

  Variant folder = Variant::Nothing();
  Try([&] { folder = SharedFolder(account, number); });
  if (!folder.HoldsObject()) return Variant::Nothing();
  Variant found = Variant::Nothing();
  Try([&] { found = search_.FindMessageByKeyField("qvSearchKey", key, folder, true, false); });
  if (!found.HoldsObject()) return Variant::Nothing();
  // Done only after the item was found, so an unsuccessful search leaves the windows as they were.
  ShowOwnersFolder(folder);
  return found;
}

void MailboxItems::ShowOwnersFolder(const Variant& folder) {
  const std::string folderId = ValueOr([&] { return GetMember(folder, "EntryID").ToString(); }, std::string());
  bool shown = false;
  Try([&] {
    Variant explorers = GetMember(objects_.Application, "Explorers");
    const long count = GetMember(explorers, "Count").ToLong();
    for (long i = 1; i <= count && !shown; ++i) {
      // Each explorer has a Try of its own, so one that cannot be read is passed over and the loop
      // goes on to the next.
      Try([&] {
        Variant explorer = CallMember(explorers, "Item", {Variant::Long(static_cast<std::int32_t>(i))});
        if (GetMember(GetMember(explorer, "CurrentFolder"), "EntryID").ToString() != folderId) return;
        win::WindowRegistry& windows = win::CurrentDesktop().Windows();
        // The window is looked up by the explorer's caption. When none is found, `shown` stays
        // False and the remaining explorers are still tried.
        win::WindowHandle window = windows.FindWindow(std::nullopt, GetMember(explorer, "Caption").ToString());
        if (window == 0) return;
        windows.Show(window, true);
        shown = true;
      });
    }
  });
  if (shown) return;
  // No open window could be shown, so a new one is opened on the folder. A failure here is
  // swallowed, and the caller still returns the item it found.
  Try([&] {
    Variant explorer = CallMember(GetMember(objects_.Application, "Explorers"), "Add",
                                  {folder, Variant::Long(kMailboxNormalDisplay)});
    CallMember(explorer, "Activate");
  });
}

}  // namespace qv::stores
