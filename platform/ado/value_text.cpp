/*
 * Converts field values to and from their persisted text, with the field's type choosing the form.
 * ValueFromText sends the text to a strict parser for that type and turns a refusal into an error
 * naming the field and the value; ValueToText makes the reverse choice. The parsers return false
 * on bad text and must use up the whole input, so trailing characters are refused. Types without a
 * case of their own pass through as plain text, and ValueIsItsText tells callers which these are,
 * so its list has to agree with the cases in ValueFromText.
 */
#include "platform/ado/value_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/ado/errors.h"
#include "platform/automation/vbruntime.h"

namespace qv::ado {

namespace {

// The width is a minimum, not a limit: Pad(5, 2) gives "05" and Pad(1, 4) gives "0001", but a
// longer number is written whole.
std::string Pad(int value, int width) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*d", width, value);
  return buf;
}

// Reads exactly `n` digits at `pos`.
bool Digits(std::string_view s, std::size_t& pos, std::size_t n, int& out) {
  // pos and out change only when all n characters are digits. Callers read at most four, so v
  // cannot overflow.
  if (pos + n > s.size()) return false;
  int v = 0;
  for (std::size_t i = 0; i < n; ++i) {
    char c = s[pos + i];
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  pos += n;
  out = v;
  return true;
}

// Reads hh:mm with optional seconds and fraction, and leaves pos just behind them for SkipZone.
// Parts that are absent keep the values p came in with.
bool ParseTime(std::string_view s, std::size_t& pos, vb::DateParts& p) {
  if (!Digits(s, pos, 2, p.hour) || pos >= s.size() || s[pos] != ':') return false;
  ++pos;
  if (!Digits(s, pos, 2, p.minute)) return false;
  if (pos < s.size() && s[pos] == ':') {
    ++pos;
    if (!Digits(s, pos, 2, p.second)) return false;
    if (pos < s.size() && s[pos] == '.') {
      ++pos;
      // Each digit is worth a tenth of the one before: ".250" gives 200 + 50 + 0. After three
      // digits scale has become 0, so further digits are consumed but add nothing, which cuts to
      // milliseconds without rounding.
      int ms = 0, scale = 100;
      std::size_t start = pos;
      while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
        ms += (s[pos] - '0') * scale;
        scale /= 10;
        ++pos;
      }
      if (pos == start) return false;
      p.millisecond = ms;
    }
  }
  return p.hour < 24 && p.minute < 60 && p.second < 60;
}

// True only when the text ends here or right after a zone, which makes this the check for trailing
// characters too. The offset is checked for shape and then dropped.
bool SkipZone(std::string_view s, std::size_t& pos) {
  if (pos == s.size()) return true;
  if (s[pos] == 'Z' || s[pos] == 'z') return ++pos == s.size();
  if (s[pos] == '+' || s[pos] == '-') {
    ++pos;
    int h = 0, m = 0;
    if (!Digits(s, pos, 2, h) || pos >= s.size() || s[pos] != ':') return false;
    ++pos;
    return Digits(s, pos, 2, m) && pos == s.size();
  }
  return false;
}

// Being noreturn, this lets the cases of ValueFromText end in a call to it without falling into
// the next case.
[[noreturn]] void BadText(const FieldDef& def, std::string_view text) {
  RaiseAdo(err::Fail, "Microsoft Cursor Engine",
           "Recordset cannot be created. Source XML is incomplete or invalid. The value '" + std::string(text) +
               "' does not fit field '" + def.name + "' (" + TypeName(def.type) + ").");
}

template <class I>
bool ParseInteger(std::string_view text, I& out) {
  const char* b = text.data();
  const char* e = b + text.size();
  if (b != e && *b == '+') ++b;
  auto r = std::from_chars(b, e, out);
  return r.ec == std::errc() && r.ptr == e && b != e;
}

bool ParseDouble(std::string_view text, double& out) {
  const char* b = text.data();
  const char* e = b + text.size();
  if (b != e && *b == '+') ++b;
  auto r = std::from_chars(b, e, out);
  // from_chars also reads "inf" and "nan", which isfinite turns away; "1e400" already fails
  // through r.ec.
  return r.ec == std::errc() && r.ptr == e && b != e && std::isfinite(out);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string DateOnlyText(Date d) {
  vb::DateParts p = vb::Split(d);
  return Pad(p.year, 4) + "-" + Pad(p.month, 2) + "-" + Pad(p.day, 2);
}

std::string TimeOnlyText(Date d) {
  vb::DateParts p = vb::Split(d);
  return Pad(p.hour, 2) + ":" + Pad(p.minute, 2) + ":" + Pad(p.second, 2);
}

std::string DateTimeText(Date d) {
  vb::DateParts p = vb::Split(d);
  std::string out = Pad(p.year, 4) + "-" + Pad(p.month, 2) + "-" + Pad(p.day, 2) + "T" + Pad(p.hour, 2) + ":" +
                    Pad(p.minute, 2) + ":" + Pad(p.second, 2);
  if (p.millisecond) out += "." + Pad(p.millisecond, 3);
  return out;
}

bool ParseIsoDateTime(std::string_view s, Date& out) {
  vb::DateParts p;
  std::size_t pos = 0;
  // A colon in third place can only be a time, since a date has a year digit there. The time is
  // placed on 1899-12-30, the day whose serial is zero, so the value is just the fraction of a
  // day.
  if (s.size() >= 5 && s[2] == ':') {
    p.year = 1899, p.month = 12, p.day = 30;
    if (!ParseTime(s, pos, p) || !SkipZone(s, pos)) return false;
    out = vb::FromParts(p);
    return true;
  }
  if (!Digits(s, pos, 4, p.year) || pos >= s.size() || s[pos] != '-') return false;
  ++pos;
  if (!Digits(s, pos, 2, p.month) || pos >= s.size() || s[pos] != '-') return false;
  ++pos;
  if (!Digits(s, pos, 2, p.day)) return false;
  // The month must be tested before DaysInMonth is asked about it, and the order of the conditions
  // ensures that. 2008-02-30 fails because that month has 29 days.
  if (p.year < 100 || p.month < 1 || p.month > 12 || p.day < 1 || p.day > vb::DaysInMonth(p.year, p.month)) return false;
  if (pos < s.size() && (s[pos] == 'T' || s[pos] == 't' || s[pos] == ' ')) {
    ++pos;
    if (!ParseTime(s, pos, p)) return false;
  }
  if (!SkipZone(s, pos)) return false;
  out = vb::FromParts(p);
  return true;
}

std::string DoubleText(double d) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, d);
  // to_chars writes no terminator, so the string is cut at r.ptr.
  return std::string(buf, r.ptr);
}

