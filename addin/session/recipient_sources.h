#pragma once
// What the session answers the matching of a mail's addresses with: the
// contact lookup's address cache and folder sorting, the user's address and
// entry, the store session's folder resolution, the address book, the
// users' links and the item events' property-change handling (a port: the
// item events are made after the mail's module). The capture of a contact
// from a mail is not built yet: its stand-in raises 91.
#include <string>
#include <vector>

#include "addin/links/contact_lookup.h"
#include "addin/links/user_links.h"
#include "addin/mail/address_cache.h"
#include "addin/mail/mail_addresses.h"
#include "addin/mail/recipient_sources.h"
#include "addin/session/user_smtp_address.h"
#include "addin/stores/store_folders.h"
#include "platform/outlook/item.h"

namespace qv::session {

// The open mail window's links list shown again (the item events'
// CommonPropertyChangeEventHandler for "Links").
class MailLinksWindow {
 public:
  virtual ~MailLinksWindow() = default;
  virtual void LinksChanged(const Variant& wrapper) = 0;
};

class SessionRecipientSources final : public mail::RecipientSources {
 public:
  struct Parts {
    mail::AddressCache& cache;
    UserSmtpAddress& userAddress;
    links::UserLinks& users;
    stores::StoreFolders& folders;
    links::ContactLookupStores& sorting;
    mail::MailAddresses& addresses;
    MailLinksWindow& window;
    links::ContactLookup& lookup;
  };
  explicit SessionRecipientSources(const Parts& parts) : p_(parts) {}

  bool CacheExists() override { return p_.cache.Exists(); }
  Variant FindCachedItem(const std::string& address) override { return p_.cache.FindCachedFile("", address, ""); }
  void CacheItem(const Variant& item, const std::string& address) override {
    std::string value = address;
    p_.cache.AddCachedFile(item, value);
  }
  void StartCacheWhenSwitchedOn() override {
    if (p_.cache.SwitchedOn() && !p_.cache.Loaded()) p_.cache.SetupCacheRS();
  }
  std::string UserSMTPAddress() override { return p_.userAddress.GetUserSMTPAddress(); }
  Variant CurrentUserEntry() override { return p_.users.GetCurrentUser(true); }
  Variant ResolveFolder(const Variant& folder) override { return p_.folders.ResolveFolder(folder); }
  void SortFolderBy(const Variant& folder, const std::vector<std::string>& fields) override {
    p_.sorting.SortFolderBy(folder, fields);
  }
  Variant ResolveRecipient(const std::string& text) override { return p_.addresses.ResolveRecipient(text, true); }
  void LinkUsers(const Variant& mail) override { p_.users.LinkUsers(mail, false); }
  void LinksChanged(const Variant& wrapper) override { p_.window.LinksChanged(wrapper); }
  std::shared_ptr<void> HoldReads(const Variant& mail) override { return outlook::HoldProfileReads(mail); }
  std::shared_ptr<void> HoldMisses() override { return p_.lookup.HoldMisses(); }

 private:
  Parts p_;
};

}  // namespace qv::session
