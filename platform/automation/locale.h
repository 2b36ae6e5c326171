#pragma once
// The locale the VB runtime's conversions follow: decimal and thousands
// separators, the order and separators of dates, 12- or 24-hour times, month
// and day names, the currency's symbol and place. English (United States) is
// the default; a script's SetLocale chooses another for the code it runs
// (ScopedLocale), so C++ callers outside it keep their fixed English forms.
#include <array>
#include <string>
#include <string_view>

namespace qv::vb {

enum class DateOrder { MonthDayYear, DayMonthYear, YearMonthDay };

struct Locale {
  int lcid = 1033;
  std::string_view tag;                 // "en-us"
  char decimal = '.';
  std::string_view thousands = ",";     // may be more than one byte (a no-break space)
  DateOrder order = DateOrder::MonthDayYear;
  std::string_view dateSeparator = "/";
  bool padDayMonth = false;             // 05.03.2026 rather than 5/3/2026
  bool hours24 = false;                 // 14:05:09 rather than 2:05:09 PM
  bool padHour = false;                 // 09:05:00 rather than 9:05:00
  std::array<std::string_view, 12> months;
  std::array<std::string_view, 12> shortMonths;
  std::array<std::string_view, 7> days;       // Sunday first
  std::array<std::string_view, 7> shortDays;
  // The long date with {dddd} {d} {dd} {MMMM} {M} {yyyy} placeholders.
  std::string_view longDate;
  std::string_view currency;            // "$", "€" ...
  bool currencyFirst = true;            // "$1.00" rather than "1,00 €"
  std::string_view currencySpace;       // between symbol and number ("" or " ")
  int currencyDigits = 2;
  bool negativeCurrencyInParens = false;  // ($1.00) rather than -$1.00
};

// The locales SetLocale knows, by LCID or tag ("de-de"); null when unknown.
const Locale* FindLocale(int lcid);
const Locale* FindLocale(std::string_view tag);
const Locale& EnglishUnitedStates();

// The locale in force on this thread.
const Locale& CurrentLocale();

// Puts a locale in force on this thread (null: the default) and returns the
// one it replaces.
const Locale* SetCurrentLocale(const Locale* locale);

// Puts a locale in force on this thread until the scope ends.
class ScopedLocale {
 public:
  explicit ScopedLocale(const Locale& locale);
  ~ScopedLocale();
  ScopedLocale(const ScopedLocale&) = delete;
  ScopedLocale& operator=(const ScopedLocale&) = delete;

 private:
  const Locale* saved_;
};

}  // namespace qv::vb