std::string SingleText(float f) {
  char buf[64];
  // The float overload matters: 0.1f comes out as "0.1", while widening it to double first would
  // write out the digits of its rounding error.
  auto r = std::to_chars(buf, buf + sizeof buf, f);
  return std::string(buf, r.ptr);
}

std::string CurrencyText(Currency c) {
  std::int64_t v = c.scaled;
  bool negative = v < 0;
  // The magnitude as unsigned, so the smallest value does not overflow.
  std::uint64_t m = negative ? (~static_cast<std::uint64_t>(v) + 1) : static_cast<std::uint64_t>(v);
  std::string out = (negative ? "-" : "") + std::to_string(m / 10000);
  std::uint64_t frac = m % 10000;
  if (frac) {
    // Padding must come before the zeros are trimmed: a scaled value of 1 becomes "0001" and so
    // "0.0001", while 121200 leaves 1200, then "12", giving "12.12".
    std::string f = Pad(static_cast<int>(frac), 4);
    while (!f.empty() && f.back() == '0') f.pop_back();
    out += "." + f;
  }
  return out;
}

// Works in whole ten-thousandths, so plain decimal text never passes through floating point and
// stays exact up to both ends of the range.
bool ParseCurrency(std::string_view s, Currency& out) {
  std::size_t pos = 0;
  bool negative = false;
  if (pos < s.size() && (s[pos] == '-' || s[pos] == '+')) negative = s[pos++] == '-';
  std::uint64_t whole = 0;
  std::size_t start = pos;
  while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
    whole = whole * 10 + static_cast<std::uint64_t>(s[pos++] - '0');
    // Tested at every digit, so a long run of digits cannot wrap whole, and whole * 10000 plus the
    // fraction still fits 64 unsigned bits.
    if (whole > 922337203685477ULL) return false;
  }
  std::uint64_t frac = 0;
  int digits = 0;
  if (pos < s.size() && s[pos] == '.') {
    ++pos;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
      // Zeros past the fourth decimal are harmless, so "1.50000" is read. Another digit there
      // returns false at once and never reaches the double route below, which could round it.
      if (digits < 4) {
        frac = frac * 10 + static_cast<std::uint64_t>(s[pos] - '0');
        ++digits;
      } else if (s[pos] != '0') {
        return false;  // more than four significant decimals do not fit
      }
      ++pos;
    }
  }
  if (pos != s.size() || (pos == start)) {
    // Exponent forms and other number texts: through double.
    double d = 0;
    // The entire text is read again, not just the rest: "1E+2" stopped at the E with whole at 1,
    // and gives 100 here. An amount FromDouble raises for becomes a plain false.
    if (!ParseDouble(s, d)) return false;
    try {
      out = Currency::FromDouble(d);
    } catch (const AutomationError&) {
      return false;
    }
    return true;
  }
  while (digits < 4) frac *= 10, ++digits;
  // The whole part alone may fit while the fraction carries it past the
  // range, which is one larger below zero than above.
  std::uint64_t scaled = whole * 10000 + frac;
  constexpr std::uint64_t kLargest = 9223372036854775807ULL;
  // 922337203685477.5808 scales to 9223372036854775808, one above kLargest, so it passes only with
  // a minus sign.
  if (scaled > kLargest + (negative ? 1 : 0)) return false;
  // Negating while still unsigned lets the smallest value through without signed overflow.
  out.scaled = negative ? static_cast<std::int64_t>(~scaled + 1) : static_cast<std::int64_t>(scaled);
  return true;
}

