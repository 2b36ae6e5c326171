/*
 * Makes a contact from a mail item, from plain text, or from both. ItemToContact guards Capture,
 * which settles the text, the sender's name and the address in that order, looks for an existing
 * contact when asked to, and otherwise adds a new one and fills it through FillFromLines and
 * FillLine. The request is completed in place along the way, so later steps depend on what earlier
 * ones stored in it. Most calls into the automation objects run inside Try or ValueOr, so a
 * property that can't be read or written usually costs that one value and not the whole capture.
 */
#include "addin/mail/contact_capture.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "addin/mail/contact_text.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/message_pump.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::mail {

namespace {

constexpr std::int32_t kCapturedSenderName = 0x0C1A001E;
constexpr std::int32_t kCapturedSenderAddress = 0x0C1F001E;
// The answer that counts as consent; the questions below treat every other result as a no.
constexpr std::int32_t kCapturedYes = 6;
// Yes and No, question icon, No the default, brought to the foreground.
constexpr std::int32_t kCapturedAskNoDefault = 4 + 32 + 256 + 65536;
// Yes and No, question icon, Yes the default.
constexpr std::int32_t kCapturedAskYesDefault = 4 + 32;
// Types handed on with a user field's value. FillLine guesses one from the text, and the type the
// contact's own property reports replaces the guess.
constexpr std::int32_t kCapturedYesNoType = 6;
constexpr std::int32_t kCapturedNumberType = 3;
constexpr std::int32_t kCapturedTextType = 1;

// The standard contact fields a person types, in their own spelling.
constexpr std::array<std::string_view, 87> kCapturedStandardFields = {
    "FullName", "FirstName", "MiddleName", "LastName", "Title", "Suffix", "NickName", "Initials", "FileAs",
    "CompanyName", "Department", "JobTitle", "OfficeLocation", "Profession", "ManagerName", "AssistantName",
    "Spouse", "Children", "Birthday", "Anniversary", "Hobby", "Language", "CustomerID", "OrganizationalIDNumber",
    "ComputerNetworkName", "FTPSite", "PersonalHomePage", "BusinessHomePage", "WebPage", "ReferredBy", "IMAddress",
    "BusinessTelephoneNumber", "HomeTelephoneNumber", "PrimaryTelephoneNumber", "Business2TelephoneNumber",
    "MobileTelephoneNumber", "RadioTelephoneNumber", "CarTelephoneNumber", "OtherTelephoneNumber", "PagerNumber",
    "OtherFaxNumber", "BusinessFaxNumber", "HomeFaxNumber", "TelexNumber", "ISDNNumber", "AssistantTelephoneNumber",
    "Home2TelephoneNumber", "CallbackTelephoneNumber", "TTYTDDTelephoneNumber", "CompanyMainTelephoneNumber",
    "BusinessAddress", "BusinessAddressStreet", "BusinessAddressCity", "BusinessAddressState",
    "BusinessAddressPostalCode", "BusinessAddressCountry", "BusinessAddressPostOfficeBox", "HomeAddress",
    "HomeAddressStreet", "HomeAddressCity", "HomeAddressState", "HomeAddressPostalCode", "HomeAddressCountry",
    "HomeAddressPostOfficeBox", "OtherAddress", "OtherAddressStreet", "OtherAddressCity", "OtherAddressState",
    "OtherAddressPostalCode", "OtherAddressCountry", "OtherAddressPostOfficeBox", "MailingAddress",
    "MailingAddressStreet", "MailingAddressCity", "MailingAddressState", "MailingAddressPostalCode",
    "MailingAddressCountry", "MailingAddressPostOfficeBox", "Email1Address", "Email1DisplayName", "Email2Address",
    "Email2DisplayName", "Email3Address", "Email3DisplayName", "YomiFirstName", "YomiLastName", "YomiCompanyName"};

// A value shown inside a placeholder keeps no brace of its own.
std::string CapturedBraceFree(std::string value) {
  // Braces turn into round brackets one for one, so "A{B}" is shown as "A(B)" and can't end the
  // surrounding placeholder early.
  for (char& c : value) {
    if (c == '{') c = '(';
    if (c == '}') c = ')';
  }
  return value;
}

// Labels that share one target. The words must be written in lower case, because LabelTableField
// lowers only the label it is asked about. The field is a property name or one of the markers "-"
// and "+BusinessAddressStreet", which FillLine tests before it writes anything.
struct CapturedLabelRow {
  std::vector<std::string_view> words;
  const char* field;
};

// Built on the first call and kept from then on, so the returned reference stays valid. Rows are
// searched from the top and the first one holding the word wins, so a word repeated in a lower row
// would have no effect there.
const std::vector<CapturedLabelRow>& CapturedLabelTable() {
  static const std::vector<CapturedLabelRow> rows = {
      {{"emailaddr", "email", "e-mail", "emailaddress", "email address"}, "-"},
      {{"url", "web", "webaddress", "web address", "www", "webpage", "web page", "http://www", "homepage",
        "home page"},
       "WebPage"},
      {{"phone", "tel", "telephone", "telw", "tel(w)", "bus no", "business no", "business tel", "busno", "businessno",
        "businesstel", "business number", "businessnumber"},
       "BusinessTelephoneNumber"},
      {{"fax", "fax no", "faxno", "fax number", "fax nr", "faxnumber"}, "BusinessFaxNumber"},
      {{"state", "province", "region", "area"}, "BusinessAddressState"},
      {{"city", "town", "village"}, "BusinessAddressCity"},
      {{"address", "bus address", "busaddress", "business add", "businessadd", "businessaddress", "business address"},
       "BusinessAddress"},
      {{"zip", "postal", "postal code", "postalcode"}, "BusinessAddressPostalCode"},
      {{"country"}, "BusinessAddressCountry"},
      {{"address1", "add1", "address 1", "address l1", "address line 1"}, "BusinessAddressStreet"},
      {{"address2", "add2", "address 2", "address l2", "address line 2"}, "+BusinessAddressStreet"},
      {{"cell", "mobile"}, "MobileTelephoneNumber"},
      {{"contacttitle", "contact title"}, "JobTitle"},
      {{"company", "companyname", "account", "businessname", "business name", "company name", "account name",
        "business"},
       "CompanyName"},
      {{"first name", "firstname", "name", "contact", "contact name", "contactname"}, "FirstName"},
      {{"last name", "lastname", "surname", "names"}, "LastName"},
      {{"id", "customer id", "customerid", "customer number", "customer no", "customer nr", "customerno"},
       "CustomerID"},
  };
  return rows;
}

std::string CapturedLower(std::string_view text) { return vb::LCase(std::string(text)); }

// Substring test without regard to case; the part may sit anywhere, even inside a longer word.
bool CapturedHolds(const std::string& text, std::string_view part) {
  return CapturedLower(text).find(CapturedLower(part)) != std::string::npos;
}

// A failed read gives "", so callers can't tell a property that is absent from one that is empty;
// both count as still to be filled.
std::string CapturedText(const Variant& target, const char* member) {
  return ValueOr([&] { return GetMember(target, member).ToString(); }, std::string());
}

// The lines of a text: a body keeps its lines apart with CR LF, one read
// from a message file may have LF alone.
std::vector<std::string> CapturedLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // The bound includes text.size(), so an empty text still gives one empty line and callers may
  // take front() without a check. "a\r\nb\n" gives "a", "b" and a last empty line.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

// Every occurrence of `what` taken out of `text`, case aside.
std::string CapturedWithout(const std::string& text, const std::string& what) {
  // An empty search text would be found at every position without moving forward, and the loop
  // below would not end.
  if (what.empty()) return text;
  // Positions are found in the lowered copies but the pieces are cut from the original, which
  // keeps its case. This relies on lowering leaving the length unchanged.
  const std::string lower = CapturedLower(text);
  const std::string lowerWhat = CapturedLower(what);
  std::string out;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t hit = lower.find(lowerWhat, at);
    if (hit == std::string::npos) {
      out += text.substr(at);
      break;
    }
    out += text.substr(at, hit - at);
    at = hit + what.size();
  }
  return out;
}

