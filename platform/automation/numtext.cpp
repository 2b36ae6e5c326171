// Numbers as VB reads and writes them in the English (United States) locale.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/automation/error.h"
#include "platform/automation/vbruntime.h"
#include "platform/automation/locale.h"

namespace qv::vb {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool ParseRadix(std::string_view s, int radix, double& out) {
  if (s.empty()) return false;
  unsigned long long v = 0;
  for (char c : s) {
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else return false;
    if (digit >= radix) return false;
    v = v * static_cast<unsigned>(radix) + static_cast<unsigned>(digit);
    if (v > 0xFFFFFFFFULL) return false;
  }
  // &H literals up to 32 bits are signed Longs, as VB reads &HFFFFFFFF as -1.
  if (s.size() <= 4 && radix == 16 && v <= 0xFFFF) {
    out = static_cast<double>(static_cast<std::int16_t>(v));
  } else {
    out = static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(v)));
  }
  return true;
}

}  // namespace

namespace {

// Text in the form of a locale with another decimal sign, rewritten in the
// English form: its decimal sign becomes ".", its thousands separators go.
std::string EnglishForm(std::string_view s, const Locale& l) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s.compare(i, l.thousands.size(), l.thousands) == 0) {
      i += l.thousands.size() - 1;
    } else if (s[i] == l.decimal) {
      out.push_back('.');
    } else if (s[i] == '.' || s[i] == ',') {
      out.push_back('?');  // the English signs mean nothing here
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

}  // namespace

bool ParseNumber(std::string_view s, double& out) {
  const Locale& l = CurrentLocale();
  // A text whose first character other than a blank is a letter is no number
  // in any locale (unless the letter starts the thousands separator, which no
  // locale's does); most texts asked about end here.
  std::size_t first = 0;
  while (first < s.size() && IsSpace(s[first])) ++first;
  if (first < s.size()) {
    const char c = s[first];
    if (((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) && (l.thousands.empty() || l.thousands.front() != c)) {
      return false;
    }
  }
  if (l.decimal != '.') {
    std::string english = EnglishForm(s, l);
    if (english.find('?') != std::string::npos) return false;
    ScopedLocale us(EnglishUnitedStates());
    return ParseNumber(english, out);
  }
  std::size_t b = 0, e = s.size();
  while (b < e && IsSpace(s[b])) ++b;
  while (e > b && IsSpace(s[e - 1])) --e;
  s = s.substr(b, e - b);
  if (s.empty()) return false;
  if (s.size() > 2 && s[0] == '&') {
    char k = static_cast<char>(std::toupper(static_cast<unsigned char>(s[1])));
    if (k == 'H') return ParseRadix(s.substr(2), 16, out);
    if (k == 'O') return ParseRadix(s.substr(2), 8, out);
  }
  bool negative = false;
  if (s.front() == '(' && s.back() == ')') {
    negative = true;
    s = s.substr(1, s.size() - 2);
  }
  // Grows with the digits read only: a text that is no number, refused at
  // its first letter, costs no allocation.
  std::string clean;
  std::size_t i = 0;
  auto skipSpaces = [&] {
    while (i < s.size() && IsSpace(s[i])) ++i;
  };
  skipSpaces();
  if (i < s.size() && s[i] == '$') {
    ++i;
    skipSpaces();
  }
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    if (s[i] == '-') negative = !negative;
    ++i;
    skipSpaces();
  }
  if (i < s.size() && s[i] == '$') ++i;
  bool digits = false, point = false, exponent = false;
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (c >= '0' && c <= '9') {
      clean += c;
      digits = true;
    } else if (c == ',' && !point && !exponent && digits) {
      // Thousands separator: ignored within the integer part.
    } else if (c == '.' && !point && !exponent) {
      clean += c;
      point = true;
    } else if ((c == 'e' || c == 'E' || c == 'd' || c == 'D') && digits && !exponent) {
      clean += 'e';
      exponent = true;
      if (i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-')) clean += s[++i];
      if (i + 1 >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i + 1]))) return false;
    } else if (c == '%' && i + 1 == s.size()) {
      break;  // a trailing percent sign is tolerated, as VB does for Val-like reads
    } else {
      return false;
    }
  }
  if (!digits) return false;
  char* end = nullptr;
  double v = std::strtod(clean.c_str(), &end);
  if (end == clean.c_str() || *end != '\0' || !std::isfinite(v)) return false;
  out = negative ? -v : v;
  return true;
}

