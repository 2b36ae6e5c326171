// Outlook parses a contact's full name as a company's while an item of the
// company folder is being worked on, and as the user had it otherwise.
#include "addin/runtime/registry_settings.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::modRegistry {

namespace {

constexpr const char* kContactKey = "Contact";
constexpr const char* kNameParserStyle = "NameParserStyle";
constexpr const char* kCompaniesAlias = "Companies";
constexpr const char* kCompanyStyle = "S";
constexpr const char* kDefaultVersion = "9.0";

std::string CutAtNul(std::string text) {
  if (auto nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
  return text;
}

}  // namespace

std::string RegistryModule::ReadStyle() {
  Variant value = Variant(std::string());
  GetAppRegValue(kContactKey, kNameParserStyle, REG_SZ, value, false);
  std::string text;
  Try([&] { text = value.ToString(); });
  return CutAtNul(text);
}

std::string OutlookVersion(const Variant& application) {
  try {
    std::string version;
    if (!Try([&] { version = GetMember(application, "Version").ToString(); })) return kDefaultVersion;
    const auto parts = vb::Split(version, ".");
    if (version.empty() || parts.size() < 2) return kDefaultVersion;
    return parts[0] + "." + parts[1];
  } catch (const AutomationError&) {
    return kDefaultVersion;
  }
}

void RegistryModule::SetNameParserStyle(const Variant& application, const std::string& folderAlias) {
  try {
    keyPrefix = "Software\\Microsoft\\Office\\" + OutlookVersion(application) + "\\Outlook\\";
    if (keptStyle.empty()) keptStyle = ReadStyle();
    if (folderAlias == kCompaniesAlias) {
      // Written on every such call, also when it already reads "S".
      SetAppRegValue(kContactKey, kNameParserStyle, REG_SZ, Variant(kCompanyStyle));
      return;
    }
    if (ReadStyle() == keptStyle) return;
    SetAppRegValue(kContactKey, kNameParserStyle, REG_SZ, Variant(keptStyle));
  } catch (const AutomationError&) {
    // Outlook's value stays as it was.
  }
}

}  // namespace qv::modRegistry
