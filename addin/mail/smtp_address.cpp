/*
 * Turns a text or a mail object into a plain Internet address. Texts are resolved as recipients
 * through MAPIUtils; a contact, given directly or looked up from a CDO message, is wrapped as a
 * safe contact and read there. Both routes treat the type "EX" apart, going to the address entry
 * for its SMTP property. Errors stay inside Try, so each variable holds its fallback before the
 * Try that may replace it.
 */
#include "addin/mail/smtp_address.h"

#include "addin/stores/cls_cdo.h"
#include "platform/automation/object.h"
#include "platform/automation/progid.h"
#include "platform/automation/try.h"

namespace qv::mail {

namespace {

constexpr std::int32_t kSmtpPrSmtpAddress = 0x39FE001E;  // PR_SMTP_ADDRESS

std::string SmtpTypeName(const Variant& value) {
  return value.IsObject() && value.AsObject() ? value.AsObject()->TypeName() : std::string();
}

// The entry's PR_SMTP_ADDRESS when it holds "@" and was read without error.
std::string SmtpOfEntry(const Variant& entry) {
  std::string smtp;
  const bool read = Try([&] { smtp = CallMember(entry, "Fields", {Variant::Long(kSmtpPrSmtpAddress)}).ToString(); });
  return read && smtp.find('@') != std::string::npos ? smtp : std::string();
}

}  // namespace

std::string WithoutSmtpPrefix(const std::string& address) {
  constexpr std::size_t kPrefix = 5;
  if (address.size() >= kPrefix && EqualsNoCase(address.substr(0, kPrefix), "SMTP:")) return address.substr(kPrefix);
  return address;
}

std::string SmtpAddress::OfText(const std::string& text) {
  if (text.empty()) return {};
  Variant recipient = Variant::Nothing();
  Try([&] {
    const Variant utils = stores::MAPIUtils(objects_);
    // Leaves only the lambda; recipient is still Nothing, so the given text is returned below.
    if (!utils.HoldsObject()) return;
    const Variant made = CallMember(utils, "CreateRecipient", {Variant(text), Variant(false)});
    // A recipient the address book does not know is no recipient.
    Try([&] { CallMember(made, "Resolve"); });
    if (GetMember(made, "Resolved").ToBool()) recipient = made;
  });
  if (!recipient.HoldsObject()) return text;
  std::string type;
  Try([&] { type = GetMember(GetMember(recipient, "AddressEntry"), "Type").ToString(); });
  if (type == "EX") {
    std::string smtp;
    Try([&] { smtp = SmtpOfEntry(GetMember(recipient, "AddressEntry")); });
    return smtp.empty() ? text : smtp;
  }
  std::string address;
  Try([&] { address = GetMember(recipient, "Address").ToString(); });
  return address;
}

std::string SmtpAddress::OfSafeContact(const Variant& safeContact) {
  std::string result;
  Try([&] { result = GetMember(safeContact, "Email1Address").ToString(); });
  std::string type;
  Try([&] { type = GetMember(safeContact, "Email1AddressType").ToString(); });
  // A type that could not be read is empty and so takes this way too.
  if (type != "EX") return WithoutSmtpPrefix(result);
  Try([&] {
    const Variant utils = stores::MAPIUtils(objects_);
    const std::string entryId = GetMember(safeContact, "Email1EntryID").ToString();
    const std::string smtp = SmtpOfEntry(CallMember(utils, "GetAddressEntryFromID", {Variant(entryId)}));
    // Until here result holds the X.500 address, which is replaced only by an address that was
    // found.
    if (!smtp.empty()) result = smtp;
  });
  return result;
}

std::string SmtpAddress::GetSMTPAddress(const Variant& address) {
  if (address.IsString()) return OfText(address.ToString());
  const std::string type = SmtpTypeName(address);
  if (type == "SafeContactItem") return OfSafeContact(address);
  Variant contact = Variant::Nothing();
  if (type == "ContactItem") {
    contact = address;
  } else if (type == "Message") {
    Try([&] {
      contact = items_.GetItemFromID(GetMember(address, "ID").ToString(), GetMember(address, "StoreID").ToString());
    });
  }
  // Covers unknown types, values that are no object and a failed message lookup alike.
  if (!contact.HoldsObject()) return {};
  Variant safe = Variant::Nothing();
  Try([&] {
    safe = Variant(CreateObject("Redemption.SafeContactItem"));
    LetMember(safe, "Item", contact);
  });
  return safe.HoldsObject() ? OfSafeContact(safe) : std::string();
}

}  // namespace qv::mail
