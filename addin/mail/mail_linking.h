#pragma once
// Linking mail to the contacts and users of its addresses: the decision
// whether a received (LinkIncomingEmail) or a sent mail (LinkOutgoingEmail)
// is linked, and the matching that links it (FindRecipients). Neither
// procedure shows a message of its own; every step runs with its errors
// passed over.
#include <cstdint>
#include <string>

#include "addin/mail/contact_capture.h"
#include "addin/mail/mail_linking_neighbours.h"
#include "addin/mail/recipient_sources.h"
#include "platform/automation/variant.h"

namespace qv::mail {

// The mark a received mail gets in its Mileage once incoming linking has
// handled it without finding a link.
inline constexpr const char* kLinkedMark = "Quorvel";
inline constexpr const char* kStorageQuotaWarning = "IPM.Note.StorageQuotaWarning";

// Property tags read through a mail's safe item.
namespace mail_tag {
inline constexpr std::int32_t kStoreEntryId = 0x0FFB0102;
inline constexpr std::int32_t kSenderName = 0x0C1A001E;
inline constexpr std::int32_t kSenderEmailAddress = 0x0C1F001E;
inline constexpr std::int32_t kSentRepresentingEmailAddress = 0x0065001E;
inline constexpr std::int32_t kSmtpAddress = 0x39FE001E;
inline constexpr std::int32_t kReceivedByEmailAddress = 0x0076001E;
inline constexpr std::int32_t kConversationIndex = 0x00710102;
inline constexpr std::int32_t kStoreUserName = 0x661A001E;
inline constexpr std::int32_t kSearchKey = 0x300B0102;
}  // namespace mail_tag

class MailLinking {
 public:
  MailLinking(const MailLinkingNeighbours& neighbours, RecipientSources& sources, ContactCapture& capture)
      : n_(neighbours), sources_(sources), capture_(capture) {}

  // LinkIncomingEmail(mail, manual): `item` is a mail or the wrapper of an
  // open mail ("cls..."). Off ("Link Incoming E-Mail" empty, "no",
  // "false"), without an EntryID, for "IPM.Note.StorageQuotaWarning", and -
  // unless `manual` - for a mail with Outlook links, outside the Inbox or
  // marked as handled, nothing is linked. A mail with recipients is linked
  // when `manual`, in the mode "manual", or when the owner of its store is
  // known (the current user in the user's own store; another store's
  // PR_USER_NAME, remembered by store ID); one without recipients when it
  // has a sender address. An opened mail leaves the incoming-mail queue.
  // At the end a saved mail without links and without a Mileage is marked
  // handled and saved. Answers whether the user cancelled in the status
  // window, also when the matching stopped at the Cancel and cleared the
  // flag (the flag is cleared); the session's operation marker is left as
  // it was.
  bool LinkIncomingEmail(const Variant& item, bool manual);

  // LinkOutgoingEmail(mail, False): off in the outgoing modes "", "no",
  // "false". A mail with recipients is linked when its Outlook links point
  // into the system's folders, or, without Outlook links, when "Resolve
  // Exchange Users" is on or a recipient is outside Exchange. An unsaved
  // mail is read as it stands (its safe item shows its recipients).
  void LinkOutgoingEmail(const Variant& item);

  // FindRecipients(mail): the sender (else the current user), the one it
  // was sent on behalf of and every recipient, each looked up in the address
  // cache first (a recipient with the user's own address is the user's
  // entry); the others, only texts that are one address, are gathered and
  // searched in the contacts' and the users' folders in batches of ten
  // recipient positions, every value quoted. An Exchange address is
  // searched among the users (and the contacts too with "Resolve Exchange
  // Users" on). Users alone are linked only with that parameter on and two
  // or more found, or when the mail links another folder's item already.
  // Each item found is linked once with its primary links (the users' links
  // follow the first), the mail's link fields are written, an open mail's
  // wrapper is marked for filing and its window shown the links; the linked
  // items' addresses are cached. Asked from the mail window's "Link to
  // Quorvel" with an unknown sender, a new contact is offered for the
  // sender. A Cancel stops the search (what was found is linked) or the
  // linking (the links made stay); the cancel flag is cleared on every way
  // out and the stop is reported by LinkIncomingEmail. Answers the number
  // of links made.
  std::int32_t FindRecipients(const Variant& mail);

  // MultipleInternalRecipients(mail): two or more recipients of the mail's
  // safe item have the address type "EX".
  bool MultipleInternalRecipients(const Variant& mail);

  // What the last FindRecipients searched.
  const RecipientSearchRecord& LastSearch() const { return lastSearch_; }

 private:
  std::string OwnerName(const Variant& safe);
  bool CancelRequested();

  MailLinkingNeighbours n_;
  RecipientSources& sources_;
  ContactCapture& capture_;
  RecipientSearchRecord lastSearch_;
  // Whether FindRecipients stopped at the user's Cancel since the last
  // LinkIncomingEmail began.
  bool cancelled_ = false;
};

}  // namespace qv::mail
