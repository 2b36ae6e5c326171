// Date arithmetic: Weekday, DateAdd, DateDiff and the month/day names.
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/automation/error.h"
#include "platform/automation/vbruntime.h"
#include "platform/automation/locale.h"

namespace qv::vb {

namespace {

// Before 1899-12-30 an OLE date keeps the time as a positive fraction of a
// negative day (-1.25 is 12/29/1899 6:00 AM), so the serial is not a straight
// time line. Arithmetic happens on the straight line and is turned back.
double ToLinear(double serial) {
  if (serial >= 0) return serial;
  const double day = std::trunc(serial);
  return day - (serial - day);  // day + |fraction|
}

double FromLinear(double linear) {
  if (linear >= 0) return linear;
  const double day = std::floor(linear);
  const double time = linear - day;
  // A whole day stays whole; otherwise the fraction is carried with the sign.
  return time == 0 ? day : day - time;
}

// Whole seconds on the straight line, rounded so that 11:00 is not read as 10:59:59.999.
std::int64_t LinearSeconds(Date d) {
  // Far outside the years 100-9999 (or NaN) is no date at all.
  if (!(std::fabs(d.serial) < 1e8)) Raise(err::Overflow);
  return std::llround(ToLinear(d.serial) * 86400.0);
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

int CheckFirstDay(int firstDayOfWeek) {
  if (firstDayOfWeek < 0 || firstDayOfWeek > 7) Raise(err::InvalidCall);
  return firstDayOfWeek == 0 ? 1 : firstDayOfWeek;  // the system's choice here: Sunday
}

// The range VB dates may take, on the straight line: 1/1/100 through 12/31/9999.
Date CheckedFromLinear(double linear) {
  constexpr double kMin = -657434.0;
  constexpr double kEnd = 2958466.0;
  if (!(linear >= kMin && linear < kEnd)) Raise(err::InvalidCall);
  return Date{FromLinear(linear)};
}

Date AddMonths(Date d, std::int64_t months) {
  LinearSeconds(d);  // rejects what is no date
  DateParts p = Split(d);
  const std::int64_t total = static_cast<std::int64_t>(p.year) * 12 + (p.month - 1) + months;
  const std::int64_t year = FloorDiv(total, 12);
  if (year < 100 || year > 9999) Raise(err::InvalidCall);
  p.year = static_cast<int>(year);
  p.month = static_cast<int>(total - year * 12) + 1;
  // There is no February 31st: the day stops at the month's end.
  if (p.day > DaysInMonth(p.year, p.month)) p.day = DaysInMonth(p.year, p.month);
  return FromParts(p);
}

Date AddSeconds(Date d, double seconds) {
  return CheckedFromLinear(ToLinear(d.serial) + seconds / 86400.0);
}

}  // namespace

int DaysInMonth(int year, int month) {
  static constexpr int kLen[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) return 29;
  return kLen[month - 1];
}

int Weekday(Date d, int firstDayOfWeek) {
  const int first = CheckFirstDay(firstDayOfWeek);
  const std::int64_t day = FloorDiv(LinearSeconds(d), 86400);
  // Day 0 (12/30/1899) was a Saturday; 1 = Sunday as VB counts.
  const int sundayBased = static_cast<int>(((day + 6) % 7 + 7) % 7) + 1;
  return (sundayBased - first + 7) % 7 + 1;
}

Date DateAdd(std::string_view interval, double number, Date d) {
  const std::string iv = FoldCase(interval);
  if (!std::isfinite(number)) Raise(err::InvalidCall);
  // VB rounds a fractional count to the nearest whole number first.
  const double n = RoundHalfEven(number, 0);
  if (std::fabs(n) > 1e12) Raise(err::InvalidCall);
  const auto whole = static_cast<std::int64_t>(n);
  if (iv == "yyyy") return AddMonths(d, whole * 12);
  if (iv == "q") return AddMonths(d, whole * 3);
  if (iv == "m") return AddMonths(d, whole);
  if (iv == "y" || iv == "d" || iv == "w") return AddSeconds(d, n * 86400.0);
  if (iv == "ww") return AddSeconds(d, n * 7 * 86400.0);
  if (iv == "h") return AddSeconds(d, n * 3600.0);
  if (iv == "n") return AddSeconds(d, n * 60.0);
  if (iv == "s") return AddSeconds(d, n);
  Raise(err::InvalidCall);
}

std::int64_t DateDiff(std::string_view interval, Date d1, Date d2, int firstDayOfWeek) {
  const std::string iv = FoldCase(interval);
  const int first = CheckFirstDay(firstDayOfWeek);
  // Everything counts boundaries crossed, not elapsed time: 23:59 to 0:01
  // the next day is one day, 12/31 to 1/1 is one year.
  const std::int64_t s1 = LinearSeconds(d1);
  const std::int64_t s2 = LinearSeconds(d2);
  if (iv == "yyyy" || iv == "q" || iv == "m") {
    const DateParts a = Split(d1);
    const DateParts b = Split(d2);
    if (iv == "yyyy") return b.year - a.year;
    if (iv == "q") return (b.year * 4 + (b.month - 1) / 3) - (a.year * 4 + (a.month - 1) / 3);
    return (b.year * 12 + b.month) - (a.year * 12 + a.month);
  }
  const std::int64_t day1 = FloorDiv(s1, 86400);
  const std::int64_t day2 = FloorDiv(s2, 86400);
  if (iv == "y" || iv == "d") return day2 - day1;
  // "w" is whole weeks elapsed; "ww" counts the first days of the week passed.
  if (iv == "w") return (day2 - day1) / 7;
  if (iv == "ww") return FloorDiv(day2 - first, 7) - FloorDiv(day1 - first, 7);
  if (iv == "h") return FloorDiv(s2, 3600) - FloorDiv(s1, 3600);
  if (iv == "n") return FloorDiv(s2, 60) - FloorDiv(s1, 60);
  if (iv == "s") return s2 - s1;
  Raise(err::InvalidCall);
}

std::string MonthName(int month, bool abbreviate) {
  if (month < 1 || month > 12) Raise(err::InvalidCall);
  const Locale& l = CurrentLocale();
  const auto i = static_cast<std::size_t>(month - 1);
  return std::string(abbreviate ? l.shortMonths[i] : l.months[i]);
}

std::string WeekdayName(int weekday, bool abbreviate, int firstDayOfWeek) {
  const int first = CheckFirstDay(firstDayOfWeek);
  if (weekday < 1 || weekday > 7) Raise(err::InvalidCall);
  const Locale& l = CurrentLocale();
  const auto i = static_cast<std::size_t>((weekday - 1 + first - 1) % 7);
  return std::string(abbreviate ? l.shortDays[i] : l.days[i]);
}

}  // namespace qv::vb
