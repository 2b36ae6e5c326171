#pragma once
// Reading the rows of a persisted table straight from its text, without
// building a document tree: the rows of rs:data as ADO writes them, empty
// elements of one name with attributes, nothing else between them but
// blanks and the tags of the sections of rows pending insertion. Whatever else it meets (a comment, an element with content, a
// name outside ASCII, an entity other than the five predefined ones and
// character references, a carriage return in a value, ...) it gives up on,
// and the document is read by the XML parser instead; so it never accepts
// what the parser would refuse, nor reads a value otherwise than the parser.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/ado/row_store.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qv::ado {

// Decodes the text of an attribute value as the XML parser reads it:
// the five predefined entities, character references, and tabs and line
// feeds as blanks. With `out` null it only checks. False for anything else
// (another entity, a carriage return, another control character, "<"):
// such values are left to the parser.
bool DecodeAttributeText(std::string_view text, std::string* out);

// The scanner's steps, inline: they run for every attribute of every row.
namespace rowscan {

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

inline constexpr std::array<unsigned char, 256> kScanByteClasses = ScanByteClasses();

inline bool ScanIs(char c, ScanByteClass what) {
  return (kScanByteClasses[static_cast<unsigned char>(c)] & what) != 0;
}

// The quote closing a value that begins at `from`, before `end` (npos when
// there is none), and whether the value needs decoding: an entity or
// character reference, a tab or line feed (read as a blank), or what the
// scanner leaves to the parser (a carriage return, another control
// character, "<"). Sixteen bytes at a time with SSE2, while they lie within
// the text.
inline std::size_t ScanValueEnd(std::string_view text, std::size_t from, std::size_t end, char quote, bool& special) {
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

// The loops below need no bound: the rows end where "<" begins the data
// element's end tag, and "<" is neither a blank nor in a name.
inline const char* ScanSkipBlanks(const char* p) {
  while (ScanIs(*p, kScanBlank)) ++p;
  return p;
}

// The end of the name that begins at `p`; nullptr when no name begins there.
inline const char* ScanNameEnd(const char* p) {
  if (!ScanIs(*p, kScanNameStart)) return nullptr;
  ++p;
  while (ScanIs(*p, kScanNameChar)) ++p;
  return p;
}

// Whether the name at `p` is `expected`: compared whole, without looking
// for its end, since a table's rows repeat the same names.
inline bool ScanNameIs(const char* p, std::string_view expected) {
  const std::size_t size = expected.size();
  if (size == 0) return false;
  // Eight bytes a step, the last eight overlapping the ones before: every
  // attribute of every row is compared so, and a column's name is a word or
  // two.
  auto word = [](const char* at) {
    std::uint64_t w;
    std::memcpy(&w, at, sizeof w);
    return w;
  };
  if (size >= 8) {
    for (std::size_t i = 0; i + 8 <= size; i += 8) {
      if (word(p + i) != word(expected.data() + i)) return false;
    }
    if (word(p + size - 8) != word(expected.data() + size - 8)) return false;
  } else {
    for (std::size_t i = 0; i < size; ++i) {
      if (p[i] != expected[i]) return false;
    }
  }
  return !ScanIs(p[size], kScanNameChar);
}

}  // namespace rowscan

class RowTextScanner {
 public:
  // Reads `text` from `begin` (just after the data element's start tag) up
  // to `end` (where its end tag begins; a "<" must begin there, else it
  // gives up at once). Values are given as cells of `text`; a value that
  // needs decoding is decoded by DecodeAttributeText at the end of
  // `decoded` (TextCell::kDecodedText) as it is read: whoever reads a
  // table's rows reads its values, and checking such a value then decoding
  // it again when its row was used went over it twice.
  RowTextScanner(std::string_view text, std::size_t begin, std::size_t end, std::string& decoded);

  // Row: an empty element, whose attributes come from NextAttribute.
  // SectionStart: the start tag of an element without attributes that holds
  // rows (a section of pending changes); SectionEnd: an end tag. Whether the
  // names are those of rows or sections is for the caller to tell.
  enum class Step { Row, End, GiveUp, SectionStart, SectionEnd };
  // Moves to the next row or section tag: its qualified name is RowName().
  // `expected` is the name the row most likely has (the rows before it
  // had): it is tried first.
  Step NextRow(std::string_view expected = {});
  std::string_view RowName() const { return rowName_; }
  // Whether the row's name is the one NextRow was told to expect.
  bool RowIsExpected() const { return rowIsExpected_; }
  // The next attribute of the row: false after the last one, and when the
  // scanner gives up (GaveUp() tells). `expected` is the name it most likely
  // has (the next column's), tried first; `isExpected` (if given) tells
  // whether it was that name.
  bool NextAttribute(std::string_view& name, TextCell& value, std::string_view expected = {},
                     bool* isExpected = nullptr);
  bool GaveUp() const { return gaveUp_; }

