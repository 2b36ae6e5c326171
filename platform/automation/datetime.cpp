// Dates as VB keeps them (OLE serial days since 1899-12-30) and the general
// date text of the English (United States) locale.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <ctime>
#include <mutex>
#include <string>
#include <vector>

#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/vbruntime.h"
#include "platform/automation/locale.h"

namespace qv::vb {

namespace {

// Days from 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, int& y, int& m, int& d) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long yy = static_cast<long long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yy + (m <= 2));
}

constexpr long long kEpochOffset = 25569;  // 1899-12-30 .. 1970-01-01

const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};

std::mutex& ClockMutex() {
  static std::mutex m;
  return m;
}

std::function<Date()>& ClockSlot() {
  static std::function<Date()> clock;
  return clock;
}

Date SystemNow() {
  auto now = std::chrono::system_clock::now();
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  DateParts p{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
              static_cast<int>(ms)};
  return FromParts(p);
}

}  // namespace

DateParts Split(Date date) {
  double serial = date.serial;
  double days = std::trunc(serial);
  double frac = std::fabs(serial - days);
  long long ms = std::llround(frac * 86400000.0);
  if (ms >= 86400000) {
    ms -= 86400000;
    days += serial < 0 ? -1 : 1;
  }
  DateParts p;
  CivilFromDays(static_cast<long long>(days) - kEpochOffset, p.year, p.month, p.day);
  p.hour = static_cast<int>(ms / 3600000);
  p.minute = static_cast<int>(ms / 60000 % 60);
  p.second = static_cast<int>(ms / 1000 % 60);
  p.millisecond = static_cast<int>(ms % 1000);
  return p;
}

Date FromParts(const DateParts& p) {
  long long month0 = static_cast<long long>(p.month) - 1;
  long long year = p.year + (month0 >= 0 ? month0 / 12 : (month0 - 11) / 12);
  month0 = ((month0 % 12) + 12) % 12;
  long long days = DaysFromCivil(year, static_cast<unsigned>(month0 + 1), 1) + (p.day - 1) + kEpochOffset;
  double time = (p.hour * 3600000.0 + p.minute * 60000.0 + p.second * 1000.0 + p.millisecond) / 86400000.0;
  // Whole days carried out of the time belong to the date.
  double carry = std::floor(time);
  days += static_cast<long long>(carry);
  time -= carry;
  double serial = days >= 0 ? static_cast<double>(days) + time : static_cast<double>(days) - time;
  if (serial < -657434.0 || serial >= 2958466.0) Raise(err::Overflow);
  return Date{serial};
}

Date DateSerial(int year, int month, int day) {
  // Two-digit years follow the 1930-2029 window, as VB's default does.
  if (year >= 0 && year < 30) year += 2000;
  else if (year >= 30 && year < 100) year += 1900;
  return FromParts(DateParts{year, month, day, 0, 0, 0, 0});
}