bool NormalizeGuid(std::string_view s, std::string& out) {
  // The braces must come as a pair. Once they are stripped, both forms go through the same check
  // of 36 characters.
  if (s.size() == 38) {
    if (s.front() != '{' || s.back() != '}') return false;
    s = s.substr(1, 36);
  }
  if (s.size() != 36) return false;
  std::string r = "{";
  for (std::size_t i = 0; i < 36; ++i) {
    char c = s[i];
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (c != '-') return false;
    } else if (HexDigit(c) < 0) {
      return false;
    } else if (c >= 'a' && c <= 'f') {
      c = static_cast<char>(c - 'a' + 'A');
    }
    r += c;
  }
  // out is set only here, so a refused text leaves it as it was.
  out = r + "}";
  return true;
}

Variant BytesToVariant(std::string_view bytes) {
  SafeArray a;
  a.lower = {0};
  a.count = {static_cast<long>(bytes.size())};
  a.elementType = VarType::Byte;
  a.data.reserve(bytes.size());
  // The cast through uint8_t keeps bytes from 0x80 up positive where char is signed: 0xFF becomes
  // 255, not -1.
  for (char c : bytes) a.data.emplace_back(static_cast<std::uint8_t>(c));
  return Variant(std::move(a));
}

Variant StoredBytes(std::string bytes) { return Variant(std::move(bytes)); }

