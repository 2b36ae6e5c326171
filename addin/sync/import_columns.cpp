/*
 * Turns a database column's name, data type and value text into what a contact item can take.
 * SynonymProperty matches a name against one constant table and reports street lines apart, so
 * that JoinStreetLines can merge their two values into one property. UserPropertyTypeOfColumn
 * yields the type codes that ValueForUserProperty later switches on, and the number types there go
 * through LeadingNumberText. The functions keep no state between calls, and a name or value that
 * does not fit comes back as an empty string or nullopt.
 */
#include "addin/sync/import_columns.h"

#include <array>
#include <cctype>
#include <initializer_list>

#include "platform/ado/constants.h"
#include "platform/automation/try.h"
#include "platform/automation/variant.h"
#include "platform/automation/vbruntime.h"

namespace qv::sync {

namespace {

// The list in `names` only refers to its strings' array, which lives as long as the static table
// below. Rows copied into a vector built from a temporary list would be left with dangling names.
struct SynonymRow {
  const char* property;
  int streetLine;
  std::initializer_list<const char*> names;
};

// Tested from the top; the first row whose list holds the name wins.
const std::array<SynonymRow, 17>& SynonymRows() {
  // The array size must follow the rows: one too many does not compile, one too few leaves a last
  // row with a null property and no names.
  static const std::array<SynonymRow, 17> rows{{
      {"Email1Address", 0, {"emailaddr", "email", "e-mail", "emailaddress", "email address"}},
      {"WebPage",
       0,
       {"url", "web", "webaddress", "web address", "www", "webpage", "web page", "http", "homepage", "home page"}},
      {"BusinessTelephoneNumber",
       0,
       {"phone", "tel", "telephone", "telw", "tel(w)", "bus no", "business no", "business tel", "busno", "businessno",
        "businesstel", "business number", "businessnumber"}},
      {"BusinessFaxNumber", 0, {"fax", "fax no", "faxno", "fax number", "fax nr", "faxnumber"}},
      {"BusinessAddressState", 0, {"state", "province", "region", "area"}},
      {"BusinessAddressCity", 0, {"city", "town", "village"}},
      {"BusinessAddress",
       0,
       {"address", "bus address", "busaddress", "business add", "businessadd", "businessaddress", "business address"}},
      {"BusinessAddressPostalCode", 0, {"zip", "postal", "postal code", "postalcode"}},
      {"BusinessAddressCountry", 0, {"country"}},
      {"BusinessAddressStreet", 1, {"address1", "add1", "address 1", "address l1", "address line 1"}},
      {"BusinessAddressStreet", 2, {"address2", "add2", "address 2", "address l2", "address line 2"}},
      {"MobileTelephoneNumber", 0, {"cell", "mobile"}},
      {"JobTitle", 0, {"contacttitle", "contact title"}},
      {"CompanyName",
       0,
       {"company", "companyname", "account", "businessname", "business name", "company name", "account name",
        "business"}},
      {"FirstName", 0, {"first name", "firstname", "name", "contact", "contact name", "contactname"}},
      {"LastName", 0, {"last name", "lastname", "surname", "names"}},
      {"CustomerID",
       0,
       {"id", "customer id", "customerid", "customer number", "customer no", "customer nr", "customerno"}},
  }};
  return rows;
}

// Takes plain char, negative values included, and ignores the locale, unlike std::isdigit.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string SynonymProperty(const std::string& columnName, int& streetLine) {
  streetLine = 0;
  // Only case is evened out, blanks are not trimmed: "Address 2" becomes "address 2" and gives
  // BusinessAddressStreet with streetLine 2, while "address  2" with two blanks matches no row.
  const std::string lower = vb::LCase(columnName);
  for (const SynonymRow& row : SynonymRows()) {
    for (const char* name : row.names) {
      if (lower == name) {
        streetLine = row.streetLine;
        return row.property;
      }
    }
  }
  return {};
}

std::string JoinStreetLines(const std::optional<std::string>& line1, const std::optional<std::string>& line2) {
  // Presence decides, not content: a line that is present but empty still brings the joining
  // blank.
  if (line1 && line2) return *line1 + " " + *line2;
  if (line1) return *line1;
  if (line2) return *line2;
  return {};
}

std::int32_t UserPropertyTypeOfColumn(int adoType) {
  switch (adoType) {
    case ado::adVarChar:
    case ado::adChar:
    case ado::adVarWChar:
      return import_type::kText;
    case ado::adBigInt:
    case ado::adInteger:
    case ado::adNumeric:
    case ado::adSingle:
      return import_type::kNumber;
    case ado::adDate:
    case ado::adDBDate:
    case ado::adDBTimeStamp:
      return import_type::kDate;
    case ado::adBoolean:
      return import_type::kYesNo;
    case ado::adCurrency:
      return import_type::kCurrency;
    // Types not listed above, adDouble for one, become text, which ValueForUserProperty passes
    // through unchanged.
    default:
      return import_type::kText;
  }
}

std::optional<std::string> LeadingNumberText(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  // Collects only a minus sign, digits and one point, so the parser never meets a plus sign or a
  // grouping comma.
  std::string number;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    if (text[i] == '-') number += '-';
    ++i;
  }
  bool digits = false;
  while (i < text.size()) {
    if (IsDigit(text[i])) {
      number += text[i++];
      digits = true;
      continue;
    }
    // A group separator stands between digits, before exactly three more.
    if (text[i] == ',' && digits && i + 3 < text.size() && IsDigit(text[i + 1]) && IsDigit(text[i + 2]) &&
        IsDigit(text[i + 3]) && (i + 4 == text.size() || !IsDigit(text[i + 4]))) {
      ++i;
      continue;
    }
    // The first character that does not fit ends the whole part: "1,234,567" is read through, but
    // "1,2345" stops at its comma and gives "1".
    break;
  }
  // A point counts only with a digit after it: ".5" is a number, and "12." gives "12".
  if (i < text.size() && text[i] == '.' && i + 1 < text.size() && IsDigit(text[i + 1])) {
    number += '.';
    ++i;
    while (i < text.size() && IsDigit(text[i])) number += text[i++];
    digits = true;
  }
  // A lone sign, or a sign followed by a blank as in "- 5", is no number.
  if (!digits) return std::nullopt;
  double value = 0;
  if (!vb::ParseNumber(number, value)) return std::nullopt;
  return vb::NumberToString(value);
}

std::optional<std::string> ValueForUserProperty(const std::string& valueText, std::int32_t type) {
  switch (type) {
    case import_type::kText:
      return valueText;
    case import_type::kNumber:
    // Percent values are not scaled: "15%" gives "15".
    case import_type::kPercent:
    case import_type::kCurrency:
      return LeadingNumberText(valueText);
    case import_type::kYesNo: {
      bool value = false;
      // A text that does not convert to a Boolean throws, which Try turns into false, so the value
      // is reported as not fitting.
      if (!Try([&] { value = Variant(valueText).ToBool(); })) return std::nullopt;
      return value ? std::string("True") : std::string("False");
    }
    case import_type::kDate: {
      Date date{};
      if (!vb::ParseDate(valueText, date)) return std::nullopt;
      return vb::DateToString(date);
    }
    default:
      return valueText;
  }
}

bool FilterableColumnName(const std::string& name) {
  if (name.empty()) return false;
  for (const char c : name) {
    // A bracket would break the [name] form of a filter. Without the cast, bytes from 0x80 up
    // would be negative where char is signed and be refused as control characters.
    if (c == '[' || c == ']' || static_cast<unsigned char>(c) < 0x20) return false;
  }
  return true;
}

}  // namespace qv::sync
