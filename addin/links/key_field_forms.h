#pragma once
// The key field of FindMessageByKeyField in its three forms - the decimal
// text of a MAPI property tag ("806027522", "3604510"), a named property of
// the contact address set ("{0420060000000000C000000000000046}0x8083") or a
// field name ("qvLinks", "Subject", a user property) - and the conditions
// built from it: the client's filter text for Items.Find and Restrict, and
// the condition of a CDO message filter. Key values come from items, forms
// and other programs, so every value put into a filter is quoted and every
// field name spliced into one is checked first.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/automation/variant.h"

namespace qv::links {

// The tags the search knows by number.
inline constexpr double kSearchKeyTagNumber = 806027522;  // PR_SEARCH_KEY 0x300B0102
inline constexpr double kSubjectTagNumber = 3604510;      // PR_SUBJECT 0x0037001E

// The contact's e-mail addresses as named properties of PSETID_Address.
inline constexpr const char* kEmail1KeyField = "{0420060000000000C000000000000046}0x8083";
inline constexpr const char* kEmail2KeyField = "{0420060000000000C000000000000046}0x8093";
inline constexpr const char* kEmail3KeyField = "{0420060000000000C000000000000046}0x80A3";

// The link list's field name, as every way tests it (any case).
inline constexpr const char* kLinksKeyField = "qvLinks";
// The user property the client's search compares for the search-key tag.
inline constexpr const char* kSearchKeyUserField = "qvSearchKey";

// The root marker: the hidden message of the root folder with this subject.
inline constexpr const char* kRootMarkerKeyField = "3604510";
inline constexpr const char* kRootMarkerSubject = "IPM.Note.Quorvel";

// The number the key field's leading digits form (0 for a name), as VB's
// Val reads it.
double KeyFieldNumber(std::string_view keyField);
// The property tag of a key field that is a number as a whole (VB's
// IsNumeric); nothing for a name. A number past a Long raises overflow (6).
std::optional<std::int32_t> KeyFieldTag(std::string_view keyField);
// Whether the key field names the link list ("qvLinks", any case).
bool IsLinksKeyField(std::string_view keyField);

// The field the client's own search compares, and how.
struct ClientKeyField {
  std::string field;
  // Sort the folder by the field once a session before searching it.
  bool sortOnce = false;
  // The first e-mail address: the filter looks in all three, with and
  // without an "SMTP:" in front.
  bool anyEmail = false;
};
// The client's field for a key field: "qvSearchKey" for the search-key tag,
// "Subject" for the subject tag, "Email1Address" to "Email3Address" for the
// contact's address properties, else the key field itself as a field name,
// which must be a plain name (RaiseUnlessPlainFieldName).
ClientKeyField ClientKeyFieldOf(std::string_view keyField);

// Whether a name can stand inside "[...]" of a filter as it is: not blank,
// at most 255 characters, no "[", "]", apostrophe, quotation mark or control
// character.
bool IsPlainFieldName(std::string_view name);
// Raises 5 ("The key field "<name>" is not a field name a search can use.")
// for a name that is not plain: it is never put into a filter.
void RaiseUnlessPlainFieldName(std::string_view name);

// The value as the filter compares it (CStr; Null raises 94).
std::string KeyValueText(const Variant& keyValue);
// The comparisons the client's search makes, each a field equal to a text,
// any of which holds: the field with the value; for the first e-mail address
// the three addresses with the value, then with "SMTP:" and the value.
using ClientKeyTerms = std::vector<std::pair<std::string, std::string>>;
ClientKeyTerms ClientKeyTermsOf(const ClientKeyField& field, std::string_view value);
// The same comparisons as the client's filter text: "[<field>] = '<value>'"
// with the value quoted, joined by " OR ".
std::string ClientKeyFilter(const ClientKeyField& field, std::string_view value);
// "[<field>] = '<value>'" alone, whatever the field (the restriction the
// search falls back on under a translated client).
std::string ClientOneFieldFilter(std::string_view field, std::string_view value);

// The condition a CDO message filter gets: Fields.Add(tag, value) for a
// numeric key field, else Fields.Add(name, class, value) with class 8 (text)
// for a text value or a "qv*id" field, 5 (double) for any other numeric
// value.
struct CdoKeyCondition {
  std::optional<std::int32_t> tag;
  std::string name;
  std::int32_t fieldClass = 8;
};
CdoKeyCondition CdoKeyConditionOf(std::string_view keyField, const Variant& keyValue);

}  // namespace qv::links
