// The RegExp object: VBScript's pattern language (what it reads, what it
// refuses), Global/IgnoreCase/Multiline, positions counted as Len and Mid
// count, replacements, and the limits that end a match too costly to finish.
// Patterns and texts reach the scripts as arguments, so every case is exactly
// the characters written here.
#include <gtest/gtest.h>

#include <string>

#include "platform/script/test_support/run_script.h"

namespace qv::script {
namespace {

using testing::RunScript;

// Every match Execute gives, as "FirstIndex:Value(SubMatch,...)" (a submatch
// that took no part is "-"), each followed by a space. "!" before a match
// whose FirstIndex and Length do not cut its Value out of the text with Mid.
constexpr const char* kExecuteScript = R"vbs(
Function Main(p, f, t)
  Dim re, m, s, i, v
  Set re = New RegExp
  re.Pattern = p
  re.Global = InStr(f, "g") > 0
  re.IgnoreCase = InStr(f, "i") > 0
  re.Multiline = InStr(f, "m") > 0
  s = ""
  For Each m In re.Execute(t)
    If Mid(t, m.FirstIndex + 1, m.Length) <> m.Value Or Len(m.Value) <> m.Length Then s = s & "!"
    s = s & m.FirstIndex & ":" & m.Value
    If m.SubMatches.Count > 0 Then
      s = s & "("
      For i = 0 To m.SubMatches.Count - 1
        If i > 0 Then s = s & ","
        v = m.SubMatches(i)
        If IsEmpty(v) Then s = s & "-" Else s = s & v
      Next
      s = s & ")"
    End If
    s = s & " "
  Next
  Main = s
End Function)vbs";

struct RegExpExecuteCase {
  const char* name;
  const char* pattern;
  const char* flags;  // g Global, i IgnoreCase, m Multiline
  std::string text;
  std::string expected;
};

class RegExpExecute : public ::testing::TestWithParam<RegExpExecuteCase> {};

TEST_P(RegExpExecute, GivesVBScriptsMatches) {
  const RegExpExecuteCase& c = GetParam();
  auto o = RunScript(kExecuteScript, {Variant(c.pattern), Variant(c.flags), Variant(c.text)});
  EXPECT_EQ(o.error, 0) << o;
  EXPECT_EQ(o.result, c.expected) << o;
}

const RegExpExecuteCase kRegExpExecuteCases[] = {
    // The flags.
    {"FirstMatchWithoutGlobal", "a+", "", " aabaaa", "1:aa "},
    {"EveryMatchWithGlobal", "a+", "g", " aabaaa", "1:aa 4:aaa "},
    {"IgnoreCase", "ab", "gi", "xAbaB", "1:Ab 3:aB "},
    {"IgnoreCaseBeyondAscii", "\xC3\xA9", "gi", "\xC3\x89\xC3\xA9" "E", "0:\xC3\x89 1:\xC3\xA9 "},
    {"IgnoreCaseInAClassRange", "[a-c]+", "gi", "xABCd", "1:ABC "},
    {"CaretIsTheStartOfTheTextOnly", "^\\w", "g", "ab\ncd", "0:a "},
    {"DollarIsTheEndOfTheTextOnly", "\\w$", "g", "ab\ncd\n", ""},
    {"MultilineCaretAfterLineFeedAndCarriageReturn", "^\\w", "gm", "ab\ncd\ref", "0:a 3:c 6:e "},
    {"MultilineDollarBeforeLineFeedAndCarriageReturn", "\\w$", "gm", "ab\rcd\nef", "1:b 4:d 7:f "},
    {"MultilineCaretBetweenCarriageReturnAndLineFeed", "^", "gm", "a\r\nb", "0: 2: 3: "},

    // What the escapes and the dot mean.
    {"DotTakesAllButLineFeed", ".", "g", "a\rb\n", "0:a 1:\r 2:b "},
    {"DigitsAreAscii", "\\d+", "g", "12\xD9\xA3" "4", "0:12 3:4 "},
    {"WordCharactersAreAscii", "\\w+", "g", "na\xC3\xAFve_1", "0:na 3:ve_1 "},
    {"SpaceIsTheSixAsciiBlanks", "\\s", "g", "a b\tc\xC2\xA0" "d\ve\ff\n", "1:  3:\t 7:\v 9:\f 11:\n "},
    {"NotDigitNotWordNotSpace", "\\D\\W\\S", "g", "a-b1-b", "0:a-b "},
    {"WordBoundaryIsAscii", "\\b\\w+\\b", "g", "caf\xC3\xA9 au", "0:caf 5:au "},
    {"NotAWordBoundary", "\\Bb", "g", "ab b", "1:b "},
    {"ControlHexAndUnicodeEscapes", "\\cJ\\x41\\u00e9", "", "a\nA\xC3\xA9", "1:\nA\xC3\xA9 "},
    {"SurrogatePairEscapeIsOneCharacter", "\\ud83d\\ude00", "", "x\xF0\x9F\x98\x80", "1:\xF0\x9F\x98\x80 "},
    {"LoneSurrogateMatchesNothing", "a\\ud800?b", "", "ab", "0:ab "},
    {"IncompleteHexEscapeIsTheLetter", "\\x4", "", "x4", "0:x4 "},
    {"OtherEscapesAreTheCharacter", "\\q\\/\\-\\z", "", "q/-z", "0:q/-z "},
    {"ControlEscapeWithoutLetterIsABackslash", "\\c1", "", "\\c1", "0:\\c1 "},

    // Groups and references.
    {"GroupThatTookNoPartIsEmpty", "(a)|(b)", "g", "ab", "0:a(a,-) 1:b(-,b) "},
    {"NonCapturingGroup", "(?:a|b)+(c)", "", "abc", "0:abc(c) "},
    {"EmptyGroupAndEmptyAlternative", "()a||b", "g", "ab", "0:a() 1:(-) 2:(-) "},
    {"BackReference", "(\\w)\\1", "g", "aabccd", "0:aa(a) 3:cc(c) "},
    {"BackReferenceIgnoringCase", "(a)\\1", "i", "aA", "0:aA(a) "},
    {"BackReferenceToAGroupNotSetMatchesEmptyText", "(a)?b\\1", "", "b", "0:b(-) "},
    {"TwoDigitReference", "(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)\\10", "", "abcdefghijj",
     "0:abcdefghijj(a,b,c,d,e,f,g,h,i,j) "},
    {"TwoDigitsBeyondTheGroupsAreOneReferenceAndADigit", "(a)\\10", "", "aa0", "0:aa0(a) "},
    {"ReferenceWithNoGroupBeforeItIsOctal", "\\101\\1(a)", "", "A\x01" "a", "0:A\x01" "a(a) "},
    {"EightAndNineAreDigits", "\\8\\9", "", "89", "0:89 "},
    {"OctalEscapeTakesAtMostThreeDigits", "\\0101", "", "\x08" "1", "0:\x08" "1 "},

    // Lookahead and repeats.
    {"Lookahead", "\\w+(?=,)", "g", "ab,cd;ef,", "0:ab 6:ef "},
    {"NegativeLookahead", "\\b\\w+\\b(?!,)", "g", "ab,cd;ef,", "3:cd "},
    {"CapturesInsideALookahead", "(?=(\\w))\\w\\w", "", "xy", "0:xy(x) "},
    {"RepeatedLookahead", "(?=a)*a", "", "a", "0:a "},
    {"LazyRepeat", "<.+?>", "g", "<a><b>", "0:<a> 3:<b> "},
    {"LazyBracedRepeat", "a{2,}?", "", "aaaa", "0:aa "},
    {"BracedRepeats", "a{2}b{1,}c{0,1}", "g", "aabbcaab", "0:aabbc 5:aab "},
    {"BraceWithoutACountIsACharacter", "a{,2}}", "", "a{,2}}", "0:a{,2}} "},
    {"BracketsClosingNothingAreCharacters", "]}", "", "x]}", "1:]} "},

    // Classes.
    {"EmptyClassMatchesNothing", "a[]|b", "g", "ab", "1:b "},
    {"NegatedEmptyClassMatchesAnyCharacter", "a[^]", "", "a\n", "0:a\n "},
    {"ClassWithEscapes", "[\\d\\s-]+", "g", "1 -2x", "0:1 -2 "},
    {"BackspaceInAClass", "[\\b]", "", "a\bb", "1:\b "},
    {"RangeWithAClassEscapeIsItsParts", "[\\w-.]+", "", "a-.b", "0:a-.b "},
    {"CaretLaterInAClass", "[a^]+", "", "^a", "0:^a "},
    {"NegatedClassTakesLineFeeds", "[^a]+", "", "\n\nab", "0:\n\n "},
    {"ClassOfLettersBeyondAscii", "[\xC3\xA0-\xC3\xBF]+", "", "x\xC3\xA9\xC3\xA8y", "1:\xC3\xA9\xC3\xA8 "},

    // Empty matches with Global move on by one character, as JScript's do.
    {"EmptyMatchesMoveOnByOneCharacter", "x*", "g", "axb", "0: 1:x 2: 3: "},
    {"EmptyAlternativeBeforeALongerOne", "|a", "g", "a", "0: 1: "},
    {"EmptyMatchStepsOverAWholeCharacter", "", "g", "a\xF0\x9F\x98\x80" "b", "0: 1: 2: 3: "},

    // Positions count characters as Len and Mid do, also bytes that are no UTF-8.
    {"PositionsCountCharacters", "b", "g", "\xC3\xA4\xC3\xB6" "b\xE2\x82\xAC" "b", "2:b 4:b "},
    {"BytesThatAreNoUtf8AreCharacters", ".b", "g", "a\xFF" "b\xFE" "b", "1:\xFF" "b 3:\xFE" "b "},
    {"ByteThatIsNoUtf8InThePatternMatchesItself", "\xFF+", "", "a\xFF\xFF" "b", "1:\xFF\xFF "},
};

INSTANTIATE_TEST_SUITE_P(Table, RegExpExecute, ::testing::ValuesIn(kRegExpExecuteCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

constexpr const char* kReplaceScript = R"vbs(
Function Main(p, f, t, r)
  Dim re
  Set re = New RegExp
  re.Pattern = p
  re.Global = InStr(f, "g") > 0
  re.IgnoreCase = InStr(f, "i") > 0
  re.Multiline = InStr(f, "m") > 0
  Main = re.Replace(t, r)
End Function)vbs";

struct RegExpReplaceCase {
  const char* name;
  const char* pattern;
  const char* flags;
  std::string text;
  const char* replacement;
  std::string expected;
};

class RegExpReplace : public ::testing::TestWithParam<RegExpReplaceCase> {};

TEST_P(RegExpReplace, ExpandsTheReplacement) {
  const RegExpReplaceCase& c = GetParam();
  auto o = RunScript(kReplaceScript, {Variant(c.pattern), Variant(c.flags), Variant(c.text), Variant(c.replacement)});
  EXPECT_EQ(o.error, 0) << o;
  EXPECT_EQ(o.result, c.expected) << o;
}

const RegExpReplaceCase kRegExpReplaceCases[] = {
    {"FirstOnlyWithoutGlobal", "a", "", "banana", "o", "bonana"},
    {"EveryOneWithGlobal", "a", "g", "banana", "o", "bonono"},
    {"GroupsMatchAndDollar", "(\\w+) (\\w+)", "", "hello world", "$2 $1 [$&] $$1", "world hello [hello world] $1"},
    {"BeforeAndAfterBeyondAscii", "b", "", "\xC3\xA4" "b\xC3\xB6", "[$`|$']", "\xC3\xA4[\xC3\xA4|\xC3\xB6]\xC3\xB6"},
    {"TwoDigitGroups", "(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)", "", "abcdefghijk", "$11$10$1", "kja"},
    {"TwoDigitsBeyondTheGroupsAreOneGroupAndADigit", "(a)", "", "a", "$10", "a0"},
    {"NoGroupZero", "(a)", "", "a", "$0", "$0"},
    {"GroupThatDoesNotExistStaysAsWritten", "a", "", "a", "$1", "$1"},
    {"DollarAtTheEnd", "a", "", "a", "x$", "x$"},
    {"DollarBeforeAnythingElse", "a", "", "a", "$x", "$x"},
    {"GroupThatTookNoPartGivesNothing", "(a)|b", "g", "ab", "[$1]", "[a][]"},
    {"EmptyMatchesReplacedWithGlobal", "x*", "g", "axb", "-", "-a--b-"},
    {"LineStartsWithMultiline", "^", "gm", "a\nb", "> ", "> a\n> b"},
    {"BytesThatAreNoUtf8Kept", "b", "g", "\xFF" "b\xFE", "c", "\xFF" "c\xFE"},
    {"NoMatchGivesTheTextBack", "z", "g", "abc", "y", "abc"},
};

INSTANTIATE_TEST_SUITE_P(Table, RegExpReplace, ::testing::ValuesIn(kRegExpReplaceCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// Test, and for a pattern VBScript refuses the number it raises then.
constexpr const char* kTestScript = R"vbs(
Function Main(p, t)
  Dim re
  Set re = New RegExp
  re.Pattern = p
  Main = re.Test(t)
End Function)vbs";

struct RegExpPatternCase {
  const char* name;
  std::string pattern;
  std::string text;
  const char* result;  // "" when an error is expected
  int error;
};

class RegExpPatterns : public ::testing::TestWithParam<RegExpPatternCase> {};

TEST_P(RegExpPatterns, AreReadOrRefusedAsVBScriptDoes) {
  const RegExpPatternCase& c = GetParam();
  auto o = RunScript(kTestScript, {Variant(c.pattern), Variant(c.text)});
  EXPECT_EQ(o.error, c.error) << o;
  EXPECT_EQ(o.result, c.result) << o;
  if (c.error == 5017) {
    EXPECT_EQ(o.description, "Syntax error in regular expression") << o;
  }
}

std::string Nested(std::size_t depth) { return std::string(depth, '(') + "a" + std::string(depth, ')'); }

const RegExpPatternCase kRegExpPatternCases[] = {
    // PCRE2's syntax that VBScript does not have.
    {"Lookbehind", "(?<=a)b", "ab", "", 5017},
    {"NegativeLookbehind", "(?<!a)b", "cb", "", 5017},
    {"NamedGroup", "(?<n>a)", "a", "", 5017},
    {"PythonNamedGroup", "(?P<n>a)", "a", "", 5017},
    {"InlineOption", "(?i)a", "a", "", 5017},
    {"AtomicGroup", "(?>a)", "a", "", 5017},
    {"Comment", "(?#c)a", "a", "", 5017},
    {"Condition", "(a)?(?(1)b|c)", "c", "", 5017},
    {"PossessivePlus", "a++", "a", "", 5017},
    {"PossessiveStar", "a*+", "a", "", 5017},
    {"Verb", "(*FAIL)", "a", "", 5017},
    // Repeats of nothing.
    {"RepeatOfARepeat", "a**", "a", "", 5017},
    {"BracedRepeatOfARepeat", "a{2}{3}", "aaaaaa", "", 5017},
    {"RepeatAtTheStart", "*a", "a", "", 5017},
    {"RepeatAfterAnAlternative", "a|+", "a", "", 5017},
    {"RepeatOpeningAGroup", "(*a)", "a", "", 5017},
    {"UnknownGroupKind", "(?a)", "a", "", 5017},
    {"BracedRepeatAtTheStart", "{2}", "a", "", 5017},
    {"RepeatedCaret", "^*a", "a", "", 5017},
    {"RepeatedDollar", "a$+", "a", "", 5017},
    {"RepeatedWordBoundary", "\\b+a", "a", "", 5017},
    // Unbalanced or bad parts.
    {"GroupNeverClosed", "(a", "a", "", 5017},
    {"GroupClosingNothing", "a)", "a", "", 5017},
    {"ClassNeverClosed", "[a", "a", "", 5017},
    {"RangeBackwards", "[z-a]", "a", "", 5017},
    {"CountsBackwards", "a{3,2}", "aaa", "", 5017},
    {"CountBeyondTheLimit", "a{70000}", "a", "", 5017},
    {"BackslashAtTheEnd", "a\\", "a", "", 5017},
    {"BackslashAtTheEndOfAClass", "[a\\", "a", "", 5017},
    {"NestedBeyondTheLimit", Nested(251), "a", "", 5017},
    // What VBScript reads although PCRE2 reads it otherwise or refuses it.
    {"NestedToTheLimit", Nested(250), "a", "True", 0},
    {"CountAtTheLimit", "a{0,65535}", "a", "True", 0},
    {"BraceOpeningNoCount", "a{", "a{", "True", 0},
    {"UnicodePropertyEscapeIsItsLetters", "\\p{L}", "p{L}", "True", 0},
    {"ReferenceToNoGroupIsOctal", "\\2(a)", "\x02" "a", "True", 0},
    {"EmptyPattern", "", "", "True", 0},
    {"EmptyNonCapturingGroup", "(?:)", "x", "True", 0},
    {"QuoteEscapeIsTheLetter", "\\Qa\\E", "QaE", "True", 0},
    {"PosixClassNameIsCharacters", "[[:alpha:]]", ":]", "True", 0},
};

INSTANTIATE_TEST_SUITE_P(Table, RegExpPatterns, ::testing::ValuesIn(kRegExpPatternCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// Long texts and costly patterns: the first match as "FirstIndex:Len:SubMatches"
// ("none" without one), or the error that ends a match too costly to finish.
constexpr const char* kFirstMatchScript = R"vbs(
Function Main(p, f, t)
  Dim re, ms
  Set re = New RegExp
  re.Pattern = p
  re.Multiline = InStr(f, "m") > 0
  Set ms = re.Execute(t)
  If ms.Count = 0 Then
    Main = "none"
  Else
    Main = ms(0).FirstIndex & ":" & Len(ms(0).Value) & ":" & ms(0).SubMatches.Count
  End If
End Function)vbs";

struct RegExpCostCase {
  const char* name;
  const char* pattern;
  const char* flags;
  std::string text;
  const char* result;
  int error;
};

class RegExpCost : public ::testing::TestWithParam<RegExpCostCase> {};

TEST_P(RegExpCost, AnswersOrEndsWithAnError) {
  const RegExpCostCase& c = GetParam();
  auto o = RunScript(kFirstMatchScript, {Variant(c.pattern), Variant(c.flags), Variant(c.text)});
  EXPECT_EQ(o.error, c.error) << o;
  EXPECT_EQ(o.result, c.result) << o;
  if (c.error == 28) {
    EXPECT_EQ(o.description, "Out of stack space") << o;
  }
}

std::string Repeat(char c, std::size_t n) { return std::string(n, c); }

std::string Lines(std::size_t count, std::size_t length) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += Repeat('x', length) + "\n";
  return text;
}

const std::string kA100k = Repeat('a', 100000);

const RegExpCostCase kRegExpCostCases[] = {
    // Long texts are answered (these overflowed the stack of the earlier
    // engine, which recursed once per character).
    {"PlusThenLetterOverLongTextWithout", "a+b", "", kA100k, "none", 0},
    {"PlusThenLetterOverLongText", "a+b", "", kA100k + "b", "0:100001:0", 0},
    {"DotStarOverLongTextWithout", ".*b", "", kA100k, "none", 0},
    {"DotStarOverLongText", ".*b", "", kA100k + "b", "0:100001:0", 0},
    {"ClassPlusOverLongTextWithout", "[a-z]+@", "", kA100k, "none", 0},
    {"ClassPlusOverLongText", "[a-z]+@", "", kA100k + "@", "0:100001:0", 0},
    {"RepeatedGroupOverLongTextWithout", "(.)*b", "", kA100k, "none", 0},
    {"RepeatedGroupOverLongText", "(.)*b", "", kA100k + "b", "0:100001:1", 0},
    {"WholeLongLine", "^(.*)$", "", Repeat('x', 30000), "0:30000:1", 0},
    {"WholeLongLineWithMultiline", "^(.*)$", "m", Lines(3, 30000), "0:30000:1", 0},
    {"NestedRepeatWithoutItsLastLetter", "(a+)+b", "", Repeat('a', 30), "none", 0},
    // Matches that would take exponential time, or quadratic time over a
    // long text, or more backtracking points than the limit: error 28.
    {"NestedRepeatBacktracking", "(a+)+b", "", Repeat('a', 30) + "!b", "", 28},
    {"NestedRepeatBeforeTheEnd", "(\\w+\\s?)+$", "", Repeat('a', 30) + "!", "", 28},
    {"ClassRepeatFailingAtEveryStart", "[a-z]+b", "", kA100k + "!b", "", 28},
    {"ScanToTheEndFromEveryStart", "a+b", "", kA100k + "!b", "", 28},
    {"ScanInALookaheadFromEveryStart", "(?=a*!)ab", "", kA100k + "!b", "", 28},
    {"BacktrackingPointsBeyondTheLimit", "(.)*b", "", Repeat('a', 300000) + "b", "", 28},
    // The same kind of text, short enough, is answered.
    {"ClassRepeatFailingAtEveryStartOfAShortText", "[a-z]+b", "", Repeat('a', 2000) + "!b", "none", 0},
    {"ScanToTheEndFromEveryStartOfAShortText", "a+b", "", Repeat('a', 10000) + "!b", "none", 0},
};

INSTANTIATE_TEST_SUITE_P(Table, RegExpCost, ::testing::ValuesIn(kRegExpCostCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(RegExpCost, TheErrorIsCaughtAndTheObjectGoesOn) {
  auto o = RunScript(R"vbs(
Function Main(t)
  Dim re, r, s
  On Error Resume Next
  Set re = New RegExp
  re.Pattern = "(a+)+b"
  r = re.Test(t)
  s = Err.Number & " " & Err.Description & " | " & Err.Source & " | " & IsEmpty(r)
  Err.Clear
  r = re.Replace(t, "x")
  s = s & " | " & Err.Number
  Err.Clear
  re.Pattern = "a+!"
  Main = s & " | " & re.Replace(t, "x") & " " & Err.Number
End Function)vbs",
                     {Variant(Repeat('a', 40) + "!b")});
  EXPECT_EQ(o.error, 0) << o;
  EXPECT_EQ(o.result, "28 Out of stack space | Microsoft VBScript runtime error | True | 28 | xb 0") << o;
}

TEST(RegExpReplaceFunction, ReentersTheSameObjectAndMayChangeItsPattern) {
  // The replacement function changes the pattern the outer Replace is using
  // and runs the object again: the outer one goes on with its own pattern.
  auto o = RunScript(R"vbs(
Dim re
Function Inner(m, pos, src)
  re.Pattern = "z"
  Inner = re.Replace(UCase(m), "Z") & pos
End Function
Function Main()
  Set re = New RegExp
  re.Global = True
  re.Pattern = "[a-z]"
  Main = re.Replace("ab-cz", GetRef("Inner")) & " " & re.Pattern
End Function)vbs");
  EXPECT_EQ(o.error, 0) << o;
  EXPECT_EQ(o.result, "A0B1-C3Z4 z") << o;
}

}  // namespace
}  // namespace qv::script
