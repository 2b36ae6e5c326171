#include "addin/links/field_attribute_entry.h"

#include <vector>

#include "platform/automation/object.h"
#include "platform/automation/vbruntime.h"

namespace qv::links {

namespace {

constexpr std::string_view kAssociatedPrefix = "associated:";

bool AttributeEntryMentions(std::string_view text, std::string_view propertyName) {
  return propertyName.empty() || vb::LCase(text).find(vb::LCase(propertyName)) != std::string::npos;
}

}  // namespace

FieldAttributeEntry ParseFieldAttributeEntry(std::string_view text, std::string_view propertyName) {
  FieldAttributeEntry entry;
  const bool method = text.find(']') != std::string_view::npos;
  const bool value = !method && AttributeEntryMentions(text, propertyName);

  const std::vector<std::string> parts = vb::Split(text, "=");
  if (parts.size() != 2) return entry;
  entry.field = parts[0];
  const std::string& rule = parts[1];

  if (value) {
    const std::string trimmed = vb::Trim(rule);
    if (trimmed.size() >= 2 && trimmed.front() == '{' && trimmed.back() == '}') {
      entry.kind = FieldAttributeKind::Literal;
      entry.source = trimmed.substr(1, trimmed.size() - 2);
    } else if (LowerAscii(std::string_view(rule).substr(0, kAssociatedPrefix.size())) == kAssociatedPrefix) {
      entry.kind = FieldAttributeKind::AssociatedField;
      entry.source = rule.substr(kAssociatedPrefix.size());
    } else {
      entry.kind = FieldAttributeKind::ItemField;
      entry.source = rule;
    }
    return entry;
  }

  const std::string trimmed = vb::Trim(rule);
  if (entry.field.empty() || trimmed.empty()) {
    entry.field.clear();
    return entry;
  }
  entry.kind = FieldAttributeKind::Method;
  entry.written = method;
  entry.source = vb::Replace(vb::Replace(trimmed, "[", ""), "]", "");
  return entry;
}

bool IsFieldAttributeMethod(std::string_view name) {
  for (const char* allowed : kFieldAttributeMethods) {
    if (LowerAscii(name) == LowerAscii(allowed)) return true;
  }
  return false;
}

}  // namespace qv::links
