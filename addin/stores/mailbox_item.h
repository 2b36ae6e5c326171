#pragma once
// A public appointment or task is the public copy of an item in some user's
// own Calendar or Tasks folder; this finds that mailbox item (for the item
// routing and the command-bar buttons) and puts the owner's folder in front
// of the user when it lies in another user's mailbox.
#include <string>

#include "addin/runtime/execution_log.h"
#include "addin/runtime/field_prefix.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/session_objects.h"
#include "addin/stores/message_search.h"
#include "platform/automation/variant.h"

namespace qv::stores {

inline constexpr std::int32_t kPR_ACCOUNT = 0x3A00001E;
inline constexpr std::int32_t kPR_7BIT_DISPLAY_NAME = 0x39FF001E;
inline constexpr std::int32_t kPR_MAILBOX_OWNER_NAME = 0x661C001E;

// What the search needs of the store classification, the mail linking and
// the folder conversions.
class MailboxOwners {
 public:
  virtual ~MailboxOwners() = default;
  // The CDO info store of a StoreID, or Nothing.
  virtual Variant GetInfoStoreFromID(const std::string& storeId) = 0;
  // The address entry of a mailbox store's owner (its Fields read
  // PR_ACCOUNT), or Nothing.
  virtual Variant GetStoreOwnerAddressEntry(const std::string& storeId) = 0;
  // A resolved recipient for a name or address, or Nothing.
  virtual Variant ResolveRecipient(const std::string& nameOrAddress) = 0;
  // The CDO folder of a client folder.
  virtual Variant OutlookFolder2MapiFolder(const Variant& folder) = 0;
};

class MailboxItems {
 public:
  MailboxItems(modQVL::ExecutionLog& tracer, const runtime::SessionObjects& objects, runtime::ItemFields& fields,
               runtime::FieldPrefix& prefix, runtime::ItemIdentity& identity, MessageSearch& search,
               MailboxOwners& owners)
      : tracer_(tracer),
        objects_(objects),
        fields_(fields),
        prefix_(prefix),
        identity_(identity),
        search_(search),
        owners_(owners) {}

  // The mailbox item (a client item) of a public appointment ("IPM.
  // Appointment*": Calendar) or task ("IPM.Task*": Tasks): first the user's
  // own folder by search key; then, through the item's StoreID user
  // property (prefix + "StoreID"), the owner's shared folder - by search
  // key when the owner's store opens and its owner resolves, else by
  // "qvSearchKey" through the owner's account, and then the owner's folder
  // is shown (an explorer already on it is brought up, else a new one
  // opened). Nothing for anything else or when a step fails; never raises.
  Variant GetMailBoxItemFromPublic(const Variant& item);

 private:
  Variant NameSpace();
  Variant SharedFolder(const std::string& owner, std::int32_t number);
  Variant ByOwnersAccount(const Variant& item, const std::string& storeId, std::int32_t number);
  void ShowOwnersFolder(const Variant& folder);

  modQVL::ExecutionLog& tracer_;
  const runtime::SessionObjects& objects_;
  runtime::ItemFields& fields_;
  runtime::FieldPrefix& prefix_;
  runtime::ItemIdentity& identity_;
  MessageSearch& search_;
  MailboxOwners& owners_;
};

}  // namespace qv::stores
