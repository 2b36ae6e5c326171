/*
 * Reads and writes the add-in's per-user settings and turns their texts into run modes, switches
 * and prefixes. ReadSetting and WriteSetting are the way to the settings store, and the Take
 * functions use both, so that a request is used up by the start that reads it. Unknown texts give
 * a default instead of an error.
 */
#include "addin/shell/user_settings.h"

#include <cstdlib>

#include "platform/automation/object.h"
#include "platform/windows/settings.h"

namespace qv::shell {

namespace {

// The result points into the caller's text and is valid only as long as that text is.
std::string_view SettingTrimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Accepts one optional sign followed by digits: -0 and 12 pass, a lone + and 1.5 do not.
bool SettingIsNumber(std::string_view text) {
  if (text.empty()) return false;
  std::size_t i = (text.front() == '-' || text.front() == '+') ? 1 : 0;
  if (i == text.size()) return false;
  for (; i < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

}  // namespace

std::string ReadSetting(std::string_view section, std::string_view key, std::string_view fallback) {
  return win::CurrentSettings().GetSetting(kSettingsApp, section, key, fallback);
}

void WriteSetting(std::string_view section, std::string_view key, std::string_view value) {
  win::CurrentSettings().SaveSetting(kSettingsApp, section, key, value);
}

bool SwitchSetting(std::string_view text, bool whenEmpty) {
  text = SettingTrimmed(text);
  if (text.empty()) return whenEmpty;
  if (EqualsNoCase(text, "True")) return true;
  if (EqualsNoCase(text, "False")) return false;
  // Looking for a digit other than 0 avoids a conversion that could overflow: -00 is False, 010 is
  // True.
  if (SettingIsNumber(text)) return text.find_first_not_of("+-0") != std::string_view::npos;
  return whenEmpty;
}

const char* BooleanText(bool value) { return value ? "True" : "False"; }

RunMode RunModeOf(std::string_view text) {
  if (EqualsNoCase(text, "no")) return RunMode::DoNotStart;
  if (EqualsNoCase(text, "prompt")) return RunMode::Prompt;
  return RunMode::Start;
}

RunMode TakeRunMode() {
  // The old text must be copied before the default overwrites it.
  const std::string text = ReadSetting(kStartupSection, setting::kRun, kDefaultRun);
  WriteSetting(kStartupSection, setting::kRun, kDefaultRun);
  return RunModeOf(text);
}

bool TakeLoggingRequest() {
  if (ReadSetting(kStartupSection, setting::kLogging) != "True") return false;
  WriteSetting(kStartupSection, setting::kLogging, "False");
  return true;
}

std::string FieldPrefixSetting(std::string_view section) {
  const std::string prefix = ReadSetting(section, setting::kFieldPrefix, kDefaultFieldPrefix);
  // Trimming serves the test for emptiness only; a prefix with blanks around it is returned as
  // stored.
  return SettingTrimmed(prefix).empty() ? std::string(kDefaultFieldPrefix) : prefix;
}

}  // namespace qv::shell
