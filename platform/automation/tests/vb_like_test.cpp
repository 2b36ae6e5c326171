#include <gtest/gtest.h>

#include <string>

#include "platform/automation/tests/raises.h"
#include "platform/automation/vbruntime.h"

namespace qv::vb {
namespace {

using qv::testing::RaisedNumber;

struct LikeCase {
  const char* text;
  const char* pattern;
  bool binary;  // expected with Binary compare
  bool text_;   // expected with Text compare
};

TEST(VbLike, WildcardsAndCharacterLists) {
  const LikeCase cases[] = {
      {"aBBBa", "a*a", true, true},
      {"F", "[A-Z]", true, true},
      {"f", "[A-Z]", false, true},
      {"F", "[!A-Z]", false, false},
      {"a2a", "a#a", true, true},
      {"a2a", "a##a", false, false},
      {"aM5b", "a[L-P]#[!c-e]", true, true},
      {"BAT123khg", "B?T*", true, true},
      {"CAT123khg", "B?T*", false, false},
      {"", "*", true, true},
      {"", "", true, true},
      {"", "?", false, false},
      {"abc", "", false, false},
      {"abc", "***", true, true},
      {"abc", "a*b*c", true, true},
      {"abc", "a*b*c*", true, true},
      {"abcbc", "*bc", true, true},
      {"abcbd", "*bc", false, false},
      {"mississippi", "*sip*", true, true},
      {"mississippi", "m*s*s*i", true, true},
      {"mississippi", "m*x*", false, false},
      {"ABC", "abc", false, true},
      {"abc", "AB?", false, true},
      // Special characters match themselves inside brackets.
      {"a*b", "a[*]b", true, true},
      {"axb", "a[*]b", false, false},
      {"a?b", "a[?]b", true, true},
      {"#1", "[#]#", true, true},
      {"[x", "[[]x", true, true},
      {"x]", "x]", true, true},
      // A hyphen at either end of a list stands for itself.
      {"-", "[-a]", true, true},
      {"-", "[a-]", true, true},
      {"b", "[a-]", false, false},
      {"!", "[a!]", true, true},
      {"5", "[!a-z]", true, true},
      // "[]" is the empty string.
      {"ab", "a[]b", true, true},
      // Characters are code points: "?" takes one accented letter, not one byte.
      {"caf\xC3\xA9", "caf?", true, true},
      {"CAF\xC3\x89", "caf\xC3\xA9", false, true},
      {"\xC3\xA9", "[\xC3\xA0-\xC3\xBF]", true, true},
      {"\xC3\x89", "[\xC3\xA0-\xC3\xBF]", false, true},
      {"x@example.com", "*@*.*", true, true},
      {"no-at.example.com", "*@*.*", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Like(c.text, c.pattern, CompareMode::Binary), c.binary) << c.text << " Like " << c.pattern;
    EXPECT_EQ(Like(c.text, c.pattern, CompareMode::Text), c.text_) << c.text << " Like " << c.pattern << " (text)";
  }
}

// ASCII texts and patterns without lists are matched on their bytes; an
// accented letter at the end of both sends them through the decoded
// matcher, which must answer alike.
TEST(VbLike, AsciiAnswersAsTheDecodedMatcher) {
  const char* texts[] = {"", "a", "abc", "ABC", "a2a", "mississippi", "BAT123khg", "x@example.com", "a*b", "#1"};
  const char* patterns[] = {"",   "*",     "?",     "abc",   "AB?",       "a#a",     "a*a", "*sip*", "m*s*s*i",
                            "B?T*", "*@*.*", "a*b*c*", "***",   "#?",        "*bc",     "a*b", "A*",    "?#*"};
  const std::string accent = "\xC3\xA9";
  for (const char* t : texts) {
    for (const char* p : patterns) {
      for (CompareMode mode : {CompareMode::Binary, CompareMode::Text}) {
        EXPECT_EQ(Like(t, p, mode), Like(t + accent, p + accent, mode))
            << t << " Like " << p << (mode == CompareMode::Text ? " (text)" : "");
      }
    }
  }
}

// A pattern of plain text and one closing "*" is answered from the text's
// first bytes; "**" at its end means the same to the matcher and takes the
// general reading, so each answer is held to that one, over texts with
// letters outside ASCII in and after the compared part (among them the
// Kelvin sign and the long s, which fold onto ASCII letters) and bytes that
// are no UTF-8.
TEST(VbLike, TextThenOneStarAnswersAsTheGeneralMatcher) {
  const char* texts[] = {"",
                         "Q",
                         "QV Ope",
                         "QV Open",
                         "QV Open Item",
                         "qv open item",
                         "QV Op\xC3\xA9n",
                         "QV Open \xC3\xA9",
                         "\xE2\x84\xAA" "elvin",
                         "\xC5\xBF" "et",
                         "QV Open\xFF\xFE",
                         "\xFFQV Open"};
  const char* patterns[] = {"*", "Q*", "QV Open*", "qv OPEN*", "QV Ope*", "kelvin*", "k*", "set*", "S*", "QV Open Item*"};
  for (const char* t : texts) {
    for (const char* p : patterns) {
      const std::string general = std::string(p) + "*";
      for (CompareMode mode : {CompareMode::Binary, CompareMode::Text}) {
        EXPECT_EQ(Like(t, p, mode), Like(t, general, mode))
            << t << " Like " << p << (mode == CompareMode::Text ? " (text)" : "");
      }
    }
  }
  EXPECT_TRUE(Like("QV Open Item", "QV Open*"));
  EXPECT_FALSE(Like("qv open item", "QV Open*"));
  EXPECT_TRUE(Like("qv open item", "QV Open*", CompareMode::Text));
  EXPECT_FALSE(Like("QV Ope", "QV Open*", CompareMode::Text));
}

// A pattern read once answers every text as Like answers it, the patterns
// of plain text and one closing "*" among them (over texts whose first
// bytes hold letters outside ASCII, or bytes that are no UTF-8).
TEST(VbLike, APatternReadOnceAnswersAsLike) {
  const char* texts[] = {"",           "Q",          "QV Open",          "qv open item", "QV Op\xC3\xA9n",
                         "\xE2\x84\xAA" "elvin", "\xC5\xBF" "et", "QV Open\xFF\xFE", "\xFFQV Open",  "Reply All",
                         "a2a",        "mississippi"};
  const char* patterns[] = {"*",     "Q*",      "QV Open*", "qv OPEN*", "kelvin*", "set*", "Reply*",
                            "Reply", "a#a",     "*sip*",    "m*s*s*i",  "[a-z]*",  "",     "QV Op\xC3\xA9*"};
  for (const char* p : patterns) {
    for (CompareMode mode : {CompareMode::Binary, CompareMode::Text}) {
      const LikePattern pattern(p, mode);
      EXPECT_EQ(pattern.Pattern(), p);
      for (const char* t : texts) {
        EXPECT_EQ(pattern.Matches(t), Like(t, p, mode))
            << t << " Like " << p << (mode == CompareMode::Text ? " (text)" : "");
      }
    }
  }
  EXPECT_EQ(RaisedNumber([] { LikePattern("a[b").Matches("x"); }), 93);
}

TEST(VbLike, MalformedPatternsRaise93) {
  for (const char* pattern : {"[a-z", "abc[", "[!", "[z-a]"}) {
    EXPECT_EQ(RaisedNumber([&] { Like("abc", pattern); }), 93) << pattern;
  }
  // The whole pattern is checked even when the text fails early.
  EXPECT_EQ(RaisedNumber([] { Like("x", "a[b"); }), 93);
}

TEST(VbLike, ManyStarsOverALongText) {
  const std::string text(2000, 'a');
  EXPECT_FALSE(Like(text, "*a*a*a*a*a*b"));
  EXPECT_TRUE(Like(text + "b", "*a*a*a*a*a*b"));
}

}  // namespace
}  // namespace qv::vb
