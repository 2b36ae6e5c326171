// VB's Format, FormatNumber, FormatCurrency, FormatPercent and FormatDateTime
// in the English (United States) locale.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/automation/error.h"
#include "platform/automation/utf8.h"
#include "platform/automation/vbruntime.h"
#include "platform/automation/locale.h"

namespace qv::vb {

namespace {

// Folds ASCII letters only. The bytes of a multi-byte UTF-8 character lie outside A-Z and pass
// unchanged, so the scanners below can apply it to single bytes.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

// Needs pos <= s.size(), because the subtraction is unsigned and would wrap past the end. The
// scanning loops keep i below the size. A prefix longer than what is left gives false.
bool StartsNoCase(std::string_view s, std::size_t pos, std::string_view prefix) {
  return s.size() - pos >= prefix.size() && EqualsNoCase(s.substr(pos, prefix.size()), prefix);
}

// Byte length of the UTF-8 character at s[pos].
std::size_t CharLen(std::string_view s, std::size_t pos) {
  std::size_t len = 1;
  utf8::DecodeAt(s, pos, len);
  return len;
}

// Reads a quoted or backslash literal starting at s[i]; false when s[i] starts none.
bool ReadLiteral(std::string_view s, std::size_t& i, std::string& out) {
  // The caller must have i inside s. A quote that is not closed runs to the end of the pattern,
  // and i moves past the whole literal in either case, so a scanning loop can simply continue.
  if (s[i] == '"') {
    const std::size_t close = s.find('"', i + 1);
    const std::size_t end = close == std::string_view::npos ? s.size() : close;
    out.append(s.substr(i + 1, end - i - 1));
    i = close == std::string_view::npos ? s.size() : close + 1;
    return true;
  }
  if (s[i] == '\\') {
    // The backslash takes a whole UTF-8 character, not one byte. As the last character of the
    // pattern it is consumed and adds nothing.
    if (i + 1 < s.size()) {
      const std::size_t len = CharLen(s, i + 1);
      out.append(s.substr(i + 1, len));
      i += 1 + len;
    } else {
      ++i;
    }
    return true;
  }
  return false;
}

// Splits a pattern at the ";" outside literals.
std::vector<std::string> Sections(std::string_view pattern) {
  // Starts with one section, so the result has at least one element even for an empty pattern and
  // callers may read index 0 unchecked.
  std::vector<std::string> out(1);
  for (std::size_t i = 0; i < pattern.size();) {
    const std::size_t from = i;
    std::string ignored;
    if (ReadLiteral(pattern, i, ignored)) {
      // Copies the literal with its quotes or backslash, not the decoded text, since the section
      // is scanned again later. For example 0;"a;b" splits into 0 and "a;b", the latter still
      // quoted.
      out.back().append(pattern.substr(from, i - from));
    } else if (pattern[i] == ';') {
      out.emplace_back();
      ++i;
    } else {
      out.back().push_back(pattern[i++]);
    }
  }
  return out;
}

// ----- which kind of pattern -----

enum class Kind { Number, Date, Text };

// Callers test this before single letters: the "m" inside "am/pm" would otherwise be read as a
// month or minute token.
bool IsAmPmAt(std::string_view s, std::size_t i) {
  return StartsNoCase(s, i, "am/pm") || StartsNoCase(s, i, "a/p") || StartsNoCase(s, i, "ampm");
}

// Notes which kinds of placeholder stand outside literals and settles mixtures by precedence: "@"
// or "&" first, then digits, then date letters, then the case marks. "0 d" is therefore a number
// pattern although it holds a "d", while "d/m" is a date. A pattern with none of them counts as a
// number pattern.
Kind Classify(std::string_view pattern) {
  bool digit = false;
  bool date = false;
  bool text = false;
  bool textCase = false;
  for (std::size_t i = 0; i < pattern.size();) {
    std::string ignored;
    if (ReadLiteral(pattern, i, ignored)) continue;
    const char c = Lower(pattern[i]);
    if (c == '0' || c == '#') digit = true;
    if (c == '@' || c == '&') text = true;
    if (c == '<' || c == '>' || c == '!') textCase = true;
    if (IsAmPmAt(pattern, i) || c == 'd' || c == 'm' || c == 'y' || c == 'h' || c == 'n' || c == 's' ||
        c == 'w' || c == 'q' || c == 'c' || StartsNoCase(pattern, i, "ttttt")) {
      date = true;
    }
    ++i;
  }
  if (text) return Kind::Text;
  if (digit) return Kind::Number;
  if (date) return Kind::Date;
  if (textCase) return Kind::Text;
  return Kind::Number;
}

// ----- numbers -----

// A positive number as decimal digits: value = 0.<digits> x 10^point. VB
// works from 15 significant digits, so 2.675 formats as 2.68 although the
// double is a hair below it.
struct Decimal {
  // Most significant digit first, with no trailing zeros; zero is the empty string with point 0.
  // So 2.675 is "2675" with point 1, and 0.05 is "5" with point -1.
  std::string digits;
  int point = 0;
};

Decimal ToDecimal(double x) {
  Decimal d;
  // Zero gives the empty Decimal. Written as a negation so that NaN goes the same way.
  if (!(x > 0)) return d;
  char buf[40];
  // One digit before the point and 14 after it make the 15 significant digits.
  std::snprintf(buf, sizeof buf, "%.14e", x);
  const std::string s = buf;
  const std::size_t e = s.find('e');
  // s[1] is the decimal sign, hence the jump from s[0] to position 2.
  d.digits.push_back(s[0]);
  d.digits.append(s.substr(2, e - 2));
  // The printed form is d.ddd x 10^e, while Decimal keeps 0.dddd x 10^point, so the point is one
  // more than the exponent.
  d.point = std::stoi(s.substr(e + 1)) + 1;
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.point = 0;
  return d;
}

// Keeps the first `keep` digits, rounding half away from zero as Format does.
void RoundTo(Decimal& d, int keep) {
  if (keep >= static_cast<int>(d.digits.size())) return;
  // The first digit lies more than one place beyond the last one shown, so the value cannot round
  // up into view: 0.0001 with two decimals has point -3 and keep -1, and becomes zero.
  if (keep < 0) {
    d = Decimal{};
    return;
  }
  // keep may be 0 here. For 0.005 with two decimals the digits are "5", point -2: nothing is kept,
  // but the 5 rounds up and the carry below yields "1" with point -1, which is 0.01.
  const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
  d.digits.resize(static_cast<std::size_t>(keep));
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') d.digits[static_cast<std::size_t>(i--)] = '0';
    // The carry ran off the front, so the number gains a digit: 9.99 kept to two digits becomes
    // "100", point 2, and is trimmed to "1", which reads as 10.
    if (i < 0) {
      d.digits.insert(d.digits.begin(), '1');
      ++d.point;
    } else {
      ++d.digits[static_cast<std::size_t>(i)];
    }
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.point = 0;
}

// Positions outside the stored digits read as zero. That supplies both the trimmed trailing zeros
// and the zeros after the point in a small number: 0.05 has point -1, so its first decimal asks
// for index -1.
char DigitAt(const Decimal& d, int index) {
  return (index >= 0 && index < static_cast<int>(d.digits.size())) ? d.digits[static_cast<std::size_t>(index)] : '0';
}

// Commas do not become tokens; ParseNumberSection turns them into the group flag or the scale.
struct NumToken {
  enum Kind { Zero, Hash, Point, Exp, Literal } kind;
  std::string text;  // literal text, or the "E+"/"e-" of an exponent
};

// One section parsed for FormatWithSection. The tokens keep the pattern's order, because literals
// are written where they stand among the digits.
struct NumberSection {
  std::vector<NumToken> tokens;
  bool group = false;
  int scale = 0;     // thousands divided away by commas before the point
  int percent = 0;   // "%" signs: each multiplies by 100
};

// Only the first "." counts as the decimal point, and only before an exponent; a later one is kept
// as a literal, as is a comma after the point. "E" or "e" needs a sign after it to start an
// exponent, otherwise it too is literal text.
NumberSection ParseNumberSection(std::string_view s) {
  NumberSection sec;
  bool seenPoint = false;
  bool seenExp = false;
  std::vector<std::size_t> commas;  // token index at which each integer-part comma stood
  for (std::size_t i = 0; i < s.size();) {
    std::string lit;
    if (ReadLiteral(s, i, lit)) {
      sec.tokens.push_back({NumToken::Literal, lit});
      continue;
    }
    const char c = s[i];
    if (c == '0' || c == '#') {
      sec.tokens.push_back({c == '0' ? NumToken::Zero : NumToken::Hash, {}});
      ++i;
    } else if (c == '.' && !seenPoint && !seenExp) {
      seenPoint = true;
      sec.tokens.push_back({NumToken::Point, {}});
      ++i;
    } else if (c == ',' && !seenPoint && !seenExp) {
      // The token count is the index the next token will get, so the search for a digit after the
      // comma starts there.
      commas.push_back(sec.tokens.size());
      ++i;
    } else if ((c == 'E' || c == 'e') && !seenExp && i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-')) {
      seenExp = true;
      sec.tokens.push_back({NumToken::Exp, std::string(s.substr(i, 2))});
      i += 2;
    } else {
      // The sign is counted and also kept as a literal, so it multiplies the value and still
      // shows.
      if (c == '%') ++sec.percent;
      const std::size_t len = CharLen(s, i);
      sec.tokens.push_back({NumToken::Literal, std::string(s.substr(i, len))});
      i += len;
    }
  }
  // A comma with a digit placeholder on its right groups thousands; one
  // standing at the end of the integer digits divides by a thousand.
  for (std::size_t at : commas) {
    // In "#,##0" the comma stands at index 1 with digits after it, so it groups. In "0,,.0" both
    // commas stand right before the point, so scale becomes 2 and 1500000 shows as "1.5".
    bool digitAfter = false;
    for (std::size_t k = at; k < sec.tokens.size(); ++k) {
      const auto kind = sec.tokens[k].kind;
      if (kind == NumToken::Point || kind == NumToken::Exp) break;
      if (kind == NumToken::Zero || kind == NumToken::Hash) {
        digitAfter = true;
        break;
      }
    }
    if (digitAfter) {
      sec.group = true;
    } else {
      ++sec.scale;
    }
  }
  return sec;
}

// A comma goes before a digit when the count of digits from there to the end is a multiple of
// three: "1234567" gets one at i = 1 (6 left) and i = 4 (3 left).
std::string Grouped(const std::string& digits) {
  std::string out;
  const std::size_t n = digits.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

// Formats x >= 0 with one section; `zero` tells whether what is shown is 0.
std::string FormatWithSection(const NumberSection& sec, double x, bool& zero) {
  // The value is scaled before it is turned into digits, so rounding applies to the number as
  // shown: 0.12345 with "0.0%" becomes 12.345, then "12.3%".
  for (int i = 0; i < sec.percent; ++i) x *= 100;
  for (int i = 0; i < sec.scale; ++i) x /= 1000;

  // Where each part of the pattern starts and what it holds.
  std::size_t pointAt = sec.tokens.size();
  std::size_t expAt = sec.tokens.size();
  for (std::size_t i = 0; i < sec.tokens.size(); ++i) {
    if (sec.tokens[i].kind == NumToken::Point && pointAt == sec.tokens.size()) pointAt = i;
    if (sec.tokens[i].kind == NumToken::Exp) expAt = i;
  }
  // With neither a point nor an exponent both positions are the token count, so the integer part
  // is the whole section.
  const std::size_t intEnd = std::min(pointAt, expAt);
  auto isDigit = [&](std::size_t i) {
    return sec.tokens[i].kind == NumToken::Zero || sec.tokens[i].kind == NumToken::Hash;
  };
  int intSlots = 0;
  int minInt = 0;
  for (std::size_t i = 0; i < intEnd; ++i) {
    if (!isDigit(i)) continue;
    ++intSlots;
    // Once a "0" has been seen, each later placeholder forces a digit as well, "#" included: "#0#"
    // needs at least two integer digits.
    if (sec.tokens[i].kind == NumToken::Zero || minInt > 0) ++minInt;
  }
  int decimals = 0;
  int minDecimals = 0;
  for (std::size_t i = pointAt; i < expAt; ++i) {
    if (!isDigit(i)) continue;
    ++decimals;
    // Decimals are kept up to the last "0" and are optional after it: "0.0#" has decimals 2 and
    // minDecimals 1, so 1.5 shows as "1.5" and 1.25 in full.
    if (sec.tokens[i].kind == NumToken::Zero) minDecimals = decimals;
  }
  int expSlots = 0;
  for (std::size_t i = expAt; i < sec.tokens.size(); ++i) {
    if (sec.tokens[i].kind == NumToken::Zero) ++expSlots;
  }

  Decimal d = ToDecimal(x);
  int exponent = 0;
  if (expAt < sec.tokens.size()) {
    if (!d.digits.empty()) {
      // The integer placeholders set how many digits stand before the point of the mantissa, and
      // at least one does even without a placeholder.
      const int lead = std::max(intSlots, 1);
      RoundTo(d, lead + decimals);
      // Taken after rounding, which may have moved the point. With "0.00E+00", 1234.5 gives "123",
      // point 4, exponent 3, so "1.23E+03"; 9.999 rounds up to "1", point 2, exponent 1, so
      // "1.00E+01".
      exponent = d.point - lead;
      d.point = lead;
    }
  } else {
    RoundTo(d, d.point + decimals);
  }
  // Judged after rounding, so 0.001 with "0.00" counts as zero; FormatNumberPattern relies on this
  // for its sign and its zero section.
  zero = d.digits.empty();

  std::string intDigits;
  // A point of zero or less yields no integer digits. That is why 0.5 shows as ".5" under "#.0"
  // and as "0.5" under "0.0", where minInt pads it.
  for (int i = 0; i < d.point; ++i) intDigits.push_back(DigitAt(d, i));
  while (static_cast<int>(intDigits.size()) < minInt) intDigits.insert(intDigits.begin(), '0');
  std::string frac;
  for (int i = 0; i < decimals; ++i) frac.push_back(DigitAt(d, d.point + i));
  while (static_cast<int>(frac.size()) > minDecimals && frac.back() == '0') frac.pop_back();

  std::string out;
  int slot = 0;      // integer placeholders passed so far
  int fracSlot = 0;  // decimal placeholders passed so far
  const std::string groupedInt = sec.group ? Grouped(intDigits) : std::string();
  for (std::size_t i = 0; i < sec.tokens.size(); ++i) {
    const NumToken& t = sec.tokens[i];
    if (i < intEnd && isDigit(i)) {
      // Digits fill the placeholders from the right; the leftmost takes any surplus.
      if (sec.group) {
        // Grouped digits are written in one piece at the first integer placeholder, so a literal
        // standing between later placeholders comes after the whole number.
        if (slot == 0) out += groupedInt;
      } else {
        const int n = static_cast<int>(intDigits.size());
        // The digit belonging to this placeholder when both are aligned at the right; negative
        // when there are fewer digits than placeholders. For 1234 under "0-0" it is 2, so the
        // first slot writes "123", and the second writes "4" after the dash.
        const int idx = n - (intSlots - slot);
        if (slot == 0) {
          if (idx >= 0) out.append(intDigits, 0, static_cast<std::size_t>(idx + 1));
        } else if (idx >= 0) {
          out.push_back(intDigits[static_cast<std::size_t>(idx)]);
        }
      }
      ++slot;
    } else if (t.kind == NumToken::Point && i == pointAt) {
      // No placeholder took the integer digits, so they go before the point: 12.5 under ".00"
      // shows as "12.50".
      if (intSlots == 0) out += sec.group ? groupedInt : intDigits;
      out.push_back('.');
    } else if (isDigit(i) && i > pointAt && i < expAt) {
      // Trimmed optional decimals leave frac shorter than the placeholders, which then write
      // nothing. The point itself stays: 5 under "0.#" is "5."
      if (fracSlot < static_cast<int>(frac.size())) out.push_back(frac[static_cast<std::size_t>(fracSlot)]);
      ++fracSlot;
    } else if (t.kind == NumToken::Exp) {
      if (intSlots == 0 && pointAt == sec.tokens.size()) out += intDigits;
      out.push_back(t.text[0]);
      // A negative exponent shows its minus under both "E+" and "E-"; the pattern's sign only
      // decides whether a positive one gets a plus.
      if (exponent < 0) {
        out.push_back('-');
      } else if (t.text[1] == '+') {
        out.push_back('+');
      }
      std::string e = std::to_string(std::abs(exponent));
      while (static_cast<int>(e.size()) < std::max(expSlots, 1)) e.insert(e.begin(), '0');
      out += e;
    } else if (isDigit(i)) {
      // exponent placeholders: written with the exponent
    } else if (t.kind == NumToken::Literal) {
      out += t.text;
    }
  }
  return out;
}

std::string FormatNumberPattern(double v, std::string_view pattern, bool isNull) {
  const std::vector<std::string> sections = Sections(pattern);
  // An empty section counts as absent, so with "0;;" a negative number falls back to the first
  // section with a minus sign, and zero uses the first section too.
  auto present = [&](std::size_t i) { return sections.size() > i && !sections[i].empty(); };
  if (isNull) {
    // The Null section is copied as text with its literals decoded; its digit placeholders have no
    // special meaning here.
    if (sections.size() > 3) {
      std::string out;
      const std::string& s = sections[3];
      for (std::size_t i = 0; i < s.size();) {
        if (!ReadLiteral(s, i, out)) out.push_back(s[i++]);
      }
      return out;
    }
    return {};
  }
  // ToDecimal reads digits and an exponent from the printed number, and infinity and NaN print
  // neither.
  if (!std::isfinite(v)) Raise(err::Overflow);
  const NumberSection positive = ParseNumberSection(sections[0]);
  const bool negative = v < 0;
  // A negative section of its own must supply its own sign or parentheses, as no minus is added to
  // it.
  const bool ownNegative = negative && present(1);
  bool zero = false;
  std::string text = FormatWithSection(ownNegative ? ParseNumberSection(sections[1]) : positive, std::fabs(v), zero);
  if (zero) {
    // What shows as nothing but zeros is zero: no minus sign, and the zero section when there is one.
    if (present(2)) return FormatWithSection(ParseNumberSection(sections[2]), 0.0, zero);
    // Formatted again with the first section, since text may come from the negative one: -0.001
    // under "$0.00;($0.00)" must show "$0.00", not "($0.00)".
    if (negative) return FormatWithSection(positive, 0.0, zero);
    return text;
  }
  // The minus goes before the whole text, leading literals included: -5 under "$0" is "-$5".
  return (negative && !ownNegative) ? "-" + text : text;
}

// ----- dates -----

std::string Pad2(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}

std::string FormatDatePattern(Date date, std::string_view pattern);

// Takes the 24-hour hour, not the one already folded to 12. The case of the marker's first letter
// decides the case of the result, except for "ampm", which gives capitals.
std::string AmPm(std::string_view token, int hour) {
  const bool pm = hour >= 12;
  if (EqualsNoCase(token, "ampm")) return pm ? "PM" : "AM";
  const bool lower = token[0] == 'a' || token[0] == 'p';
  if (token.size() == 3) {  // A/P
    return lower ? (pm ? "p" : "a") : (pm ? "P" : "A");
  }
  return lower ? (pm ? "pm" : "am") : (pm ? "PM" : "AM");
}

std::string FormatDatePattern(Date date, std::string_view pattern) {
  // Written as a negation so that a NaN serial is refused along with those too large.
  if (!(std::fabs(date.serial) < 1e8)) Raise(err::Overflow);
  const DateParts p = Split(date);
  // An AM/PM marker anywhere switches the hours to the 12-hour clock.
  bool twelve = false;
  // A separate pass, because the marker usually stands after the hour it affects.
  for (std::size_t i = 0; i < pattern.size();) {
    std::string ignored;
    if (ReadLiteral(pattern, i, ignored)) continue;
    if (IsAmPmAt(pattern, i)) twelve = true;
    ++i;
  }
  // Hours 0 and 12 both show as 12, and 13 shows as 1.
  const int hour = twelve ? (p.hour % 12 == 0 ? 12 : p.hour % 12) : p.hour;

  std::string out;
  // Literals, separators and AM/PM markers leave this flag alone, so "h:mm" still sees minutes
  // across the colon. Any other token clears it: in "h:nn m" the "m" is the month.
  bool afterHour = false;  // "m" right after an hour token means minutes
  for (std::size_t i = 0; i < pattern.size();) {
    if (ReadLiteral(pattern, i, out)) continue;
    const char c = Lower(pattern[i]);
    // Counts repeats of the current letter in either case, up to max. Letters beyond max start a
    // new token, so seven "d" are a run of six and then a single one.
    auto run = [&](std::size_t max) {
      std::size_t n = 0;
      while (i + n < pattern.size() && n < max && Lower(pattern[i + n]) == c) ++n;
      return n;
    };
    if (IsAmPmAt(pattern, i)) {
      const std::size_t len = StartsNoCase(pattern, i, "am/pm") ? 5 : StartsNoCase(pattern, i, "ampm") ? 4 : 3;
      out += AmPm(pattern.substr(i, len), p.hour);
      i += len;
      continue;
    }
    std::size_t n = 0;
    bool hourToken = false;
    switch (c) {
      case 'd':
        n = run(6);
        if (n == 1) out += std::to_string(p.day);
        if (n == 2) out += Pad2(p.day);
        if (n == 3) out += WeekdayName(Weekday(date), true);
        if (n == 4) out += WeekdayName(Weekday(date));
        // The recursion ends after one step, as the patterns passed here and for "ttttt" contain
        // neither long form. It also starts with afterHour false, so "m" is the month.
        if (n == 5) out += FormatDatePattern(date, "m/d/yyyy");
        if (n == 6) out += FormatDatePattern(date, "dddd, mmmm d, yyyy");
        break;
      case 'm':
        n = run(4);
        // Only "m" and "mm" can mean minutes; a longer run is a month name even right after an
        // hour.
        if (afterHour && n <= 2) {
          out += n == 1 ? std::to_string(p.minute) : Pad2(p.minute);
        } else {
          if (n == 1) out += std::to_string(p.month);
          if (n == 2) out += Pad2(p.month);
          if (n == 3) out += MonthName(p.month, true);
          if (n == 4) out += MonthName(p.month);
        }
        break;
      case 'y':
        n = run(4);
        if (n == 4) {
          out += std::to_string(p.year);
        } else if (n >= 2) {
          out += Pad2(p.year % 100);
          // Three "y" are read as "yy" followed by a lone "y", so only two are consumed here and
          // the third gives the day of the year.
          n = 2;
        } else {
          // The difference from January 1 is 0 on that day, hence the 1 added: February 1 gives
          // 32.
          out += std::to_string(DateDiff("d", DateSerial(p.year, 1, 1), date) + 1);  // day of the year
        }
        break;
      case 'h':
        n = run(2);
        out += n == 1 ? std::to_string(hour) : Pad2(hour);
        hourToken = true;
        break;
      case 'n':
        n = run(2);
        out += n == 1 ? std::to_string(p.minute) : Pad2(p.minute);
        break;
      case 's':
        n = run(2);
        out += n == 1 ? std::to_string(p.second) : Pad2(p.second);
        break;
      case 'w':
        n = run(2);
        if (n == 1) {
          out += std::to_string(Weekday(date));
        } else {
          out += std::to_string(DateDiff("ww", DateSerial(p.year, 1, 1), date) + 1);
        }
        break;
      case 'q':
        n = 1;
        // Integer division groups the months by three: March gives 2 / 3 + 1 = 1 and April 3 / 3 +
        // 1 = 2.
        out += std::to_string((p.month - 1) / 3 + 1);
        break;
      case 'c':
        n = 1;
        out += DateToString(date);
        break;
      case 't':
        // Fewer than five "t" leave n at 0 and are written as plain text below.
        if (StartsNoCase(pattern, i, "ttttt")) {
          n = 5;
          out += FormatDatePattern(date, "h:nn:ss AM/PM");
        }
        break;
      default: break;
    }
    if (n == 0) {
      // Anything else, the ":" and "/" separators included, shows as itself.
      const std::size_t len = CharLen(pattern, i);
      out.append(pattern.substr(i, len));
      i += len;
      continue;
    }
    afterHour = hourToken;
    i += n;
  }
  return out;
}

// ----- text ("@", "&", "<", ">", "!") -----

std::string FormatTextPattern(std::string_view value, std::string_view pattern) {
  // Only the first section is used; anything after a ";" has no effect on text.
  const std::string section = Sections(pattern)[0];
  bool leftToRight = false;
  int caseMode = 0;  // -1 lower, 1 upper
  int slots = 0;
  for (char c : section) {
    if (c == '!') leftToRight = true;
    if (c == '<') caseMode = -1;
    if (c == '>') caseMode = 1;
    if (c == '@' || c == '&') ++slots;
  }
  std::string v = caseMode < 0 ? LCase(value) : caseMode > 0 ? UCase(value) : std::string(value);
  // With only case marks, such as "<", the whole value is returned in that case.
  if (slots == 0) return v;
  const utf8::Decoded chars = utf8::Decode(v);
  const long count = static_cast<long>(chars.size());
  // Slices by character, not byte, and relies on offsets having an entry for the end of the text
  // after the last character.
  auto charAt = [&](long k) { return v.substr(chars.offsets[static_cast<std::size_t>(k)], chars.offsets[static_cast<std::size_t>(k) + 1] - chars.offsets[static_cast<std::size_t>(k)]); };
  // Placeholders take characters from the right unless "!" says from the left;
  // surplus characters go with the first (or last) placeholder.
  std::string out;
  int slot = 0;
  for (std::size_t i = 0; i < section.size();) {
    if (ReadLiteral(section, i, out)) continue;
    const char c = section[i];
    if (c == '@' || c == '&') {
      long from = 0;
      long to = 0;  // characters [from, to) go here
      if (leftToRight) {
        from = slot;
        to = slot == slots - 1 ? count : std::min<long>(slot + 1, count);
      } else {
        // The index of the character that lines up with this placeholder from the right. "abcde"
        // under "@@@" gives k = 2, 3, 4: the first placeholder takes "abc", the others "d" and
        // "e".
        const long k = count - (slots - slot);
        from = slot == 0 ? 0 : k;
        to = k + 1;
      }
      // Clamping leaves an empty range for a placeholder without a character; "@" then writes a
      // space and "&" nothing. "ab" under "@@@" is " ab", and under "!@@@" it is "ab ".
      from = std::max<long>(from, 0);
      to = std::min<long>(to, count);
      if (from < to) {
        for (long k = from; k < to; ++k) out += charAt(k);
      } else if (c == '@') {
        out.push_back(' ');
      }
      ++slot;
      ++i;
    } else if (c == '<' || c == '>' || c == '!') {
      ++i;
    } else {
      const std::size_t len = CharLen(section, i);
      out.append(section.substr(i, len));
      i += len;
    }
  }
  return out;
}

// ----- value conversion -----

// The number a value gives for a numeric format; false for text that is no number.
bool NumberOf(const Variant& v, double& out) {
  if (v.IsString()) {
    // A number is tried before a date, the reverse of DateOf, so text that could be read as either
    // follows the kind of format asked for. Text that is only a date gives its serial.
    if (ParseNumber(v.AsString(), out)) return true;
    Date d;
    if (ParseDate(v.AsString(), d)) {
      out = d.serial;
      return true;
    }
    return false;
  }
  out = v.ToDouble();
  return true;
}

// On false, Format falls back to the value's plain text rather than raising an error.
bool DateOf(const Variant& v, Date& out) {
  if (v.IsString()) {
    if (ParseDate(v.AsString(), out)) return true;
    double n = 0;
    if (ParseNumber(v.AsString(), n)) {
      out = Variant(n).ToDate();
      return true;
    }
    return false;
  }
  out = v.ToDate();
  return true;
}

// A named format is shorthand for an ordinary pattern; date tells Format whether to convert the
// value with DateOf or NumberOf.
struct Named {
  const char* name;
  const char* pattern;
  bool date;
};

constexpr Named kNamed[] = {
    {"Currency", "$#,##0.00;($#,##0.00)", false},
    {"Fixed", "0.00", false},
    {"Standard", "#,##0.00", false},
    {"Percent", "0.00%", false},
    {"Scientific", "0.00E+00", false},
    {"Long Date", "dddd, mmmm d, yyyy", true},
    {"Medium Date", "dd-mmm-yy", true},
    {"Short Date", "m/d/yyyy", true},
    {"Long Time", "h:nn:ss AM/PM", true},
    {"Medium Time", "hh:nn AM/PM", true},
    {"Short Time", "hh:nn", true},
};

std::string Plain(const Variant& v) { return v.Text(); }

}  // namespace

std::string Format(const Variant& value, std::string_view pattern) {
  if (value.IsArray()) Raise(err::TypeMismatch);
  const Variant v = value.IsObject() ? value.Value() : value;
  // Empty gives an empty string whatever the pattern, so it is not formatted as zero.
  if (v.IsEmpty()) return {};
  if (v.IsNull()) {
    // Only a number pattern's fourth section has something to say about Null.
    return (!pattern.empty() && Classify(pattern) == Kind::Number) ? FormatNumberPattern(0, pattern, true)
                                                                    : std::string();
  }
  if (pattern.empty()) return Plain(v);

  // Names must be matched before Classify runs, since they contain pattern letters: the "d" in
  // "Fixed" would make it a date pattern.
  for (const Named& n : kNamed) {
    if (!EqualsNoCase(pattern, n.name)) continue;
    if (n.date) {
      Date d;
      return DateOf(v, d) ? FormatDatePattern(d, n.pattern) : Plain(v);
    }
    double x = 0;
    return NumberOf(v, x) ? FormatNumberPattern(x, n.pattern, false) : Plain(v);
  }
  if (EqualsNoCase(pattern, "General Number")) {
    double x = 0;
    return NumberOf(v, x) ? NumberToString(x) : Plain(v);
  }
  if (EqualsNoCase(pattern, "General Date")) {
    Date d;
    return DateOf(v, d) ? DateToString(d) : Plain(v);
  }
  if (EqualsNoCase(pattern, "Yes/No") || EqualsNoCase(pattern, "True/False") || EqualsNoCase(pattern, "On/Off")) {
    double x = 0;
    // Text that is neither a number nor a date is returned as it is, not treated as false.
    if (!NumberOf(v, x)) return Plain(v);
    const bool on = x != 0;
    if (EqualsNoCase(pattern, "Yes/No")) return on ? "Yes" : "No";
    if (EqualsNoCase(pattern, "True/False")) return on ? "True" : "False";
    return on ? "On" : "Off";
  }

  switch (Classify(pattern)) {
    case Kind::Text: return FormatTextPattern(Plain(v), pattern);
    case Kind::Date: {
      Date d;
      return DateOf(v, d) ? FormatDatePattern(d, pattern) : Plain(v);
    }
    case Kind::Number: {
      double x = 0;
      return NumberOf(v, x) ? FormatNumberPattern(x, pattern, false) : Plain(v);
    }
  }
  return Plain(v);
}

namespace {

// The number pattern FormatNumber and its relatives build from their arguments.
std::string BuildPattern(int digits, int leadingDigit, int parens, int group, std::string_view prefix,
                         std::string_view suffix) {
  if (digits < -1 || digits > 255) Raise(err::InvalidCall);
  // These three take -2 for the default, -1 for yes and 0 for no.
  for (int tristate : {leadingDigit, parens, group}) {
    if (tristate < -2 || tristate > 0) Raise(err::InvalidCall);
  }
  if (digits == -1) digits = 2;  // the locale's number of decimals
  const bool lead = leadingDigit != 0;         // default: 0.5 shows as "0.50"
  const bool useParens = parens == -1;         // default: "-" for negatives
  const bool useGroup = group != 0;            // default: "1,000"
  std::string positive(prefix);
  positive.append(useGroup ? (lead ? "#,##0" : "#,###") : (lead ? "0" : "#"));
  if (digits > 0) {
    positive.push_back('.');
    positive.append(static_cast<std::size_t>(digits), '0');
  }
  positive.append(suffix);
  if (!useParens) return positive;
  std::string both = positive;
  // The number's own pattern is repeated in the second section, so FormatNumberPattern adds no
  // minus sign to it.
  both.append(";(").append(positive).push_back(')');
  return both;
}

// Stricter than Format: text that is no number raises a type mismatch instead of being returned
// unchanged. Null still gives an empty string.
std::string FormatWith(const Variant& value, const std::string& pattern) {
  const Variant v = value.IsObject() ? value.Value() : value;
  if (v.IsNull()) return {};
  if (v.IsArray()) Raise(err::TypeMismatch);
  double x = 0;
  if (!NumberOf(v, x)) Raise(err::TypeMismatch);
  return FormatNumberPattern(x, pattern, false);
}

}  // namespace

namespace {

// A number formatted in the English form, in the locale's: "," becomes its
// thousands separator and "." its decimal sign.
std::string Localized(std::string s) {
  const Locale& l = CurrentLocale();
  if (l.decimal == '.' && l.thousands == ",") return s;
  std::string out;
  for (char c : s) {
    if (c == ',') out += l.thousands;
    else if (c == '.') out.push_back(l.decimal);
    else out.push_back(c);
  }
  return out;
}

}  // namespace

std::string FormatNumber(const Variant& value, int digits, int leadingDigit, int parens, int group) {
  return Localized(FormatWith(value, BuildPattern(digits, leadingDigit, parens, group, "", "")));
}

std::string FormatCurrency(const Variant& value, int digits) {
  const Locale& l = CurrentLocale();
  // Resolved here, as BuildPattern would turn -1 into 2 whatever the currency.
  if (digits == -1) digits = l.currencyDigits;
  if (l.negativeCurrencyInParens && l.currencyFirst && l.currencySpace.empty()) {
    // ($1.00) for a negative amount, as the United States shows it.
    std::string symbol(l.currency);
    return FormatWith(value, BuildPattern(digits, -2, -1, -2, symbol, ""));
  }
  const Variant v = value.IsObject() ? value.Value() : value;
  // Tested before formatting; otherwise the symbol would be attached to the empty text that
  // FormatWith returns for Null.
  if (v.IsNull()) return {};
  std::string text = FormatWith(v, BuildPattern(digits, -2, -2, -2, "", ""));
  // The pattern has no prefix, so a minus can only be the first character. It is taken off and
  // placed again relative to the symbol. An amount that rounds to zero has none.
  bool negative = !text.empty() && text[0] == '-';
  if (negative) text.erase(0, 1);
  text = Localized(text);
  // The symbol is added after Localized has run, so a "." or "," within it is not translated.
  std::string symbol(l.currency), space(l.currencySpace);
  if (!l.currencyFirst) return (negative ? "-" : "") + text + space + symbol;
  // "€ -1,00" where the symbol leads with a space, "-£1.00" where it does not.
  if (!space.empty()) return symbol + space + (negative ? "-" : "") + text;
  return (negative ? "-" : "") + symbol + text;
}

std::string FormatPercent(const Variant& value, int digits) {
  return Localized(FormatWith(value, BuildPattern(digits, -2, -2, -2, "", "%")));
}

std::string FormatDateTime(Date d, int namedFormat) {
  const Locale& l = CurrentLocale();
  switch (namedFormat) {
    case 0: return DateToString(d);
    case 1: {
      // The locale's long date, from its template.
      const DateParts p = Split(d);
      std::string out;
      std::string_view t = l.longDate;
      // Names in braces are replaced and everything else is copied. They are case-sensitive, and a
      // name not listed writes nothing. "{d} {MMMM} {yyyy}" gives the day, the month's name and
      // the year.
      for (std::size_t i = 0; i < t.size();) {
        if (t[i] == '{') {
          std::size_t close = t.find('}', i);
          std::string_view key = t.substr(i + 1, close - i - 1);
          if (key == "dddd") out += WeekdayName(Weekday(d));
          else if (key == "dd") out.append(p.day < 10 ? "0" : "").append(std::to_string(p.day));
          else if (key == "d") out += std::to_string(p.day);
          else if (key == "MMMM") out += MonthName(p.month);
          else if (key == "M") out += std::to_string(p.month);
          else if (key == "yyyy") out += std::to_string(p.year);
          i = close + 1;
        } else {
          out.push_back(t[i++]);
        }
      }
      return out;
    }
    case 2: return ShortDateText(Split(d));
    // padHour matters only on the 24-hour clock: 9:05:07 shows as "09:05:07" with it and "9:05:07"
    // without.
    case 3: return l.hours24 ? FormatDatePattern(d, l.padHour ? "hh:nn:ss" : "h:nn:ss") : FormatDatePattern(d, "h:nn:ss AM/PM");
    // No AM/PM marker in the pattern, so this is 24-hour time in any locale.
    case 4: return FormatDatePattern(d, "hh:nn");
    default: Raise(err::InvalidCall);
  }
}

}  // namespace qv::vb