// The number a value's leading characters read as (Val), 0 when none.
double CapturedLeadingNumber(const std::string& value) {
  return ValueOr([&] { return vb::Val(value); }, 0.0);
}

bool CapturedNumeric(const std::string& value) {
  return ValueOr([&] { return vb::IsNumeric(Variant(value)); }, false);
}

// A sender field of the item's safe item, by tag.
std::string CapturedSenderField(const Variant& safe, std::int32_t tag) {
  // The "Value" of the field is preferred, then the field read directly as text, then "". The
  // second read is an argument of the outer ValueOr, so it is carried out even when the first one
  // succeeds.
  return ValueOr(
      [&] { return GetMember(GetMember(safe, "Fields", {Variant::Long(tag)}), "Value").ToString(); },
      ValueOr([&] { return GetMember(safe, "Fields", {Variant::Long(tag)}).ToString(); }, std::string()));
}

}  // namespace

// Whole names are compared and nothing is trimmed, so "fullname" gives "FullName" while "full
// name" gives "". The table's spelling is returned because FillLine uses it as the property name.
std::string ContactFieldRule::StandardField(const std::string& name) {
  const std::string lower = CapturedLower(name);
  for (std::string_view field : kCapturedStandardFields) {
    if (CapturedLower(field) == lower) return std::string(field);
  }
  return {};
}

