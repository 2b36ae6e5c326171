/*
 * Copies the name one character at a time between two added quotes.
 */
#include "platform/sqlite/identifier.h"

namespace qv::sql {

std::string QuoteIdentifier(std::string_view name) {
  std::string out = "\"";
  for (char c : name) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

}  // namespace qv::sql
