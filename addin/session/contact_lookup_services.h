#pragma once
// What the session makes the contact lookup with: the mail linking's
// address cache (with the parameter, the items by EntryID and the folder
// aliases it asks), the user's own address, the store session's folder
// sorting and online state, and ClientObject's members over the lookup.
#include <string>
#include <optional>
#include <vector>

#include "addin/dialogs/status_cancel_service.h"
#include "addin/links/client_contact_lookup.h"
#include "addin/links/contact_lookup.h"
#include "addin/mail/address_cache.h"
#include "addin/parameters/parameter_loader.h"
#include "addin/runtime/folder_aliases.h"
#include "addin/runtime/item_lookup.h"
#include "addin/runtime/translator.h"
#include "addin/session/user_smtp_address.h"
#include "addin/stores/folder_session_values.h"
#include "addin/stores/sort_index.h"
#include "addin/stores/store_classification.h"

namespace qv::session {

// The parameter "Cache Contact E-Mail Addresses".
class SessionAddressCacheSources : public mail::AddressCacheSources {
 public:
  explicit SessionAddressCacheSources(const parameters::LoadedParameters& loaded) : loaded_(loaded) {}
  bool CacheContactAddresses() override;

 private:
  const parameters::LoadedParameters& loaded_;
};

class SessionContactAddressCache : public links::ContactAddressCache {
 public:
  explicit SessionContactAddressCache(mail::AddressCache& cache) : cache_(cache) {}
  bool Exists() override { return cache_.Exists(); }
  Variant FindCachedFile(const std::string& alias, const std::string& address, const std::string& key) override {
    return cache_.FindCachedFile(alias, address, key);
  }
  void AddCachedFile(const Variant& item, std::string& address) override { cache_.AddCachedFile(item, address); }
  std::optional<std::uint64_t> Additions() override { return cache_.Additions(); }

 private:
  mail::AddressCache& cache_;
};

class SessionLookupUserAddress : public links::CurrentUserAddress {
 public:
  explicit SessionLookupUserAddress(UserSmtpAddress& address) : address_(address) {}
  std::string UserSMTPAddress() override { return address_.GetUserSMTPAddress(); }

 private:
  UserSmtpAddress& address_;
};

class SessionContactLookupStores : public links::ContactLookupStores {
 public:
  SessionContactLookupStores(const runtime::SessionObjects& objects, stores::FolderSorting& sorting,
                             stores::StoreClassification& classes)
      : objects_(objects), sorting_(sorting), classes_(classes) {}
  void SortFolderBy(const Variant& folder, const std::vector<std::string>& fields) override;
  bool IsPSTstore(const Variant& object) override { return classes_.IsPSTstore(object); }
  // clsCDO.OnLine; False before clsCDO is made.
  bool WorksOnline() override;
  bool IsFolderSynchronized(const Variant& folder) override { return classes_.IsFolderSynchronized(folder); }

 private:
  const runtime::SessionObjects& objects_;
  stores::FolderSorting& sorting_;
  stores::StoreClassification& classes_;
};

struct ContactLookupSessionParts {
  modQVL::ExecutionLog& tracer;
  runtime::SessionObjects& objects;
  runtime::MessageBoxes& boxes;
  runtime::StatusWindow& status;
  dialogs::StatusModuleState& statusModule;
  runtime::Translator& translator;
  const parameters::LoadedParameters& loaded;
  stores::FolderSet& folders;
  runtime::FolderAliases& folderAliases;
  stores::FolderConversions& conversions;
  stores::StoreClassification& classes;
  stores::FolderSessionValues& folderValues;
  stores::SessionValueCache& values;
  stores::AddressBookAccess& addresses;
  stores::MessageSearch& keyFields;
  runtime::ItemIdentity& identity;
  UserSmtpAddress& userAddress;
  // The address cache's items found again by EntryID.
  runtime::ItemLookup& lookup;
  // Other users' commits, after which the cache's rows are checked again.
  const runtime::SharedChanges* shared = nullptr;
};

// The contact lookup and everything it is made with, in the order made. The
// association code made before it asks its folder ancestry through it.
struct SessionContactLookup : links::FolderAncestry {
  explicit SessionContactLookup(const ContactLookupSessionParts& parts);
  SessionContactLookup(const SessionContactLookup&) = delete;
  SessionContactLookup& operator=(const SessionContactLookup&) = delete;

  bool IsAncestorFolder(const Variant& first, const Variant& second) override {
    return lookup.IsAncestorFolder(first, second);
  }

  SessionAddressCacheSources cacheSources;
  mail::AddressCache addressCache;
  SessionContactAddressCache cache{addressCache};
  SessionLookupUserAddress user;
  dialogs::StatusCancelService sortCancel;
  stores::FolderSorting sorting;
  SessionContactLookupStores stores;
  links::ContactLookup lookup;
  // ClientObject's FindContactByProperty and FindContactByEMailAddress.
  links::ClientContactLookup members{lookup};
};

}  // namespace qv::session