Date TimeSerial(int hour, int minute, int second) {
  double t = (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
  return Date{t};
}

int Year(Date d) { return Split(d).year; }
int Month(Date d) { return Split(d).month; }
int Day(Date d) { return Split(d).day; }
int Hour(Date d) { return Split(d).hour; }
int Minute(Date d) { return Split(d).minute; }
int Second(Date d) { return Split(d).second; }

Date NoDate() { return DateSerial(4501, 1, 1); }

std::string ShortDateText(const DateParts& p) {
  const Locale& l = CurrentLocale();
  auto part = [&](int v) {
    std::string s = std::to_string(v);
    if (l.padDayMonth && s.size() < 2) s.insert(0, 1, '0');
    return s;
  };
  std::string sep(l.dateSeparator);
  switch (l.order) {
    case DateOrder::DayMonthYear: return part(p.day) + sep + part(p.month) + sep + std::to_string(p.year);
    case DateOrder::YearMonthDay: return std::to_string(p.year) + sep + part(p.month) + sep + part(p.day);
    default: return part(p.month) + sep + part(p.day) + sep + std::to_string(p.year);
  }
}

std::string TimeText(const DateParts& p) {
  const Locale& l = CurrentLocale();
  char buf[32];
  if (l.hours24) {
    std::snprintf(buf, sizeof buf, l.padHour ? "%02d:%02d:%02d" : "%d:%02d:%02d", p.hour, p.minute, p.second);
  } else {
    int h12 = p.hour % 12 == 0 ? 12 : p.hour % 12;
    std::snprintf(buf, sizeof buf, "%d:%02d:%02d %s", h12, p.minute, p.second, p.hour < 12 ? "AM" : "PM");
  }
  return buf;
}

std::string DateToString(Date d) {
  DateParts p = Split(d);
  double days = std::trunc(d.serial);
  bool hasTime = p.hour || p.minute || p.second;
  // The zero date shows as midnight, as VB shows #12:00:00 AM#.
  if (days == 0 && !hasTime) return TimeText(p);
  std::string out;
  if (days != 0) out = ShortDateText(p);
  if (hasTime) {
    if (!out.empty()) out += ' ';
    out += TimeText(p);
  }
  return out;
}

namespace {

struct DateToken {
  enum Kind { Number, Word, Sep } kind;
  std::string text;
  int digits = 0;
  long value = 0;
};

int MonthFromName(const std::string& w) {
  std::string lw = LowerAscii(w);
  // The locale's own names (and their short forms) first: "März", "mrt".
  const Locale& l = CurrentLocale();
  for (int i = 0; i < 12; ++i) {
    if (EqualsNoCase(l.months[static_cast<std::size_t>(i)], w)) return i + 1;
    std::string_view shortName = l.shortMonths[static_cast<std::size_t>(i)];
    if (!shortName.empty() && shortName.back() == '.') shortName.remove_suffix(1);
    if (EqualsNoCase(shortName, w)) return i + 1;
  }
  if (lw.size() < 3) return 0;
  for (int i = 0; i < 12; ++i) {
    std::string name = LowerAscii(kMonths[i]);
    if (name.compare(0, lw.size(), lw) == 0) return i + 1;
  }
  if (lw == "sept") return 9;
  return 0;
}

bool IsWeekdayName(const std::string& w) {
  static const char* names[] = {"sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"};
  std::string lw = LowerAscii(w);
  if (lw.size() < 3) return false;
  for (const char* n : names) {
    if (std::string(n).compare(0, lw.size(), lw) == 0) return true;
  }
  return false;
}

}  // namespace

bool ParseDate(std::string_view input, Date& out) {
  std::string s(Trim(input));
  if (s.size() >= 2 && s.front() == '#' && s.back() == '#') s = s.substr(1, s.size() - 2);
  if (s.empty()) return false;
  std::vector<DateToken> tokens;
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (std::isdigit(c)) {
      std::size_t j = i;
      while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
      if (j - i > 9) return false;
      tokens.push_back({DateToken::Number, s.substr(i, j - i), static_cast<int>(j - i), std::stol(s.substr(i, j - i))});
      i = j;
    } else if (std::isalpha(c) || c >= 0x80) {
      // Letters, also those of other languages' month names ("März").
      std::size_t j = i;
      while (j < s.size() && (std::isalpha(static_cast<unsigned char>(s[j])) || static_cast<unsigned char>(s[j]) >= 0x80))
        ++j;
      tokens.push_back({DateToken::Word, s.substr(i, j - i)});
      i = j;
    } else if (c == ' ' || c == ',' || c == '/' || c == '-' || c == '.' || c == ':' || c == '\t') {
      // Two separators in a row ("1..2") make no date; runs of blanks are fine.
      if (c != ' ' && c != '\t' && !tokens.empty() && tokens.back().kind == DateToken::Sep &&
          tokens.back().text != " " && tokens.back().text != "\t" && !(tokens.back().text == "," && c == ' '))
        return false;
      tokens.push_back({DateToken::Sep, std::string(1, static_cast<char>(c))});
      ++i;
    } else {
      return false;
    }
  }
  // Time: a number followed by ':' starts it; it runs to the end (with AM/PM).
  int hour = 0, minute = 0, second = 0;
  bool hasTime = false, hasDate = false;
  std::vector<DateToken> dateTokens;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const DateToken& t = tokens[i];
    bool startsTime = t.kind == DateToken::Number && i + 1 < tokens.size() && tokens[i + 1].text == ":";
    // "1 PM": a lone number followed by AM/PM is a time too.
    bool hourOnly = false;
    if (t.kind == DateToken::Number) {
      std::size_t k = i + 1;
      while (k < tokens.size() && tokens[k].text == " ") ++k;
      if (k < tokens.size() && tokens[k].kind == DateToken::Word) {
        std::string lw = LowerAscii(tokens[k].text);
        hourOnly = lw == "am" || lw == "pm" || lw == "a" || lw == "p";
      }
    }
    if (startsTime || hourOnly) {
      if (hasTime) return false;
      hasTime = true;
      std::vector<long> parts{t.value};
      std::size_t j = i + 1;
      while (j + 1 < tokens.size() && tokens[j].text == ":" && tokens[j + 1].kind == DateToken::Number) {
        parts.push_back(tokens[j + 1].value);
        j += 2;
      }
      // Fractions of a second are read and dropped.
      if (j + 1 < tokens.size() && tokens[j].text == "." && tokens[j + 1].kind == DateToken::Number) j += 2;
      if (parts.size() > 3) return false;
      hour = static_cast<int>(parts[0]);
      minute = parts.size() > 1 ? static_cast<int>(parts[1]) : 0;
      second = parts.size() > 2 ? static_cast<int>(parts[2]) : 0;
      while (j < tokens.size() && tokens[j].text == " ") ++j;
      if (j < tokens.size() && tokens[j].kind == DateToken::Word) {
        std::string ampm = LowerAscii(tokens[j].text);
        if (ampm == "am" || ampm == "a") {
          if (hour < 1 || hour > 12) return false;
          if (hour == 12) hour = 0;
          ++j;
        } else if (ampm == "pm" || ampm == "p") {
          if (hour < 1 || hour > 12) return false;
          if (hour != 12) hour += 12;
          ++j;
        }
      }
      if (hour > 23 || minute > 59 || second > 59) return false;
      i = j - 1;
      continue;
    }
    if (t.kind == DateToken::Word && (LowerAscii(t.text) == "t") && hasDate == false) {
      continue;  // ISO "2024-01-31T10:00:00"
    }
    dateTokens.push_back(t);
  }
  // "15.03.2026" is a date where the locale writes dates with points, and no
  // date in the United States.
  if (CurrentLocale().dateSeparator != ".") {
    for (std::size_t i = 1; i + 1 < dateTokens.size(); ++i) {
      if (dateTokens[i].text == "." && dateTokens[i - 1].kind == DateToken::Number &&
          dateTokens[i + 1].kind == DateToken::Number)
        return false;
    }
  }
  std::vector<long> numbers;
  std::vector<int> digitCounts;
  int monthName = 0;
  int monthNamePos = -1;
  for (const auto& t : dateTokens) {
    if (t.kind == DateToken::Number) {
      numbers.push_back(t.value);
      digitCounts.push_back(t.digits);
    } else if (t.kind == DateToken::Word) {
      int m = MonthFromName(t.text);
      if (m && !monthName) {
        monthName = m;
        monthNamePos = static_cast<int>(numbers.size());
      } else if (!IsWeekdayName(t.text)) {
        return false;
      }
    }
  }
  int year = 0, month = 0, day = 0;
  auto fullYear = [](long y, int digits) -> int {
    if (digits <= 2) return static_cast<int>(y < 30 ? 2000 + y : 1900 + y);
    return static_cast<int>(y);
  };
  if (monthName) {
    hasDate = true;
    month = monthName;
    if (numbers.size() == 2) {
      if (digitCounts[0] >= 3 || numbers[0] > 31) {
        year = fullYear(numbers[0], digitCounts[0]);
        day = static_cast<int>(numbers[1]);
      } else {
        day = static_cast<int>(numbers[0]);
        year = fullYear(numbers[1], digitCounts[1]);
      }
    } else if (numbers.size() == 1) {
      if (numbers[0] > 31 || digitCounts[0] >= 3) {
        year = fullYear(numbers[0], digitCounts[0]);
        day = 1;
      } else {
        day = static_cast<int>(numbers[0]);
        year = Year(Today());
      }
    } else {
      return false;
    }
    (void)monthNamePos;
  } else if (numbers.size() == 3) {
    hasDate = true;
    if (digitCounts[0] >= 3) {
      year = static_cast<int>(numbers[0]);
      month = static_cast<int>(numbers[1]);
      day = static_cast<int>(numbers[2]);
    } else {
      // In the locale's order: 3/15/2026 in the United States, 15.03.2026
      // in Germany.
      const bool dayFirst = CurrentLocale().order == DateOrder::DayMonthYear;
      month = static_cast<int>(numbers[dayFirst ? 1 : 0]);
      day = static_cast<int>(numbers[dayFirst ? 0 : 1]);
      year = fullYear(numbers[2], digitCounts[2]);
      // A number that cannot be a month is read as the day.
      if (month > 12 && day <= 12) std::swap(month, day);
    }
  } else if (numbers.size() == 2) {
    hasDate = true;
    if (numbers[1] > 31 || digitCounts[1] >= 3) {
      month = static_cast<int>(numbers[0]);
      year = fullYear(numbers[1], digitCounts[1]);
      day = 1;
    } else {
      const bool dayFirst = CurrentLocale().order == DateOrder::DayMonthYear;
      month = static_cast<int>(numbers[dayFirst ? 1 : 0]);
      day = static_cast<int>(numbers[dayFirst ? 0 : 1]);
      year = Year(Today());
    }
  } else if (!numbers.empty()) {
    return false;
  }
  if (!hasDate && !hasTime) return false;
  double serial = 0;
  if (hasDate) {
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
      return false;
    serial = FromParts(DateParts{year, month, day, 0, 0, 0, 0}).serial;
  }
  double time = (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
  out = Date{serial >= 0 ? serial + time : serial - time};
  return true;
}

bool IsDate(const Variant& v) {
  if (v.IsDate()) return true;
  if (v.IsString()) {
    Date d;
    return ParseDate(v.AsString(), d);
  }
  return false;
}

void SetClock(std::function<Date()> now) {
  std::lock_guard<std::mutex> lock(ClockMutex());
  ClockSlot() = std::move(now);
}

Date Now() {
  std::function<Date()> clock;
  {
    std::lock_guard<std::mutex> lock(ClockMutex());
    clock = ClockSlot();
  }
  return clock ? clock() : SystemNow();
}

Date Today() { return Date{std::floor(Now().serial)}; }

double Timer() {
  DateParts p = Split(Now());
  return p.hour * 3600.0 + p.minute * 60.0 + p.second + p.millisecond / 1000.0;
}

}  // namespace qv::vb