// Works by refusal: a name that passes all the tests is allowed. The "RS" ending is compared in
// its original case, so "Partners" passes where "PartneRS" does not.
bool ContactFieldRule::UserFieldAllowed(const std::string& name) {
  const std::string lower = CapturedLower(name);
  if (lower.empty()) return false;
  // The product's own fields that tie an item to others: its links, keys,
  // EntryIDs and stored recordsets.
  for (std::string_view part :
       {"link", "key", "entryid", "storeid", "recordset", "associat", "primary", "parent", "qvusers", "xml"}) {
    // A part counts anywhere in the name, so a harmless label such as "Hockey team" is refused as
    // well, because it contains "key".
    if (lower.find(part) != std::string::npos) return false;
  }
  // A stored recordset is named "...RS" ("qvRS", "qvLinksRS").
  if (name.size() > 2 && name.compare(name.size() - 2, 2, "RS") == 0) return false;
  if (lower == "messageclass" || lower == "user1") return false;
  return true;
}

std::string LabelTableField(const std::string& label) {
  const std::string lower = CapturedLower(label);
  for (const auto& row : CapturedLabelTable()) {
    // The label must equal a whole word of the row, blanks included: "Tel" gives
    // "BusinessTelephoneNumber", while "Tel 2" matches no row.
    if (std::find(row.words.begin(), row.words.end(), lower) != row.words.end()) return row.field;
  }
  return {};
}

Variant ContactFromText::ItemToContact(const Variant& item, const CaptureRequest& request) {
  try {
    modQVL::TraceScope trace(n_.mail.tracer, "modQVL", "ItemToContact");
    // Capture writes the body text and the address it finds into the request, so it works on a
    // copy and the caller's request stays as it was.
    CaptureRequest r = request;
    return Capture(item, r);
  } catch (const AutomationError&) {
    return Variant::Nothing();
  }
}

