#pragma once
// The address book: the current user and a global address list, with
// resolution of names and addresses.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/mapi/propmap.h"
#include "platform/mapi/propvalue.h"

namespace qv::mapi {

struct AddressEntry {
  std::string name;     // PR_DISPLAY_NAME
  std::string type;     // PR_ADDRTYPE: "EX", "SMTP", or "MAPIPDL" for a personal distribution list
  std::string address;  // PR_EMAIL_ADDRESS: the X.500 path for "EX", else the SMTP address
  std::string smtp;     // PR_SMTP_ADDRESS
  std::string account;  // PR_ACCOUNT (the alias)
  std::string company;  // PR_COMPANY_NAME
  std::string title;    // PR_TITLE
  std::vector<std::string> proxies;  // PR_EMS_AB_PROXY_ADDRESSES ("SMTP:a@b", "smtp:c@d", "X500:...")
  std::vector<std::string> members;  // a distribution list's member addresses
  bool isList = false;

  // A personal distribution list: a list item of the user's own Contacts
  // (message class IPM.DistList), its subject as name. Its address is the
  // item's entry id in hexadecimal; its members are read from the item's
  // recipient rows when the entry is looked up (Profile::FindAddressEntry).
  static AddressEntry PersonalList(const std::string& name, const Bytes& listEntryId);
  bool IsPersonalList() const { return type == "MAPIPDL"; }

  // An Exchange user of organisation `org`: address "/o=org/ou=site/cn=Recipients/cn=alias",
  // SMTP address and a primary "SMTP:" proxy.
  static AddressEntry Exchange(const std::string& name, const std::string& alias, const std::string& smtp,
                               const std::string& org = "Quorvel", const std::string& site = "First Site");
  static AddressEntry Smtp(const std::string& name, const std::string& address);

  // The entry's address-book id: an Exchange entry carries its X.500 path, a
  // one-off entry its name, type and address.
  Bytes EntryId() const;
  // Its properties, as the faces read them through Fields.
  PropMap Props() const;
  std::optional<PropValue> Get(PropTag tag) const { return Props().Get(tag); }
};

class AddressBook {
 public:
  AddressBook() = default;
  AddressBook(const AddressBook&) = default;
  AddressBook(AddressBook&&) = default;
  // A book put in the place of this one changes its entries as a whole:
  // its count of changes goes on from the larger of the two.
  AddressBook& operator=(const AddressBook& other);
  AddressBook& operator=(AddressBook&& other) noexcept;
  ~AddressBook() = default;

  void Add(AddressEntry e);
  // Moves with every change of the entries (one added, the whole book
  // replaced) and with nothing else, so that what was resolved against the
  // book can be kept while it stays.
  std::uint64_t Changes() const { return changes_; }
  const std::vector<AddressEntry>& GlobalList() const { return gal_; }
  std::string GlobalListName() const { return "Global Address List"; }
  // By address-book id; one-off ids decode to the entry they describe.
  std::optional<AddressEntry> FindById(const Bytes& id) const;

  // Resolves a name or address: an exact match (without regard to case) on
  // display name, alias, SMTP address, X.500 address or any proxy address
  // ("SMTP:" prefix optional); else the one entry whose name begins with the
  // text; else, for text that looks like an e-mail address, a one-off SMTP
  // entry. MAPI_E_AMBIGUOUS_RECIP when several entries fit equally,
  // MAPI_E_NOT_FOUND when none does.
  AddressEntry Resolve(std::string_view text) const;
  std::optional<AddressEntry> TryResolve(std::string_view text) const;

 private:
  std::vector<AddressEntry> gal_;
  std::uint64_t changes_ = 0;
};

}  // namespace qv::mapi
