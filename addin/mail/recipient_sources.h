#pragma once
// What the matching of a mail's addresses (MailLinking::FindRecipients) asks
// of the parts around it beyond the mail neighbours: the address cache, the
// current user, the folder sorting, the address book, the users' links, the
// open window's links list and the capture of a new contact from a mail.
// The session answers each; a test hands in its own.
#include <memory>
#include <string>
#include <vector>

#include "platform/automation/variant.h"

namespace qv::mail {

class RecipientSources {
 public:
  virtual ~RecipientSources() = default;

  // The address cache: whether it holds rows to look in, the one item an
  // address was cached as (Nothing), an item recorded under an address, and
  // an empty cache made when the parameter is on and there is none yet.
  virtual bool CacheExists() = 0;
  virtual Variant FindCachedItem(const std::string& address) = 0;
  virtual void CacheItem(const Variant& item, const std::string& address) = 0;
  virtual void StartCacheWhenSwitchedOn() = 0;

  // GetUserSMTPAddress: the Internet address of the user who runs the
  // client; GetCurrentUser(True): the user's entry in the users' folder.
  virtual std::string UserSMTPAddress() = 0;
  virtual Variant CurrentUserEntry() = 0;

  // ResolveFolder: the folder to search in place of a cached copy.
  virtual Variant ResolveFolder(const Variant& folder) = 0;
  // SortFolderBy: the folder's items sorted on each field once, so that
  // the client indexes them.
  virtual void SortFolderBy(const Variant& folder, const std::vector<std::string>& fields) = 0;

  // ResolveRecipient(text, True): a resolved recipient; Nothing.
  virtual Variant ResolveRecipient(const std::string& text) = 0;

  // LinkUsers(mail, False): the users the settings link to mail.
  virtual void LinkUsers(const Variant& mail) = 0;

  // CommonPropertyChangeEventHandler("Links", wrapper): the open window of
  // the mail shows its new links.
  virtual void LinksChanged(const Variant& wrapper) = 0;

  // While the returned holder lives, the stores of the mail's session are
  // read in one read transaction (writes still commit at once): a match
  // reads every found item and the mail's links many times over. Null when
  // there is nothing to hold.
  virtual std::shared_ptr<void> HoldReads(const Variant& mail) {
    (void)mail;
    return nullptr;
  }

  // While the returned holder lives, a search of the contact lookup that
  // found nothing for an address is not made again as long as its folder
  // stays as it was (links::ContactLookup::HoldMisses). Null when nothing
  // is held.
  virtual std::shared_ptr<void> HoldMisses() { return nullptr; }
};

// What one FindRecipients searched: each folder search with its filter, in
// order, and the batches they were made in.
struct RecipientSearchRecord {
  struct Sweep {
    int batch = 0;
    std::string alias;
    std::string filter;
  };
  int batches = 0;
  std::vector<Sweep> sweeps;
  // Whether the new contact was offered for the sender.
  bool offered = false;
};

}  // namespace qv::mail