// Returns Nothing when there is neither item nor address, when an item has no sender name and its
// text no name labels, when the contacts folder can't be had, or when a new contact can't be
// added. The address may change twice here: it is first worked out if empty, then converted to its
// SMTP form for a new contact.
Variant ContactFromText::Capture(const Variant& item, CaptureRequest& r) {
  const MailLinkingNeighbours& m = n_.mail;
  modQVL::DoEvents(m.tracer);
  const bool hasSource = item.HoldsObject();
  if (!hasSource && r.emailAddress.empty()) return Variant::Nothing();

  // The text: the item's body when the caller gave none.
  if (hasSource && r.text.empty()) {
    r.text = ValueOr([&] { return m.fields.SafeFieldValue(item, Variant("Body")).ToString(); }, std::string());
  }

  // The sender's name, from an item that has a sender; without name labels
  // in the text a capture without one makes nothing.
  std::string senderName;
  // Declared outside the block because the address fallback further down reads the sender from the
  // same object.
  Variant safeSource = Variant::Nothing();
  if (hasSource) {
    bool save = false;
    safeSource = ValueOr([&] { return m.identity.SafeItem(item, save); }, Variant::Nothing());
    const bool hasSender = HasMember(item, "SenderName");
    // The sender is read from the safe item; the item itself stands in when no safe one could be
    // had.
    if (hasSender) senderName = CapturedSenderField(safeSource.HoldsObject() ? safeSource : item, kCapturedSenderName);
    // The words are looked for anywhere in the text, with or without a separator after them. They
    // let a mail without a sender name through, since its lines may still supply the name.
    const bool nameLabels = CapturedHolds(r.text, "lastname") || CapturedHolds(r.text, "firstname");
    if (!nameLabels && senderName.empty()) return Variant::Nothing();
  }

  // Needed even when an existing contact would be found: without this folder the search is not
  // reached.
  const Variant folder = ValueOr([&] { return n_.session.ClassFolder("Contacts"); }, Variant::Nothing());
  if (!folder.HoldsObject()) return Variant::Nothing();

  // The address: a labelled line beside a phone line, else the sender's.
  if (r.emailAddress.empty()) {
    // "email1address:" takes precedence when the text holds both labels. The labelled line is used
    // only if "BusinessTelephoneNumber:" also occurs somewhere in the text; otherwise the sender's
    // address is tried.
    const std::string label = CapturedHolds(r.text, "email1address:") ? "email1address:" : "emailaddr:";
    const std::string lower = CapturedLower(r.text);
    const std::size_t at = lower.find(label);
    if (at != std::string::npos && CapturedHolds(r.text, "BusinessTelephoneNumber:")) {
      const std::string first = CapturedLines(r.text.substr(at)).front();
      const std::string separator = GetSeparatorFromText(first);
      if (!separator.empty()) {
        const auto pieces = vb::Split(first, separator);
        // Exactly two pieces are required. With ":" as separator, "EmailAddr: x" splits into
        // "EmailAddr" and " x", and the trimmed "x" is taken; a value that contains the separator
        // again is left alone, and the sender's address is tried instead.
        if (pieces.size() == 2) r.emailAddress = vb::Trim(pieces[1]);
      }
    }
  }
  if (r.emailAddress.empty() && hasSource) {
    // Two sources in turn: the Sender of the message object, then the sender field read by tag if
    // the first gave nothing.
    const Variant message = ValueOr([&] { return m.stores.CdoMessageOf(item); }, Variant::Nothing());
    if (message.HoldsObject()) {
      r.emailAddress = ValueOr([&] { return GetMember(GetMember(message, "Sender"), "Address").ToString(); },
                               std::string());
    }
    if (r.emailAddress.empty() && HasMember(item, "SenderName")) {
      r.emailAddress = CapturedSenderField(safeSource.HoldsObject() ? safeSource : item, kCapturedSenderAddress);
    }
  }

  Variant contact = Variant::Nothing();
  bool found = false;
  if (!r.emailAddress.empty() && r.findExisting) {
    // The address is upper-cased first, so the pattern matches in any case: "/o=Org/cn=jo" becomes
    // "/O=ORG/CN=JO" and is searched among "Users", while an address without "/CN" is searched
    // among "Contacts".
    const std::string alias = vb::Like(vb::UCase(r.emailAddress), "*/CN*") ? "Users" : "Contacts";
    contact = ValueOr([&] { return m.links.FindContactByEMailAddress(r.emailAddress, alias); }, Variant::Nothing());
    // A search that fails counts as not found, and the capture goes on to make a new contact.
    found = contact.HoldsObject();
  }

  const std::string contactsLabel = ValueOr([&] { return n_.session.FolderItem("Contacts"); }, std::string());
  if (!found) {
    const std::string messageClass = ValueOr([&] { return n_.session.FolderMessageClass(folder); }, std::string());
    contact = ValueOr(
        [&] {
          return messageClass.empty() ? CallMember(GetMember(folder, "Items"), "Add")
                                      : CallMember(GetMember(folder, "Items"), "Add", {Variant(messageClass)});
        },
        Variant::Nothing());
    if (!contact.HoldsObject()) return Variant::Nothing();
    // The lines go first, because the web address and company searches below run only for fields
    // the lines left empty.
    FillFromLines(contact, r.text);

    // Comes after the lines, so the address settled above replaces one that a line put into
    // Email1Address. If the conversion fails, the address is kept as it was.
    if (!r.emailAddress.empty()) {
      r.emailAddress = ValueOr([&] { return n_.session.SmtpAddress(r.emailAddress); }, r.emailAddress);
      bool save = false;
      Variant safeContact = ValueOr([&] { return m.identity.SafeItem(contact, save); }, Variant::Nothing());
      // The e-mail fields are written through the safe item where there is one, otherwise on the
      // contact directly.
      if (!safeContact.HoldsObject()) safeContact = contact;
      Try([&] { LetMember(safeContact, "Email1AddressType", Variant("SMTP")); });
      Try([&] { LetMember(safeContact, "Email1Address", Variant(r.emailAddress)); });
    }
    // The free text is searched only when no line supplied a web page. The translated footer is
    // passed along to the search.
    if (CapturedText(contact, "WebPage").empty() && CapturedHolds(r.text, "www.")) {
      const std::string footer =
          ValueOr([&] { return m.translator.Translate("Incoming mail is certified Virus Free"); }, std::string());
      const std::string web = GetWebAddressFromText(r.text, footer);
      if (!web.empty()) Try([&] { LetMember(contact, "WebPage", Variant(web)); });
    }
    if (CapturedText(contact, "CompanyName").empty()) {
      const std::string company = GetCompanyNameFromText(r.text);
      Try([&] { LetMember(contact, "CompanyName", Variant(company)); });
    }

    // Everything in this block belongs to the interactive case; a silent capture shows no window
    // and writes neither User1 nor the sender's name.
    if (!r.silent) {
      modQVL::DoEvents(m.tracer);
      Try([&] { CallMember(contact, "Display"); });
      modQVL::DoEvents(m.tracer);
      if (r.linkToSource || !senderName.empty()) {
        if (r.linkToSource && hasSource) {
          // Both ids joined by a semicolon, as in "E1;S1" for entry E1 in store S1.
          const std::string link =
              CapturedText(item, "EntryID") + ";" + CapturedText(GetMember(item, "Parent"), "StoreID");
          Try([&] { LetMember(contact, "User1", Variant(link)); });
        }
        // Overwrites a FullName that came from a line of the text, so the mail's sender wins in an
        // interactive capture.
        if (!senderName.empty()) Try([&] { LetMember(contact, "FullName", Variant(senderName)); });
        // Kept after both writes above, so that the cleared mark covers them as well.
        Try([&] { n_.session.ClearItemChanged(contact); });
      }
    }
    // Reached only for a new contact; one that was found is never offered a company here.
    if (r.createCompany && !CapturedText(contact, "CompanyName").empty()) OfferCompany(contact, r.silent);
  } else if (!r.silent) {
    // An existing contact is only opened, and only on a yes; none of the captured values are
    // written to it.
    if (runtime::ShowMessage(m.boxes,
                             "This {" + CapturedBraceFree(contactsLabel) + "} already exists in Quorvel! Do you wish to open it?",
                             kCapturedAskYesDefault) == kCapturedYes) {
      Try([&] { CallMember(contact, "Display"); });
      modQVL::DoEvents(m.tracer);
    }
  }

  Variant result = Variant::Nothing();
  if (r.silent && contact.HoldsObject()) {
    // An empty EntryID means the contact has not been stored yet. UpdateQvLinks gives it one, so
    // that a silent caller can refer to it; OfferCompany may already have done so.
    if (CapturedText(contact, "EntryID").empty()) Try([&] { n_.session.UpdateQvLinks(contact); });
    result = contact;
  }
  modQVL::DoEvents(m.tracer);
  // Outside silent work the contact is the person's to save in its window;
  // the caller still gets it to follow.
  return r.silent ? result : contact;
}

