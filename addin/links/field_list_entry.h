#pragma once
// One entry of a folder class's field list (AssociatedFields or
// AssociatingFields), as the folder property page and the folder set store
// it: which field of the other item is copied into which field, and to
// items of which folder alias it applies. The text comes from folder data
// any designer of the folder set may edit, so every text gives an entry or
// the reason it is none.
//
//   target=source         copy source into target (text after a second "="
//                         is ignored)
//   target                the same field on both sides
//   alias:target=source   restricted to items of the alias (exactly one ":"
//   alias:target          on the left; with two or more the whole left part
//                         is the target and there is no alias); without "="
//                         the source is the text after the last ":"
//   target=alias:source   associating lists only: the alias on the right, the
//                         source up to a second ":"
#include <string>
#include <string_view>

namespace qv::links {

// The two lists differ in one point: only an associating list knows the
// alias on the right.
enum class FieldListKind { Associated, Associating };

struct FieldListEntry {
  std::string alias;   // empty: every item
  std::string target;  // the field written
  std::string source;  // the field read
};

struct ParsedFieldListEntry {
  bool ok = false;
  FieldListEntry entry;
  // Why the text is no entry (empty when ok): it names no target, no
  // source, or two different aliases.
  std::string problem;
};

ParsedFieldListEntry ParseFieldListEntry(std::string_view text, FieldListKind kind);

}  // namespace qv::links
