#pragma once
// The stored form of a pick list's entries (the "<prefix>PickValues" field
// of a pick-list item, or the field of an item a list names):
//
//   - a text: entries separated by ";"; when that gives a single entry
//     holding ",", the whole text is split at "," instead. Blanks are kept:
//     "Red, Green" gives "Red" and " Green";
//   - an array of texts (a multi-valued property): its elements;
//   - an entry is shown as it is, or as "text=value": the text before the
//     first "=" is shown and the text after it (up to a second "=") is the
//     value kept in the row's second column.
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/variant.h"

namespace qv::controls {

// The entries of a text. An empty text has none; "Red;Green;" has a third,
// empty one (the list passes empty entries over).
std::vector<std::string> SplitPickListText(std::string_view text);

// The entries of a field's value: a text as above, an array's elements
// (an element that is no text reads as its text, Null and Empty as the
// empty text), nothing for Empty or Null, any other value as its text.
std::vector<std::string> PickListEntriesOf(const Variant& value);

struct PickListEntry {
  std::string text;   // what the list shows
  std::string value;  // the second column; empty without "="
  bool coded = false; // the entry held "="
};

// Splits one entry at "=": "Germany=DE" shows "Germany" and holds "DE";
// "a=b=c" shows "a" and holds "b".
PickListEntry ParsePickListEntry(std::string_view entry);

}  // namespace qv::controls
