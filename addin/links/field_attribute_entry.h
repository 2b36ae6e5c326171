#pragma once
// One entry of a folder class's field attributes, "field=rule", read as
// SetFieldAttributes applies it. An entry that contains "]" names a method of
// ClientObject ("FileAs=[ParentAndDefault]"); any other entry gives its field
// a value: "{text}" the text between the braces, "associated:name" the field
// of the item's associated item, anything else the item's own field of that
// name. While one property changed, only the value entries that mention it
// (anywhere, in any letter case) apply; the other value entries are read as
// method entries too, whose rule is then almost never a method. Entries come
// from folder data, so nothing here raises or trusts the text.
#include <string>
#include <string_view>

namespace qv::links {

enum class FieldAttributeKind {
  // No field to set: no "=", more than one, or a method entry without a field
  // or a method name.
  Skipped,
  // The value is `source`, as written between the braces.
  Literal,
  // The value is the item's own field `source`.
  ItemField,
  // The value is the field `source` of the item's associated item.
  AssociatedField,
  // The value is what the ClientObject method `source` gives.
  Method,
};

struct FieldAttributeEntry {
  FieldAttributeKind kind = FieldAttributeKind::Skipped;
  // The field to set, as written before "=" (not trimmed).
  std::string field;
  std::string source;
  // A method entry that holds "]": written as one, not a value entry set
  // aside by the property name.
  bool written = false;
};

// Reads one entry for a changed property (empty: every entry applies).
FieldAttributeEntry ParseFieldAttributeEntry(std::string_view text, std::string_view propertyName);

// The methods a field attribute may call by name. Folder data decides which
// name is called, so only methods made to be field attributes - they take
// the item's wrapper and the changed property and set fields of that item -
// are called; any other name (any ClientObject method could be named) is
// refused. The names compare without regard to letter case, as a call by
// name does.
bool IsFieldAttributeMethod(std::string_view name);

// The allowed methods, in the order documented.
inline constexpr const char* kFieldAttributeMethods[] = {"ParentAndDefault"};

}  // namespace qv::links
