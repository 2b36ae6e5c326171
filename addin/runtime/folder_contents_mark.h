#pragma once
// A mark of a client folder's contents, so that what was read from its
// items can be kept while they stay as they were: two marks of one folder
// are equal only when no item of it was saved, moved in or out or deleted
// through the store object that holds it, and no other connection to the
// store committed, in between.
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/automation/variant.h"

namespace qv::runtime {

struct FolderContentsMark {
  std::weak_ptr<const void> store;
  std::int64_t folder = 0;
  std::uint64_t changes = 0;
  std::int64_t dataVersion = 0;

  // A store closed since, or another store made at its address, is never
  // the same store.
  bool SameAs(const FolderContentsMark& other) const {
    return !store.expired() && !store.owner_before(other.store) && !other.store.owner_before(store) &&
           folder == other.folder && changes == other.changes && dataVersion == other.dataVersion;
  }
};

// The mark of a client folder of the mail client (outlook::Folder over a
// stored folder); nothing for any other object, and nothing while its store
// is inside a transaction, whose writes may yet be undone.
std::optional<FolderContentsMark> ClientFolderContentsMark(const Variant& folder);

// A mark of what the address book resolves a name or an address against:
// its entries and the user's own distribution lists (the items of the
// default store's Contacts). Two marks are equal only when no entry was
// added or replaced and no item of that Contacts folder was saved, moved
// or deleted (here or by another connection) in between.
struct AddressBookMark {
  std::weak_ptr<const void> profile;
  std::uint64_t entries = 0;
  FolderContentsMark lists;

  bool SameAs(const AddressBookMark& other) const {
    return !profile.expired() && !profile.owner_before(other.profile) && !other.profile.owner_before(profile) &&
           entries == other.entries && lists.SameAs(other.lists);
  }
};

// The mark of the address book of the profile a client folder belongs to;
// nothing for any other object, without a default store or its Contacts
// folder, and while that store is inside a transaction.
std::optional<AddressBookMark> ClientAddressBookMark(const Variant& folder);

}  // namespace qv::runtime
