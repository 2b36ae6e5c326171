/*
 * Reads a pick list's stored value into entries, and one entry into its text and value.
 * PickListEntriesOf takes arrays element by element and sends other values through
 * SplitPickListText. ParsePickListEntry is a separate step, so a caller can also show an entry
 * whole.
 */
#include "addin/controls/pick_list_entries.h"

#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::controls {

std::vector<std::string> SplitPickListText(std::string_view text) {
  if (text.empty()) return {};
  std::vector<std::string> entries = vb::Split(text, ";");
  // The comma counts only when there is no semicolon: "a,b;c" gives "a,b" and "c".
  if (entries.size() == 1 && entries.front().find(',') != std::string::npos) entries = vb::Split(text, ",");
  return entries;
}

std::vector<std::string> PickListEntriesOf(const Variant& value) {
  if (value.IsEmpty() || value.IsNull()) return {};
  if (value.IsArray()) {
    std::vector<std::string> entries;
    for (const Variant& element : value.AsArray().data) {
      // An element that cannot be read becomes an empty entry, so the others are still returned.
      entries.push_back(element.IsNull() || element.IsEmpty() || element.IsArray()
                            ? std::string()
                            : ValueOr([&] { return element.ToString(); }, std::string()));
    }
    return entries;
  }
  return SplitPickListText(ValueOr([&] { return value.ToString(); }, std::string()));
}

PickListEntry ParsePickListEntry(std::string_view entry) {
  const std::size_t first = entry.find('=');
  if (first == std::string_view::npos) return {std::string(entry), {}, false};
  const std::size_t second = entry.find('=', first + 1);
  const std::size_t end = second == std::string_view::npos ? entry.size() : second;
  // For "Germany=DE" first is 7 and end is 10, so the value is the 2 characters from position 8.
  return {std::string(entry.substr(0, first)), std::string(entry.substr(first + 1, end - first - 1)), true};
}

}  // namespace qv::controls
