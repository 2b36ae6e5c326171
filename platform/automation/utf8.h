#pragma once
// Code-point level helpers shared by the VB runtime's text functions.
//
// A "character" is one well-formed UTF-8 sequence. A byte that does not start
// a well-formed sequence counts as one character of its own, decoded to a
// value above the Unicode range (kRawByteBase + byte) so that slicing and
// re-encoding give the original bytes back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace qv::vb::utf8 {

constexpr char32_t kRawByteBase = 0x110000;

inline bool IsRawByte(char32_t c) { return c >= kRawByteBase; }

// Decodes the character starting at s[pos]; sets `len` to its byte length.
inline char32_t DecodeAt(std::string_view s, std::size_t pos, std::size_t& len) {
  const auto b0 = static_cast<unsigned char>(s[pos]);
  len = 1;
  if (b0 < 0x80) return b0;
  std::size_t need = 0;
  char32_t cp = 0;
  char32_t min = 0;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1, cp = b0 & 0x1F, min = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2, cp = b0 & 0x0F, min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3, cp = b0 & 0x07, min = 0x10000;
  } else {
    return kRawByteBase + b0;
  }
  if (pos + need >= s.size()) return kRawByteBase + b0;
  for (std::size_t i = 1; i <= need; ++i) {
    const auto b = static_cast<unsigned char>(s[pos + i]);
    if ((b & 0xC0) != 0x80) return kRawByteBase + b0;
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kRawByteBase + b0;
  len = need + 1;
  return cp;
}

// `c` written at `to` (room for four bytes) as UTF-8, a raw byte as the
// byte itself; how many bytes it took. For texts built in place.
inline std::size_t EncodeTo(char* to, char32_t c) {
  if (c < 0x80) {
    to[0] = static_cast<char>(c);
    return 1;
  }
  if (c < 0x800) {
    to[0] = static_cast<char>(0xC0 | (c >> 6));
    to[1] = static_cast<char>(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    to[0] = static_cast<char>(0xE0 | (c >> 12));
    to[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    to[2] = static_cast<char>(0x80 | (c & 0x3F));
    return 3;
  }
  if (c <= 0x10FFFF) {
    to[0] = static_cast<char>(0xF0 | (c >> 18));
    to[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    to[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    to[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
  }
  to[0] = static_cast<char>(c - kRawByteBase);
  return 1;
}

// Whether every byte of `s` is below 0x80: each byte is then a character of
// its own, and positions in characters are positions in bytes. Most names,
// keys and values the program compares are such texts.
inline bool IsAscii(std::string_view s) {
  std::size_t pos = 0;
  for (std::uint64_t word = 0; s.size() - pos >= sizeof word; pos += sizeof word) {
    std::memcpy(&word, s.data() + pos, sizeof word);
    if ((word & 0x8080808080808080ULL) != 0) return false;
  }
  for (; pos < s.size(); ++pos) {
    if (static_cast<unsigned char>(s[pos]) >= 0x80) return false;
  }
  return true;
}

// An ASCII byte as ToLower (and Fold) maps its character; any other byte as
// it is.
inline char LowerAsciiByte(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 0x20) : c; }

inline void Append(std::string& out, char32_t c) {
  char bytes[4];
  out.append(bytes, EncodeTo(bytes, c));
}

// Simple (one-to-one) case mapping for Latin-1, Latin Extended-A, Greek and
// Cyrillic besides ASCII: the letters the system's users type.
inline char32_t ToLower(char32_t c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 0x20 : c;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
  if (c >= 0x100 && c <= 0x17F) {
    if (c == 0x130) return 'i';
    if (c == 0x178) return 0xFF;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c % 2 == 1) ? c + 1 : c;
    if (c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
    return (c % 2 == 0) ? c + 1 : c;
  }
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 0x20;
  if (c == 0x386) return 0x3AC;
  if (c >= 0x388 && c <= 0x38A) return c + 0x25;
  if (c == 0x38C) return 0x3CC;
  if (c == 0x38E || c == 0x38F) return c + 0x3F;
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  return c;
}

inline char32_t ToUpper(char32_t c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 0x20 : c;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
  if (c == 0xFF) return 0x178;
  if (c >= 0x100 && c <= 0x17F) {
    if (c == 0x131) return 'I';
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c % 2 == 0) ? c - 1 : c;
    if (c == 0x130 || c == 0x138 || c == 0x149 || c == 0x178 || c == 0x17F) return c;
    return (c % 2 == 1) ? c - 1 : c;
  }
  if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 0x20;
  if (c == 0x3C2) return 0x3A3;
  if (c == 0x3AC) return 0x386;
  if (c >= 0x3AD && c <= 0x3AF) return c - 0x25;
  if (c == 0x3CC) return 0x38C;
  if (c == 0x3CD || c == 0x3CE) return c - 0x3F;
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;
  return c;
}

// Folding for case-insensitive comparison: final sigma compares as sigma.
inline char32_t Fold(char32_t c) {
  c = ToLower(c);
  return c == 0x3C2 ? 0x3C3 : c;
}

// Text decoded to characters, with the byte offset where each one starts
// (offsets has one more entry: the end), so results can be cut from the
// original bytes.
struct Decoded {
  std::vector<char32_t> chars;
  std::vector<std::size_t> offsets;
  std::size_t size() const { return chars.size(); }
};

inline Decoded Decode(std::string_view s, bool fold = false) {
  Decoded d;
  d.chars.reserve(s.size());
  d.offsets.reserve(s.size() + 1);
  std::size_t pos = 0;
  while (pos < s.size()) {
    std::size_t len = 1;
    char32_t c = DecodeAt(s, pos, len);
    d.chars.push_back(fold ? Fold(c) : c);
    d.offsets.push_back(pos);
    pos += len;
  }
  d.offsets.push_back(s.size());
  return d;
}

inline std::size_t CountChars(std::string_view s) {
  std::size_t n = 0;
  std::size_t pos = 0;
  while (pos < s.size()) {
    // Eight ASCII bytes at a time: each is a character of its own.
    std::uint64_t word = 0;
    if (s.size() - pos >= sizeof word) {
      std::memcpy(&word, s.data() + pos, sizeof word);
      if ((word & 0x8080808080808080ULL) == 0) {
        pos += sizeof word;
        n += sizeof word;
        continue;
      }
    }
    std::size_t len = 1;
    DecodeAt(s, pos, len);
    pos += len;
    ++n;
  }
  return n;
}

// Windows-1252 mapping (codepage.cpp). The five codes cp1252 leaves
// undefined map to the C1 controls of the same number, as Windows does.
char32_t FromCp1252(unsigned char b);
// The cp1252 byte of a character, or -1 when cp1252 has none.
int ToCp1252(char32_t c);

}  // namespace qv::vb::utf8