 private:
  bool Value(char quote, TextCell& value);
  bool Fail() {
    gaveUp_ = true;
    return false;
  }

  std::string_view text_;
  std::string* decoded_;
  std::size_t at_;
  std::size_t end_;
  std::string_view rowName_;
  bool inRow_ = false;
  bool rowIsExpected_ = false;
  bool gaveUp_ = false;
};

inline RowTextScanner::Step RowTextScanner::NextRow(std::string_view expected) {
  if (gaveUp_ || inRow_) {
    gaveUp_ = true;
    return Step::GiveUp;
  }
  const char* const text = text_.data();
  const char* const end = text + end_;
  const char* p = rowscan::ScanSkipBlanks(text + at_);
  if (p == end) {
    at_ = end_;
    return Step::End;
  }
  if (*p != '<') return Fail(), Step::GiveUp;
  if (p[1] == '/') {
    // An end tag: its name, blanks, ">". Neither reads past the "<" at the end.
    const char* nameEnd = rowscan::ScanNameEnd(p + 2);
    if (!nameEnd) return Fail(), Step::GiveUp;
    const char* close = rowscan::ScanSkipBlanks(nameEnd);
    if (*close != '>') return Fail(), Step::GiveUp;
    rowName_ = std::string_view(p + 2, static_cast<std::size_t>(nameEnd - p - 2));
    rowIsExpected_ = false;
    at_ = static_cast<std::size_t>(close + 1 - text);
    return Step::SectionEnd;
  }
  // The comparison reads no further than the name's length past "<", and
  // the text goes on at least to the "<" at the end.
  rowIsExpected_ = static_cast<std::size_t>(end - p) > expected.size() && rowscan::ScanNameIs(p + 1, expected);
  const char* nameEnd = rowIsExpected_ ? p + 1 + expected.size() : rowscan::ScanNameEnd(p + 1);
  if (!nameEnd) return Fail(), Step::GiveUp;
  rowName_ = std::string_view(p + 1, static_cast<std::size_t>(nameEnd - p - 1));
  const char* afterName = rowscan::ScanSkipBlanks(nameEnd);
  if (*afterName == '>') {
    // A start tag without attributes: a section's.
    at_ = static_cast<std::size_t>(afterName + 1 - text);
    return Step::SectionStart;
  }
  at_ = static_cast<std::size_t>(nameEnd - text);
  inRow_ = true;
  return Step::Row;
}

inline bool RowTextScanner::NextAttribute(std::string_view& name, TextCell& value, std::string_view expected,
                                   bool* isExpected) {
  if (gaveUp_ || !inRow_) return false;
  const char* const text = text_.data();
  const char* const end = text + end_;
  const char* const before = text + at_;
  const char* p = rowscan::ScanSkipBlanks(before);
  if (*p == '/') {
    if (p[1] != '>') return Fail();
    at_ = static_cast<std::size_t>(p + 2 - text);
    inRow_ = false;
    return false;
  }
  // Attributes are set apart by blanks.
  if (p == before) return Fail();
  const bool sameName = static_cast<std::size_t>(end - p) > expected.size() && rowscan::ScanNameIs(p, expected);
  const char* nameEnd = sameName ? p + expected.size() : rowscan::ScanNameEnd(p);
  if (!nameEnd) return Fail();
  name = std::string_view(p, static_cast<std::size_t>(nameEnd - p));
  if (isExpected) *isExpected = sameName;
  p = *nameEnd == '=' ? nameEnd : rowscan::ScanSkipBlanks(nameEnd);
  if (*p != '=') return Fail();
  ++p;
  if (*p != '"' && *p != '\'') p = rowscan::ScanSkipBlanks(p);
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
  if (!rowscan::ScanIs(next, rowscan::kScanBlank) && next != '/') return Fail();
  return true;
}

inline bool RowTextScanner::Value(char quote, TextCell& value) {
  const std::size_t from = at_;
  bool special = false;
  const std::size_t to = rowscan::ScanValueEnd(text_, from, end_, quote, special);
  if (to == std::string_view::npos) return Fail();
  at_ = to + 1;
  value.at = static_cast<std::uint32_t>(from);
  value.size = static_cast<std::uint32_t>(to - from);
  if (special) {
    const std::size_t before = decoded_->size();
    if (!DecodeAttributeText(text_.substr(from, to - from), decoded_)) return Fail();
    value.at = static_cast<std::uint32_t>(before) | TextCell::kDecodedText;
    value.size = static_cast<std::uint32_t>(decoded_->size() - before);
  }
  return true;
}

}  // namespace qv::ado
