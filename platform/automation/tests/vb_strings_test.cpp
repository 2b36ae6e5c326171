#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/automation/tests/raises.h"
#include "platform/automation/utf8.h"
#include "platform/automation/vbruntime.h"

namespace qv::vb {
namespace {

using qv::testing::RaisedNumber;
constexpr auto B = CompareMode::Binary;
constexpr auto T = CompareMode::Text;

TEST(VbStrings, LengthsCountCharactersNotBytes) {
  EXPECT_EQ(Len(""), 0);
  EXPECT_EQ(Len("h\xC3\xA9llo"), 5);            // héllo
  EXPECT_EQ(Len("\xE6\x97\xA5\xE6\x9C\xAC"), 2);  // two CJK characters
  EXPECT_EQ(Len("\xF0\x9F\x98\x80!"), 2);        // a character outside the BMP
  EXPECT_EQ(Len("a\xFF" "b"), 3);                // a stray byte is a character of its own
  EXPECT_EQ(Len("\xC3"), 1);                     // truncated sequence
}

TEST(VbStrings, LeftRightMidCutWholeCharacters) {
  const std::string s = "Z\xC3\xBCrich";  // Zürich
  struct Case {
    std::string got, want;
  } cases[] = {
      {Left(s, 2), "Z\xC3\xBC"},
      {Left(s, 0), ""},
      {Left(s, 99), s},
      {Right(s, 5), "\xC3\xBCrich"},
      {Right(s, 0), ""},
      {Right(s, 99), s},
      {Mid(s, 2, 1), "\xC3\xBC"},
      {Mid(s, 2), "\xC3\xBCrich"},
      {Mid(s, 6, 10), "h"},
      {Mid(s, 7), ""},
      {Mid(s, 50, 2), ""},
      {Mid(s, 1, 0), ""},
      {Mid("a\xFF" "bc", 2, 2), "\xFF" "b"},  // stray bytes survive slicing unchanged
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(VbStrings, NegativeLengthsAndStartsRaise5) {
  const std::vector<std::function<void()>> calls = {
      [] { Left("abc", -1); },          [] { Right("abc", -1); },       [] { Mid("abc", 0); },
      [] { Mid("abc", 1, -2); },        [] { InStr(0, "abc", "a"); },   [] { InStrRev("abc", "a", 0); },
      [] { Replace("a", "a", "b", 0); }, [] { Split("a", " ", -2); },    [] { Space(-1); },
      [] { String(-1, "x"); },          [] { String(3, ""); },          [] { Asc(""); },
      [] { AscW(""); },                 [] { Chr(256); },               [] { Chr(-1); },
      [] { ChrW(0xD800); },             [] { ChrW(0x110000); },         [] { Replace("a", "a", "b", 1, -2); },
  };
  for (std::size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(RaisedNumber(calls[i]), 5) << "call " << i;
}

TEST(VbStrings, InStrFindsByCharacterPosition) {
  struct Case {
    long start;
    std::string s, find;
    CompareMode mode;
    long want;
  } cases[] = {
      {1, "abcabc", "c", B, 3},
      {4, "abcabc", "c", B, 6},
      {7, "abcabc", "c", B, 0},
      {1, "abcabc", "C", B, 0},
      {1, "abcabc", "C", T, 3},
      {1, "abc", "", B, 1},
      {3, "abc", "", B, 3},
      {4, "abc", "", B, 0},    // start beyond the text
      {1, "", "", B, 0},
      {1, "", "a", B, 0},
      {1, "ab", "abc", B, 0},
      {1, "Gr\xC3\xBC\xC3\x9F" "e", "\xC3\x9F", B, 4},  // position in characters, not bytes
      {1, "CAF\xC3\x89", "caf\xC3\xA9", T, 1},          // É folds to é
      {1, "CAF\xC3\x89", "caf\xC3\xA9", B, 0},
      {1, "\xD0\x9C\xD0\x98\xD0\xA0", "\xD0\xB8", T, 2},  // Cyrillic И folds to и
      // ASCII texts searched as bytes, and texts of both kinds.
      {1, "IPM.Contact.Quorvel", "contact", B, 0},
      {1, "IPM.Contact.Quorvel", "contact", T, 5},
      {6, "IPM.Contact.Contact", "CONTACT", T, 13},
      {13, "IPM.Contact.Contact", "Contact", B, 13},
      {14, "IPM.Contact.Contact", "Contact", B, 0},
      {1, "aaab", "aab", B, 2},  // a partial match does not skip the next start
      {1, "AAAB", "aab", T, 2},
      {1, "abc", "abcd", T, 0},
      {3, "abc", "c", T, 3},
      {4, "abc", "", T, 0},
      {2, "", "", T, 0},
      {1, "a[b]*c", "]*", B, 4},
      // One text beyond ASCII: positions in characters.
      {1, "\xC3\xA9t\xC3\xA9 Town", "town", T, 5},
      {3, "\xC3\xA9t\xC3\xA9 Town", "\xC3\x89", T, 3},
      {1, "Town", "\xC3\xA9", T, 0},
      {1, "Ist", "\xC4\xB0", T, 1},  // İ found as the ASCII I it folds with
      {2, "list", "\xC4\xB0S", T, 2},
      {1, "list", "\xC4\xB0S", B, 0},
      {1, "x\xFF" "y", "y", B, 3},
      {4, "x\xFF" "y", "", B, 0},
      {3, "x\xFF" "y", "", B, 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(InStr(c.start, c.s, c.find, c.mode), c.want) << c.s << " / " << c.find << " from " << c.start;
  }
  EXPECT_EQ(InStr("hello", "l"), 3);
}

TEST(VbStrings, InStrRevSearchesBackwardFromStart) {
  struct Case {
    std::string s, find;
    long start;
    CompareMode mode;
    long want;
  } cases[] = {
      {"abcabc", "c", -1, B, 6},  {"abcabc", "c", 5, B, 3},   {"abcabc", "bc", 5, B, 2},
      {"abcabc", "bc", 6, B, 5},  {"abcabc", "x", -1, B, 0},  {"abcabc", "", -1, B, 6},
      {"abcabc", "", 2, B, 2},    {"abcabc", "a", 7, B, 0},   {"", "a", -1, B, 0},
      {"ABCabc", "A", -1, T, 4},  {"ABCabc", "A", -1, B, 1},  {"\xC3\xA9t\xC3\xA9", "\xC3\xA9", -1, B, 3},
  };
  for (const auto& c : cases) EXPECT_EQ(InStrRev(c.s, c.find, c.start, c.mode), c.want) << c.s << " / " << c.find;
}

TEST(VbStrings, ReplaceGoesOnceLeftToRight) {
  struct Case {
    std::string s, find, with;
    long start, count;
    CompareMode mode;
    std::string want;
  } cases[] = {
      // The replacement holds the searched text: it must not be searched again.
      {"aaa", "a", "aa", 1, -1, B, "aaaaaa"},
      {"a.b.c", ".", "..", 1, -1, B, "a..b..c"},
      {"xx", "x", "yx", 1, -1, B, "yxyx"},
      {"aaaa", "aa", "a", 1, -1, B, "aa"},  // matches do not overlap
      {"abcabc", "b", "", 1, -1, B, "acac"},
      {"abcabc", "b", "X", 1, 1, B, "aXcabc"},
      {"abcabc", "b", "X", 1, 0, B, "abcabc"},
      // VB's result begins at `start`: the text before it is dropped.
      {"abcabc", "b", "X", 3, -1, B, "caXc"},
      {"abcabc", "b", "X", 7, -1, B, ""},
      {"ABCabc", "b", "X", 1, -1, T, "AXCaXc"},
      {"ABCabc", "b", "X", 1, -1, B, "ABCaXc"},
      {"abc", "", "X", 1, -1, B, "abc"},
      {"", "a", "b", 1, -1, B, ""},
      {"na\xC3\xAFve", "\xC3\xAF", "i", 1, -1, B, "naive"},
      {"St\xC3\x9C" "CK", "\xC3\xBC", "ue", 1, -1, T, "StueCK"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Replace(c.s, c.find, c.with, c.start, c.count, c.mode), c.want) << c.s << " " << c.find;
  }
}

TEST(VbStrings, SplitHonoursLimitAndEmptyParts) {
  using V = std::vector<std::string>;
  struct Case {
    std::string s, delim;
    long limit;
    CompareMode mode;
    V want;
  } cases[] = {
      {"a,b,c", ",", -1, B, {"a", "b", "c"}},
      {"a,b,c", ",", 2, B, {"a", "b,c"}},
      {"a,b,c", ",", 1, B, {"a,b,c"}},
      {"a,b,c", ",", 0, B, {}},
      {"a,,c,", ",", -1, B, {"a", "", "c", ""}},
      {"", ",", -1, B, {}},  // no elements at all: the caller sees UBound -1
      {"abc", "", -1, B, {"abc"}},
      {"a b  c", " ", -1, B, {"a", "b", "", "c"}},
      {"1x2X3", "x", -1, B, {"1", "2X3"}},
      {"1x2X3", "x", -1, T, {"1", "2", "3"}},
      {"a<>b<>c", "<>", -1, B, {"a", "b", "c"}},
      {"\xC3\xA9;\xC3\xA8", ";", -1, B, {"\xC3\xA9", "\xC3\xA8"}},
      // Bytes that are no character of their own, or the start of one cut
      // short, right before a delimiter: the delimiter still splits there.
      {"\xE2; x", "; ", -1, B, {"\xE2", "x"}},
      {"\xE2\x82; \xF0\x9F", "; ", -1, B, {"\xE2\x82", "\xF0\x9F"}},
      {"\xFF;\x80;", ";", -1, B, {"\xFF", "\x80", ""}},
      {"a;;;b", ";;", -1, B, {"a", ";b"}},
      {"a; b; c; d", "; ", 3, B, {"a", "b", "c; d"}},
      {"x\xC3\xA9y\xC3\xA9", "\xC3\xA9", -1, B, {"x", "y", ""}},
      {"x\xC3\x89y\xC3\xA9z", "\xC3\xA9", -1, T, {"x", "y", "z"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Split(c.s, c.delim, c.limit, c.mode), c.want) << c.s;
  EXPECT_EQ(Split("one two"), (V{"one", "two"}));
}

TEST(VbStrings, JoinIsTheInverseOfSplit) {
  EXPECT_EQ(Join({}, ","), "");
  EXPECT_EQ(Join({"a"}, ","), "a");
  EXPECT_EQ(Join({"a", "", "c"}, ", "), "a, , c");
  EXPECT_EQ(Join({"x", "y"}), "x y");
  for (const std::string s : {"a;b;;c", ";", "abc;"}) EXPECT_EQ(Join(Split(s, ";"), ";"), s);
}

TEST(VbStrings, TrimRemovesSpacesOnly) {
  EXPECT_EQ(Trim("  a b  "), "a b");
  EXPECT_EQ(LTrim("  a  "), "a  ");
  EXPECT_EQ(RTrim("  a  "), "  a");
  EXPECT_EQ(Trim("\ta\t"), "\ta\t");
  EXPECT_EQ(Trim(" \n "), "\n");
  EXPECT_EQ(Trim("    "), "");
  EXPECT_EQ(Trim(""), "");
}

TEST(VbStrings, CaseMappingCoversLatinGreekAndCyrillic) {
  EXPECT_EQ(LCase("ABC xyz 123"), "abc xyz 123");
  EXPECT_EQ(UCase("abc XYZ 123"), "ABC XYZ 123");
  EXPECT_EQ(LCase("\xC3\x80\xC3\x89\xC3\x8E"), "\xC3\xA0\xC3\xA9\xC3\xAE");  // ÀÉÎ -> àéî
  EXPECT_EQ(UCase("\xC3\xBF"), "\xC5\xB8");                                  // ÿ -> Ÿ
  EXPECT_EQ(UCase("\xC3\x9F"), "\xC3\x9F");                                  // ß has no one-letter capital
  EXPECT_EQ(LCase("\xC3\x97"), "\xC3\x97");                                  // × is no letter
  EXPECT_EQ(LCase("\xC5\x81\xC5\xB9"), "\xC5\x82\xC5\xBA");                  // ŁŹ -> łź
  EXPECT_EQ(UCase("\xCE\xB1\xCF\x89"), "\xCE\x91\xCE\xA9");                  // αω -> ΑΩ
  EXPECT_EQ(LCase("\xD0\x81\xD0\xAF"), "\xD1\x91\xD1\x8F");                  // ЁЯ -> ёя
  EXPECT_EQ(UCase("a\xFF" "b"), "A\xFF" "B");                                // stray bytes unchanged
  EXPECT_EQ(FoldCase("\xCE\xA3\xCF\x82"), "\xCF\x83\xCF\x83");               // Σς fold alike
}

TEST(VbStrings, SpaceAndStringRepeat) {
  EXPECT_EQ(Space(3), "   ");
  EXPECT_EQ(Space(0), "");
  EXPECT_EQ(String(3, "ab"), "aaa");
  EXPECT_EQ(String(2, "\xE2\x82\xAC" "x"), "\xE2\x82\xAC\xE2\x82\xAC");
  EXPECT_EQ(String(0, "x"), "");
}

TEST(VbStrings, StrCompOrdersBinaryByCodeAndTextIgnoringCaseAfterAnySharedStart) {
  struct Case {
    std::string a, b;
    CompareMode mode;
    int want;
  } cases[] = {
      {"a", "B", B, 1},       {"a", "B", T, -1},     {"ABC", "abc", B, -1},  {"ABC", "abc", T, 0},
      {"abc", "abcd", B, -1}, {"abcd", "abc", T, 1}, {"", "", B, 0},         {"", "a", T, -1},
      {"\xC3\x84pfel", "\xC3\xA4PFEL", T, 0},        {"\xC3\x84pfel", "\xC3\xA4PFEL", B, -1},
      {"z", "\xC3\xA9", B, -1},  // ordered by code point, é (U+00E9) after z
      // A shared ASCII start, then ASCII, then beyond ASCII.
      {"qvContactID", "qvContactID", B, 0},
      {"qvContactID", "qvContactId", B, -1},
      {"qvContactID", "qvContactId", T, 0},
      {"qvContactID", "qvContact", B, 1},
      {"qvContact", "qvContactID", T, -1},
      {"qvCompanyName", "qvCONTACT", T, -1},
      {"Stra\xC3\x9F" "e", "Strasse", B, 1},  // ß (U+00DF) after s
      {"Stra\xC3\x9F" "e", "STRA\xC3\x9F" "E", T, 0},
      // The bytes part within a character: é (C3 A9) against É (C3 89),
      // compared as the characters U+00E9 and U+00C9.
      {"caf\xC3\xA9", "caf\xC3\x89", B, 1},
      {"caf\xC3\xA9", "caf\xC3\x89", T, 0},
      {"caf\xC3\x89s", "caf\xC3\xA9S", T, 0},
      // A shared lead byte that is a stray byte in one text: the lone C3
      // is a character above every code point, so after é.
      {"x\xC3" "a", "x\xC3\xA9", B, 1},
      {"x\xC3\xA9", "x\xC3" "a", T, -1},
      // Several characters beyond ASCII in common before the difference.
      {"\xD0\x9C\xD0\x98\xD0\xA0", "\xD0\x9C\xD0\x98\xD0\xA0", B, 0},
      {"\xD0\x9C\xD0\x98\xD0\xA0", "\xD0\xBC\xD0\xB8\xD1\x80", T, 0},  // МИР / мир
      {"\xD0\x9C\xD0\x98\xD0\xA0", "\xD0\xBC\xD0\xB8\xD1\x80", B, -1},
      {"\xE6\x97\xA5\xE6\x9C\xAC", "\xE6\x97\xA5\xE6\x9C\xAD", B, -1},  // parts in the last byte
      {"\xCF\x83", "\xCF\x82", T, 0},                                  // σ and final ς fold alike
      {"\xCF\x83", "\xCF\x82", B, 1},
      {"\xC4\xB0", "i", T, 0},  // İ folds to an ASCII letter
      {"\xC4\xB0", "i", B, 1},
      // Starts longer than a word of eight bytes, parting inside a word or
      // at its edge, in a character that spans two words.
      {"qvPrimaryCompanyEntryID", "qvPrimaryCompanySearchKey", B, -1},
      {"qvPrimaryContactID", "qvPrimaryCompanyID", B, 1},
      {"qvPrimaryContactID", "QVPRIMARYCONTACTid", T, 0},
      {"qvPrimaryContactID", "QVPRIMARYCONTACTid", B, 1},
      {"abcdefgh\xC3\xA9xyz", "abcdefgh\xC3\x89xyz", T, 0},
      {"abcdefgh\xC3\xA9xyz", "abcdefgh\xC3\x89xyz", B, 1},
      {"abcdefg\xC3\xA9xyz", "abcdefg\xC3\x89xyz", B, 1},
      {"abcdefg\xC3\xA9xyz", "abcdefg\xC3\x89xyZ", T, 0},
      {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9x", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9y", B, -1},
      {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3", T, -1},
      {"0123456789abcdef", "0123456789abcdef", B, 0},
      {"0123456789abcdef", "0123456789abcdefg", B, -1},
      {"", "", T, 0},
      {"", "\xC3\xA9", B, -1},
      {"\xC3\xA9", "", T, 1},
      {"a", "\xC3\xA9", T, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StrComp(c.a, c.b, c.mode), c.want) << c.a << " vs " << c.b;
    EXPECT_EQ(StrComp(c.b, c.a, c.mode), -c.want) << c.b << " vs " << c.a;
  }
}

// StrComp and InStr over every pair of short texts made of letters, ASCII
// and beyond, stray bytes and bytes that join into characters, with and
// without a shared start, against the plain reading: both texts as
// characters, folded for Text.
TEST(VbStrings, StrCompAndInStrAgreeWithTheCharacterByCharacterReading) {
  const std::vector<std::string> pieces = {"a",        "A",        "i",    "\xC3\xA9", "\xC3\x89",
                                           "\xC4\xB0", "\xCF\x82", "\xC3", "\x80"};
  std::vector<std::string> texts;
  for (const std::string start : {"", "qvPrimaryCompany"}) {
    texts.push_back(start);
    for (const std::string& p : pieces) {
      texts.push_back(start + p);
      for (const std::string& q : pieces) texts.push_back(start + p + q);
    }
  }
  for (const CompareMode mode : {B, T}) {
    std::vector<std::vector<char32_t>> read;
    for (const std::string& text : texts) read.push_back(utf8::Decode(text, mode == T).chars);
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const std::string& a = texts[i];
      const std::vector<char32_t>& ca = read[i];
      for (std::size_t j = 0; j < texts.size(); ++j) {
        const std::string& b = texts[j];
        const std::vector<char32_t>& cb = read[j];
        const int order = ca < cb ? -1 : (cb < ca ? 1 : 0);
        ASSERT_EQ(StrComp(a, b, mode), order) << "\"" << a << "\" vs \"" << b << "\" mode " << static_cast<int>(mode);
        for (long start = 1; start <= 2; ++start) {
          long want = 0;
          if (start <= static_cast<long>(ca.size())) {
            if (cb.empty()) {
              want = start;
            } else {
              const auto at = std::search(ca.begin() + (start - 1), ca.end(), cb.begin(), cb.end());
              want = at == ca.end() ? 0 : static_cast<long>(at - ca.begin()) + 1;
            }
          }
          ASSERT_EQ(InStr(start, a, b, mode), want)
              << "\"" << b << "\" in \"" << a << "\" from " << start << " mode " << static_cast<int>(mode);
        }
      }
    }
  }
}

TEST(VbStrings, AscAndChrUseWindows1252) {
  EXPECT_EQ(Asc("A"), 65);
  EXPECT_EQ(Asc("Abc"), 65);
  EXPECT_EQ(Asc("\xE2\x82\xAC"), 128);      // €
  EXPECT_EQ(Asc("\xE2\x80\x9C"), 147);      // left double quote
  EXPECT_EQ(Asc("\xC3\xA9"), 233);          // é
  EXPECT_EQ(Asc("\xE6\x97\xA5"), 63);       // no cp1252 form: "?"
  EXPECT_EQ(AscW("\xE2\x82\xAC"), 0x20AC);
  EXPECT_EQ(AscW("\xF0\x9F\x98\x80"), 0x1F600);
  EXPECT_EQ(Chr(65), "A");
  EXPECT_EQ(Chr(128), "\xE2\x82\xAC");
  EXPECT_EQ(Chr(150), "\xE2\x80\x93");      // en dash
  EXPECT_EQ(Chr(159), "\xC5\xB8");          // Ÿ
  EXPECT_EQ(Chr(0x81), "\xC2\x81");         // undefined in cp1252: the C1 control
  EXPECT_EQ(Chr(233), "\xC3\xA9");
  EXPECT_EQ(Chr(0), std::string(1, '\0'));
  EXPECT_EQ(ChrW(0x20AC), "\xE2\x82\xAC");
  EXPECT_EQ(ChrW(-1), "\xEF\xBF\xBF");      // VB's signed form of &HFFFF
  for (long code = 0; code < 256; ++code) EXPECT_EQ(Asc(Chr(code)), code) << code;
}

TEST(VbStrings, StrReverseKeepsCharactersWhole) {
  EXPECT_EQ(StrReverse("abc"), "cba");
  EXPECT_EQ(StrReverse(""), "");
  EXPECT_EQ(StrReverse("a\xC3\xA9z"), "z\xC3\xA9" "a");
}

}  // namespace
}  // namespace qv::vb
