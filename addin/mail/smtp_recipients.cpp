/*
 * Walks the recipients of a mail's safe item and stops at the first one that counts as an Internet
 * address.
 */
#include "addin/mail/smtp_recipients.h"

#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::mail {

bool HasSMTPAddress(runtime::ItemIdentity& identity, const Variant& mail) {
  if (!mail.HoldsObject()) return false;
  bool save = false;
  // SafeItem demands the save argument; its value is not used here.
  Variant safe = ValueOr([&] { return identity.SafeItem(mail, save); }, Variant::Nothing());
  if (!safe.HoldsObject()) return false;
  Variant recipients = ValueOr([&] { return GetMember(safe, "Recipients"); }, Variant::Nothing());
  // An unreadable count becomes 0, so the loop is skipped and the answer is false. Recipients are
  // numbered from 1, hence the inclusive bound.
  const long count = ValueOr([&] { return static_cast<long>(GetMember(recipients, "Count").ToLong()); }, 0L);
  for (long i = 1; i <= count; ++i) {
    if (Holds([&] {
          Variant entry = GetMember(CallMember(recipients, "Item", {Variant::Long(i)}), "AddressEntry");
          return GetMember(entry, "Type").ToString() == "SMTP";
        }))
      return true;
  }
  return false;
}

}  // namespace qv::mail
