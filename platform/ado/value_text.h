#pragma once
// Text forms of field values: the forms the persisted XML uses (ISO dates,
// True/False, invariant numbers, bin.hex) and their parsing.
#include <string>
#include <string_view>

#include "platform/ado/field_def.h"
#include "platform/automation/variant.h"

namespace qv::ado {

// "yyyy-mm-ddThh:mm:ss" (with ".fff" when there are milliseconds).
std::string DateTimeText(Date d);
std::string DateOnlyText(Date d);  // "yyyy-mm-dd"
std::string TimeOnlyText(Date d);  // "hh:mm:ss"
// Reads "yyyy-mm-dd", "yyyy-mm-ddThh:mm[:ss[.fff]]" (a space may stand for
// the T; a trailing "Z" or "+hh:mm" is ignored) or "hh:mm[:ss]". Years 100 to
// 9999. False when the text is none of these.
bool ParseIsoDateTime(std::string_view text, Date& out);

std::string DoubleText(double d);  // shortest text that reads back exactly
std::string SingleText(float f);
std::string CurrencyText(Currency c);  // "12.5", "-3", at most 4 decimals
bool ParseCurrency(std::string_view text, Currency& out);

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper case, from the same with
// or without braces in any case. False when the text is no GUID.
bool NormalizeGuid(std::string_view text, std::string& out);

// Bytes held in a Variant: a one-dimensional Byte array.
Variant BytesToVariant(std::string_view bytes);
// The form a binary field keeps its value in: the bytes themselves, in a
// String, one byte each, where a Byte array takes a whole Variant (40 bytes)
// per byte. FieldValue gives it out as the Byte array.
Variant StoredBytes(std::string bytes);
// The bytes of a Byte array (or of any one-dimensional array of small
// numbers). False when the value is no such array.
bool VariantToBytes(const Variant& v, std::string& out);
std::string HexText(std::string_view bytes);  // lower-case bin.hex
bool ParseHex(std::string_view text, std::string& out);
bool ParseBase64(std::string_view text, std::string& out);

// The text of a non-null stored value as the persisted XML writes it.
std::string ValueToText(const FieldDef& def, const Variant& stored);
// The stored text itself where that is what ValueToText gives (a String in a
// field of a text type), so a writer need not copy it; nullptr otherwise.
const std::string* StoredText(const FieldDef& def, const Variant& stored);
// A stored value from its persisted text; raises 0x80004005 with a message
// naming the field when the text does not fit the type.
Variant ValueFromText(const FieldDef& def, std::string_view text);
// Whether ValueFromText gives the text itself for every text (the field
// holds text, or Variants persisted as text): such values may be kept as
// text until they are used.
bool ValueIsItsText(const FieldDef& def);

}  // namespace qv::ado
