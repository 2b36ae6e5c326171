#pragma once
// The session's answers to what the handlers of the followed folders' Items
// events ask: the store session's CDO message of an item, the links' search
// key and key-field search, item field access for a CDO message's named
// field, and the product's box with a title and button captions. The
// synchronisation's public copies and the mail linking are not built yet:
// until they are, their stand-ins answer every call with a plain error,
// which the handlers treat as their Parts say (a public copy that cannot be
// refreshed is reported; a sent mail whose test cannot be answered counts
// as concerning the system, and its filing and linking are passed over).
#include <cstdint>
#include <string>
#include <vector>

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
                           stores::MessageSearch& search, runtime::ItemFields& fields)
      : objects_(objects), identity_(identity), search_(search), fields_(fields) {}
  Variant CdoMessageOf(const Variant& item) override;
  std::string SearchKey(const Variant& item) override { return identity_.SearchKey(item); }
  Variant FindMessageByKeyField(const std::string& keyField, const std::string& value,
                                const Variant& folder) override {
    return search_.FindMessageByKeyField(keyField, value, folder, false, false);
  }
  Variant MAPIFieldValue(const Variant& message, const std::string& name) override {
    return fields_.MAPIFieldValue(message, name);
  }

 private:
  const runtime::SessionObjects& objects_;
  runtime::ItemIdentity& identity_;
  stores::MessageSearch& search_;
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

// Stands for ClientObject.SyncPublicCopy until the synchronisation's public
// copies are built: raises 91.
class PublicCopiesNotBuilt : public PublicCopies {
 public:
  void SyncPublicCopy(const Variant& item, bool doSync, bool checkJournalEntry) override;
};

// Stands for the mail linking's filing, linking and tests of sent mail until
// they are built: every call raises 91.
class SentMailLinkingNotBuilt : public SentMailLinking {
 public:
  bool HasSystemLinks(const Variant& item, bool flag) override;
  bool HasSMTPAddress(const Variant& mail) override;
  void FileSentMessage(const Variant& mail) override;
  void LinkOutgoingEmail(const Variant& mail) override;
  void CopyEmailToPublicFolder(const Variant& mail) override;
};

}  // namespace qv::session
