#pragma once
// The key-prefix reading of a control's or button's Tag, which the list
// controls, the default values and the button commands use (the whole-key
// reading is modQVL::GetValueFromDelim):
//
//   - every " = " of the Tag is first turned into "=";
//   - the Tag is split at ";";
//   - a part belongs to the first key of a fixed list that it begins with,
//     compared upper-cased, so "Sorted=False" belongs to SORTED and
//     "Fields=Name" to FIELD (when FIELD comes before anything longer);
//   - the part's value is its text from a fixed position after the key:
//     the key's length plus the separator characters the key skips (one,
//     the "=", unless the reader says otherwise); a part shorter than that
//     has an empty value.
//
// A part that begins with none of the keys is passed over. Nothing here
// raises.
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qv::controls {

// One key of a reader: the upper-case text a part must begin with, and how
// many characters after it the value begins (1 skips the "=" of "KEY=v";
// 0 for a key that holds its own "=", such as "FOLDER=").
struct PrefixKey {
  std::string_view key;
  std::size_t skip = 1;
};

// One part of a Tag that a key took.
struct PrefixTagPart {
  std::size_t key = 0;  // index of the key in the reader's list
  std::string part;     // the whole part, " = " already made "="
  std::string value;    // the part from the key's value position on
};

// The key a part belongs to (index into `keys`), nullopt for none. `part`
// is taken as it is (its " = " already turned into "=").
std::optional<std::size_t> PrefixKeyOf(std::string_view part, std::span<const PrefixKey> keys);

// Walks the Tag's parts in order and hands each part a key took to `visit`,
// which returns false to stop the walk (the remaining parts are not read).
void ForEachPrefixTagPart(std::string_view tag, std::span<const PrefixKey> keys,
                          const std::function<bool(const PrefixTagPart&)>& visit);

// Every part a key took, in the Tag's order.
std::vector<PrefixTagPart> ReadPrefixTag(std::string_view tag, std::span<const PrefixKey> keys);

// The value of the first part that `key` (an index into `keys`) took;
// nullopt when no part belongs to it.
std::optional<std::string> PrefixTagValue(std::string_view tag, std::span<const PrefixKey> keys, std::size_t key);

// Helpers for values: every "=" removed; leading blanks (spaces) removed.
std::string WithoutEquals(std::string_view text);
std::string WithoutLeadingBlanks(std::string_view text);

}  // namespace qv::controls
