/*
 * Answers lookups of an e-mail address or search key from rows in memory, and weeds out rows on
 * the way. Lookups and additions go through SwitchedOn first, which can drop the rows, so they are
 * touched only after it. A matching row is just a hint: its item is opened by EntryID, and an
 * address match may also be read again through StillHolds before the item is returned.
 * AddCachedFile appends rows and marks them confirmed, which spares the next lookup that reading.
 */
#include "addin/mail/address_cache.h"

#include <algorithm>

#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::mail {

namespace {

bool CacheSameText(const std::string& a, const std::string& b) { return vb::LCase(a) == vb::LCase(b); }

// "SMTP:someone@example.com" is kept as the address alone.
std::string CacheAddressWithoutType(const std::string& address) {
  // For "SMTP:a@b" the colon is at 4 and the rest from 5 is kept. For "SMTP:a@b:x" the second
  // colon is at 8, so 8 - 4 - 1 = 3 characters remain: "a@b". Text without a colon comes back
  // unchanged.
  const auto first = address.find(':');
  if (first == std::string::npos) return address;
  const auto second = address.find(':', first + 1);
  return address.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
}

}  // namespace

bool AddressCache::SwitchedOn() {
  // A parameter that cannot be read counts as off, and so drops the rows too.
  const bool on = ValueOr([&] { return sources_.CacheContactAddresses(); }, false);
  if (!on) rows_.reset();
  return on;
}

bool AddressCache::Exists() { return SwitchedOn() && rows_.has_value(); }

Variant AddressCache::FindCachedFile(const std::string&, const std::string& address, const std::string& searchKey) {
  if (!Exists()) return Variant::Nothing();
  if (address.empty() && searchKey.empty()) return Variant::Nothing();
  std::vector<CachedAddress>& rows = *rows_;
  const bool byAddress = !address.empty();
  // The row keeps "SMTP:a@b" as "a@b": looked up in the same form.
  const std::string stored = CacheAddressWithoutType(address);
  // The search key counts only when no address was given; with both, the address alone decides.
  auto matches = [&](const CachedAddress& row) {
    return byAddress ? CacheSameText(row.emailAddress, stored) : CacheSameText(row.searchKey, searchKey);
  };
  const auto count = std::count_if(rows.begin(), rows.end(), matches);
  if (count == 0) return Variant::Nothing();
  if (count > 1) {
    std::erase_if(rows, matches);
    return Variant::Nothing();
  }
  const auto row = std::find_if(rows.begin(), rows.end(), matches);
  Variant item = Variant::Nothing();
  // A failing lookup leaves the item as Nothing, which the next test treats as a stale row.
  Try([&] { item = lookup_.GetItemFromID(row->entryId); });
  if (!item.HoldsObject()) {
    rows.erase(row);
    return Variant::Nothing();
  }
  // From the first foreign commit on, othersCommitted_ stays set, and clearing confirmed_ makes
  // address lookups check their rows afresh.
  if (shared_.Moved()) {
    othersCommitted_ = true;
    confirmed_.clear();
  }
  if (byAddress && othersCommitted_ && !confirmed_.count(row->entryId)) {
    if (!StillHolds(item, row->emailAddress)) {
      rows.erase(row);
      return Variant::Nothing();
    }
    confirmed_.insert(row->entryId);
  }
  return item;
}

bool AddressCache::StillHolds(const Variant& item, const std::string& address) {
  return ValueOr(
      [&] {
        bool save = false;
        const Variant safe = identity_.SafeItem(item, save);
        for (const char* field : {"Email1Address", "Email2Address", "Email3Address"}) {
          std::string held;
          // Each field has its own Try, so one that cannot be read leaves the text empty and the
          // next is still tried.
          Try([&] { held = GetMember(safe, field).ToString(); });
          if (!held.empty() && CacheSameText(CacheAddressWithoutType(held), address)) return true;
        }
        return false;
      },
      false);
}

void AddressCache::AddCachedFile(const Variant& item, std::string& address) {
  if (!SwitchedOn() || !item.HoldsObject()) return;
  // An address a row has already changes nothing: the item is not read.
  if (!address.empty() && rows_) {
    const std::string given = CacheAddressWithoutType(address);
    if (std::any_of(rows_->begin(), rows_->end(),
                    [&](const CachedAddress& row) { return CacheSameText(row.emailAddress, given); })) {
      return;
    }
  }
  std::string ownAddress;
  Try([&] {
    bool save = false;
    const Variant safe = identity_.SafeItem(item, save);
    ownAddress = GetMember(safe, "Email1Address").ToString();
  });
  if (address.empty()) address = ownAddress;
  const std::string entryId = ValueOr([&] { return GetMember(item, "EntryID").ToString(); }, std::string());
  if (!rows_) rows_.emplace();
  std::vector<CachedAddress>& rows = *rows_;
  // Compared in the form the row keeps: "SMTP:a@b" found as "a@b" is no
  // second row of the same address.
  const std::string stored = CacheAddressWithoutType(address);
  const bool known = std::any_of(rows.begin(), rows.end(), [&](const CachedAddress& row) {
    // Without any address the EntryID is the only thing left to tell a duplicate by.
    return address.empty() ? CacheSameText(row.entryId, entryId) : CacheSameText(row.emailAddress, stored);
  });
  if (known) return;
  CachedAddress row;
  row.entryId = entryId;
  if (!ownAddress.empty()) row.emailAddress = stored;
  Try([&] { row.searchKey = identity_.SearchKey(item); });
  Try([&] { row.alias = aliases_.GetAliasByFolder(GetMember(item, "Parent")); });
  // Has to come before the push_back, which moves the EntryID out of the row.
  confirmed_.insert(row.entryId);
  rows.push_back(std::move(row));
  ++additions_;
}

}  // namespace qv::mail
