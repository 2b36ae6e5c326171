#include "platform/ado/rowset_xml_scan.h"

#include <array>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qv::ado {

namespace {

// What a byte may be in the markup the scanner reads: names are ASCII.
enum ScanByteClass : unsigned char { kScanBlank = 1, kScanNameStart = 2, kScanNameChar = 4 };

constexpr std::array<unsigned char, 256> ScanByteClasses() {
  std::array<unsigned char, 256> classes{};
  for (int c = 0; c < 256; ++c) {
    const bool start = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':';
    const bool name = start || (c >= '0' && c <= '9') || c == '-' || c == '.';
    const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
    classes[static_cast<std::size_t>(c)] = static_cast<unsigned char>((blank ? kScanBlank : 0) |
                                                                      (start ? kScanNameStart : 0) |
                                                                      (name ? kScanNameChar : 0));
  }
  return classes;
}

constexpr std::array<unsigned char, 256> kScanByteClasses = ScanByteClasses();

bool ScanIs(char c, ScanByteClass what) {
  return (kScanByteClasses[static_cast<unsigned char>(c)] & what) != 0;
}

// The quote closing a value that begins at `from`, before `end` (npos when
// there is none), and whether the value needs decoding: an entity or
// character reference, a tab or line feed (read as a blank), or what the
// scanner leaves to the parser (a carriage return, another control
// character, "<"). Sixteen bytes at a time with SSE2, while they lie within
// the text.
std::size_t ScanValueEnd(std::string_view text, std::size_t from, std::size_t end, char quote, bool& special) {
  special = false;
  std::size_t i = from;
#if defined(__SSE2__)
  const __m128i quotes = _mm_set1_epi8(quote);
  const __m128i amp = _mm_set1_epi8('&');
  const __m128i lt = _mm_set1_epi8('<');
  const __m128i lastControl = _mm_set1_epi8(0x1F);
  for (; i < end && i + 16 <= text.size(); i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
    const auto closing = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, quotes)));
    // Unsigned: a control is its own minimum with 0x1F.
    const __m128i controls = _mm_cmpeq_epi8(_mm_min_epu8(bytes, lastControl), bytes);
    const auto specials = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, amp), _mm_cmpeq_epi8(bytes, lt)), controls)));
    if (closing) {
      const unsigned at = static_cast<unsigned>(__builtin_ctz(closing));
      if (specials & ((1u << at) - 1)) special = true;
      return i + at < end ? i + at : std::string_view::npos;
    }
    if (specials) special = true;
  }
#endif
  for (; i < end; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == static_cast<unsigned char>(quote)) return i;
    if (c == '&' || c == '<' || c < 0x20) special = true;
  }
  return std::string_view::npos;
}

// The first byte from `from` on, before `to`, that is not copied as it is
// (see ScanValueEnd); `to` when there is none.
std::size_t ScanPlainRunEnd(std::string_view text, std::size_t from, std::size_t to) {
  std::size_t i = from;
#if defined(__SSE2__)
  const __m128i amp = _mm_set1_epi8('&');
  const __m128i lt = _mm_set1_epi8('<');
  const __m128i lastControl = _mm_set1_epi8(0x1F);
  for (; i + 16 <= to; i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
    const __m128i controls = _mm_cmpeq_epi8(_mm_min_epu8(bytes, lastControl), bytes);
    const auto specials = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, amp), _mm_cmpeq_epi8(bytes, lt)), controls)));
    if (specials) return i + static_cast<unsigned>(__builtin_ctz(specials));
  }
#endif
  for (; i < to; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '&' || c == '<' || c < 0x20) return i;
  }
  return to;
}

void ScanAppendUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// A character reference's text between "&#" and ";": decimal, or hex after
// "x". False for anything else, and for a code point XML allows no
// character reference to.
bool ScanCharacterReference(std::string_view digits, std::uint32_t& code) {
  int base = 10;
  if (!digits.empty() && digits[0] == 'x') {
    base = 16;
    digits.remove_prefix(1);
  }
  if (digits.empty() || digits.size() > 8) return false;
  code = 0;
  for (char c : digits) {
    std::uint32_t d = 0;
    if (c >= '0' && c <= '9') d = static_cast<std::uint32_t>(c - '0');
    else if (base == 16 && c >= 'a' && c <= 'f') d = static_cast<std::uint32_t>(c - 'a' + 10);
    else if (base == 16 && c >= 'A' && c <= 'F') d = static_cast<std::uint32_t>(c - 'A' + 10);
    else return false;
    code = code * static_cast<std::uint32_t>(base) + d;
  }
  return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
         (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

}  // namespace

namespace {

// The loops below need no bound: the rows end where "<" begins the data
// element's end tag, and "<" is neither a blank nor in a name.
const char* ScanSkipBlanks(const char* p) {
  while (ScanIs(*p, kScanBlank)) ++p;
  return p;
}

// The end of the name that begins at `p`; nullptr when no name begins there.
const char* ScanNameEnd(const char* p) {
  if (!ScanIs(*p, kScanNameStart)) return nullptr;
  ++p;
  while (ScanIs(*p, kScanNameChar)) ++p;
  return p;
}

}  // namespace

RowTextScanner::RowTextScanner(std::string_view text, std::size_t begin, std::size_t end)
    : text_(text), at_(begin), end_(end) {
  gaveUp_ = begin > end || end >= text.size() || text[end] != '<';
}

namespace {

// Whether the name at `p` is `expected`: compared whole, without looking
// for its end, since a table's rows repeat the same names.
bool ScanNameIs(const char* p, std::string_view expected) {
  return !expected.empty() && std::memcmp(p, expected.data(), expected.size()) == 0 &&
         !ScanIs(p[expected.size()], kScanNameChar);
}

}  // namespace

RowTextScanner::Step RowTextScanner::NextRow(std::string_view expected) {
  if (gaveUp_ || inRow_) {
    gaveUp_ = true;
    return Step::GiveUp;
  }
  const char* const text = text_.data();
  const char* const end = text + end_;
  const char* p = ScanSkipBlanks(text + at_);
  if (p == end) {
    at_ = end_;
    return Step::End;
  }
  if (*p != '<') return Fail(), Step::GiveUp;
  // The comparison reads no further than the name's length past "<", and
  // the text goes on at least to the "<" at the end.
  rowIsExpected_ = static_cast<std::size_t>(end - p) > expected.size() && ScanNameIs(p + 1, expected);
  const char* nameEnd = rowIsExpected_ ? p + 1 + expected.size() : ScanNameEnd(p + 1);
  if (!nameEnd) return Fail(), Step::GiveUp;
  rowName_ = std::string_view(p + 1, static_cast<std::size_t>(nameEnd - p - 1));
  at_ = static_cast<std::size_t>(nameEnd - text);
  inRow_ = true;
  return Step::Row;
}

bool RowTextScanner::NextAttribute(std::string_view& name, TextCell& value, std::string_view expected,
                                   bool* isExpected) {
  if (gaveUp_ || !inRow_) return false;
  const char* const text = text_.data();
  const char* const end = text + end_;
  const char* const before = text + at_;
  const char* p = ScanSkipBlanks(before);
  if (*p == '/') {
    if (p[1] != '>') return Fail();
    at_ = static_cast<std::size_t>(p + 2 - text);
    inRow_ = false;
    return false;
  }
  // Attributes are set apart by blanks.
  if (p == before) return Fail();
  const bool sameName = static_cast<std::size_t>(end - p) > expected.size() && ScanNameIs(p, expected);
  const char* nameEnd = sameName ? p + expected.size() : ScanNameEnd(p);
  if (!nameEnd) return Fail();
  name = std::string_view(p, static_cast<std::size_t>(nameEnd - p));
  if (isExpected) *isExpected = sameName;
  p = *nameEnd == '=' ? nameEnd : ScanSkipBlanks(nameEnd);
  if (*p != '=') return Fail();
  ++p;
  if (*p != '"' && *p != '\'') p = ScanSkipBlanks(p);
  if (*p != '"' && *p != '\'') return Fail();
  const char quote = *p;
  at_ = static_cast<std::size_t>(p + 1 - text);
  if (!Value(quote, value)) return false;
  // A namespace declaration would change what the row's name means.
  if (name[0] == 'x' && name.size() >= 5 && name.substr(0, 5) == "xmlns" && (name.size() == 5 || name[5] == ':')) {
    return Fail();
  }
  // After a value comes a blank or the end of the element.
  const char next = text[at_];
  if (!ScanIs(next, kScanBlank) && next != '/') return Fail();
  return true;
}

bool RowTextScanner::Value(char quote, TextCell& value) {
  const std::size_t from = at_;
  bool special = false;
  const std::size_t to = ScanValueEnd(text_, from, end_, quote, special);
  if (to == std::string_view::npos) return Fail();
  at_ = to + 1;
  value.at = static_cast<std::uint32_t>(from);
  value.size = static_cast<std::uint32_t>(to - from);
  if (special) {
    // Checked now, decoded when the row is used.
    if (!DecodeAttributeText(text_.substr(from, to - from), nullptr)) return Fail();
    value.size |= TextCell::kEscapedText;
  }
  return true;
}

bool DecodeAttributeText(std::string_view text, std::string* out) {
  if (out) out->reserve(out->size() + text.size());
  std::size_t i = 0;
  const std::size_t to = text.size();
  while (i < to) {
    const std::size_t run = ScanPlainRunEnd(text, i, to);
    if (out) out->append(text.data() + i, run - i);
    i = run;
    if (i == to) break;
    const char c = text[i];
    if (c == '\t' || c == '\n') {
      if (out) *out += ' ';  // attribute values read blanks as spaces
      ++i;
      continue;
    }
    if (c != '&') return false;
    // Entities and character references are short: "&#x10FFFF;" is the longest.
    std::size_t semicolon = i + 1;
    while (semicolon < to && semicolon < i + 11 && text[semicolon] != ';') ++semicolon;
    if (semicolon >= to || text[semicolon] != ';') return false;
    const std::string_view entity = text.substr(i + 1, semicolon - i - 1);
    const char first = entity.empty() ? '\0' : entity[0];
    char named = 0;
    if (first == 'l' && entity == "lt") named = '<';
    else if (first == 'g' && entity == "gt") named = '>';
    else if (first == 'a' && entity == "amp") named = '&';
    else if (first == 'a' && entity == "apos") named = '\'';
    else if (first == 'q' && entity == "quot") named = '"';
    if (named) {
      if (out) *out += named;
    } else {
      std::uint32_t code = 0;
      if (first != '#' || !ScanCharacterReference(entity.substr(1), code)) return false;
      if (out) ScanAppendUtf8(*out, code);
    }
    i = semicolon + 1;
  }
  return true;
}

}  // namespace qv::ado
