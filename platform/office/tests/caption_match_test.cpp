// A caption matches as its ampersands left out and both texts folded whole
// would: the comparison in place gives that answer for ASCII, for text
// outside ASCII (beside ASCII letters too), for
// ampersands anywhere and for texts that differ only in length.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/automation/vbruntime.h"
#include "platform/office/control.h"

namespace qv::office::testing {
namespace {

// The rule written out: ampersands dropped, then both texts folded.
bool CaptionRule(std::string_view caption, std::string_view wanted) {
  std::string a;
  std::string b;
  for (char c : caption) {
    if (c != '&') a.push_back(c);
  }
  for (char c : wanted) {
    if (c != '&') b.push_back(c);
  }
  return vb::FoldCase(a) == vb::FoldCase(b);
}

struct CaptionCase {
  const char* caption;
  const char* wanted;
  bool matches;
};

TEST(CaptionMatch, AgreesWithTheRuleWrittenOut) {
  const std::vector<CaptionCase> cases = {
      {"Actions", "actions", true},
      {"&Actions", "Actions", true},
      {"Ac&tions", "A&ctions", true},
      {"&&Save", "save", true},
      {"Save&", "SAVE", true},
      {"Save", "Save and Close", false},
      {"Save and Close", "Save", false},
      {"", "", true},
      {"&", "", true},
      {"", "a", false},
      {"New Message to Contact(s)", "new message to contact(S)", true},
      {"New Message to Contact(s)", "New Message to Contact(t)", false},
      {"Export to Quorvel", "Export to Quorvel ", false},
      {"[x]", "{x}", false},  // '[' and '{' differ by the case bit but are no letters
      {"@", "`", false},
      {"Z", "z", true},
      {"Z", "[", false},
      {"\xC3\x9C" "bersicht", "\xC3\xBC" "bersicht", true},      // Ü and ü
      {"&\xC3\x9C" "bersicht", "\xC3\xBC" "BERSICHT", true},
      {"Gr\xC3\xB6\xC3\x9F" "e", "GR\xC3\x96\xC3\x9F" "E", true},  // ö ß
      {"Gr\xC3\xB6" "sse", "Gr\xC3\xB6\xC3\x9F" "e", false},
      // The Kelvin sign, a character outside ASCII beside an ASCII letter:
      // the folding keeps it apart from k.
      {"\xE2\x84\xAA" "elvin", "kelvin", false},
      {"kelvin", "\xE2\x84\xAA" "ELVIN", false},
      {"\xCE\xA3\xCE\xB1", "\xCF\x83\xCE\x91", true},  // Σα and σΑ
      {"\xCF\x82", "\xCF\x83", true},                    // final and plain sigma
      {"Caf\xC3\xA9", "Cafe", false},
      {"Caf\xC3\xA9", "CAF\xC3\x89", true},
      {"Ab\xC3\xA9&z", "aB\xC3\x89Z", true},
      // ASCII letters that differ before a character outside ASCII.
      {"X\xC3\xA9", "Y\xC3\xA9", false},
      {"a&b\xC3\xA9", "AC\xC3\x89", false},
      {"ab", "ab\xC3\xA9", false},
  };
  // Bytes that are no UTF-8 after an ASCII text, or alone: whatever the
  // folding makes of them, both ways give it.
  const std::vector<std::pair<std::string, std::string>> odd = {
      {"abc", "abc\xFF"}, {"abc\xFF", "ABC"}, {"\xFF", ""}, {"&\xC3", "&"}, {"a\x80", "A\x80"}, {"a\xC3", "a\xC3\xA9"}};
  for (const auto& [caption, wanted] : odd) {
    EXPECT_EQ(CaptionMatches(caption, wanted), CaptionRule(caption, wanted));
    EXPECT_EQ(CaptionMatches(wanted, caption), CaptionRule(wanted, caption));
  }
  for (const CaptionCase& c : cases) {
    SCOPED_TRACE(std::string(c.caption) + " | " + c.wanted);
    EXPECT_EQ(CaptionMatches(c.caption, c.wanted), c.matches);
    EXPECT_EQ(CaptionRule(c.caption, c.wanted), c.matches);
    EXPECT_EQ(CaptionMatches(c.wanted, c.caption), c.matches);
  }
}

TEST(CaptionMatch, AgreesWithTheRuleForEveryPairOfAFewTexts) {
  const std::vector<std::string> texts = {"",        "&",          "a",          "A",         "&a",
                                          "ab",      "aB&",        "a&b",        "abc",       "\xC3\xA9",
                                          "\xC3\x89", "a\xC3\xA9", "A\xC3\x89&", "\xE2\x84\xAA", "k",
                                          "K",       "Actions",    "&Actions",   "actionS",   "Action",
                                          "Stra\xC3\x9F" "e", "STRASSE",    "b\xC3\xA9"};
  for (const std::string& a : texts) {
    for (const std::string& b : texts) {
      SCOPED_TRACE(a + " | " + b);
      EXPECT_EQ(CaptionMatches(a, b), CaptionRule(a, b));
    }
  }
}

}  // namespace
}  // namespace qv::office::testing
