/*
 * Turns one text of a folder class's field list into alias, target and source. The first "="
 * divides the text, colons then divide each side, and the final checks decide whether the result
 * is an entry or a problem text. Malformed text is answered through `problem`, so a caller reads
 * `ok` before using the entry.
 */
#include "addin/links/field_list_entry.h"

#include <algorithm>

namespace qv::links {

namespace {

// The text up to the next `mark` after `from`, or to the end.
std::string_view FieldListEntryPart(std::string_view text, std::size_t from, char mark) {
  if (from > text.size()) return {};
  const std::size_t end = text.find(mark, from);
  return text.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from);
}

}  // namespace

ParsedFieldListEntry ParseFieldListEntry(std::string_view text, FieldListKind kind) {
  ParsedFieldListEntry parsed;
  FieldListEntry& entry = parsed.entry;
  const std::size_t equals = text.find('=');
  const std::string_view left = text.substr(0, equals);
  // With "A:B:C=D" the left part has two colons, so the target is "A:B:C" and the alias stays
  // empty.
  if (std::count(left.begin(), left.end(), ':') == 1) {
    const std::size_t colon = left.find(':');
    entry.alias = std::string(left.substr(0, colon));
    entry.target = std::string(left.substr(colon + 1));
  } else {
    entry.target = std::string(left);
  }

  if (equals == std::string_view::npos) {
    // "Sales:FileAs" gives the alias "Sales" and "FileAs" as both target and source.
    const std::size_t last = text.rfind(':');
    entry.source = std::string(last == std::string_view::npos ? text : text.substr(last + 1));
  } else {
    const std::string_view right = FieldListEntryPart(text, equals + 1, '=');
    const std::size_t colon = right.find(':');
    if (kind == FieldListKind::Associating && colon != std::string_view::npos) {
      const std::string rightAlias(right.substr(0, colon));
      entry.source = std::string(FieldListEntryPart(right, colon + 1, ':'));
      // The comparison is exact, so "Sales" and "sales" conflict; an alias on one side alone is
      // taken as it is.
      if (!entry.alias.empty() && !rightAlias.empty() && rightAlias != entry.alias) {
        parsed.problem = "names two aliases, \"" + entry.alias + "\" and \"" + rightAlias + "\"";
        return parsed;
      }
      if (entry.alias.empty()) entry.alias = rightAlias;
    } else {
      entry.source = std::string(right);
    }
  }

  if (entry.target.empty()) {
    parsed.problem = "names no target field";
  } else if (entry.source.empty()) {
    parsed.problem = "names no source field";
  } else {
    parsed.ok = true;
  }
  return parsed;
}

}  // namespace qv::links
