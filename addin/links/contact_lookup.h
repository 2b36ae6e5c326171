#pragma once
// Contact lookup: the contact or user that belongs to a name or an e-mail
// address (ClientObject's FindContactByProperty and
// FindContactByEMailAddress), whether one folder lies above another in the
// folder set (IsAncestorFolder), and the items of a folder whose one
// property equals a value, searched through a MAPI table
// (FindItemsByProperty).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "addin/runtime/execution_log.h"
#include "addin/runtime/folder_contents_mark.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"
#include "addin/stores/folder_conversions.h"
#include "addin/stores/folder_set_view.h"
#include "addin/stores/message_search.h"
#include "addin/stores/store_neighbours.h"
#include "addin/stores/value_cache.h"
#include "platform/automation/error.h"
#include "platform/automation/variant.h"

namespace qv::links {

// The field of a contact's first e-mail address (PSETID_Address 0x8083) in
// the form the key-field search takes.
inline constexpr const char* kEmail1AddressKeyField = "{0420060000000000C000000000000046}0x8083";
// The public-strings property set of named text properties.
inline constexpr const char* kPublicStringsSet = "{00020329-0000-0000-C000-000000000046}";

// The address cache of the mail linking, as the lookup asks it.
class ContactAddressCache {
 public:
  virtual ~ContactAddressCache() = default;
  // The cache is on and holds rows.
  virtual bool Exists() = 0;
  // The item cached under the address (or, without one, the search key);
  // Nothing when there is none.
  virtual Variant FindCachedFile(const std::string& alias, const std::string& address,
                                 const std::string& searchKey) = 0;
  // Records the item under the address; an empty address becomes the
  // item's Email1Address (in the caller's variable too).
  virtual void AddCachedFile(const Variant& item, std::string& address) = 0;
  // A count that moves whenever a row is added or the rows are replaced
  // (mail::AddressCache::Additions); nothing when the cache cannot tell,
  // and then no answer that read it is kept.
  virtual std::optional<std::uint64_t> Additions() { return std::nullopt; }
};

// GetUserSMTPAddress: the current user's Internet address.
class CurrentUserAddress {
 public:
  virtual ~CurrentUserAddress() = default;
  virtual std::string UserSMTPAddress() = 0;
};

// What the lookup asks of the store session beyond its folder conversions.
class ContactLookupStores {
 public:
  virtual ~ContactLookupStores() = default;
  // The folder's items sorted once on each field, so that the client
  // indexes them (SortFolderBy).
  virtual void SortFolderBy(const Variant& folder, const std::vector<std::string>& fields) = 0;
  // The object lies in a personal folders file (IsPSTstore).
  virtual bool IsPSTstore(const Variant& object) = 0;
  // clsCDO.OnLine.
  virtual bool WorksOnline() = 0;
  // A cached copy of a public folder has been synchronised.
  virtual bool IsFolderSynchronized(const Variant& folder) = 0;
};

// IsAncestorFolder, as the item windows' association code asks it.
class FolderAncestry {
 public:
  virtual ~FolderAncestry() = default;
  virtual bool IsAncestorFolder(const Variant& first, const Variant& second) = 0;
};

struct ContactLookupNeighbours {
  // Folder classes and folders by alias, the class of a folder.
  stores::FolderSet& folders;
  // IsSameFolderOrItem and ResolveFolder.
  stores::FolderConversions& conversions;
  ContactLookupStores& stores;
  // The sort marks ("Sort <folder EntryID> - <field>").
  stores::SessionValueCache& values;
  // ResolveRecipient.
  stores::AddressBookAccess& addresses;
  // FindMessageByKeyField.
  stores::MessageSearch& keyFields;
  ContactAddressCache& cache;
  CurrentUserAddress& user;
  // Safe items.
  runtime::ItemIdentity& identity;
  // The client's Application, the running flag, the CDO session and the
  // program-wide MAPIUtils.
  const runtime::SessionObjects& objects;
  runtime::MessageBoxes& boxes;
  modQVL::ExecutionLog& tracer;
};

class ContactLookup : public FolderAncestry {
 public:
  explicit ContactLookup(const ContactLookupNeighbours& neighbours) : n_(neighbours) {}

