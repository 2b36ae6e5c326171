#include <gtest/gtest.h>

#include <string>

#include "platform/automation/vbruntime.h"

namespace qv::vb {
namespace {

TEST(CodePage, AnsiBytesBecomeUtf8) {
  struct Case {
    std::string ansi, utf8;
  } cases[] = {
      {"plain ASCII", "plain ASCII"},
      {"\x80", "\xE2\x82\xAC"},                   // euro sign
      {"\x93quoted\x94", "\xE2\x80\x9Cquoted\xE2\x80\x9D"},
      {"\x8A\x9A\x8E\x9E\x9F", "\xC5\xA0\xC5\xA1\xC5\xBD\xC5\xBE\xC5\xB8"},
      {"caf\xE9", "caf\xC3\xA9"},
      {"\xA0\xFF", "\xC2\xA0\xC3\xBF"},
      {"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},  // undefined: C1 controls
      {std::string("a\0b", 3), std::string("a\0b", 3)},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AnsiToUtf8(c.ansi), c.utf8);
    EXPECT_EQ(Utf8ToAnsi(c.utf8), c.ansi);  // and back, byte for byte
  }
}

TEST(CodePage, EveryAnsiByteRoundTrips) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  const std::string utf8 = AnsiToUtf8(all);
  EXPECT_TRUE(IsValidUtf8(utf8));
  EXPECT_EQ(Utf8ToAnsi(utf8), all);
}

TEST(CodePage, PlainAsciiTextIsItsOwnAnsiWhereverAByteAboveItStands) {
  std::string ascii;
  for (int b = 0; b < 0x80; ++b) ascii.push_back(static_cast<char>(b));
  EXPECT_EQ(Utf8ToAnsi(ascii), ascii);
  // One character past ASCII at the start, in the middle or at the end:
  // the whole text is converted, each character as on its own.
  for (const std::size_t at : {std::size_t{0}, ascii.size() / 2, ascii.size()}) {
    std::string mixed = ascii;
    mixed.insert(at, "\xC3\xA9");  // e acute
    std::string expected = ascii;
    expected.insert(at, 1, '\xE9');
    EXPECT_EQ(Utf8ToAnsi(mixed), expected) << at;
  }
}

TEST(CodePage, UnmappableCharactersBecomeQuestionMarks) {
  EXPECT_EQ(Utf8ToAnsi("\xE6\x97\xA5\xE6\x9C\xAC"), "??");         // CJK
  EXPECT_EQ(Utf8ToAnsi("a\xF0\x9F\x98\x80" "b"), "a?b");            // emoji: one character, one "?"
  EXPECT_EQ(Utf8ToAnsi("\xC2\x80"), "?");                          // C1 control cp1252 uses for €
  EXPECT_EQ(Utf8ToAnsi("\xCE\xA9"), "?");                          // Greek Omega
  EXPECT_EQ(Utf8ToAnsi("bad\xFF" "byte"), "bad?byte");             // invalid UTF-8
}

TEST(CodePage, Utf8Validity) {
  struct Case {
    std::string s;
    bool valid;
  } cases[] = {
      {"", true},
      {"ascii", true},
      {"\xC3\xA9", true},
      {"\xF4\x8F\xBF\xBF", true},     // U+10FFFF
      {"\xC3", false},                // truncated
      {"\xC0\xAF", false},            // overlong "/"
      {"\xE0\x80\xAF", false},        // overlong
      {"\xED\xA0\x80", false},        // surrogate
      {"\xF4\x90\x80\x80", false},    // beyond U+10FFFF
      {"\x80", false},                // lone continuation
      {"\xE2\x82" "A", false},        // continuation missing
  };
  for (const auto& c : cases) EXPECT_EQ(IsValidUtf8(c.s), c.valid) << testing::PrintToString(c.s);
}

}  // namespace
}  // namespace qv::vb
