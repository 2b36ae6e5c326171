#pragma once
// The address cache of the contact lookup: which item an e-mail address (or
// a search key) was last found as, so that a repeated lookup of the same
// address needs no folder search. It is kept for the session while the
// parameter "Cache Contact E-Mail Addresses" is on, made on first use and
// let go as soon as the parameter reads off.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "addin/runtime/folder_aliases.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/item_lookup.h"
#include "addin/runtime/shared_changes.h"
#include "platform/automation/variant.h"

namespace qv::mail {

// What the cache asks of the session: the parameter.
class AddressCacheSources {
 public:
  virtual ~AddressCacheSources() = default;
  // The loaded parameter "Cache Contact E-Mail Addresses".
  virtual bool CacheContactAddresses() = 0;
};

// One row of the cache.
struct CachedAddress {
  std::string alias;
  std::string emailAddress;
  std::string entryId;
  std::string searchKey;
};

class AddressCache {
 public:
  // `aliases`: ClientObject.GetAliasByFolder, for the alias of the folder
  // holding an item.
  // `lookup`: the cached items found again by EntryID (in the root folder's
  // store).
  // `shared`: other users' commits to the shared store, as the session has
  // learnt them; without it (a store of one user) no other user changes an
  // address.
  AddressCache(AddressCacheSources& sources, runtime::ItemLookup& lookup, runtime::ItemIdentity& identity,
               runtime::FolderAliases& aliases, const runtime::SharedChanges* shared = nullptr)
      : sources_(sources), lookup_(lookup), identity_(identity), aliases_(aliases), shared_(shared) {}

  // Whether the cache holds rows to look in: the parameter is on and a row
  // was added since it went on.
  bool Exists();

  // FindCachedFile(alias, address, search key): the item of the one row
  // whose EmailAddress (or, without an address, whose SearchKey) equals the
  // value, compared without regard to case; the alias is not used. A row
  // whose item cannot be opened is dropped; two or more rows for the value
  // are all dropped (the cache cannot tell which is meant). Once another
  // user has committed to the shared store, a row found by address is
  // trusted only after its item, as stored now, was seen to hold the
  // address (Email1Address to Email3Address): a contact another user gave
  // another address is no longer found under the old one (its row is
  // dropped, and the lookup searches). Nothing without
  // an address and a key, without a match, and while the cache is off.
  // Never raises.
  Variant FindCachedFile(const std::string& alias, const std::string& address, const std::string& searchKey);

  // AddCachedFile(item, address): records the item under the address while
  // the parameter is on. An empty address is first replaced, in the
  // caller's variable too, by the item's Email1Address (read through its
  // safe item). Nothing changes when a row has that address already (or,
  // with no address, the item's EntryID); "type:address" is compared as the
  // address alone, the form the row keeps, in the lookup too. The new row
  // holds the item's EntryID, the address (for "type:address" the part after
  // the type), the
  // empty text when the item's own Email1Address is empty, the item's
  // search key and the alias of its folder. Failing steps are passed over.
  void AddCachedFile(const Variant& item, std::string& address);

  // The rows, oldest first (none while the cache does not exist).
  const std::vector<CachedAddress>& Rows() const { return rows_ ? *rows_ : noRows_; }

  // SetupCacheRS: an empty cache in place of the rows, whatever the
  // parameter says.
  void SetupCacheRS() {
    rows_.emplace();
    ++additions_;
  }
  // Whether the cache was built or loaded (and not let go since).
  bool Loaded() const { return rows_.has_value(); }
  // The rows read from the stored form take the place of those in memory.
  void ReplaceRows(std::vector<CachedAddress> rows) {
    rows_ = std::move(rows);
    ++additions_;
  }
  // Moves whenever a row is added or the rows are replaced: only then can
  // an address the cache did not find be found in it (rows dropped find
  // less). Whether the cache is used at all is Exists' to say.
  std::uint64_t Additions() const { return additions_; }
  // The parameter, read at each use: off lets go of the rows.
  bool SwitchedOn();

 private:

  AddressCacheSources& sources_;
  runtime::ItemLookup& lookup_;
  runtime::ItemIdentity& identity_;
  runtime::FolderAliases& aliases_;
  // Whether the item, as stored now, holds the row's address.
  bool StillHolds(const Variant& item, const std::string& address);

  std::optional<std::vector<CachedAddress>> rows_;
  std::uint64_t additions_ = 0;
  const std::vector<CachedAddress> noRows_;
  runtime::SharedChangesMark shared_;
  // Another user has committed since the session started: rows read before
  // may be older than an address they changed.
  bool othersCommitted_ = false;
  // The EntryIDs whose rows were added or found true since the last commit
  // of another user.
  std::set<std::string> confirmed_;
};

}  // namespace qv::mail