double Val(std::string_view s) {
  // Val ignores spaces anywhere and stops at the first character it cannot read.
  std::string clean;
  for (char c : s) {
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') clean += c;
  }
  if (clean.size() > 2 && clean[0] == '&') {
    double out = 0;
    std::size_t n = 2;
    int radix = std::toupper(static_cast<unsigned char>(clean[1])) == 'H' ? 16 : 8;
    while (n < clean.size() && std::isxdigit(static_cast<unsigned char>(clean[n]))) ++n;
    if (ParseRadix(std::string_view(clean).substr(2, n - 2), radix, out)) return out;
    return 0;
  }
  char* end = nullptr;
  double v = std::strtod(clean.c_str(), &end);
  if (end == clean.c_str()) return 0;
  // strtod reads "inf", "nan" and hex floats that Val does not.
  for (const char* p = clean.c_str(); p < end; ++p) {
    if (std::isalpha(static_cast<unsigned char>(*p)) && *p != 'e' && *p != 'E') return 0;
  }
  return v;
}

std::string NumberToString(double d, int significantDigits) {
  const char decimal = CurrentLocale().decimal;
  if (decimal != '.') {
    std::string s;
    {
      ScopedLocale us(EnglishUnitedStates());
      s = NumberToString(d, significantDigits);
    }
    for (char& c : s) {
      if (c == '.') c = decimal;
    }
    return s;
  }
  if (d == 0) return "0";
  if (std::isnan(d)) return "NaN";
  if (std::isinf(d)) return d < 0 ? "-1.#INF" : "1.#INF";
  char buf[64];
  double a = std::fabs(d);
  if (a >= 1e-5 && a < 1e15) {
    std::snprintf(buf, sizeof buf, "%.*f", std::max(0, significantDigits - 1 - static_cast<int>(std::floor(std::log10(a)))), d);
    std::string s = buf;
    // %.Nf can over-round; trim trailing zeros and the point.
    if (s.find('.') != std::string::npos) {
      while (!s.empty() && s.back() == '0') s.pop_back();
      if (!s.empty() && s.back() == '.') s.pop_back();
    }
    if (s == "-0") s = "0";
    return s;
  }
  std::snprintf(buf, sizeof buf, "%.*E", significantDigits - 1, d);
  std::string s = buf;
  auto epos = s.find('E');
  std::string mant = s.substr(0, epos), exp = s.substr(epos + 1);
  if (mant.find('.') != std::string::npos) {
    while (mant.back() == '0') mant.pop_back();
    if (mant.back() == '.') mant.pop_back();
  }
  char sign = exp[0];
  std::string digitsOnly = exp.substr(1);
  while (digitsOnly.size() > 2 && digitsOnly[0] == '0') digitsOnly.erase(0, 1);
  return mant + "E" + sign + digitsOnly;
}

bool IsNumeric(const Variant& value) {
  Variant v = value.IsObject() && value.AsObject() ? Variant(value) : value;
  if (v.IsObject()) {
    try {
      v = v.Value();
    } catch (const AutomationError&) {
      return false;
    }
  }
  if (v.IsEmpty()) return true;
  if (v.IsNumeric() || v.IsBoolean()) return true;
  if (v.IsString()) {
    double d;
    return ParseNumber(v.AsString(), d);
  }
  return false;
}

double RoundHalfEven(double d, int digits) {
  if (!std::isfinite(d)) return d;
  double scale = std::pow(10.0, digits);
  double x = d * scale;
  double r = std::nearbyint(x);  // default rounding mode: to nearest, ties to even
  // Values that are a hair off .5 through binary representation count as ties
  // when the decimal text says so (Round(2.675, 2) stays 2.67 in VB too, so
  // only exact binary ties go to even).
  return r / scale;
}

}  // namespace qv::vb
