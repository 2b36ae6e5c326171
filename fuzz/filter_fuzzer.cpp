// Feeds arbitrary text to the store's filter dialects: the client's filter
// language of Items.Find and Restrict (fields of every type, unknown and
// refused fields among them) and the view control's restriction. Text that
// parses is evaluated against a row that has some of the fields. Any input
// must end in a condition or an AutomationError: no crash, no hang, no
// undefined behaviour.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/mapi/restriction.h"
#include "platform/outlook/filter.h"
#include "platform/outlook/view_filter.h"

namespace {

using qv::mapi::PropValue;
using qv::outlook::FieldType;
using qv::outlook::FilterField;

struct KnownField {
  const char* name;
  qv::mapi::PropTag tag;
  FieldType type;
};

// One field of each type the language converts literals for.
const KnownField kFuzzFields[] = {
    {"Subject", 0x0037001E, FieldType::Text},       {"Importance", 0x00170003, FieldType::Long},
    {"Ratio", 0x80010005, FieldType::Double},       {"Price", 0x80020006, FieldType::Currency},
    {"UnRead", 0x8003000B, FieldType::Boolean},     {"Birthday", 0x3A420040, FieldType::Date},
    {"EntryID", 0x0FFF0102, FieldType::Binary},     {"Categories", 0x8004101E, FieldType::Keywords},
};

FilterField ResolveFuzzField(std::string_view name) {
  for (const auto& k : kFuzzFields) {
    if (qv::EqualsNoCase(name, k.name)) return FilterField{k.name, k.tag, k.type, {}};
  }
  if (qv::EqualsNoCase(name, "Body")) qv::outlook::FieldNotAllowed(name);
  qv::outlook::UnknownField(name);
}

// The row conditions are tested on: some fields present, others absent.
std::optional<PropValue> ReadFuzzRow(qv::mapi::PropTag tag) {
  static const std::map<qv::mapi::PropTag, PropValue> row = {
      {0x0037001E, PropValue::String("Quarterly report")},
      {0x00170003, PropValue::Long(2)},
      {0x80020006, PropValue::Currency(125000)},
      {0x3A420040, PropValue::Systime(qv::Date{45322.5})},
      {0x0FFF0102, PropValue::Binary({0x00, 0xFF, 0x10})},
      {0x8004101E, PropValue::MultiString({"Red", "Blue"})},
  };
  auto it = row.find(tag);
  if (it == row.end()) return std::nullopt;
  return it->second;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    qv::mapi::Restriction r = qv::outlook::ParseFilter(text, ResolveFuzzField);
    qv::mapi::Evaluate(r, ReadFuzzRow);
  } catch (const qv::AutomationError&) {
    // Malformed filters and bad values are refused: the expected outcome.
  }
  try {
    qv::outlook::CheckViewRestriction(text);
  } catch (const qv::AutomationError&) {
  }
  return 0;
}
