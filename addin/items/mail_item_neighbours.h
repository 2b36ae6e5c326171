#pragma once
// What the mail wrapper's own behaviour asks of its neighbours: the mail
// linking (linking a received mail, filing a linked one), the links (adding
// a link, copying an item's primary links) and what it reads of the session.
// The session answers them; the tests answer them with fakes.
#include <string>

#include "addin/inspectors/item_linking.h"
#include "addin/links/entry_ids.h"
#include "platform/automation/variant.h"

namespace qv::items {

// The mail linking.
class MailItemLinking {
 public:
  virtual ~MailItemLinking() = default;
  // Links a received mail to the contacts and users of its addresses
  // (`force`: also a mail already linked or outside the Inbox).
  virtual void LinkIncomingEmail(const Variant& mail, bool force) = 0;
  // Files a copy of a linked mail in the folder set's e-mail folder.
  virtual void CopyEmailToPublicFolder(const Variant& mail) = 0;
};

// What the mail wrapper reads of the session.
class MailItemSession {
 public:
  virtual ~MailItemSession() = default;
  // "Link Incoming E-Mail" and "Link Outgoing E-Mail" as the parameter load
  // keeps them (lower case).
  virtual std::string LinkIncomingMode() = 0;
  virtual std::string LinkOutgoingMode() = 0;
  // The alias of a system folder ("E-mail"); raises for a name the loaded
  // aliases lack.
  virtual std::string SystemFolderAlias(const std::string& key) = 0;
  // The folder's alias in the folder set; empty outside it.
  virtual std::string GetAliasByFolder(const Variant& folder) = 0;
  // The item's safe item.
  virtual Variant SafeItem(const Variant& item) = 0;
  // The item window the session treats as the active one (Nothing when
  // none).
  virtual Variant ActiveInspector() = 0;
  // Writes a text user property of the item (not saved).
  virtual void WriteUserProperty(const Variant& item, const std::string& name, const std::string& value) = 0;
};

struct MailItemNeighbours {
  MailItemLinking& linking;
  // The links a mail window makes: a contact added to its links, the
  // primary items of the item it was opened from.
  inspectors::ItemLinking& links;
  MailItemSession& session;
  // The mail's EntryID ("" for a mail never stored).
  links::EntryIds& entryIds;
};

}  // namespace qv::items
