#pragma once
// The VB runtime library the system relies on. Text is UTF-8; a "character"
// is one Unicode code point, so Len/Mid/InStr count what a user sees as
// characters rather than bytes. The locale is English (United States):
// "." decimal point, "," thousands, dates month/day/year.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/variant.h"

namespace qv::vb {

enum class CompareMode { Binary = 0, Text = 1 };

// ----- strings (strings.cpp) -----
long Len(std::string_view s);
std::string Left(std::string_view s, long n);                  // 5 when n < 0
std::string Right(std::string_view s, long n);                 // 5 when n < 0
std::string Mid(std::string_view s, long start, long length = -1);  // 1-based; 5 when start < 1
// 1-based position of `find` in `s` from `start`, 0 when absent; "" is found at start.
long InStr(long start, std::string_view s, std::string_view find, CompareMode mode = CompareMode::Binary);
long InStr(std::string_view s, std::string_view find, CompareMode mode = CompareMode::Binary);
long InStrRev(std::string_view s, std::string_view find, long start = -1, CompareMode mode = CompareMode::Binary);
// Replaces left to right, once over the text: a replacement containing the
// searched text is not searched again.
std::string Replace(std::string_view s, std::string_view find, std::string_view with, long start = 1,
                    long count = -1, CompareMode mode = CompareMode::Binary);
std::vector<std::string> Split(std::string_view s, std::string_view delimiter = " ", long limit = -1,
                               CompareMode mode = CompareMode::Binary);
std::string Join(const std::vector<std::string>& parts, std::string_view delimiter = " ");
std::string Trim(std::string_view s);   // spaces only, as VB
std::string LTrim(std::string_view s);
std::string RTrim(std::string_view s);
std::string LCase(std::string_view s);  // Unicode-aware for Latin-1 letters and beyond ASCII where known
std::string UCase(std::string_view s);
std::string Space(long n);
std::string String(long n, std::string_view ch);  // first character of ch repeated
int StrComp(std::string_view a, std::string_view b, CompareMode mode = CompareMode::Binary);  // -1/0/1
long Asc(std::string_view s);          // code of the first character (cp1252 for those in it); 5 on ""
long AscW(std::string_view s);         // Unicode code point of the first character
std::string Chr(long code);            // cp1252 code 0-255; 5 outside
std::string ChrW(long code);           // any Unicode code point
std::string StrReverse(std::string_view s);
// Case folding used by Text comparisons (simple lower-casing).
std::string FoldCase(std::string_view s);

// ----- Like (like.cpp) -----
// VB's Like: * ? # [abc] [a-z] [!...]; Binary is case-sensitive, Text is not.
// A malformed pattern (an unclosed "[") raises 93 ("Invalid pattern string").
bool Like(std::string_view text, std::string_view pattern, CompareMode mode = CompareMode::Binary);
// One pattern tested against many texts: answers as Like does, the pattern
// read once (a lookup that compares every control's Tag with a few patterns
// would otherwise read each pattern again at every control).
class LikePattern {
 public:
  explicit LikePattern(std::string pattern, CompareMode mode = CompareMode::Binary);
  bool Matches(std::string_view text) const;
  const std::string& Pattern() const { return pattern_; }

