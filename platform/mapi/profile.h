#pragma once
// A profile: the stores a user works with (mailbox, public folders, any
// number of store files), the address book and the current user, and the
// connection state the mail client reports.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/mapi/addressbook.h"
#include "platform/mapi/fwd.h"
#include "platform/mapi/store.h"

namespace qv::mapi {

// The mail client's connection modes (ExchangeConnectionMode).
enum ConnectionMode : int {
  olNoExchange = 0,
  olOffline = 100,
  olCachedOffline = 200,
  olDisconnected = 300,
  olCachedDisconnected = 400,
  olCachedConnectedHeaders = 500,
  olCachedConnectedDrizzle = 600,
  olCachedConnectedFull = 700,
  olOnline = 800,
};

class Profile : public std::enable_shared_from_this<Profile> {
 public:
  // A profile without a directory: its stores live in memory.
  static std::shared_ptr<Profile> InMemory();
  // A profile kept in `directory`: "mailbox.qvstore" and, with `withPublic`,
  // "public.qvstore" are created on first use; "stores.list" names the store
  // files attached to it, one path a line.
  // A listed file that has gone is dropped from the list; one that cannot
  // be opened (damaged, someone else's, refused by the system) is passed
  // over - the profile opens without it, it stays listed, and
  // OpeningProblems() names it and says why.
  // `publicStore` names the public store's file when it is not the
  // profile's own "public.qvstore": a file several profiles (several users
  // of one machine) share. It is made on first use as the profile's own is;
  // when two programs start on a new one at once, one makes it and the other
  // waits and opens it. A file on a network file system is refused
  // (MAPI_E_NO_ACCESS), since SQLite's write-ahead log needs memory shared
  // by every program that opens the file.
  static std::shared_ptr<Profile> OpenDirectory(const std::string& directory, StoreOptions mailbox = {},
                                                bool withPublic = true, const std::string& publicStore = {});
  // What OpenDirectory passed over, one sentence each naming the file.
  const std::vector<std::string>& OpeningProblems() const { return problems_; }

  // While one lives, store files attached to the profile are attached for
  // the task at hand only: should the program end before it does (a kill,
  // a crash), the next opening of the profile no longer lists them. Those
  // still attached when the last one ends stay, as any attachment does.
  // (Their names are kept in "stores.temporary" until then.)
  class TemporaryAttachments {
   public:
    explicit TemporaryAttachments(Profile& profile);
    ~TemporaryAttachments();
    TemporaryAttachments(const TemporaryAttachments&) = delete;
    TemporaryAttachments& operator=(const TemporaryAttachments&) = delete;

   private:
    std::shared_ptr<Profile> profile_;
  };

  const std::string& Directory() const { return directory_; }

  // A new store of this profile: in memory, or a file in the profile directory.
  StorePtr CreateStore(StoreKind kind, StoreOptions options = {});
  // Adds an open store.
  StorePtr AddStore(StorePtr store);
  // Attaches an existing store file (the one already attached when the same
  // path is given twice). Refuses foreign files (MAPI_E_CORRUPT_DATA).
  StorePtr AttachStoreFile(const std::string& path);
  // Creates a new store file at `path` and attaches it.
  StorePtr CreateStoreFile(const std::string& path, StoreOptions options = {});
  // MAPI_E_NOT_FOUND when the store is not in the profile.
  void DetachStore(const Store& store);

  const std::vector<StorePtr>& Stores() const { return stores_; }
  // The mailbox; else the first store file. MAPI_E_NOT_FOUND when none.
  StorePtr DefaultStore() const;
  StorePtr PublicStore() const;  // nullptr when the profile has none
  // By store entry id (exact bytes); nullptr when none.
  StorePtr FindStore(const Bytes& storeId) const;
  // The store whose provider uid the entry id carries; nullptr when none.
  StorePtr StoreOf(const Bytes& entryId) const;

  // By entry id, in the given store or (storeId empty) in whichever store
  // owns the id. MAPI_E_INVALID_ENTRYID for ids of no store, MAPI_E_NOT_FOUND
  // for ids of nothing.
  FolderPtr OpenFolder(const Bytes& entryId, const Bytes& storeId = {}) const;
  MessagePtr OpenMessage(const Bytes& entryId, const Bytes& storeId = {}) const;
  // The store those two look in, with their failures for an id of no store.
  StorePtr StoreToOpen(const Bytes& entryId, const Bytes& storeId = {}) const;

  bool Offline() const { return offline_; }
  void SetOffline(bool offline);
  int ConnectionMode() const { return connectionMode_; }
  void SetConnectionMode(int mode) { connectionMode_ = mode; }

  // The entry of an address-book id (AddressBook::FindById); for one of the
  // user's own distribution lists, with the members its item holds now (its
  // recipient rows, each by address, else by name; none when the item has
  // gone).
  std::optional<AddressEntry> FindAddressEntry(const Bytes& id) const;
  // Resolves a name as a recipient: the user's own distribution list of that
  // name (the subject of a list item in the default store's Contacts,
  // without regard to case) first, else the address book (AddressBook::TryResolve).
  std::optional<AddressEntry> TryResolveRecipient(std::string_view text) const;
  // The members of a distribution list, each resolved through the address
  // book (an address it cannot resolve is left out); none for an entry that
  // is no list.
  std::vector<AddressEntry> ListMembers(const AddressEntry& list) const;

  AddressBook& Book() { return book_; }
  const AddressBook& Book() const { return book_; }
  const AddressEntry& CurrentUser() const { return user_; }
  // Sets the user and adds them to the global address list when missing.
  void SetCurrentUser(AddressEntry user);

 private:
  void SaveStoreList() const;

  std::string directory_;
  std::vector<StorePtr> stores_;
  std::vector<std::string> attachedFiles_;
  std::vector<std::string> passedOver_;  // listed, not opened this time
  std::vector<std::string> problems_;
  std::vector<std::string> temporary_;   // attached under TemporaryAttachments
  int temporaryDepth_ = 0;
  bool offline_ = false;
  int connectionMode_ = olOnline;
  AddressBook book_;
  AddressEntry user_;
};

}  // namespace qv::mapi