  // FindContactByProperty(property, value, alias, folder): the first
  // contact of the folder whose property equals the value. The value is
  // first resolved in the address book: an Exchange entry gives its
  // address, any other entry its display name; when the resolved form
  // finds nothing, the value as given is searched. The caller's variable
  // holds the form that found the contact (else the resolved form). The folder is the folder set's folder of
  // the alias, else `folder`; Nothing when there is neither. The property
  // must be a field the folder's filters know, and the value goes into the
  // filter quoted. A refused field, a failed search or a first match that
  // is no contact is shown in the standard error text
  // ("FindContactByProperty - ...") and gives Nothing.
  Variant FindContactByProperty(const std::string& property, std::string& value, const std::string& alias,
                                const Variant& folder);

  // FindContactByEMailAddress(address, alias): the contact ("Contacts") or
  // user ("Users") whose first e-mail address is the address or the
  // address it resolves to; the current user's own address is always
  // looked up among the users. A missing folder is shown
  // ("FindContactByEMailAddress - <alias> Folder not found!"); every other
  // failure is passed over and ends in Nothing. A comparison that cannot be
  // read counts as not equal.
  // A look-up among the users ("Users" asked, the session started) that
  // found no one is kept, and answers Nothing again at once while all it
  // was read from stays as it was: the users' folder (its contents mark),
  // the address book and the user's own distribution lists
  // (runtime::AddressBookMark) and the address cache (on or off, and its
  // rows added). Only a look-up that ran without a failure and whose
  // address the address book resolved is kept.
  Variant FindContactByEMailAddress(const std::string& address, const std::string& alias);

  // While the returned holder lives (one operation: the matching of a
  // mail's addresses), a search of FindContactByEMailAddress that found no
  // item for an address is not made again in that folder while the
  // folder's contents mark stays the same (no item of it saved, moved or
  // deleted, no other connection's commit). Everything else of a look-up
  // (the address book, the address cache) is asked each time. Holders
  // nest; when the last goes, what was remembered goes with it.
  std::shared_ptr<void> HoldMisses();

  // IsAncestorFolder(first, second): the folder of `second` lies strictly
  // above the folder of `first` in the folder set (an item stands for its
  // folder), or `first` is a message that is no contact. False whenever
  // the walk cannot go on.
  bool IsAncestorFolder(const Variant& first, const Variant& second) override;

  // FindItemsByProperty(key, value, folder, outlookItems, firstOnly, sort):
  // the items of the folder whose property `key` (a numeric tag, or the
  // name of a text property of the public strings) equals the value, in
  // table order, as client items or CDO messages; rows of one EntryID next
  // to each other give one item. A name no item of the folder's store has
  // ever used gives none. Failures give the items found so far; with
  // `failure` given, the failure is noted there, and so is a matching row
  // whose item does not open (the answer then says nothing of absence).
  std::vector<Variant> FindItemsByProperty(const Variant& key, const Variant& value, const Variant& folder,
                                           bool outlookItems, bool firstOnly, bool sort,
                                           std::optional<AutomationError>* failure = nullptr);

 private:
  Variant FolderOfAlias(const std::string& alias);
  void SortOnce(const Variant& folder, const std::string& markField, const std::vector<std::string>& fields);
  // `answered` turns false when the search failed (a failure says nothing
  // of absence).
  Variant SearchEmail1(const std::string& address, const Variant& folder, bool& answered);

  // What a look-up among the users read its answer from.
  struct UsersLookupMarks {
    runtime::FolderContentsMark users;
    runtime::AddressBookMark book;
    bool cacheUsed = false;
    std::uint64_t cacheAdditions = 0;

    bool SameAs(const UsersLookupMarks& other) const {
      return users.SameAs(other.users) && book.SameAs(other.book) && cacheUsed == other.cacheUsed &&
             cacheAdditions == other.cacheAdditions;
    }
  };
  std::optional<UsersLookupMarks> UsersLookupMarksOf(const Variant& folder);
  // A look-up among the users that found no one (the address as given, in
  // lower case), with the marks taken before it.
  struct KeptUsersMiss {
    std::string address;
    UsersLookupMarks marks;
  };

  // A search of a folder for an address that found nothing, while misses
  // are held, with the folder's contents mark at the search.
  struct Miss {
    std::string address;
    runtime::FolderContentsMark mark;
  };
  struct HeldMisses {
    int holds = 0;
    std::vector<Miss> misses;
  };

  ContactLookupNeighbours n_;
  std::shared_ptr<HeldMisses> held_ = std::make_shared<HeldMisses>();
  // The last few, newest last: the current user's addresses are what is
  // looked up among the users again and again (each mail's users' links).
  std::vector<KeptUsersMiss> keptUsersMisses_;
};

}  // namespace qv::links