bool VariantToBytes(const Variant& v, std::string& out) {
  if (!v.IsArray()) return false;
  const SafeArray& a = v.AsArray();
  if (a.Dimensions() != 1) return false;
  // From here on a false return can leave out holding the bytes read so far, so callers must not
  // use it then.
  out.clear();
  out.reserve(a.data.size());
  for (const Variant& e : a.data) {
    if (!e.IsNumeric()) return false;
    double d = e.ToDouble();
    if (d < 0 || d > 255 || d != std::floor(d)) return false;
    // Goes through unsigned char because converting a double above 127 straight to a signed char
    // is undefined.
    out.push_back(static_cast<char>(static_cast<unsigned char>(d)));
  }
  return true;
}

std::string HexText(std::string_view bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char c : bytes) {
    auto b = static_cast<unsigned char>(c);
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

bool ParseHex(std::string_view text, std::string& out) {
  if (text.size() % 2) return false;
  out.clear();
  out.reserve(text.size() / 2);
  for (std::size_t i = 0; i < text.size(); i += 2) {
    int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out.push_back(static_cast<char>(hi * 16 + lo));
  }
  return true;
}

bool ParseBase64(std::string_view text, std::string& out) {
  out.clear();
  unsigned buffer = 0;
  int bits = 0, padding = 0;
  for (char c : text) {
    int v;
    if (c >= 'A' && c <= 'Z') v = c - 'A';
    else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
    else if (c >= '0' && c <= '9') v = c - '0' + 52;
    else if (c == '+') v = 62;
    else if (c == '/') v = 63;
    else if (c == '=') {
      ++padding;
      continue;
    } else if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
      continue;
    } else {
      return false;
    }
    // After the first "=" only more padding or white space may follow.
    if (padding) return false;
    // Six bits come in per character and a byte goes out once eight are waiting. In "AP8Q", A and
    // P give 000000 001111: byte 0x00 leaves with four bits kept, then 8 adds 111100 and 0xFF
    // leaves with two kept.
    buffer = (buffer << 6) | static_cast<unsigned>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((buffer >> bits) & 0xFF));
    }
  }
  return padding <= 2;
}

std::string ValueToText(const FieldDef& def, const Variant& v) {
  switch (def.type) {
    case adBoolean: return v.ToBool() ? "True" : "False";
    case adSmallInt:
    case adTinyInt:
    case adInteger:
    case adUnsignedTinyInt:
    case adUnsignedSmallInt:
    case adUnsignedInt:
    case adBigInt:
    case adUnsignedBigInt: return std::to_string(v.ToLongLong());
    case adSingle: return SingleText(v.ToSingle());
    case adDouble:
    case adNumeric:
    case adDecimal: return DoubleText(v.ToDouble());
    case adCurrency: return CurrencyText(v.ToCurrency());
    case adDate:
    case adDBTimeStamp: return DateTimeText(v.ToDate());
    case adDBDate: return DateOnlyText(v.ToDate());
    case adDBTime: return TimeOnlyText(v.ToDate());
    case adBinary:
    case adVarBinary:
    case adLongVarBinary: {
      std::string bytes;
      // Binary fields hold a String from StoredBytes, not an array, so VariantToBytes declines
      // them and the text itself is the bytes.
      if (!VariantToBytes(v, bytes)) bytes = v.Text();
      return HexText(bytes);
    }
    default: break;
  }
  // A Date can sit in a field whose type has no case above; it still gets the ISO form.
  if (v.IsDate()) return DateTimeText(v.ToDate());
  return v.Text();
}

// A GUID keeps its text as stored; every other type that is not its text is
// rebuilt from the value.
const std::string* StoredText(const FieldDef& def, const Variant& v) {
  if (!ValueIsItsText(def) && def.type != adGUID) return nullptr;
  // The pointer leads to the string inside v, so it may be used only while v lives unchanged.
  return v.IsString() ? &v.AsString() : nullptr;
}

