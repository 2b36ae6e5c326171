#pragma once
// The session's answers to what the handlers of the followed folders' Items
// events ask: the store session's CDO message of an item, the links' search
// key, key-field search and tests of a mail, item field access for a CDO
// message's named field, and the product's box with a title and button
// captions, and the mail linking's filing, linking and copying of sent
// mail. A public copy that cannot be refreshed (sync::PublicCopies) is
// reported as any failure of the handlers is.
#include <cstdint>
#include <string>
#include <vector>

#include "addin/folders/folder_model.h"
#include "addin/links/system_links.h"
#include "addin/mail/mail_filing.h"
#include "addin/mail/mail_linking.h"
#include "addin/mail/smtp_recipients.h"
#include "addin/runtime/folder_aliases.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/show_message.h"
#include "addin/session/folder_item_neighbours.h"
#include "addin/stores/message_search.h"

namespace qv::session {

class SessionFolderItemRecords : public FolderItemRecords {
 public:
  SessionFolderItemRecords(const runtime::SessionObjects& objects, runtime::ItemIdentity& identity,
                           runtime::ItemFields& fields)
      : objects_(objects), identity_(identity), fields_(fields) {}
  Variant CdoMessageOf(const Variant& item) override;
  std::string SearchKey(const Variant& item) override { return identity_.SearchKey(item); }
  Variant MAPIFieldValue(const Variant& message, const std::string& name) override {
    return fields_.MAPIFieldValue(message, name);
  }

 private:
  const runtime::SessionObjects& objects_;
  runtime::ItemIdentity& identity_;
  runtime::ItemFields& fields_;
};

class SessionMailPrompt : public CaptionedPrompt {
 public:
  explicit SessionMailPrompt(modLanguage::ProductMessageBox& boxes) : boxes_(boxes) {}
  std::int32_t Ask(const std::string& prompt, std::int32_t style, const std::string& title,
                   const std::vector<std::string>& captions) override {
    std::string shown = title;
    return boxes_.ShowMessage(prompt, style, shown, captions);
  }

 private:
  modLanguage::ProductMessageBox& boxes_;
};

// The mail linking as the sent-mail queue asks it: whether a mail concerns
// the system (the links' test of its links into the folder set, the mail
// linking's of an Internet recipient), and the mail linking's filing,
// linking and copying of sent mail.
class SessionSentMailLinking : public SentMailLinking {
 public:
  SessionSentMailLinking(runtime::ItemIdentity& identity, runtime::FolderAliases& aliases, mail::MailLinking& linking,
                         mail::MailFiling& filing)
      : identity_(identity), aliases_(aliases), linking_(linking), filing_(filing) {}
  bool HasSystemLinks(const Variant& item, bool flag) override { return links::HasSystemLinks(aliases_, item, flag); }
  bool HasSMTPAddress(const Variant& mail) override { return mail::HasSMTPAddress(identity_, mail); }
  void FileSentMessage(const Variant& mail) override { filing_.FileSentMessage(mail); }
  void LinkOutgoingEmail(const Variant& mail) override { linking_.LinkOutgoingEmail(mail); }
  void CopyEmailToPublicFolder(const Variant& mail) override { filing_.CopyEmailToPublicFolder(mail); }

 private:
  runtime::ItemIdentity& identity_;
  runtime::FolderAliases& aliases_;
  mail::MailLinking& linking_;
  mail::MailFiling& filing_;
};

}  // namespace qv::session
