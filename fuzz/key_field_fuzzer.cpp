// Feeds arbitrary key fields and key values to the key-field search's
// forms: the key field is read as a tag, a named address property or a
// field name, and the client's filter is built from it and the value. Any
// input must end in a filter or an AutomationError (a field name refused),
// and a filter built must parse back, through the client's own parser, into
// comparisons of exactly the field named with exactly the value given: no
// value can add a condition of its own or change the field compared.
// Input: the key field, a NUL byte, the value (no NUL: the field is empty).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "addin/links/key_field_forms.h"
#include "platform/automation/error.h"
#include "platform/automation/vbruntime.h"
#include "platform/mapi/restriction.h"
#include "platform/outlook/filter.h"

namespace {

struct KeyFieldFuzzComparison {
  std::string field;
  std::string value;
};

void KeyFieldFuzzFail() { std::abort(); }

// The comparisons a filter parses into, in order; a filter that is not an
// OR of plain equalities is a fault.
std::vector<KeyFieldFuzzComparison> KeyFieldFuzzParse(const std::string& filter) {
  std::vector<std::string> resolved;
  qv::mapi::Restriction r = qv::outlook::ParseFilter(filter, [&](std::string_view name) {
    resolved.emplace_back(name);
    return qv::outlook::FilterField{std::string(name), 0x0037001E, qv::outlook::FieldType::Text, {}};
  });
  std::vector<const qv::mapi::Restriction*> terms;
  if (r.kind == qv::mapi::Restriction::Kind::Or) {
    for (const auto& c : r.children) terms.push_back(&c);
  } else {
    terms.push_back(&r);
  }
  if (terms.size() != resolved.size()) KeyFieldFuzzFail();
  std::vector<KeyFieldFuzzComparison> out;
  for (std::size_t i = 0; i < terms.size(); ++i) {
    const auto& t = *terms[i];
    if (t.kind != qv::mapi::Restriction::Kind::Property || t.relop != qv::mapi::RelOp::EQ) KeyFieldFuzzFail();
    out.push_back({resolved[i], t.value.Str()});
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = input.find('\0');
  const std::string keyField = cut == std::string::npos ? std::string() : input.substr(0, cut);
  const std::string value = cut == std::string::npos ? input : input.substr(cut + 1);

  qv::links::KeyFieldNumber(keyField);
  qv::links::IsLinksKeyField(keyField);
  try {
    qv::links::KeyFieldTag(keyField);
  } catch (const qv::AutomationError&) {
  }
  try {
    qv::links::CdoKeyConditionOf(keyField, qv::Variant(value));
  } catch (const qv::AutomationError&) {
  }

  qv::links::ClientKeyField field;
  try {
    field = qv::links::ClientKeyFieldOf(keyField);
  } catch (const qv::AutomationError&) {
    // Refused: only a name that is no plain field name may be.
    if (qv::links::IsPlainFieldName(keyField)) KeyFieldFuzzFail();
    return 0;
  }
  const auto comparisons = KeyFieldFuzzParse(qv::links::ClientKeyFilter(field, value));
  if (field.anyEmail) {
    if (comparisons.size() != 6) KeyFieldFuzzFail();
    for (std::size_t i = 0; i < 6; ++i) {
      if (comparisons[i].value != (i < 3 ? value : "SMTP:" + value)) KeyFieldFuzzFail();
    }
  } else {
    if (comparisons.size() != 1) KeyFieldFuzzFail();
    // The parser trims the blanks around a field's name.
    if (comparisons[0].field != qv::vb::Trim(field.field) || comparisons[0].value != value) KeyFieldFuzzFail();
  }
  const auto one = KeyFieldFuzzParse(qv::links::ClientOneFieldFilter(field.field, value));
  if (one.size() != 1 || one[0].value != value) KeyFieldFuzzFail();
  return 0;
}
