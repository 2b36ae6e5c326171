// VB's conversion rules (CStr, CLng, CInt, CByte, CDbl, CBool, CDate, CCur)
// and comparison of mixed Variants.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "platform/automation/tests/raises.h"
#include "platform/automation/variant.h"
#include "platform/automation/vbruntime.h"

namespace qv {
namespace {

using qv::testing::RaisedNumber;

// Left-out time parts default to zero, so On(2024, 1, 31) is midnight, serial 45322, and adding an
// hour of 12 gives 45322.5.
Date On(int y, int m, int d, int h = 0, int mi = 0, int s = 0) {
  return vb::FromParts(vb::DateParts{y, m, d, h, mi, s, 0});
}

// Each case is built by Variant's converting constructors, so the C++ type of the literal picks
// the subtype under test: 0.1 is a Double, 0.1f a Single, std::int16_t an Integer. Changing a
// literal's type changes which formatting rule the row checks.
TEST(Conversions, CStr) {
  struct Case {
    Variant v;
    const char* want;
  } cases[] = {
      {Variant(), ""},
      {true, "True"},
      {false, "False"},
      {std::int16_t{-12}, "-12"},
      {std::int32_t{123456}, "123456"},
      {std::uint8_t{255}, "255"},
      {1.5, "1.5"},
      {-0.25, "-0.25"},
      {100.0, "100"},
      {0.1 + 0.2, "0.3"},  // 15 significant digits hide the binary noise
      {1.0 / 3.0, "0.333333333333333"},
      {999999999999999.0, "999999999999999"},
      {1e15, "1E+15"},
      {123456789012345678.0, "1.23456789012346E+17"},
      {-2.5e-10, "-2.5E-10"},
      {0.1f, "0.1"},  // a Single keeps 7 digits
      {Currency::FromDouble(12.345), "12.345"},
      {On(2024, 1, 31), "1/31/2024"},
      {On(2024, 1, 31, 13, 5, 0), "1/31/2024 1:05:00 PM"},
      {Date{0.5}, "12:00:00 PM"},
      {"text", "text"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.v.ToString(), c.want) << TypeNameOf(c.v);
  // Null has no text at all, unlike Empty, which gives "". It raises, so it cannot sit in the
  // table of values that convert.
  EXPECT_EQ(RaisedNumber([] { Variant::Null().ToString(); }), 94);
}

TEST(Conversions, WholeNumbersRoundHalfToEven) {
  // A tie goes to the even neighbour: 2.5 gives 2, 3.5 gives 4 and "-7.5" gives -8, so text is
  // rounded by the same rule as a number. Rounding comes before the range check, which is why
  // 2147483647.4 still fits. The lowest Long is written as -2147483647 - 1 because 2147483648 by
  // itself is too large for an int literal.
  struct Case {
    Variant v;
    std::int32_t want;
  } cases[] = {
      {0.5, 0},         {1.5, 2},          {2.5, 2},         {3.5, 4},         {-2.5, -2},
      {-3.5, -4},       {2.4999, 2},       {2.5001, 3},      {"12", 12},       {" 12 ", 12},
      {"1,234", 1234},  {"-7.5", -8},      {"&HFF", 255},    {"&O17", 15},     {true, -1},
      {false, 0},       {Variant(), 0},    {Currency::FromDouble(2.5), 2},
      {2147483647.4, 2147483647},          {-2147483648.4, -2147483647 - 1},
  };
  for (const auto& c : cases) EXPECT_EQ(c.v.ToLong(), c.want) << TypeNameOf(c.v) << " " << c.v.Text();
  // These ties lie just outside or just inside the limit, and the even neighbour is the one in
  // range: 32766.5 goes down to 32766, -32768.5 up to -32768 and 254.5 down to 254. The odd side
  // overflows, as 32767.5 and 255.5 do in the next test.
  EXPECT_EQ(Variant(32766.5).ToInteger(), 32766);
  EXPECT_EQ(Variant(-32768.5).ToInteger(), -32768);
  EXPECT_EQ(Variant(254.5).ToByte(), 254);
}

TEST(Conversions, ErrorsHaveVbNumbers) {
  struct Case {
    const char* what;
    // The conversion is held back in a function so that it raises inside RaisedNumber, where the
    // number is caught, and not while the table is being built.
    std::function<void()> call;
    // VB's own numbers: 6 is overflow, 13 type mismatch, 94 invalid use of Null and 424 object
    // required. Text that reads as a number but does not fit gives 6, while text that is no number
    // gives 13, so "40000" and "abc" fail differently.
    int want;
  } cases[] = {
      {"CLng overflow", [] { Variant(2147483647.5).ToLong(); }, 6},
      {"CLng overflow low", [] { Variant(-2147483649.0).ToLong(); }, 6},
      {"CInt overflow", [] { Variant(32767.5).ToInteger(); }, 6},
      {"CInt of big text", [] { Variant("40000").ToInteger(); }, 6},
      {"CByte negative", [] { Variant(-1).ToByte(); }, 6},
      {"CByte 255.5", [] { Variant(255.5).ToByte(); }, 6},
      {"CLng text", [] { Variant("abc").ToLong(); }, 13},
      {"CLng empty text", [] { Variant("").ToLong(); }, 13},
      {"CDbl text", [] { Variant("12abc").ToDouble(); }, 13},
      {"CBool text", [] { Variant("yes").ToBool(); }, 13},
      {"CDate text", [] { Variant("not a date").ToDate(); }, 13},
      {"CDate range", [] { Variant(3e6).ToDate(); }, 6},
      // Numeric text is held to the same years 100 to 9999 as a number.
      {"CDate range of numeric text", [] { Variant("730000000000").ToDate(); }, 6},
      {"CDate range of numeric text past 9999", [] { Variant("2958466").ToDate(); }, 6},
      {"CDate range of negative numeric text", [] { Variant("-657435").ToDate(); }, 6},
      {"CLng Null", [] { Variant::Null().ToLong(); }, 94},
      {"CDbl Null", [] { Variant::Null().ToDouble(); }, 94},
      {"CBool Null", [] { Variant::Null().ToBool(); }, 94},
      {"CDate Null", [] { Variant::Null().ToDate(); }, 94},
      {"CLng array", [] { Variant::MakeArray({Variant(1)}).ToLong(); }, 13},
      {"CStr array", [] { Variant::MakeArray({Variant(1)}).ToString(); }, 13},
      {"CCur overflow", [] { Variant(1e300).ToCurrency(); }, 6},
      {"CCur just past the largest", [] { Variant(922337203685477.6).ToCurrency(); }, 6},
      {"CCur just past the smallest", [] { Variant(-922337203685477.7).ToCurrency(); }, 6},
      {"CSng overflow", [] { Variant(3.5e38).ToSingle(); }, 6},
      {"CSng negative overflow", [] { Variant(-3.5e38).ToSingle(); }, 6},
      {"CSng of big text", [] { Variant("1E+39").ToSingle(); }, 6},
      {"CSng infinity", [] { Variant(std::numeric_limits<double>::infinity()).ToSingle(); }, 6},
      {"object required", [] { Variant(5).ToObject(); }, 424},
  };
  for (const auto& c : cases) EXPECT_EQ(RaisedNumber(c.call), c.want) << c.what;
}

// Text is read with its currency sign, thousands separators and surrounding blanks, and
// parentheses make it negative, so "(5)" is -5. True is -1, as in every numeric conversion here.
TEST(Conversions, CDblReadsLocaleNumbers) {
  struct Case {
    Variant v;
    double want;
  } cases[] = {
      {"1.5e3", 1500},     {"  -2.25 ", -2.25}, {"$1,234.50", 1234.5}, {"(5)", -5},
      {"&H10", 16},        {".5", 0.5},         {true, -1},            {Variant(), 0},
      {On(2024, 1, 31), 45322},  {"1/31/2024", 45322},  // date text gives its serial
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(c.v.ToDouble(), c.want) << c.v.Text();
}

// The words are taken in either case and with blanks around them; other text must read as a
// number. Nonzero means True without rounding first, so 0.001 is True although CLng would make it
// 0.
TEST(Conversions, CBool) {
  struct Case {
    Variant v;
    bool want;
  } cases[] = {
      {"True", true}, {" false ", false}, {"TRUE", true}, {"0", false}, {"-1", true}, {"2.5", true},
      {0.0, false},   {0.001, true},      {Variant(), false}, {std::int32_t{7}, true},
  };
  for (const auto& c : cases) EXPECT_EQ(c.v.ToBool(), c.want) << c.v.Text();
}

// A number is a count of days with the time as its fraction, so 45322.5 is noon on 1/31/2024.
// Numeric text is read the same way, and True, being -1, becomes the day with serial -1.
TEST(Conversions, CDate) {
  struct Case {
    Variant v;
    Date want;
  } cases[] = {
      {"2024-01-31", On(2024, 1, 31)},
      {"1/31/2024 13:05", On(2024, 1, 31, 13, 5)},
      {"January 31, 2024", On(2024, 1, 31)},
      {45322.5, On(2024, 1, 31, 12)},
      {"45322", On(2024, 1, 31)},
      {true, Date{-1}},
  };
  // Serials are compared with a tolerance of a few units in the last place, because a time such as
  // 13:05 is a fraction of a day that a double cannot hold exactly.
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(c.v.ToDate().serial, c.want.serial) << c.v.Text();
}

TEST(Conversions, TextThatIsNoDate) {
  // IsDate answers False for these and does not raise. Some have the shape of a date but name a
  // day, hour or minute that does not exist, such as 2/30 or 13:61.
  for (const char* text : {"1..2", "2/30/2024", "13:61", "25:00", "Smith", "1/2/3/4", ""}) {
    EXPECT_FALSE(vb::IsDate(Variant(text))) << text;
  }
  // Accepted forms include the # marks of a date literal, a time with no day and a month with no
  // day.
  for (const char* text : {"#1/2/2024#", "31 Jan 2024", "12:00 PM", "2024-01-31T10:00:00", "Jan 2024"}) {
    EXPECT_TRUE(vb::IsDate(Variant(text))) << text;
  }
}

// The last day counts in full: 2958465.5 is larger than the last whole serial yet still valid. The
// first refused serials, 2958466 and -657435, are among the error cases above.
TEST(Conversions, DatesAtTheEdgesOfTheRange) {
  EXPECT_DOUBLE_EQ(Variant("2958465.5").ToDate().serial, 2958465.5);  // 12/31/9999 noon
  EXPECT_DOUBLE_EQ(Variant("-657434").ToDate().serial, -657434);      // 1/1/100
}

TEST(Conversions, CSngRoundsToTheNearestSingle) {
  EXPECT_EQ(Variant(0.1).ToSingle(), 0.1f);
  // As a double, 3.4028235E+38 is slightly above the largest Single and only rounds to it.
  // Checking the range before rounding would wrongly report an overflow here.
  EXPECT_EQ(Variant("3.4028235E+38").ToSingle(), std::numeric_limits<float>::max());
  EXPECT_EQ(Variant(-3.4028235e38).ToSingle(), -std::numeric_limits<float>::max());
  EXPECT_EQ(Variant(1.5f).ToSingle(), 1.5f);
}

TEST(Conversions, CCurKeepsFourDecimals) {
  // The scaled field holds the amount times 10,000 as an integer: 1.23456 becomes 12345.6 and
  // rounds to 12346.
  EXPECT_EQ(Variant(1.23456).ToCurrency().scaled, 12346);
  EXPECT_EQ(Variant(-1.23456).ToCurrency().scaled, -12346);
  EXPECT_EQ(Variant("12.5").ToCurrency().scaled, 125000);
  // The smallest Currency is a power of two, exactly a double.
  EXPECT_EQ(Variant(-922337203685477.5808).ToCurrency().scaled, std::numeric_limits<std::int64_t>::min());
}

// ----- comparison -----

constexpr auto L = CompareResult::Less;
constexpr auto E = CompareResult::Equal;
constexpr auto G = CompareResult::Greater;
// Comparing with Null is neither less, equal nor greater, so it needs an outcome of its own, even
// for Null against Null.
constexpr auto N = CompareResult::Null;

TEST(VariantCompare, MixedTypes) {
  struct Case {
    Variant a, b;
    // True compares texts without regard to case, False by their byte values. Empty takes the side
    // of what it meets: it equals 0 next to a number and "" next to a text.
    bool text;
    CompareResult want;
  } cases[] = {
      {5, "5", false, E},                 // numeric text compares as a number
      {5, "10", false, L},                // ... not as text, where "10" < "5"
      {"10", 5, false, G},
      {"abc", 5, false, G},               // other text sorts after numbers
      {5, "abc", false, L},
      {"10", "5", false, L},              // two texts compare as text
      {Variant(), 0, false, E},
      {Variant(), "", false, E},
      {Variant(), "a", false, L},
      {Variant(), Variant(), false, E},
      {Variant::Null(), 1, false, N},
      {"x", Variant::Null(), false, N},
      {Variant::Null(), Variant::Null(), false, N},
      {"a", "A", false, G},
      {"a", "A", true, E},
      {"apple", "Banana", false, G},      // binary: "B" (66) < "a" (97)
      {"apple", "Banana", true, L},
      {std::int32_t{1}, 1.0, false, E},
      {std::int16_t{2}, 1.5f, false, G},
      {true, -1, false, E},
      {Currency::FromDouble(1.5), 1.5, false, E},
      {Variant::LongLong(9007199254740993), Variant::LongLong(9007199254740992), false, G},  // beyond double precision
      {On(2024, 1, 31), "1/31/2024", false, E},
      {On(2024, 1, 31), 45323.0, false, L},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Compare(c.a, c.b, c.text), c.want)
        << TypeNameOf(c.a) << " " << c.a.Text() << " vs " << TypeNameOf(c.b) << " " << c.b.Text();
  }
}

// Compare's outcomes are reduced to a bool here, and its Null outcome becomes false, so two Nulls
// are not equal. Case counts unless the third argument is true.
TEST(VariantCompare, VbEqualsTreatsNullAsNotEqual) {
  EXPECT_TRUE(VbEquals(1, "1"));
  EXPECT_TRUE(VbEquals("Smith", "SMITH", true));
  EXPECT_FALSE(VbEquals("Smith", "SMITH"));
  EXPECT_FALSE(VbEquals(Variant::Null(), Variant::Null()));
  // An array cannot be compared, not even an empty one: it raises a type mismatch instead of
  // giving an outcome.
  EXPECT_EQ(RaisedNumber([] { Compare(Variant::MakeArray({}), 1); }), 13);
}

}  // namespace
}  // namespace qv
