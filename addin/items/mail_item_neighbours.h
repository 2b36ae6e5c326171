#pragma once
// What the mail wrapper's own behaviour asks of its neighbours: the mail
// linking (linking a received mail, filing a linked one), the links (adding
// a link, copying an item's primary links) and what it reads of the session.
// The session answers them; the tests answer them with fakes.
#include <string>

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

// The links a mail window makes.
class MailItemLinks {
 public:
  virtual ~MailItemLinks() = default;
  // Adds `source` to the Outlook links of `target`.
  virtual void AddLink(const Variant& target, const Variant& source) = 0;
  // Links `target` to the primary items of `source`.
  virtual void AddPrimaryLinks(const Variant& target, const Variant& source) = 0;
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
  // The item's safe item and the EntryID read through it ("" for an item
  // never stored).
  virtual Variant SafeItem(const Variant& item) = 0;
  virtual std::string SafeEntryID(const Variant& item) = 0;
  // The item window the session treats as the active one (Nothing when
  // none).
  virtual Variant ActiveInspector() = 0;
  // Writes a text user property of the item (not saved).
  virtual void WriteUserProperty(const Variant& item, const std::string& name, const std::string& value) = 0;
};

struct MailItemNeighbours {
  MailItemLinking& linking;
  MailItemLinks& links;
  MailItemSession& session;
};

}  // namespace qv::items
