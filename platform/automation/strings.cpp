// VB's string functions over UTF-8 text, counting code points.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/automation/error.h"
#include "platform/automation/utf8.h"
#include "platform/automation/vbruntime.h"

namespace qv::vb {

namespace {

using utf8::Decoded;

bool Same(char32_t a, char32_t b, CompareMode mode) {
  return a == b || (mode == CompareMode::Text && utf8::Fold(a) == utf8::Fold(b));
}

// First match of `find` in `s` at character index >= from; npos when none.
std::size_t FindFrom(const Decoded& s, const Decoded& find, std::size_t from, CompareMode mode) {
  const std::size_t n = s.size();
  const std::size_t m = find.size();
  if (m > n) return std::string::npos;
  for (std::size_t i = from; i + m <= n; ++i) {
    std::size_t k = 0;
    while (k < m && Same(s.chars[i + k], find.chars[k], mode)) ++k;
    if (k == m) return i;
  }
  return std::string::npos;
}

std::string_view Slice(std::string_view s, const Decoded& d, std::size_t from, std::size_t to) {
  return s.substr(d.offsets[from], d.offsets[to] - d.offsets[from]);
}

// Byte length of the first n characters of s (all of s when it is shorter).
std::size_t PrefixBytes(std::string_view s, long n) {
  std::size_t pos = 0;
  for (long i = 0; i < n && pos < s.size(); ++i) {
    std::size_t len = 1;
    utf8::DecodeAt(s, pos, len);
    pos += len;
  }
  return pos;
}

std::string MapCase(std::string_view s, char32_t (*map)(char32_t)) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t pos = 0, len = 1; pos < s.size(); pos += len) {
    // An ASCII byte is a character of its own and maps within ASCII: taken
    // without decoding, as nearly every name and key is plain ASCII.
    if (const auto byte = static_cast<unsigned char>(s[pos]); byte < 0x80) {
      if (const char32_t mapped = map(byte); mapped < 0x80) {
        out.push_back(static_cast<char>(mapped));
        len = 1;
        continue;
      }
    }
    utf8::Append(out, map(utf8::DecodeAt(s, pos, len)));
  }
  return out;
}

// InStr over two ASCII texts, where a character is a byte and no byte
// folds to another outside ASCII; `from` is a byte (character) index.
long InStrAscii(std::size_t from, std::string_view s, std::string_view find, CompareMode mode) {
  if (mode == CompareMode::Binary) {
    const std::size_t at = s.find(find, from);
    return at == std::string_view::npos ? 0 : static_cast<long>(at) + 1;
  }
  const std::size_t m = find.size();
  if (m > s.size()) return 0;
  const char first = utf8::LowerAsciiByte(find[0]);
  for (std::size_t i = from; i + m <= s.size(); ++i) {
    if (utf8::LowerAsciiByte(s[i]) != first) continue;
    std::size_t k = 1;
    while (k < m && utf8::LowerAsciiByte(s[i + k]) == utf8::LowerAsciiByte(find[k])) ++k;
    if (k == m) return static_cast<long>(i) + 1;
  }
  return 0;
}

}  // namespace

long Len(std::string_view s) { return static_cast<long>(utf8::CountChars(s)); }

std::string Left(std::string_view s, long n) {
  if (n < 0) Raise(err::InvalidCall);
  return std::string(s.substr(0, PrefixBytes(s, n)));
}

std::string Right(std::string_view s, long n) {
  if (n < 0) Raise(err::InvalidCall);
  const long total = Len(s);
  if (n >= total) return std::string(s);
  return std::string(s.substr(PrefixBytes(s, total - n)));
}

std::string Mid(std::string_view s, long start, long length) {
  // -1 stands for the omitted length ("to the end"); other negatives are errors.
  if (start < 1 || length < -1) Raise(err::InvalidCall);
  const std::size_t from = PrefixBytes(s, start - 1);
  std::string_view rest = s.substr(from);
  if (length == -1) return std::string(rest);
  return std::string(rest.substr(0, PrefixBytes(rest, length)));
}

long InStr(long start, std::string_view s, std::string_view find, CompareMode mode) {
  if (start < 1) Raise(err::InvalidCall);
  // Two ASCII texts are searched as bytes: no decoding, no copies. (A
  // character beyond ASCII can fold onto an ASCII one, so both must be.)
  const bool ascii = utf8::IsAscii(s) && utf8::IsAscii(find);
  const long total = ascii ? static_cast<long>(s.size()) : Len(s);
  if (start > total) return 0;
  if (find.empty()) return start;
  if (ascii) return InStrAscii(static_cast<std::size_t>(start - 1), s, find, mode);
  const Decoded hay = utf8::Decode(s);
  const Decoded needle = utf8::Decode(find);
  const std::size_t at = FindFrom(hay, needle, static_cast<std::size_t>(start - 1), mode);
  return at == std::string::npos ? 0 : static_cast<long>(at) + 1;
}

