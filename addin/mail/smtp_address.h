#pragma once
// The SMTP address of a text, a CDO message, a client contact or a safe
// contact (modMailAPI's GetSMTPAddress): the one answer every part of the
// add-in asks for a plain Internet address - the contact recipients
// (inspectors::SmtpAddresses), the recipients added to open items and the
// command bars' lists.
#include <string>

#include "addin/inspectors/contact_recipients.h"
#include "addin/runtime/item_lookup.h"
#include "addin/runtime/session_objects.h"

namespace qv::mail {

// The address without a leading "SMTP:" written in any case; any other
// text as it is ("SMTPadmin@example.com" keeps every character).
std::string WithoutSmtpPrefix(const std::string& address);

class SmtpAddress : public inspectors::SmtpAddresses {
 public:
  // The program-wide MAPIUtils comes from the session's objects, a CDO
  // message's contact from the item lookup.
  SmtpAddress(const runtime::SessionObjects& objects, runtime::ItemLookup& items) : objects_(objects), items_(items) {}

  // A text: empty for an empty text; the text itself when no resolved
  // recipient can be made of it (before the store session's logon too); for
  // an Exchange
  // recipient its entry's PR_SMTP_ADDRESS when that holds "@", else the
  // text; else the recipient's Address.
  // A CDO message ("Message", its client item by ID and StoreID), a client
  // contact ("ContactItem") or a safe contact ("SafeContactItem"): its
  // Email1Address without a leading "SMTP:"; for an Exchange address
  // ("EX") the SMTP address of the entry of Email1EntryID when that holds
  // "@", else the X.500 address as it is.
  // Anything else gives the empty text. Never raises.
  std::string GetSMTPAddress(const Variant& address) override;

 private:
  std::string OfText(const std::string& text);
  std::string OfSafeContact(const Variant& safeContact);

  const runtime::SessionObjects& objects_;
  runtime::ItemLookup& items_;
};

}  // namespace qv::mail
