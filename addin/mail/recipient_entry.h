#pragma once
// A recipient added to an open mail or post, and a required attendee to an
// open appointment (modQVL's AddMailItemRecipient and AddAttendee): the
// choice of a Recipients or Recent list of an item window's bar, and the
// commands that invite a contact, land here.
//
// The text is a contact's address or a list's entry, which mail from
// outside can make: it is added through the item's own recipients and
// resolved there, never typed as keystrokes into whatever window has the
// focus, and a text that is not one usable address is refused. The client's
// own commands that show the attendees (built-in control 1086) and check
// the names (361) still run where the window has them.
#include <string>

#include "addin/inspectors/contact_recipients.h"
#include "addin/runtime/deferred_action_neighbours.h"
#include "addin/runtime/execution_log.h"
#include "platform/automation/variant.h"

namespace qv::mail {

// The text as one recipient: trimmed; a name ("Ann Smith") or one address
// with one "@" that has text on both sides. Refused (the empty text): an
// empty text, a second "@", control characters, and the separators and key
// notation that would make the text mean more than one recipient or other
// keys (; , + ^ % ~ { } [ ] ( ) " < >).
std::string UsableRecipientText(const std::string& text);

struct RecipientEntryNeighbours {
  // ResolveRecipient (the address book).
  runtime::Recipients& recipients;
  // GetSMTPAddress.
  inspectors::SmtpAddresses& addresses;
  modQVL::ExecutionLog& tracer;
};

class RecipientEntry {
 public:
  // Outlook's commands: the appointment's attendee page and Check Names.
  static constexpr std::int32_t kShowAttendeesId = 1086;
  static constexpr std::int32_t kCheckNamesId = 361;

  explicit RecipientEntry(const RecipientEntryNeighbours& neighbours) : n_(neighbours) {}

  // AddAttendee(appointment, text, resolve): nothing without an item or for
  // a text that is refused or resolves to no recipient (with `resolve`,
  // only a resolved one counts). Else the item window's control 1086 runs
  // when it has one; the recipient's SMTP address becomes a required
  // attendee (olRequired) unless the appointment has it already (in any
  // letter case), and is resolved; with `resolve` control 361 runs when the
  // window has it. True when the attendee is on the appointment. Errors
  // are passed over step by step.
  bool AddAttendee(const Variant& appointment, const std::string& text, bool resolve);

  // AddMailItemRecipient(mail, text, resolve, shown): as above for a To
  // recipient of a mail or post. The address added is the recipient's
  // Address without any "SMTP:"; for an Exchange recipient, or one whose
  // entry cannot be read, `shown` (the list's text) when it is given and
  // usable. With `resolve` control 361 runs when the window has it, else
  // the item's recipients are resolved (where Ctrl+K was once pressed into
  // the focused window).
  bool AddMailItemRecipient(const Variant& mail, const std::string& text, bool resolve, const std::string& shown);

 private:
  Variant Resolved(const std::string& text, bool resolve);
  bool AddTo(const Variant& item, const std::string& address, std::int32_t type);
  bool RunControl(const Variant& item, std::int32_t id);

  RecipientEntryNeighbours n_;
};

}  // namespace qv::mail
