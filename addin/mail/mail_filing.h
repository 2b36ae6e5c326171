#pragma once
// Filing mail: a copy of a linked mail in the system's "E-Mail" folder
// (CopyEmailToPublicFolder), and a sent mail's copy in the folder chosen for
// it when it was sent (FileSentMessage). Every step runs with its errors
// passed over; neither procedure shows an error.
#include <string>

#include "addin/mail/mail_linking.h"
#include "addin/mail/mail_linking_neighbours.h"
#include "platform/automation/variant.h"
#include "platform/windows/message_box.h"

namespace qv::mail {

// The user property of a mail that names (by EntryID) the folder its sent
// copy is filed in.
inline constexpr const char* kSaveSentMessageFolderField = "qvSaveSentMessageFolder";

// Question box: Yes and No, question icon, brought to the foreground.
inline constexpr std::int32_t kFilingQuestionStyle = win::mb::YesNo | win::mb::Question | win::mb::SetForeground;

class MailFiling {
 public:
  MailFiling(const MailLinkingNeighbours& neighbours, MailLinking& linking) : n_(neighbours), linking_(linking) {}

  // CopyEmailToPublicFolder(mail). Not filed: a class of the exclusion
  // list; a mail of other than normal sensitivity (saved when it has
  // unsaved changes); a mail without Outlook links; no "E-Mail" folder, or
  // one the user may not create items in (its access list); a
  // draft open in its window; filing mode "", "no" or "false"; a mail lying
  // in the root store's "E-Mail" folder already; in the mode "prompt" any
  // answer but Yes. Otherwise (a mail with unsaved changes has its link
  // fields written and is saved first) earlier copies of the mail in the
  // "E-Mail" folder are deleted, the attachments of a mail not open in a
  // window go to the document store, the mail is copied into the folder,
  // the copy gets the link fields when it lacks them, and the mail's
  // BillingInformation names the copy. Only items of the "E-Mail" folder
  // that are copies of this very mail are ever deleted. Mode "yes" and an
  // answered "prompt" show the status window; any other mode files without
  // it. The operation marker reads "CopyEmailToPublicFolder" meanwhile and
  // is put back afterwards; a status window this run did not load stays.
  void CopyEmailToPublicFolder(const Variant& mail);

  // FileSentMessage(mail): copies the mail into the folder its
  // "qvSaveSentMessageFolder" names, opened in the store of the user's
  // Inbox or else in the root folder's store, unless that folder holds a
  // mail of the same search key already or its access list does not let
  // the user create items there. The operation marker reads
  // "SaveSentMessageFolder" meanwhile and is put back afterwards.
  void FileSentMessage(const Variant& mail);

 private:
  void File(const Variant& mail);

  MailLinkingNeighbours n_;
  MailLinking& linking_;
};

}  // namespace qv::mail
