#pragma once
// How a column of an imported database table finds its place in an item:
// the synonym table of the standard contact properties, the street lines,
// the type a new user property takes from the column's data type, and the
// reading of a value by a user property's type. Pure rules, no item is
// touched here.
#include <cstdint>
#include <optional>
#include <string>

namespace qv::sync {

// User-property types (the client's OlUserPropertyType codes) the import
// writes.
namespace import_type {
inline constexpr std::int32_t kText = 1;
inline constexpr std::int32_t kNumber = 3;
inline constexpr std::int32_t kDate = 5;
inline constexpr std::int32_t kYesNo = 6;
inline constexpr std::int32_t kPercent = 12;
inline constexpr std::int32_t kCurrency = 14;
}  // namespace import_type

// The standard property a column stands for when its own name is none:
// looked up by the whole name in lower case, the rows tested from the top.
// `streetLine` receives 1 or 2 for the two street lines (both fill
// "BusinessAddressStreet") and 0 for every other row. Empty when the name is
// no synonym.
std::string SynonymProperty(const std::string& columnName, int& streetLine);

// The street of a row from its two lines, joined in their numbered order
// whatever the order of the columns: line 1, a blank, line 2; a missing
// line leaves only the other.
std::string JoinStreetLines(const std::optional<std::string>& line1, const std::optional<std::string>& line2);

// The type of a new user property made for a column, from the column's own
// (ADO) data type: character types text, big integer, integer, numeric and
// single number, dates date, Booleans yes/no, currency currency, anything
// else text.
std::int32_t UserPropertyTypeOfColumn(int adoType);

// The number a value text begins with, digit grouping included ("1,234.50"
// gives "1234.5", "12 pcs" gives "12"), written back as text; nothing when
// the text begins with no number. A comma counts as grouping only between
// digits and before exactly three more digits.
std::optional<std::string> LeadingNumberText(const std::string& text);

// The value text as the user property's type writes it: text whole, the
// number types their leading number, yes/no and dates read and written
// back as text, any other type unchanged. Nothing when the value does not
// fit the type (it is then not written).
std::optional<std::string> ValueForUserProperty(const std::string& valueText, std::int32_t type);

// Whether a column name can stand in a filter as [name]: not empty, no
// bracket, no control character.
bool FilterableColumnName(const std::string& name);

}  // namespace qv::sync
