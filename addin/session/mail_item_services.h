#pragma once
// What the mail wrapper's own behaviour (items::MailItemBehaviour) reaches
// of the session: the mail linking, the links' AddLink and AddPrimaryLinks,
// the loaded mail-linking modes and system folder aliases, the folder set's
// aliases, the safe items, clsGeneral's active window and the user
// properties of items.
#include <string>

#include "addin/inspectors/item_close.h"
#include "addin/items/mail_item_neighbours.h"
#include "addin/links/contact_linking.h"
#include "addin/mail/mail_filing.h"
#include "addin/mail/mail_linking.h"
#include "addin/parameters/parameter_loader.h"
#include "addin/runtime/folder_aliases.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/item_identity.h"

namespace qv::session {

// The mail linking and filing of addin/mail.
class SessionMailItemLinking : public items::MailItemLinking {
 public:
  SessionMailItemLinking(mail::MailLinking& linking, mail::MailFiling& filing) : linking_(linking), filing_(filing) {}
  void LinkIncomingEmail(const Variant& mail, bool force) override { linking_.LinkIncomingEmail(mail, force); }
  void CopyEmailToPublicFolder(const Variant& mail) override { filing_.CopyEmailToPublicFolder(mail); }

 private:
  mail::MailLinking& linking_;
  mail::MailFiling& filing_;
};

// The links' contact linking.
struct SessionMailItemParts {
  const parameters::LoadedParameters& loaded;
  runtime::FolderAliases& aliases;
  runtime::ItemIdentity& identity;
  inspectors::ActiveWindowRecord& activeWindow;
  runtime::ItemFields& fields;
};

class SessionMailItem : public items::MailItemSession {
 public:
  explicit SessionMailItem(const SessionMailItemParts& parts) : p_(parts) {}
  std::string LinkIncomingMode() override { return p_.loaded.gsLinkIncomingEMail; }
  std::string LinkOutgoingMode() override { return p_.loaded.gsLinkOutgoingEMail; }
  // Raises 5 for a key the loaded "System Folder Aliases" lack.
  std::string SystemFolderAlias(const std::string& key) override;
  std::string GetAliasByFolder(const Variant& folder) override { return p_.aliases.GetAliasByFolder(folder); }
  Variant SafeItem(const Variant& item) override;
  Variant ActiveInspector() override { return p_.activeWindow.ActiveInspector(); }
  void WriteUserProperty(const Variant& item, const std::string& name, const std::string& value) override {
    p_.fields.WriteUserProperty(item, name, Variant(value));
  }

 private:
  SessionMailItemParts p_;
};

}  // namespace qv::session