Variant ValueFromText(const FieldDef& def, std::string_view text) {
  switch (def.type) {
    case adBoolean: {
      if (text == "True" || text == "true" || text == "1" || text == "-1" || text == "TRUE") return Variant(true);
      if (text == "False" || text == "false" || text == "0" || text == "FALSE") return Variant(false);
      BadText(def, text);
    }
    case adSmallInt:
    case adTinyInt: {
      std::int16_t i = 0;
      // Both types are read as 16 bits and give a 16-bit value, so the narrower range of adTinyInt
      // needs its own test.
      if (!ParseInteger(text, i) || (def.type == adTinyInt && (i < -128 || i > 127))) BadText(def, text);
      return Variant(i);
    }
    case adUnsignedTinyInt: {
      std::uint8_t b = 0;
      if (!ParseInteger(text, b)) BadText(def, text);
      return Variant(b);
    }
    case adInteger: {
      std::int32_t i = 0;
      if (!ParseInteger(text, i)) BadText(def, text);
      return Variant(i);
    }
    case adUnsignedSmallInt: {
      // Read as 32 bits because the upper half of 0 to 65535 does not fit a signed 16-bit value.
      std::int32_t i = 0;
      if (!ParseInteger(text, i) || i < 0 || i > 65535) BadText(def, text);
      return Variant(i);
    }
    case adUnsignedInt:
    case adBigInt:
    case adUnsignedBigInt: {
      std::int64_t i = 0;
      if (!ParseInteger(text, i) || (def.type != adBigInt && i < 0)) BadText(def, text);
      return Variant::LongLong(i);
    }
    case adSingle: {
      double d = 0;
      if (!ParseDouble(text, d)) BadText(def, text);
      try {
        // The text is read as a double first and then narrowed, and the narrowing raises when it
        // is too large. The catch replaces that error with one naming the field.
        return Variant(Variant(d).ToSingle());
      } catch (const AutomationError&) {
        BadText(def, text);  // past the largest Single
      }
    }
    case adDouble:
    case adNumeric:
    case adDecimal: {
      double d = 0;
      if (!ParseDouble(text, d)) BadText(def, text);
      return Variant(d);
    }
    case adCurrency: {
      Currency c;
      if (!ParseCurrency(text, c)) BadText(def, text);
      return Variant(c);
    }
    case adDate:
    case adDBDate:
    case adDBTime:
    case adDBTimeStamp: {
      Date d;
      // The four types share one parser and keep all it read. ValueToText later picks the part to
      // write, so a time given to an adDBDate field stays in the value but not in its text.
      if (!ParseIsoDateTime(text, d)) BadText(def, text);
      return Variant(d);
    }
    case adGUID: {
      std::string g;
      if (!NormalizeGuid(text, g)) BadText(def, text);
      return Variant(g);
    }
    case adBinary:
    case adVarBinary:
    case adLongVarBinary: {
      std::string bytes;
      if (!ParseHex(text, bytes)) BadText(def, text);
      return StoredBytes(std::move(bytes));
    }
    default: return Variant(std::string(text));
  }
}

// A type given its own conversion in ValueFromText must be listed here as well, or its text would
// be kept unconverted. adGUID counts as converting because its braces and letter case may change.
bool ValueIsItsText(const FieldDef& def) {
  switch (def.type) {
    case adBoolean:
    case adSmallInt:
    case adTinyInt:
    case adUnsignedTinyInt:
    case adInteger:
    case adUnsignedSmallInt:
    case adUnsignedInt:
    case adBigInt:
    case adUnsignedBigInt:
    case adSingle:
    case adDouble:
    case adNumeric:
    case adDecimal:
    case adCurrency:
    case adDate:
    case adDBDate:
    case adDBTime:
    case adDBTimeStamp:
    case adGUID:
    case adBinary:
    case adVarBinary:
    case adLongVarBinary: return false;
    default: return true;
  }
}

}  // namespace qv::ado
