/*
 * Answers a contact's first e-mail address from its safe item, but stops with an error for a typed
 * address that isn't SMTP, before the address itself is read.
 */
#include "addin/mail/contact_smtp_address.h"

#include "addin/runtime/not_built.h"
#include "platform/automation/object.h"

namespace qv::mail {

std::string ContactSmtpAddress::GetSMTPAddress(const Variant& safeContact) {
  const std::string type = GetMember(safeContact, "Email1AddressType").ToString();
  if (!type.empty() && !EqualsNoCase(type, "SMTP")) {
    runtime::NotBuiltYet("The mail linking's resolution of " + type + " addresses");
  }
  return GetMember(safeContact, "Email1Address").ToString();
}

}  // namespace qv::mail
