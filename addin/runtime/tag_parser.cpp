#include "addin/runtime/tag_parser.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "addin/runtime/trace_execution.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::modQVL {

namespace {

// Whether a value counts as the empty text in VB's comparison with "" (Null
// never does).
bool IsEmptyText(const Variant& v) { return Compare(v, Variant("")) == CompareResult::Equal; }
bool IsOtherThanEmptyText(const Variant& v) {
  CompareResult r = Compare(v, Variant(""));
  return r == CompareResult::Less || r == CompareResult::Greater;
}

bool TagSeparatorIsAscii(std::string_view separator) {
  return std::all_of(separator.begin(), separator.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The value the first item named `key` gives, read in place; nothing when
// no item is. The same items and parts as splitting the text at the item
// separator and each item at the value separator, for ASCII separators:
// a window's controls, pages and buttons each read their Tags here, and
// the split copied every item of every Tag.
std::optional<std::string> TagValueInPlace(std::string_view text, std::string_view key, std::string_view itemSeparator,
                                           std::string_view valueSeparator) {
  std::size_t from = 0;
  while (true) {
    const std::size_t cut = text.find(itemSeparator, from);
    const std::string_view item = text.substr(from, cut == std::string_view::npos ? cut : cut - from);
    if (!item.empty()) {
      const std::size_t at = item.find(valueSeparator);
      const std::string_view name = item.substr(0, at);
      if (vb::StrComp(name, key, vb::CompareMode::Text) == 0) {
        if (at == std::string_view::npos) return std::string(name);
        // Text after a second value separator is not the value's.
        const std::string_view after = item.substr(at + valueSeparator.size());
        return std::string(after.substr(0, after.find(valueSeparator)));
      }
    }
    if (cut == std::string_view::npos) return std::nullopt;
    from = cut + itemSeparator.size();
  }
}

Variant ValueOfUserProperty(const Variant& item, const std::string& name) {
  Variant property = CallMember(GetMember(item, "UserProperties"), "Find", {Variant(name)});
  return GetMember(property, "Value");
}

}  // namespace

Variant GetValueFromDelim(modQVL::ExecutionLog& tracer, runtime::MessageBoxes& boxes, const std::string& text,
                          const std::string& key, std::string& itemSeparator, std::string& valueSeparator,
                          const Variant& defaultValue) {
  TraceScope trace(tracer, "modQVL", "GetValueFromDelim");
  Variant result;
  try {
    if (itemSeparator.empty()) itemSeparator.assign(1, ';');
    if (valueSeparator.empty()) valueSeparator.assign(1, '=');
    if (!text.empty() && TagSeparatorIsAscii(itemSeparator) && TagSeparatorIsAscii(valueSeparator)) {
      if (std::optional<std::string> found = TagValueInPlace(text, key, itemSeparator, valueSeparator)) {
        result = std::move(*found);
      }
    } else if (!text.empty()) {
      for (const std::string& item : vb::Split(text, itemSeparator)) {
        if (item.empty()) continue;
        std::vector<std::string> parts = vb::Split(item, valueSeparator);
        if (vb::StrComp(parts[0], key, vb::CompareMode::Text) != 0) continue;
        result = parts.size() > 1 ? parts[1] : parts[0];
        break;
      }
    }
    if (IsEmptyText(result) && IsOtherThanEmptyText(defaultValue)) result = defaultValue;
  } catch (const AutomationError& e) {
    runtime::ShowStandardError(boxes, "GetValueFromDelim", e);
  }
  return result;
}

Variant GetValueFromDelim(modQVL::ExecutionLog& tracer, runtime::MessageBoxes& boxes, const std::string& text,
                          const std::string& key, const Variant& defaultValue) {
  std::string itemSeparator = ";", valueSeparator = "=";
  return GetValueFromDelim(tracer, boxes, text, key, itemSeparator, valueSeparator, defaultValue);
}

bool ReturnFieldsFromTag(modQVL::ExecutionLog& tracer, runtime::MessageBoxes& boxes, Variant& control, Variant& source,
                         Variant& target) {
  TraceScope trace(tracer, "modQVL", "ReturnFieldsFromTag");
  try {
    std::string tag = GetMember(control, "Tag").Text();
    if (tag.empty()) return false;
    std::string sourceName = vb::Trim(GetValueFromDelim(tracer, boxes, tag, "ReturnField").Text());
    std::string targetName = vb::Trim(GetValueFromDelim(tracer, boxes, tag, "UpdateField").Text());
    if (sourceName.empty() && targetName.empty()) {
      sourceName = vb::Trim(GetValueFromDelim(tracer, boxes, tag, "SourceField").Text());
      targetName = vb::Trim(GetValueFromDelim(tracer, boxes, tag, "TargetField").Text());
    }
    if (sourceName.empty() || targetName.empty()) return false;

    // Step by step, errors passed over: a field that cannot be read leaves
    // the value Empty, one that cannot be written is left as it is.
    Variant value;
    if (!Try([&] { value = GetMember(source, sourceName); })) {
      Try([&] { value = ValueOfUserProperty(source, sourceName); });
    }
    if (!Try([&] { LetMember(target, targetName, value); })) {
      Try([&] {
        Variant property = CallMember(GetMember(target, "UserProperties"), "Find", {Variant(targetName)});
        LetMember(property, "Value", value);
      });
    }
    return true;
  } catch (const AutomationError& e) {
    runtime::ShowStandardError(boxes, "ReturnFieldsFromTag", e);
    return false;
  }
}

}  // namespace qv::modQVL