void ContactFromText::FillFromLines(const Variant& contact, const std::string& text) {
  for (const std::string& line : CapturedLines(text)) {
    const std::string separator = GetSeparatorFromText(line);
    if (separator.empty()) continue;
    const auto pieces = vb::Split(line, separator);
    if (pieces.size() < 2) continue;
    const std::string label = pieces[0];
    // With more than two pieces the separator also occurs in the value, so the label is cut from
    // the whole line instead: "Phone: 12:34" split at ":" keeps " 12:34". CapturedWithout removes
    // every occurrence of the label with its separator, not just the first.
    std::string value = pieces.size() == 2 ? pieces[1] : CapturedWithout(line, label + separator);
    if (CapturedLower(line).find("hyperlink \"http://") != std::string::npos) {
      value = vb::Split(line, "\"").back();
    }
    // A label without a value must not blank a field that an earlier line filled.
    if (vb::Trim(value).empty()) continue;
    FillLine(contact, label, value);
  }
}

// Tries three targets in order: the standard field of that name, the label table, then a user
// field on the form. A later line with the same target overwrites an earlier one, except for the
// second address line.
void ContactFromText::FillLine(const Variant& contact, const std::string& label, const std::string& value) {
  const MailLinkingNeighbours& m = n_.mail;
  // A contact field of that very name takes the value as it stands.
  const std::string standard = ContactFieldRule::StandardField(label);
  // If this write fails, the label still gets its chance in the table; "CompanyName" is known to
  // both.
  if (!standard.empty() && Try([&] { LetMember(contact, standard, Variant(value)); })) return;

  const std::string trimmed = vb::Trim(value);
  const std::string field = LabelTableField(label);
  if (field == "-") return;
  if (field == "WebPage") {
    // A value with a blank inside is taken for ordinary words and dropped; it is not offered to
    // another field.
    if (trimmed.find(' ') == std::string::npos) Try([&] { LetMember(contact, "WebPage", Variant(trimmed)); });
    return;
  }
  if (field == "+BusinessAddressStreet") {
    // Appends to what is there, so the order of lines matters: "1 Main St" followed by "Floor 2"
    // gives "1 Main St Floor 2", whereas a first address line arriving afterwards would replace
    // the whole street.
    const std::string street = CapturedText(contact, "BusinessAddressStreet");
    Try([&] { LetMember(contact, "BusinessAddressStreet", Variant(street + " " + trimmed)); });
    return;
  }
  if (!field.empty()) {
    Try([&] { LetMember(contact, field, Variant(trimmed)); });
    return;
  }

  // A label of no row: a user field the contact's form has already, never
  // one of the product's own nor a member of the item itself.
  if (!ContactFieldRule::UserFieldAllowed(label) || HasMember(contact, label)) return;
  // The type is first guessed from the value: "true" or "false" becomes yes/no, "42" becomes the
  // number 42, and anything else stays text.
  std::int32_t type = kCapturedTextType;
  Variant typed(trimmed);
  const std::string lower = CapturedLower(trimmed);
  if (lower == "true" || lower == "false") {
    type = kCapturedYesNoType;
    typed = Variant(lower == "true");
  } else if (CapturedNumeric(trimmed)) {
    const double number = CapturedLeadingNumber(trimmed);
    // A numeric value of zero is not written at all.
    if (number == 0) return;
    type = kCapturedNumberType;
    typed = Variant(number);
  }
  if (!ValueOr([&] { return modQVL::FormFieldExists(m.tracer, contact, label); }, false)) return;
  const Variant property = ValueOr(
      [&] { return CallMember(GetMember(contact, "UserProperties"), "Find", {Variant(label)}); }, Variant::Nothing());
  // The property's own type outranks the guess; 0 stands for a type that couldn't be read and
  // leaves the guess in force.
  const std::int32_t own = ValueOr([&] { return GetMember(property, "Type").ToLong(); }, std::int32_t{0});
  if (own != 0) type = own;
  // Worked out again because the type may just have changed: "Yes" was guessed as text, but
  // becomes true for a yes/no property. Any word other than "yes" or "true" becomes false.
  if (type == kCapturedYesNoType) typed = Variant(lower == "yes" || lower == "true");
  Try([&] { m.fields.WriteUserProperty(contact, label, typed, type); });
}

