/*
 * Splits the text of one field attribute into the field to set, the kind of rule and the rule's
 * source, without touching any item. A "]" anywhere, or a changed property the text does not
 * mention, sends the entry down the method path; the rest are sorted into literal, associated
 * field or own field. IsFieldAttributeMethod is a separate check: parsing accepts any method name,
 * so a caller must ask it before calling one.
 */
#include "addin/links/field_attribute_entry.h"

#include <algorithm>
#include <vector>

#include "platform/automation/object.h"
#include "platform/automation/vbruntime.h"

namespace qv::links {

namespace {

constexpr std::string_view kAssociatedPrefix = "associated:";

bool AttributeAscii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char AttributeFoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool AttributeEntryMentions(std::string_view text, std::string_view propertyName) {
  // An empty property name matches every text, so all entries without "]" are read as values.
  if (propertyName.empty()) return true;
  // Every change of a user property reads each of its folder's entries
  // again: ASCII texts are searched in place, any other through VB's
  // folding (which takes letters beyond ASCII, some of them to ASCII ones).
  if (!AttributeAscii(text) || !AttributeAscii(propertyName)) {
    return vb::LCase(text).find(vb::LCase(propertyName)) != std::string::npos;
  }
  if (propertyName.size() > text.size()) return false;
  for (std::size_t at = 0; at + propertyName.size() <= text.size(); ++at) {
    std::size_t i = 0;
    while (i < propertyName.size() && AttributeFoldAscii(text[at + i]) == AttributeFoldAscii(propertyName[i])) ++i;
    if (i == propertyName.size()) return true;
  }
  return false;
}

// VB's Trim: spaces only.
std::string_view AttributeTrim(std::string_view s) {
  const std::size_t first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

}  // namespace

FieldAttributeEntry ParseFieldAttributeEntry(std::string_view text, std::string_view propertyName) {
  FieldAttributeEntry entry;
  const bool method = text.find(']') != std::string_view::npos;
  // The whole text is searched, field name included, and a part of a word is enough. For
  // "FileAs=CompanyName" a change of "Company" gives an ItemField entry, while a change of "Title"
  // gives a Method entry with written left false.
  const bool value = !method && AttributeEntryMentions(text, propertyName);

  // Exactly one "=": the field before it, the rule after it.
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos || text.find('=', equals + 1) != std::string_view::npos) return entry;
  entry.field = std::string(text.substr(0, equals));
  const std::string_view rule = text.substr(equals + 1);

  if (value) {
    const std::string_view trimmed = AttributeTrim(rule);
    // The length test keeps a lone "{" from serving as both braces. "{}" passes and gives an empty
    // literal, and spaces inside the braces are kept.
    if (trimmed.size() >= 2 && trimmed.front() == '{' && trimmed.back() == '}') {
      entry.kind = FieldAttributeKind::Literal;
      entry.source = std::string(trimmed.substr(1, trimmed.size() - 2));
    } else if (rule.size() >= kAssociatedPrefix.size() && EqualsNoCase(rule.substr(0, kAssociatedPrefix.size()), kAssociatedPrefix)) {
      entry.kind = FieldAttributeKind::AssociatedField;
      entry.source = std::string(rule.substr(kAssociatedPrefix.size()));
    } else {
      entry.kind = FieldAttributeKind::ItemField;
      entry.source = std::string(rule);
    }
    return entry;
  }

  const std::string_view trimmed = AttributeTrim(rule);
  if (entry.field.empty() || trimmed.empty()) {
    // The kind is still Skipped here; clearing the field keeps a skipped entry from naming one.
    entry.field.clear();
    return entry;
  }
  entry.kind = FieldAttributeKind::Method;
  entry.written = method;
  entry.source.reserve(trimmed.size());
  // Brackets are dropped wherever they stand, so "[ParentAndDefault]" becomes the bare name that
  // IsFieldAttributeMethod compares.
  for (const char c : trimmed) {
    if (c != '[' && c != ']') entry.source += c;
  }
  return entry;
}

bool IsFieldAttributeMethod(std::string_view name) {
  for (const char* allowed : kFieldAttributeMethods) {
    if (EqualsNoCase(name, allowed)) return true;
  }
  return false;
}

}  // namespace qv::links
