/*
 * Sorts a key field into tag number, contact address property or plain field name, and builds the
 * search conditions for it. ClientKeyFieldOf picks the client's field, from which ClientKeyTermsOf
 * and ClientKeyFilter derive the comparisons, while CdoKeyConditionOf works straight from the key
 * field. A name the client's search takes over from the key field is checked first, and values
 * enter filter text through AppendQuoted.
 */
#include "addin/links/key_field_forms.h"

#include <algorithm>
#include <cmath>

#include "platform/automation/error.h"
#include "platform/automation/vbruntime.h"
#include "platform/outlook/filter.h"

namespace qv::links {

namespace {

constexpr std::size_t kKeyFieldFormsLongestName = 255;

// Just the value is quoted. The field goes in as it stands, so it must be a fixed name or one that
// has passed RaiseUnlessPlainFieldName.
void KeyFieldFormsAppendCondition(std::string& text, std::string_view field, std::string_view value) {
  text += '[';
  text += field;
  text += "] = ";
  outlook::AppendQuoted(text, value);
}

}  // namespace

double KeyFieldNumber(std::string_view keyField) { return vb::Val(keyField); }

std::optional<std::int32_t> KeyFieldTag(std::string_view keyField) {
  const Variant text{std::string(keyField)};
  if (keyField.empty() || !vb::IsNumeric(text)) return std::nullopt;
  double number = 0;
  vb::ParseNumber(keyField, number);
  number = std::nearbyint(number);
  // A tag is 32 bits: written signed or unsigned, both name the same tag.
  if (!(number >= -2147483648.0 && number < 4294967296.0)) Raise(err::Overflow, "FindMessageByKeyField");
  // Moves the upper half of the unsigned range onto the negative numbers with the same 32 bits, so
  // the cast below stays in range: 4294967295 becomes -1, while 806027522 is left alone.
  if (number >= 2147483648.0) number -= 4294967296.0;
  return static_cast<std::int32_t>(number);
}

bool IsLinksKeyField(std::string_view keyField) {
  // Every search asks it: plain ASCII is compared in place; other text is
  // lower-cased first (a character outside ASCII may lower to one inside).
  constexpr std::string_view kLinks = "qvlinks";
  if (std::all_of(keyField.begin(), keyField.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    return keyField.size() == kLinks.size() &&
           std::equal(keyField.begin(), keyField.end(), kLinks.begin(), [](char a, char b) {
             return (a >= 'A' && a <= 'Z' ? static_cast<char>(a + 32) : a) == b;
           });
  }
  return vb::LCase(keyField) == kLinks;
}

bool IsPlainFieldName(std::string_view name) {
  if (vb::Trim(name).empty() || name.size() > kKeyFieldFormsLongestName) return false;
  for (char c : name) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and would be
    // refused as control characters.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F || c == '[' || c == ']' || c == '\'' || c == '"') return false;
  }
  return true;
}

void RaiseUnlessPlainFieldName(std::string_view name) {
  if (IsPlainFieldName(name)) return;
  Raise(err::InvalidCall, "FindMessageByKeyField",
        "The key field \"" + std::string(name) + "\" is not a field name a search can use.");
}

ClientKeyField ClientKeyFieldOf(std::string_view keyField) {
  // The links search by the search key's tag written plainly, once for every
  // linked item they open: that text is known without reading it as a number.
  if (keyField == "806027522") return {kSearchKeyUserField, false, false};
  // Val stops at the first character that is no part of a number, so an address property, which
  // starts with a brace, reads as 0 and falls through to the text comparisons below.
  const double number = KeyFieldNumber(keyField);
  if (number == kSearchKeyTagNumber) return {kSearchKeyUserField, false, false};
  if (number == kSubjectTagNumber) return {"Subject", true, false};
  if (keyField == kEmail1KeyField) return {"Email1Address", false, true};
  if (keyField == kEmail2KeyField) return {"Email2Address", false, false};
  if (keyField == kEmail3KeyField) return {"Email3Address", false, false};
  RaiseUnlessPlainFieldName(keyField);
  return {std::string(keyField), true, false};
}

std::string KeyValueText(const Variant& keyValue) { return keyValue.ToString(); }

std::string ClientOneFieldFilter(std::string_view field, std::string_view value) {
  std::string text;
  // The brackets, the equals sign with its spaces and two quotation marks take seven of the eight
  // extra characters; a value that needs more quoting just makes the string grow.
  text.reserve(field.size() + value.size() + 8);
  KeyFieldFormsAppendCondition(text, field, value);
  return text;
}

ClientKeyTerms ClientKeyTermsOf(const ClientKeyField& field, std::string_view value) {
  ClientKeyTerms terms;
  if (!field.anyEmail) {
    terms.emplace_back(field.field, std::string(value));
    return terms;
  }
  const std::string smtp = "SMTP:" + std::string(value);
  terms.reserve(6);
  for (const std::string_view written : {value, std::string_view(smtp)}) {
    for (const char* address : {"Email1Address", "Email2Address", "Email3Address"}) {
      terms.emplace_back(address, std::string(written));
    }
  }
  return terms;
}

std::string ClientKeyFilter(const ClientKeyField& field, std::string_view value) {
  if (!field.anyEmail) return ClientOneFieldFilter(field.field, value);
  std::string text;
  for (const auto& [name, written] : ClientKeyTermsOf(field, value)) {
    if (!text.empty()) text += " OR ";
    KeyFieldFormsAppendCondition(text, name, written);
  }
  return text;
}

CdoKeyCondition CdoKeyConditionOf(std::string_view keyField, const Variant& keyValue) {
  CdoKeyCondition condition;
  if (auto tag = KeyFieldTag(keyField)) {
    condition.tag = tag;
    return condition;
  }
  condition.name = std::string(keyField);
  // An ID may consist of digits alone and must still be compared as text: 42 under "Amount" gets
  // class 5, but under "qvItemID" it keeps class 8.
  if (vb::IsNumeric(keyValue) && !vb::Like(vb::LCase(keyField), "qv*id")) condition.fieldClass = 5;
  return condition;
}

}  // namespace qv::links
