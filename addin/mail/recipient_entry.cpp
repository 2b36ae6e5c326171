/*
 * Adds one recipient or required attendee to an open item through its own Recipients collection.
 * Both public methods follow the same path: UsableRecipientText filters the text, Resolved must
 * return an object, an address is chosen, and AddTo puts it on the item unless it is there
 * already. RunControl runs the window's own commands around that step, with pending events handled
 * in between. Failed calls are passed over, so the result says only whether the recipient is on
 * the item.
 */
#include "addin/mail/recipient_entry.h"

#include "addin/mail/smtp_address.h"
#include "addin/runtime/message_pump.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::mail {

namespace {

constexpr std::int32_t kEntryTo = 1;        // olTo
constexpr std::int32_t kEntryRequired = 1;  // olRequired

// Every "SMTP:" of the text, in any case, removed.
std::string EntryWithoutSmtp(const std::string& address) {
  return vb::Replace(address, "SMTP:", "", 1, -1, vb::CompareMode::Text);
}

}  // namespace

std::string UsableRecipientText(const std::string& text) {
  const std::string trimmed = vb::Trim(text);
  if (trimmed.empty()) return {};
  // Nothing is typed into a window any more, so the characters an address's
  // own part may hold ("ann+crm@", "50%~off@") are kept; what separates
  // several recipients or quotes, comments or brackets one is not.
  static const std::string kRefused = ";,[]()\"<>";
  int ats = 0;
  for (const char c : trimmed) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed, fall below 0x20
    // and have a name like "Zoë" refused.
    const auto code = static_cast<unsigned char>(c);
    if (code < 0x20 || code == 0x7F || kRefused.find(c) != std::string::npos) return {};
    if (c == '@') ++ats;
  }
  if (ats > 1) return {};
  if (ats == 1 && (trimmed.front() == '@' || trimmed.back() == '@')) return {};
  return trimmed;
}

Variant RecipientEntry::Resolved(const std::string& text, bool resolve) {
  Variant recipient = Variant::Nothing();
  Try([&] { recipient = n_.recipients.ResolveRecipient(text, resolve); });
  return recipient.HoldsObject() ? recipient : Variant::Nothing();
}

// True means the control was found, even if Execute then failed; AddMailItemRecipient relies on
// this to choose its fallback.
bool RecipientEntry::RunControl(const Variant& item, std::int32_t id) {
  Variant control = Variant::Nothing();
  Try([&] {
    control = CallMember(GetMember(GetMember(item, "GetInspector"), "CommandBars"), "FindControl",
                         {Variant(), Variant::Long(id)});
  });
  if (!control.HoldsObject()) return false;
  Try([&] { CallMember(control, "Execute"); });
  modQVL::DoEvents(n_.tracer);
  return true;
}

// A recipient already present counts as success and keeps the type it has. An error while reading
// the list or adding ends the attempt with false.
bool RecipientEntry::AddTo(const Variant& item, const std::string& address, std::int32_t type) {
  const std::string usable = UsableRecipientText(address);
  if (usable.empty()) return false;
  bool there = false;
  Try([&] {
    const Variant recipients = GetMember(item, "Recipients");
    const long count = GetMember(recipients, "Count").ToLong();
    for (long i = 1; i <= count && !there; ++i) {
      const Variant r = CallMember(recipients, "Item", {Variant::Long(i)});
      // A resolved Exchange recipient shows its X.500 address: compared by
      // its SMTP address.
      const std::string held = GetMember(r, "Address").ToString();
      there = EqualsNoCase(held, usable) || EqualsNoCase(GetMember(r, "Name").ToString(), usable) ||
              EqualsNoCase(ValueOr([&] { return n_.addresses.GetSMTPAddress(Variant(held)); }, std::string()), usable);
    }
    if (there) return;
    const Variant added = CallMember(recipients, "Add", {Variant(usable)});
    LetMember(added, "Type", Variant::Long(type));
    // In a Try of its own: an entry that does not resolve stays on the item and counts as added.
    Try([&] { CallMember(added, "Resolve"); });
    there = true;
  });
  return there;
}

bool RecipientEntry::AddAttendee(const Variant& appointment, const std::string& text, bool resolve) {
  if (!appointment.HoldsObject()) return false;
  const std::string usable = UsableRecipientText(text);
  if (usable.empty()) return false;
  const Variant recipient = Resolved(usable, resolve);
  if (!recipient.HoldsObject()) return false;
  RunControl(appointment, kShowAttendeesId);
  std::string address;
  Try([&] { address = n_.addresses.GetSMTPAddress(GetMember(recipient, "Address")); });
  // No SMTP address could be read, so the text that resolved is added itself.
  if (address.empty()) address = usable;
  const bool added = AddTo(appointment, address, kEntryRequired);
  modQVL::DoEvents(n_.tracer);
  if (resolve) RunControl(appointment, kCheckNamesId);
  return added;
}

bool RecipientEntry::AddMailItemRecipient(const Variant& mail, const std::string& text, bool resolve,
                                          const std::string& shown) {
  if (!mail.HoldsObject()) return false;
  const std::string usable = UsableRecipientText(text);
  if (usable.empty()) return false;
  const Variant recipient = Resolved(usable, resolve);
  if (!recipient.HoldsObject()) return false;
  std::string address;
  Try([&] { address = EntryWithoutSmtp(GetMember(recipient, "Address").ToString()); });
  std::string type;
  const bool typeRead = Try([&] { type = GetMember(GetMember(recipient, "AddressEntry"), "Type").ToString(); });
  const std::string shownUsable = UsableRecipientText(shown);
  // An Exchange entry's Address is a directory path, so the list's text is preferred. If the
  // Address could not be read and shown is refused too, address stays empty and AddTo returns
  // false.
  if ((!typeRead || type == "EX") && !shownUsable.empty()) address = shownUsable;
  const bool added = AddTo(mail, address, kEntryTo);
  modQVL::DoEvents(n_.tracer);
  if (resolve && !RunControl(mail, kCheckNamesId)) {
    Try([&] { CallMember(GetMember(mail, "Recipients"), "ResolveAll"); });
  }
  modQVL::DoEvents(n_.tracer);
  return added;
}

}  // namespace qv::mail
