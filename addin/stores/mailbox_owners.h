#pragma once
// The store classification, the mail linking's address book and the folder
// conversions as the search for a public item's mailbox copy asks them
// (MailboxOwners). The store ID that search is given comes from a user
// property of the item, which any user can edit: only a mailbox store of
// this profile is opened for it.
#include <string>

#include "addin/stores/folder_conversion.h"
#include "addin/stores/mailbox_item.h"
#include "addin/stores/store_classification.h"
#include "addin/stores/store_neighbours.h"

namespace qv::stores {

class ProfileMailboxOwners : public MailboxOwners {
 public:
  ProfileMailboxOwners(StoreClassification& classes, FolderConversion& conversion, AddressBookAccess& addresses)
      : classes_(classes), conversion_(conversion), addresses_(addresses) {}

  // MailboxStoreOfProfile: raises 5 for an ID of no mailbox store of this
  // profile (the public store, a personal folders file, any other text).
  Variant GetInfoStoreFromID(const std::string& storeId) override { return classes_.MailboxStoreOfProfile(storeId); }
  Variant GetStoreOwnerAddressEntry(const std::string& storeId) override {
    return classes_.GetStoreOwnerAddressEntry(storeId);
  }
  Variant ResolveRecipient(const std::string& nameOrAddress) override {
    return addresses_.ResolveRecipient(nameOrAddress, true);
  }
  Variant OutlookFolder2MapiFolder(const Variant& folder) override {
    Variant session = Variant::Nothing();
    return conversion_.OutlookFolder2MapiFolder(folder, session);
  }

 private:
  StoreClassification& classes_;
  FolderConversion& conversion_;
  AddressBookAccess& addresses_;
};

}  // namespace qv::stores
