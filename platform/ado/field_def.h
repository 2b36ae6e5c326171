#pragma once
// The definition of one field (column) and the rules of its ADO type: which
// values it holds, how big it is, and how a value assigned to it is converted.
#include <string>
#include <string_view>

#include "platform/ado/constants.h"
#include "platform/automation/variant.h"

namespace qv::ado {

struct FieldDef {
  std::string name;
  int type = adVarWChar;
  // Characters for text types, bytes for binary types, the storage size for
  // fixed-size types; -1 when unknown (no length check).
  long definedSize = -1;
  // FieldAttributeEnum bits as ADO reports them.
  long attributes = adFldUpdatable;
  int precision = 0;
  int numericScale = 0;

  bool Nullable() const { return (attributes & (adFldIsNullable | adFldMayBeNull)) != 0; }
};

bool IsKnownType(int type);
bool IsTextType(int type);      // adBSTR, adChar, adWChar, adVarChar, adVarWChar, adLongVar(W)Char
bool IsAnsiTextType(int type);  // adChar, adVarChar, adLongVarChar
bool IsBinaryType(int type);    // adBinary, adVarBinary, adLongVarBinary
bool IsLongType(int type);      // adLongVarChar, adLongVarWChar, adLongVarBinary
bool IsDateType(int type);      // adDate, adDBDate, adDBTime, adDBTimeStamp
bool IsNumberType(int type);    // integers, floating point, currency, numeric, decimal
// Types of a fixed storage size (numbers, dates, Boolean, GUID).
bool IsFixedSizeType(int type);
// Fixed-length text and binary (adChar, adWChar, adBinary): values are padded.
bool IsPaddedType(int type);
// The storage size ADO reports as DefinedSize for fixed-size types (0 otherwise).
long FixedSize(int type);
// The name of a type constant ("adVarChar"), or the number as text.
std::string TypeName(int type);

// A field as Fields.Append defines it: attributes adFldUnspecified (-1) mean
// "no attributes given"; the size of a fixed-size type is its storage size.
// Raises 3001 for an unknown type or a text/binary type without a size.
FieldDef MakeAppendedField(std::string name, int type, long definedSize, long attributes);

// The value `v` converted for storage in a field of this definition. Null
// in a field that is not nullable, a value of the wrong kind, or text longer
// than the defined size raises 0x80040E21 ("Multiple-step operation
// generated errors") from `source`: nothing is cut silently.
Variant CoerceToField(const FieldDef& def, const Variant& v, const std::string& source);
// A stored value as the recordset gives it out: a binary field's bytes as a
// Byte array; other values as they are.
Variant FieldValue(const FieldDef& def, const Variant& stored);

// Case-insensitive equality of field names, as ADO compares them.
bool SameName(std::string_view a, std::string_view b);

}  // namespace qv::ado
