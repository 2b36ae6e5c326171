#pragma once
// What the handlers of the followed folders' Items events ask of the parts
// around the session folder object: the store session and the links (an
// item's CDO message, its search key, a named field of a CDO message), the synchronisation's public copies of personal
// appointments and tasks, the mail linking (filing, linking and copying sent
// mail, and the tests whether a mail concerns the system), and the product's
// box with a title and button captions of the caller's choice. The add-in's
// session answers each; a test hands in fakes.
#include <cstdint>
#include <string>
#include <vector>

#include "addin/inspectors/inspector_wrapper_neighbours.h"
#include "platform/automation/variant.h"

namespace qv::session {

class FolderItemRecords {
 public:
  virtual ~FolderItemRecords() = default;
  // OutlookMessage2MapiMessage: the CDO message behind a client item,
  // Nothing when there is none.
  virtual Variant CdoMessageOf(const Variant& item) = 0;
  // ClientObject.GetSearchKey: upper-case hexadecimal text, empty when it
  // cannot be read.
  virtual std::string SearchKey(const Variant& item) = 0;
  // MAPIFieldValue: a named text property of a CDO message, Empty when it
  // is missing.
  virtual Variant MAPIFieldValue(const Variant& message, const std::string& name) = 0;
};

// ClientObject.SyncPublicCopy(item, bDoSync, bCheckJournalEntry): the role
// the item windows declare, so that the synchronisation serves both
// (sync::PublicCopies).
using PublicCopies = inspectors::PublicCopySync;

class SentMailLinking {
 public:
  virtual ~SentMailLinking() = default;
  // HasSystemLinks(item, flag): a link of the item points into a folder of
  // the set (alias not empty, not beginning with "["); with the flag False
  // links into "Users" count as well.
  virtual bool HasSystemLinks(const Variant& item, bool flag) = 0;
  // HasSMTPAddress: a recipient of the mail has the address type SMTP.
  virtual bool HasSMTPAddress(const Variant& mail) = 0;
  // FileSentMessage: files the mail in the folder its
  // "<prefix>SaveSentMessageFolder" field names, if any.
  virtual void FileSentMessage(const Variant& mail) = 0;
  // LinkOutgoingEmail(mail, False): links it to the contacts and users of
  // its recipients.
  virtual void LinkOutgoingEmail(const Variant& mail) = 0;
  // CopyEmailToPublicFolder: files a copy of a linked mail in the system's
  // E-Mail folder.
  virtual void CopyEmailToPublicFolder(const Variant& mail) = 0;
};

class CaptionedPrompt {
 public:
  virtual ~CaptionedPrompt() = default;
  // The product's box (ShowMessage) with the title given and each non-empty
  // caption relabelling the button at its position; the number of the
  // button pressed, 0 when no box could be shown.
  virtual std::int32_t Ask(const std::string& prompt, std::int32_t style, const std::string& title,
                           const std::vector<std::string>& captions) = 0;
};

}  // namespace qv::session
