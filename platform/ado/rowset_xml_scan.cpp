#include "platform/ado/rowset_xml_scan.h"

#include <array>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/automation/utf8.h"

namespace qv::ado {

namespace {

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

RowTextScanner::RowTextScanner(std::string_view text, std::size_t begin, std::size_t end, std::string& decoded)
    : text_(text), decoded_(&decoded), at_(begin), end_(end) {
  gaveUp_ = begin > end || end >= text.size() || text[end] != '<';
}

namespace {

// The character one of the five predefined entities stands for (its name
// between "&" and ";"); 0 for any other name. Compared in words, not
// through a call: every value with an apostrophe holds one.
char ScanNamedEntity(std::string_view name) {
  auto is = [&](const char (&expected)[5]) {
    std::uint32_t a;
    std::uint32_t b;
    std::memcpy(&a, name.data(), 4);
    std::memcpy(&b, expected, 4);
    return a == b;
  };
  switch (name.size()) {
    case 2:
      if (name[1] != 't') return 0;
      return name[0] == 'l' ? '<' : name[0] == 'g' ? '>' : 0;
    case 3: return name[0] == 'a' && name[1] == 'm' && name[2] == 'p' ? '&' : 0;
    case 4: return is("apos") ? '\'' : is("quot") ? '"' : 0;
    default: return 0;
  }
}

// The decoding, written at `w` when kWrite (room for the text's size: no
// entity or reference is shorter than what it stands for), else only
// checked; how many bytes it wrote, or npos when the text is not such as
// DecodeAttributeText reads.
template <bool kWrite>
std::size_t DecodeAttributeTextAt(std::string_view text, char* w) {
  char* const start = w;
  std::size_t i = 0;
  const std::size_t to = text.size();
  while (i < to) {
    const std::size_t run = ScanPlainRunEnd(text, i, to);
    if constexpr (kWrite) {
      std::memcpy(w, text.data() + i, run - i);
      w += run - i;
    }
    i = run;
    if (i == to) break;
    const char c = text[i];
    if (c == '\t' || c == '\n') {
      if constexpr (kWrite) *w++ = ' ';  // attribute values read blanks as spaces
      ++i;
      continue;
    }
    if (c != '&') return std::string_view::npos;
    // Entities and character references are short: "&#x10FFFF;" is the longest.
    std::size_t semicolon = i + 1;
    while (semicolon < to && semicolon < i + 11 && text[semicolon] != ';') ++semicolon;
    if (semicolon >= to || text[semicolon] != ';') return std::string_view::npos;
    const std::string_view entity = text.substr(i + 1, semicolon - i - 1);
    const char first = entity.empty() ? '\0' : entity[0];
    const char named = ScanNamedEntity(entity);
    if (named) {
      if constexpr (kWrite) *w++ = named;
    } else {
      std::uint32_t code = 0;
      if (first != '#' || !ScanCharacterReference(entity.substr(1), code)) return std::string_view::npos;
      if constexpr (kWrite) w += vb::utf8::EncodeTo(w, code);
    }
    i = semicolon + 1;
  }
  return static_cast<std::size_t>(w - start);
}

}  // namespace

bool DecodeAttributeText(std::string_view text, std::string* out) {
  if (!out) return DecodeAttributeTextAt<false>(text, nullptr) != std::string_view::npos;
  // Written in place: a table's values are decoded one after the other.
  const std::size_t before = out->size();
  out->resize(before + text.size());
  const std::size_t written = DecodeAttributeTextAt<true>(text, out->data() + before);
  if (written == std::string_view::npos) {
    out->resize(before);
    return false;
  }
  out->resize(before + written);
  return true;
}

}  // namespace qv::ado
