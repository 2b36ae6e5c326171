#pragma once
// Locale information as the add-in asks Windows for it (GetLocaleInfo). The
// user's locale is a POSIX-style name ("fr_FR", "de_CH.UTF-8"): the add-in's
// session reads it from the environment (the first of LC_ALL, LC_MESSAGES
// and LANG that is set) and hands it to whoever asks; a test hands in its
// own.
#include <cstdint>
#include <string>

namespace qv::modLanguage {

// Information types (LCTYPE) the add-in uses.
inline constexpr std::int32_t LOCALE_SNATIVELANGNAME = 0x4;    // "français"
inline constexpr std::int32_t LOCALE_SENGLANGUAGE = 0x1001;    // "French"
inline constexpr std::int32_t LOCALE_SISO639LANGNAME = 0x59;   // "fr"
// Locale identifiers that stand for the user's own locale.
inline constexpr std::int32_t LOCALE_USER_DEFAULT = 0x400;
inline constexpr std::int32_t LOCALE_SYSTEM_DEFAULT = 0x800;

struct UserLocale {
  std::string name;
  // From LC_ALL, LC_MESSAGES or LANG; "C", "POSIX" or nothing set read as
  // United States English, the locale a Windows installation starts with.
  static UserLocale FromEnvironment();
};

// The text of one information type for a locale: 0 (as the add-in passes
// it), LOCALE_USER_DEFAULT or LOCALE_SYSTEM_DEFAULT mean the user's locale
// `user`;
// any other number is a Windows locale identifier (its primary language,
// the low ten bits, decides). The empty text when the locale or the type is
// not known, as GetLocaleInfo failing gives.
std::string GetLocaleText(const UserLocale& user, std::int32_t locale, std::int32_t infoType);

}  // namespace qv::modLanguage
