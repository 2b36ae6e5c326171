#include "addin/sync/access_import_steps.h"

namespace qv::sync {

std::string ImportValue(const std::string& value) {
  // Translation takes everything from a "{" to the next "}" as one value, so
  // a brace inside the value would cut it and let the rest be looked up.
  std::string text = "{";
  for (const char c : value) {
    if (c == '{') {
      text += '(';
    } else if (c == '}') {
      text += ')';
    } else {
      text += c;
    }
  }
  text += '}';
  return text;
}

std::string QuoteFilterValue(const std::string& value) {
  std::string text = "'";
  for (const char c : value) {
    text += c;
    if (c == '\'') text += '\'';
  }
  text += '\'';
  return text;
}

}  // namespace qv::sync
