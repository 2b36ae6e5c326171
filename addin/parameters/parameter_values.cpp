/*
 * Holds the rules that turn stored parameter text into usable values, without touching a folder or
 * recordset. The parameter store first cuts or trims an item's body with FirstLineRule, then lets
 * ApplyDefaultRule pick between value and default and take the type from the default. Separate
 * helpers read whole numbers from text, build a search criterion and parse the system folder alias
 * list.
 */
#include "addin/parameters/parameter_values.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "addin/parameters/translation_table.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::parameters {

namespace {

std::string ValueTextOf(const Variant& v) {
  if (v.IsEmpty() || v.IsNull() || v.IsMissing() || v.IsObject()) return {};
  return ValueOr([&] { return v.ToString(); }, std::string());
}

}  // namespace

// Text before the first line break is returned untrimmed; trimming applies only when no cut is
// made.
std::string FirstLineRule(const std::string& value, bool removeCRLF) {
  if (removeCRLF) {
    const auto pos = value.find("\r\n");
    if (pos != std::string::npos) return value.substr(0, pos);
  }
  return vb::Trim(value);
}

bool ReadsAsFalse(const std::string& value, bool translate, const TranslateFn& translateText) {
  const std::string lower = vb::LCase(value);
  // The word may stand anywhere in the text, whereas "faux" below must be the whole value.
  if (vb::Like(lower, "*false*")) return true;
  if (!translate) return false;
  if (lower == "faux") return true;
  if (!translateText) return false;
  return vb::Like(vb::LCase(translateText(value)), "*false*");
}

Variant ApplyDefaultRule(const Variant& value, const Variant& defaultValue, bool translate,
                         const TranslateFn& translateText) {
  const Variant def = defaultValue.IsMissing() ? Variant(std::string()) : defaultValue;
  const std::string valueText = ValueTextOf(value);
  const std::string defaultText = ValueTextOf(def);
  // When both are empty the value itself goes back, so Empty stays Empty.
  if (valueText.empty()) return defaultText.empty() ? value : def;
  if (defaultText.empty()) return value;
  switch (def.Type()) {
    case VarType::Integer:
    case VarType::Long: {
      double number = 0;
      // The bound is the last that rounds into a Long: 2147483647.4 gives 2147483647, while .5
      // would round to 2147483648. Text that fails stays a string despite the numeric default.
      if (vb::ParseNumber(valueText, number) && std::fabs(number) < 2147483647.5) {
        return Variant::Long(std::nearbyint(number));
      }
      return Variant(valueText);
    }
    case VarType::Boolean:
      // Any other non-empty text counts as True: with translate off, "no" and "0" both do.
      return Variant(!ReadsAsFalse(valueText, translate, translateText));
    default:
      return Variant(valueText);
  }
}

long WholeNumber(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  std::size_t end = i;
  if (end < text.size() && (text[end] == '+' || text[end] == '-')) ++end;
  const std::size_t digitsFrom = end;
  while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
  if (end < text.size() && text[end] == '.') {
    ++end;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
  }
  // Rejects a bare sign or a lone point; ".5" passes and rounds to 0.
  if (end == digitsFrom || (end == digitsFrom + 1 && text[digitsFrom] == '.')) return 0;
  // Only the scanned part is converted, so "12abc" gives 12 and "1e3" gives 1.
  const double number = std::strtod(text.substr(i, end - i).c_str(), nullptr);
  if (!(std::fabs(number) < 2147483647.5)) return 0;
  // The default rounding mode rounds halves to even.
  return static_cast<long>(std::nearbyint(number));
}

std::string ParameterCriteria(const std::string& name) {
  return "Parameter = " + modLanguage::QuoteCriteriaText(name);
}

bool FolderAliasMap::Add(const std::string& key, const std::string& alias) {
  // The first entry for a key wins, ignoring case.
  if (Contains(key)) return false;
  entries_.emplace_back(key, alias);
  return true;
}

bool FolderAliasMap::Contains(const std::string& key) const {
  for (const auto& entry : entries_) {
    if (EqualsNoCase(entry.first, key)) return true;
  }
  return false;
}

std::string FolderAliasMap::Alias(const std::string& key) const {
  for (const auto& entry : entries_) {
    if (EqualsNoCase(entry.first, key)) return entry.second;
  }
  return {};
}

std::string DefaultSystemFolderAliases() {
  return "Users:Users\r\nField Changes:Field Changes\r\nPickLists:PickLists\r\nAttributes:Attributes";
}

FolderAliasMap ParseSystemFolderAliases(const std::string& text, bool emailFolderClassExists) {
  FolderAliasMap map;
  for (const auto& line : vb::Split(text, "\r\n")) {
    if (line.empty()) continue;
    const auto parts = vb::Split(line, ":");
    // Lines without exactly one colon, or with nothing after it, are dropped: "A:B:C" splits into
    // three parts.
    if (parts.size() == 2 && !parts[1].empty()) map.Add(parts[0], parts[1]);
  }
  // Added last, so an "E-Mail" line in the text takes precedence.
  map.Add("E-Mail", emailFolderClassExists ? "E-Mail" : "Email");
  return map;
}

}  // namespace qv::parameters