long InStr(std::string_view s, std::string_view find, CompareMode mode) { return InStr(1, s, find, mode); }

long InStrRev(std::string_view s, std::string_view find, long start, CompareMode mode) {
  if (start == 0 || start < -1) Raise(err::InvalidCall);
  const Decoded hay = utf8::Decode(s);
  const long total = static_cast<long>(hay.size());
  if (start == -1) start = total;
  if (start > total || total == 0) return 0;
  if (find.empty()) return start;
  const Decoded needle = utf8::Decode(find);
  const long m = static_cast<long>(needle.size());
  // The match must end at or before `start`.
  for (long i = start - m; i >= 0; --i) {
    long k = 0;
    while (k < m && Same(hay.chars[static_cast<std::size_t>(i + k)], needle.chars[static_cast<std::size_t>(k)], mode)) ++k;
    if (k == m) return i + 1;
  }
  return 0;
}

std::string Replace(std::string_view s, std::string_view find, std::string_view with, long start, long count,
                    CompareMode mode) {
  if (start < 1 || count < -1) Raise(err::InvalidCall);
  const Decoded hay = utf8::Decode(s);
  // As VB does, the result starts at `start`: the text before it is dropped.
  if (static_cast<std::size_t>(start) > hay.size()) return {};
  const std::size_t first = static_cast<std::size_t>(start - 1);
  if (find.empty() || count == 0) return std::string(Slice(s, hay, first, hay.size()));
  const Decoded needle = utf8::Decode(find);
  std::string out;
  out.reserve(s.size());
  std::size_t pos = first;
  long done = 0;
  while (count == -1 || done < count) {
    const std::size_t at = FindFrom(hay, needle, pos, mode);
    if (at == std::string::npos) break;
    out.append(Slice(s, hay, pos, at));
    out.append(with);
    pos = at + needle.size();
    ++done;
  }
  out.append(Slice(s, hay, pos, hay.size()));
  return out;
}

std::vector<std::string> Split(std::string_view s, std::string_view delimiter, long limit, CompareMode mode) {
  if (limit < -1) Raise(err::InvalidCall);
  std::vector<std::string> parts;
  if (s.empty() || limit == 0) return parts;
  if (delimiter.empty() || limit == 1) {
    parts.emplace_back(s);
    return parts;
  }
  // An ASCII delimiter compared exactly matches the same bytes wherever it
  // stands: no byte of it can be part of a longer character (their bytes
  // are all 0x80 and up), so the text need not be decoded. Link names and
  // key lists are split this way many times a call.
  if (mode == CompareMode::Binary &&
      std::all_of(delimiter.begin(), delimiter.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    std::size_t from = 0;
    while (limit == -1 || static_cast<long>(parts.size()) < limit - 1) {
      const std::size_t at = s.find(delimiter, from);
      if (at == std::string_view::npos) break;
      parts.emplace_back(s.substr(from, at - from));
      from = at + delimiter.size();
    }
    parts.emplace_back(s.substr(from));
    return parts;
  }
  const Decoded hay = utf8::Decode(s);
  const Decoded delim = utf8::Decode(delimiter);
  std::size_t pos = 0;
  while (limit == -1 || static_cast<long>(parts.size()) < limit - 1) {
    const std::size_t at = FindFrom(hay, delim, pos, mode);
    if (at == std::string::npos) break;
    parts.emplace_back(Slice(s, hay, pos, at));
    pos = at + delim.size();
  }
  parts.emplace_back(Slice(s, hay, pos, hay.size()));
  return parts;
}

std::string Join(const std::vector<std::string>& parts, std::string_view delimiter) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out.append(delimiter);
    out.append(parts[i]);
  }
  return out;
}

std::string LTrim(std::string_view s) {
  const std::size_t b = s.find_first_not_of(' ');
  return b == std::string_view::npos ? std::string() : std::string(s.substr(b));
}

std::string RTrim(std::string_view s) {
  const std::size_t e = s.find_last_not_of(' ');
  return e == std::string_view::npos ? std::string() : std::string(s.substr(0, e + 1));
}

std::string Trim(std::string_view s) { return LTrim(RTrim(s)); }