 private:
  std::string pattern_;
  CompareMode mode_;
  // ASCII text and one closing "*", the text compared from its first bytes.
  bool plainPrefix_;
};

// ----- numbers (numtext.cpp) -----
// Parses text as VB reads a number in this locale (leading/trailing spaces,
// sign, thousands separators, decimal point, exponent, &H/&O prefixes,
// currency sign, parentheses for negatives). False when it is no number.
bool ParseNumber(std::string_view s, double& out);
// VB's CStr of a Double/Single: up to 15 (7) significant digits, E notation
// outside 1E-5..1E15.
std::string NumberToString(double d, int significantDigits = 15);
bool IsNumeric(const Variant& v);
double Val(std::string_view s);  // leading number, 0 when none; "." decimal always
// Banker's rounding to `digits` decimals (Round, CLng, CInt).
double RoundHalfEven(double d, int digits = 0);

// ----- dates (datetime.cpp) -----
struct DateParts {
  int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0;
  int millisecond = 0;
};
DateParts Split(Date d);
Date FromParts(const DateParts& p);  // normalises out-of-range parts as DateSerial does
Date DateSerial(int year, int month, int day);
Date TimeSerial(int hour, int minute, int second);
// General date text: "m/d/yyyy", "h:nn:ss AM/PM", or both separated by a space.
std::string DateToString(Date d);
// Reads date and time text in the forms VB accepts in this locale
// ("2024-01-31", "1/31/2024", "31 Jan 2024", "January 31, 2024", "13:05",
// "1:05:00 PM", combinations). False when it is no date.
bool ParseDate(std::string_view s, Date& out);
bool IsDate(const Variant& v);
int Year(Date d);
int Month(Date d);
int Day(Date d);
int Hour(Date d);
int Minute(Date d);
int Second(Date d);
int Weekday(Date d, int firstDayOfWeek = 1);  // 1 = Sunday
// 28 to 31 for a month (1-12) of a proleptic Gregorian year.
int DaysInMonth(int year, int month);
// Intervals "yyyy" "q" "m" "y" "d" "w" "ww" "h" "n" "s"; 5 on an unknown one.
Date DateAdd(std::string_view interval, double number, Date d);
std::int64_t DateDiff(std::string_view interval, Date d1, Date d2, int firstDayOfWeek = 1);
std::string MonthName(int month, bool abbreviate = false);
std::string WeekdayName(int weekday, bool abbreviate = false, int firstDayOfWeek = 1);
// Outlook's "no date" value, 4501-01-01.
Date NoDate();
// A date's short date and its time in the locale's forms (DateToString joins them).
std::string ShortDateText(const DateParts& p);
std::string TimeText(const DateParts& p);

// The clock behind Now, Date, Time and Timer. The event loop installs its own
// (virtual in tests); by default it is the system clock in local time.
void SetClock(std::function<Date()> now);
Date Now();
Date Today();
double Timer();  // seconds since midnight, with fractions

// ----- Format (format.cpp) -----
// VB's Format with the named formats ("General Number", "Currency", "Fixed",
// "Standard", "Percent", "Scientific", "Yes/No", "True/False", "On/Off",
// "General Date", "Long Date", "Medium Date", "Short Date", "Long Time",
// "Medium Time", "Short Time") and user patterns for numbers ("0", "#", ".",
// ",", "%", "E+", literals, up to three ";" sections) and dates ("d", "dd",
// "ddd", "dddd", "m", "mm", "mmm", "mmmm", "yy", "yyyy", "h", "hh", "n", "nn",
// "s", "ss", "AM/PM", "am/pm", "A/P", ":", "/", quoted and "\" literals).
std::string Format(const Variant& value, std::string_view pattern = {});
// FormatNumber(value, digits, leadingDigit, parensForNegative, groupDigits);
// -1 (tristate default) means the locale's choice.
std::string FormatNumber(const Variant& value, int digits = -1, int leadingDigit = -2, int parens = -2,
                         int group = -2);
std::string FormatCurrency(const Variant& value, int digits = -1);
std::string FormatPercent(const Variant& value, int digits = -1);
// 0 general, 1 long date, 2 short date, 3 long time, 4 short time.
std::string FormatDateTime(Date d, int namedFormat = 0);

// ----- code pages (codepage.cpp) -----
// Windows-1252 ("ANSI") to UTF-8 and back; characters outside cp1252 become "?".
std::string AnsiToUtf8(std::string_view ansi);
std::string Utf8ToAnsi(std::string_view utf8);
// Whether `s` is valid UTF-8.
bool IsValidUtf8(std::string_view s);

}  // namespace qv::vb