// The interactive path asks first, then creates the company without an association and shows it.
// The silent path asks nothing and requests the association at once, for which the contact must be
// stored first.
void ContactFromText::OfferCompany(const Variant& contact, bool silent) {
  const MailLinkingNeighbours& m = n_.mail;
  const std::string accountsAlias = ValueOr([&] { return n_.session.AccountsAlias(); }, std::string());
  std::string accounts = ValueOr([&] { return n_.session.FolderItem(accountsAlias); }, std::string());
  // The question needs a word for the company folder, even when its name can't be read.
  if (accounts.empty()) accounts = "Account";
  if (!silent) {
    const std::string contacts = ValueOr([&] { return n_.session.FolderItem("Contacts"); }, std::string());
    // The names come from the mail: they go as placeholders, so the
    // translation table learns only the fixed words.
    const std::string question = "Create a {" + CapturedBraceFree(accounts) + "} association to {" +
                                 CapturedBraceFree(CapturedText(contact, "CompanyName")) + "} for {" +
                                 CapturedBraceFree(contacts) + "} {" +
                                 CapturedBraceFree(CapturedText(contact, "FullName")) + "}?";
    if (runtime::ShowMessage(m.boxes, question, kCapturedAskNoDefault) != kCapturedYes) return;
    const Variant company =
        ValueOr([&] { return n_.session.CreateCompanyFromContact(contact, false); }, Variant::Nothing());
    Try([&] { CallMember(company, "Display"); });
    modQVL::DoEvents(m.tracer);
    return;
  }
  Try([&] { n_.session.UpdateQvLinks(contact); });
  // Checked again after the update, because UpdateQvLinks may have failed unnoticed; without an
  // EntryID no company is made.
  if (!CapturedText(contact, "EntryID").empty()) {
    Try([&] { n_.session.CreateCompanyFromContact(contact, true); });
  }
}

}  // namespace qv::mail