std::string LCase(std::string_view s) { return MapCase(s, utf8::ToLower); }
std::string UCase(std::string_view s) { return MapCase(s, utf8::ToUpper); }
std::string FoldCase(std::string_view s) { return MapCase(s, utf8::Fold); }

std::string Space(long n) {
  if (n < 0) Raise(err::InvalidCall);
  return std::string(static_cast<std::size_t>(n), ' ');
}

std::string String(long n, std::string_view ch) {
  if (n < 0 || ch.empty()) Raise(err::InvalidCall);
  const std::string one(ch.substr(0, PrefixBytes(ch, 1)));
  std::string out;
  out.reserve(one.size() * static_cast<std::size_t>(n));
  for (long i = 0; i < n; ++i) out.append(one);
  return out;
}

int StrComp(std::string_view a, std::string_view b, CompareMode mode) {
  // Names compared against each other often share a long start: equal bytes
  // are equal characters in any mode, so the comparison begins where the
  // bytes first differ, moved back past the bytes beyond ASCII before it to
  // stand after an ASCII byte (or at the start), which is where a character
  // begins in both texts.
  // Eight bytes a step: a value compared with what it was (a link list
  // written back) is often long and the same.
  const std::size_t shorter = std::min(a.size(), b.size());
  std::size_t same = 0;
  for (std::uint64_t wa = 0, wb = 0; shorter - same >= sizeof wa; same += sizeof wa) {
    std::memcpy(&wa, a.data() + same, sizeof wa);
    std::memcpy(&wb, b.data() + same, sizeof wb);
    if (wa != wb) break;
  }
  while (same < shorter && a[same] == b[same]) ++same;
  while (same > 0 && static_cast<unsigned char>(a[same - 1]) >= 0x80) --same;
  std::size_t pa = same;
  std::size_t pb = same;
  while (pa < a.size() && pb < b.size()) {
    // Two ASCII bytes compare as bytes, lowered for Text.
    if (const auto ba = static_cast<unsigned char>(a[pa]), bb = static_cast<unsigned char>(b[pb]); (ba | bb) < 0x80) {
      const char ca = mode == CompareMode::Text ? utf8::LowerAsciiByte(a[pa]) : a[pa];
      const char cb = mode == CompareMode::Text ? utf8::LowerAsciiByte(b[pb]) : b[pb];
      if (ca != cb) return ca < cb ? -1 : 1;
      ++pa;
      ++pb;
      continue;
    }
    std::size_t la = 1;
    std::size_t lb = 1;
    char32_t ca = utf8::DecodeAt(a, pa, la);
    char32_t cb = utf8::DecodeAt(b, pb, lb);
    if (mode == CompareMode::Text) {
      ca = utf8::Fold(ca);
      cb = utf8::Fold(cb);
    }
    if (ca != cb) return ca < cb ? -1 : 1;
    pa += la;
    pb += lb;
  }
  if (pa < a.size()) return 1;
  if (pb < b.size()) return -1;
  return 0;
}

long AscW(std::string_view s) {
  if (s.empty()) Raise(err::InvalidCall);
  std::size_t len = 1;
  const char32_t c = utf8::DecodeAt(s, 0, len);
  // A stray byte reads as the cp1252 character it would be.
  return static_cast<long>(utf8::IsRawByte(c) ? utf8::FromCp1252(static_cast<unsigned char>(c - utf8::kRawByteBase)) : c);
}

long Asc(std::string_view s) {
  if (s.empty()) Raise(err::InvalidCall);
  std::size_t len = 1;
  const char32_t c = utf8::DecodeAt(s, 0, len);
  if (utf8::IsRawByte(c)) return static_cast<long>(c - utf8::kRawByteBase);
  const int code = utf8::ToCp1252(c);
  return code < 0 ? '?' : code;  // as the ANSI conversion would give it
}

std::string Chr(long code) {
  if (code < 0 || code > 255) Raise(err::InvalidCall);
  std::string out;
  utf8::Append(out, utf8::FromCp1252(static_cast<unsigned char>(code)));
  return out;
}

std::string ChrW(long code) {
  if (code >= -32768 && code < 0) code += 65536;  // VB's signed 16-bit form
  // Lone surrogates have no UTF-8 form.
  if (code < 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) Raise(err::InvalidCall);
  std::string out;
  utf8::Append(out, static_cast<char32_t>(code));
  return out;
}

std::string StrReverse(std::string_view s) {
  const Decoded d = utf8::Decode(s);
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = d.size(); i-- > 0;) out.append(Slice(s, d, i, i + 1));
  return out;
}

}  // namespace qv::vb
