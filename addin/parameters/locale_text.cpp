/*
 * Turns a locale into its language's own name, English name or ISO code. GetLocaleText resolves
 * zero and the two default identifiers through the user's locale name, and other identifiers
 * through their primary language bits; both ways end at a row of one constant table. A language
 * outside the table, or an information type it does not handle, gives an empty text instead of an
 * error.
 */
#include "addin/parameters/locale_text.h"

#include <cstdlib>
#include <string_view>

#include "platform/automation/vbruntime.h"

namespace qv::modLanguage {

namespace {

struct LanguageInfo {
  std::int32_t primaryId;  // PRIMARYLANGID of a Windows locale identifier
  const char* iso;         // ISO 639-1 code, as in POSIX locale names
  const char* native;      // LOCALE_SNATIVELANGNAME
  const char* english;     // LOCALE_SENGLANGUAGE
};

// The languages Windows names; native names as GetLocaleInfo gives them.
constexpr LanguageInfo kLanguages[] = {
    {0x09, "en", "English", "English"},
    {0x0C, "fr", "français", "French"},
    {0x07, "de", "Deutsch", "German"},
    {0x10, "it", "italiano", "Italian"},
    {0x0A, "es", "español", "Spanish"},
    {0x13, "nl", "Nederlands", "Dutch"},
    {0x16, "pt", "português", "Portuguese"},
    {0x1D, "sv", "svenska", "Swedish"},
    {0x06, "da", "dansk", "Danish"},
    {0x14, "nb", "norsk", "Norwegian"},
    {0x0B, "fi", "suomi", "Finnish"},
    {0x15, "pl", "polski", "Polish"},
    {0x05, "cs", "čeština", "Czech"},
    {0x0E, "hu", "magyar", "Hungarian"},
    {0x19, "ru", "русский", "Russian"},
    {0x08, "el", "ελληνικά", "Greek"},
    {0x1F, "tr", "Türkçe", "Turkish"},
    {0x11, "ja", "日本語", "Japanese"},
    {0x04, "zh", "中文", "Chinese"},
    {0x12, "ko", "한국어", "Korean"},
};

const LanguageInfo* ByPrimaryId(std::int32_t id) {
  for (const auto& l : kLanguages) {
    if (l.primaryId == id) return &l;
  }
  return nullptr;
}

const LanguageInfo* ByLocaleName(std::string_view name) {
  // "fr_FR.UTF-8@euro": the language is what comes before "_", "." or "@".
  std::size_t end = name.find_first_of("_.@-");
  // A hyphen ends the language as well, so "fr-CA" gives "fr"; a name with no separator is taken
  // whole.
  std::string iso = vb::LCase(name.substr(0, end));
  // The table has a single Norwegian row, under "nb", so the other two codes are mapped to it.
  if (iso == "no" || iso == "nn") iso = "nb";
  if (iso.empty() || iso == "c" || iso == "posix") iso = "en";
  for (const auto& l : kLanguages) {
    if (iso == l.iso) return &l;
  }
  return nullptr;
}

}  // namespace

UserLocale UserLocale::FromEnvironment() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    // A variable that is set but empty is passed over like one that is not set, and the next is
    // tried.
    if (value && *value) return UserLocale{value};
  }
  return UserLocale{"en_US"};
}

std::string GetLocaleText(const UserLocale& user, std::int32_t locale, std::int32_t infoType) {
  const LanguageInfo* language = nullptr;
  if (locale == 0 || locale == LOCALE_USER_DEFAULT || locale == LOCALE_SYSTEM_DEFAULT) {
    language = ByLocaleName(user.name);
  } else {
    // The low ten bits are the primary language and the rest the regional variant: 0x040C and
    // 0x0C0C both give 0x0C, French.
    language = ByPrimaryId(locale & 0x3FF);
  }
  if (!language) return {};
  switch (infoType) {
    case LOCALE_SNATIVELANGNAME: return language->native;
    case LOCALE_SENGLANGUAGE: return language->english;
    case LOCALE_SISO639LANGNAME: return language->iso;
    default: return {};
  }
}

}  // namespace qv::modLanguage
