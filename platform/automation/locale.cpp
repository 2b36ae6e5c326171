/*
 * Holds a fixed table of six locales and, for each thread, a pointer to the one in force.
 * FindLocale picks an entry by number or tag, SetCurrentLocale or a ScopedLocale makes it current,
 * and conversions such as ParseNumber and NumberToString read it through CurrentLocale. The table
 * is built on first use and is const from then on, so threads can share it and pointers into it
 * stay valid.
 */
#include "platform/automation/locale.h"

#include "platform/automation/object.h"

namespace qv::vb {

namespace {

constexpr std::array<std::string_view, 12> kEnglishMonths = {
    "January", "February", "March", "April", "May", "June",
    "July", "August", "September", "October", "November", "December"};
constexpr std::array<std::string_view, 12> kEnglishShortMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<std::string_view, 7> kEnglishDays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                           "Thursday", "Friday", "Saturday"};
constexpr std::array<std::string_view, 7> kEnglishShortDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// What Windows gives for these locales by default.
const std::array<Locale, 6>& Locales() {
  static const std::array<Locale, 6> locales = [] {
    // Some entries start as copies of earlier ones, so the order of the blocks matters: a change
    // to us reaches gb and ja, and one to de reaches fr and nl, unless they set that field
    // themselves.
    std::array<Locale, 6> l{};
    // Must stay first and keep "." as its decimal sign: EnglishUnitedStates returns this slot, and
    // ParseNumber and NumberToString switch to it and call themselves again when the sign is
    // another, so a "," here would recurse without end.
    Locale& us = l[0];
    us.lcid = 1033;
    us.tag = "en-us";
    us.months = kEnglishMonths;
    us.shortMonths = kEnglishShortMonths;
    us.days = kEnglishDays;
    us.shortDays = kEnglishShortDays;
    us.longDate = "{dddd}, {MMMM} {d}, {yyyy}";
    us.currency = "$";
    us.negativeCurrencyInParens = true;

    Locale& gb = l[1];
    gb = us;
    gb.lcid = 2057;
    gb.tag = "en-gb";
    gb.order = DateOrder::DayMonthYear;
    gb.padDayMonth = true;
    gb.hours24 = true;
    gb.padHour = true;
    gb.longDate = "{dd} {MMMM} {yyyy}";
    gb.currency = "\u00a3";
    gb.negativeCurrencyInParens = false;

    Locale& de = l[2];
    de.lcid = 1031;
    de.tag = "de-de";
    de.decimal = ',';
    de.thousands = ".";
    de.order = DateOrder::DayMonthYear;
    de.dateSeparator = ".";
    de.padDayMonth = true;
    de.hours24 = true;
    de.padHour = true;
    de.months = {"Januar", "Februar", "M\u00e4rz",   "April",   "Mai",      "Juni",
                 "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
    de.shortMonths = {"Jan", "Feb", "M\u00e4r", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
    de.days = {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};
    de.shortDays = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
    de.longDate = "{dddd}, {d}. {MMMM} {yyyy}";
    de.currency = "\u20ac";
    de.currencyFirst = false;
    de.currencySpace = " ";

    Locale& fr = l[3];
    fr = de;
    fr.lcid = 1036;
    fr.tag = "fr-fr";
    // A no-break space takes two bytes in UTF-8, so a reader must step over the separator's whole
    // length, as EnglishForm does.
    fr.thousands = "\u00a0";
    fr.dateSeparator = "/";
    fr.months = {"janvier", "f\u00e9vrier", "mars",    "avril",   "mai",      "juin",
                 "juillet", "ao\u00fbt",    "septembre", "octobre", "novembre", "d\u00e9cembre"};
    fr.shortMonths = {"janv.", "f\u00e9vr.", "mars", "avr.", "mai",  "juin",
                      "juil.", "ao\u00fbt",  "sept.", "oct.", "nov.", "d\u00e9c."};
    fr.days = {"dimanche", "lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi"};
    fr.shortDays = {"dim.", "lun.", "mar.", "mer.", "jeu.", "ven.", "sam."};
    fr.longDate = "{dddd} {d} {MMMM} {yyyy}";

    Locale& nl = l[4];
    nl = de;
    nl.lcid = 1043;
    nl.tag = "nl-nl";
    nl.dateSeparator = "-";
    nl.padDayMonth = false;
    nl.padHour = false;
    nl.months = {"januari", "februari", "maart",     "april",   "mei",      "juni",
                 "juli",    "augustus", "september", "oktober", "november", "december"};
    nl.shortMonths = {"jan", "feb", "mrt", "apr", "mei", "jun", "jul", "aug", "sep", "okt", "nov", "dec"};
    nl.days = {"zondag", "maandag", "dinsdag", "woensdag", "donderdag", "vrijdag", "zaterdag"};
    nl.shortDays = {"zo", "ma", "di", "wo", "do", "vr", "za"};
    nl.longDate = "{dddd} {d} {MMMM} {yyyy}";
    // The space copied from de stays, so the symbol leads with a gap: "€ 1,00".
    nl.currencyFirst = true;

    Locale& ja = l[5];
    ja = us;
    ja.lcid = 1041;
    ja.tag = "ja-jp";
    ja.order = DateOrder::YearMonthDay;
    ja.padDayMonth = true;
    ja.hours24 = true;
    ja.months = {"1\u6708", "2\u6708", "3\u6708", "4\u6708",  "5\u6708",  "6\u6708",
                 "7\u6708", "8\u6708", "9\u6708", "10\u6708", "11\u6708", "12\u6708"};
    ja.shortMonths = ja.months;
    ja.days = {"\u65e5\u66dc\u65e5", "\u6708\u66dc\u65e5", "\u706b\u66dc\u65e5", "\u6c34\u66dc\u65e5",
               "\u6728\u66dc\u65e5", "\u91d1\u66dc\u65e5", "\u571f\u66dc\u65e5"};
    ja.shortDays = {"\u65e5", "\u6708", "\u706b", "\u6c34", "\u6728", "\u91d1", "\u571f"};
    // Month and day are unpadded here although padDayMonth is set: 5 March 2026 gives 3 and 5, not
    // 03 and 05.
    ja.longDate = "{yyyy}\u5e74{M}\u6708{d}\u65e5";
    ja.currency = "\u00a5";
    ja.currencyDigits = 0;
    ja.negativeCurrencyInParens = false;
    return l;
  }();
  return locales;
}

// Null stands for English (United States), so a new thread starts with the default.
thread_local const Locale* current = nullptr;

}  // namespace

const Locale* FindLocale(int lcid) {
  for (const auto& l : Locales()) {
    if (l.lcid == lcid) return &l;
  }
  return nullptr;
}

// The whole tag must match, ASCII case aside: "DE-de" finds German, "de" alone gives null.
const Locale* FindLocale(std::string_view tag) {
  for (const auto& l : Locales()) {
    if (EqualsNoCase(l.tag, tag)) return &l;
  }
  return nullptr;
}

const Locale& EnglishUnitedStates() { return Locales()[0]; }

const Locale& CurrentLocale() { return current ? *current : EnglishUnitedStates(); }

// Returns null when the default was in force; passing the result back in restores that state. Only
// the pointer is kept, so the locale must outlive its time in force.
const Locale* SetCurrentLocale(const Locale* locale) {
  const Locale* old = current;
  current = locale;
  return old;
}

// The old pointer is saved before the body replaces it. Nested scopes must end in reverse order,
// on the thread that opened them, or a stale locale is put back.
ScopedLocale::ScopedLocale(const Locale& locale) : saved_(current) { current = &locale; }

ScopedLocale::~ScopedLocale() { current = saved_; }

}  // namespace qv::vb
