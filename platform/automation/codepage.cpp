// Windows-1252 ("ANSI") conversion: the code page of the system's older
// files and of VB's Asc/Chr.
#include <algorithm>

#include "platform/automation/utf8.h"
#include "platform/automation/vbruntime.h"

namespace qv::vb {

namespace {

// 0x80-0x9F; the undefined five (81 8D 8F 90 9D) keep their own number.
constexpr char32_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

char32_t utf8::FromCp1252(unsigned char b) { return (b >= 0x80 && b <= 0x9F) ? kHigh[b - 0x80] : b; }

int utf8::ToCp1252(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  for (int i = 0; i < 32; ++i) {
    if (kHigh[i] == c) return 0x80 + i;
  }
  return -1;
}

std::string AnsiToUtf8(std::string_view ansi) {
  std::string out;
  out.reserve(ansi.size() + ansi.size() / 4);
  for (char ch : ansi) utf8::Append(out, utf8::FromCp1252(static_cast<unsigned char>(ch)));
  return out;
}

std::string Utf8ToAnsi(std::string_view text) {
  // Plain ASCII, most text (every line of the execution log), is the same
  // in both: one pass to see it, none to rebuild it byte by byte.
  if (std::all_of(text.begin(), text.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; })) {
    return std::string(text);
  }
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0, len = 1; pos < text.size(); pos += len) {
    const char32_t c = utf8::DecodeAt(text, pos, len);
    const int code = utf8::IsRawByte(c) ? -1 : utf8::ToCp1252(c);
    out.push_back(code < 0 ? '?' : static_cast<char>(code));
  }
  return out;
}

bool IsValidUtf8(std::string_view s) {
  for (std::size_t pos = 0, len = 1; pos < s.size(); pos += len) {
    if (utf8::IsRawByte(utf8::DecodeAt(s, pos, len))) return false;
  }
  return true;
}

}  // namespace qv::vb
