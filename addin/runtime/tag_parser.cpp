#include "addin/runtime/tag_parser.h"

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
    if (!text.empty()) {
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
