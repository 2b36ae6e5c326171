#pragma once
// The SMTP address of a contact's first e-mail address as the contact
// recipients ask it (inspectors::SmtpAddresses, the mail linking's
// GetSMTPAddress for a safe contact), as far as it is built: an Internet
// address is taken as it is; an Exchange address, whose resolution is not
// built yet, raises 91 saying so (runtime::NotBuiltYet; the contact is then
// not added as a recipient, and the caller says so). The mail linking's
// resolution replaces this class when it lands.
#include <string>

#include "addin/inspectors/contact_recipients.h"

namespace qv::mail {

class ContactSmtpAddress : public inspectors::SmtpAddresses {
 public:
  // Email1Address of the safe contact when its Email1AddressType is "SMTP"
  // (any case) or empty (an address typed in without a type); any other
  // type raises 91.
  std::string GetSMTPAddress(const Variant& safeContact) override;
};

}  // namespace qv::mail
