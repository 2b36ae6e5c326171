/*
 * Reads a contact's first e-mail address: an empty or SMTP address type, in any letter case, gives
 * the stored text, and any other type raises before the address is read.
 */
#include "addin/links/contact_smtp_address.h"

#include "platform/automation/error.h"
#include "platform/automation/object.h"

namespace qv::links {

std::string ContactSmtpAddress::GetSMTPAddress(const Variant& safeContact) {
  const std::string type = GetMember(safeContact, "Email1AddressType").ToString();
  if (!type.empty() && !EqualsNoCase(type, "SMTP")) {
    Raise(err::ObjectNotSet, "Quorvel",
          "The mail linking's resolution of " + type + " addresses is not built yet");
  }
  return GetMember(safeContact, "Email1Address").ToString();
}

}  // namespace qv::links
