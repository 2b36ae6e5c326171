/*
 * Checks that field values survive the trip between text and value, and that text outside a type's
 * form or range is refused. The parsers refuse by returning false while ValueFromText raises an
 * AutomationError, so the tests look for both. The last test compares ValueIsItsText with what
 * ValueFromText does to a set of sample texts, so that the two cannot drift apart unnoticed.
 */
#include "platform/ado/value_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/ado/constants.h"
#include "platform/ado/field_def.h"
#include "platform/automation/error.h"

#include "platform/automation/vbruntime.h"

namespace qv::ado {
namespace {

TEST(ValueText, DatesReadAndWriteTheIsoForms) {
  struct Case {
    const char* text;
    int year, month, day, hour, minute, second;
  };
  const Case cases[] = {
      {"2021-12-02T00:00:00", 2021, 12, 2, 0, 0, 0},
      {"1899-12-30T13:05:09", 1899, 12, 30, 13, 5, 9},
      {"1898-01-01T06:00:00", 1898, 1, 1, 6, 0, 0},  // negative serial, time stays positive
      {"9999-12-31T23:59:59", 9999, 12, 31, 23, 59, 59},
      {"0100-01-01T00:00:00", 100, 1, 1, 0, 0, 0},
      {"2024-02-29T12:00:00", 2024, 2, 29, 12, 0, 0},
  };
  for (const Case& c : cases) {
    Date d;
    ASSERT_TRUE(ParseIsoDateTime(c.text, d)) << c.text;
    vb::DateParts p = vb::Split(d);
    EXPECT_EQ(p.year, c.year) << c.text;
    EXPECT_EQ(p.month, c.month) << c.text;
    EXPECT_EQ(p.day, c.day) << c.text;
    EXPECT_EQ(p.hour, c.hour) << c.text;
    EXPECT_EQ(p.minute, c.minute) << c.text;
    EXPECT_EQ(p.second, c.second) << c.text;
    EXPECT_EQ(DateTimeText(d), c.text);
  }
}

TEST(ValueText, DateFormsWithZonesSpacesAndFractions) {
  Date d;
  ASSERT_TRUE(ParseIsoDateTime("2008-01-25T13:04:00Z", d));
  EXPECT_EQ(DateTimeText(d), "2008-01-25T13:04:00");
  ASSERT_TRUE(ParseIsoDateTime("2008-01-25 13:04", d));
  EXPECT_EQ(DateTimeText(d), "2008-01-25T13:04:00");
  // The offset is read but not applied: the hour stays 13 rather than moving to 11, and the
  // fraction comes back.
  ASSERT_TRUE(ParseIsoDateTime("2008-01-25T13:04:00.250+02:00", d));
  EXPECT_EQ(DateTimeText(d), "2008-01-25T13:04:00.250");
  ASSERT_TRUE(ParseIsoDateTime("2008-01-25", d));
  EXPECT_EQ(DateOnlyText(d), "2008-01-25");
  ASSERT_TRUE(ParseIsoDateTime("18:30:05", d));
  EXPECT_EQ(TimeOnlyText(d), "18:30:05");
  // In order: an empty text, month 13, a day past February's 29 in leap year 2008, a year below
  // 100, hour 25, a stray last character, a form with slashes, and an offset without two-digit
  // hours and minutes.
  for (const char* bad : {"", "2008-13-01", "2008-02-30", "0099-01-01", "2008-01-25T25:00", "2008-01-25X", "1/2/2008",
                          "2008-01-25T13:04:00+2"}) {
    EXPECT_FALSE(ParseIsoDateTime(bad, d)) << bad;
  }
}

TEST(ValueText, CurrencyKeepsFourDecimalsExactly) {
  // scaled is the amount times 10000. written differs from text where trailing zeros or an
  // exponent go, as 1.50000 comes back as 1.5.
  struct Case {
    const char* text;
    std::int64_t scaled;
    const char* written;
  };
  const Case cases[] = {
      {"12.12", 121200, "12.12"},    {"-3", -30000, "-3"},          {"0.0001", 1, "0.0001"},
      {"922337203685477.5807", 9223372036854775807LL, "922337203685477.5807"},
      {"1.50000", 15000, "1.5"},     {"1E+2", 1000000, "100"},
      {"-922337203685477.5808", std::numeric_limits<std::int64_t>::min(), "-922337203685477.5808"},
  };
  for (const Case& c : cases) {
    Currency cur;
    ASSERT_TRUE(ParseCurrency(c.text, cur)) << c.text;
    EXPECT_EQ(cur.scaled, c.scaled) << c.text;
    EXPECT_EQ(CurrencyText(cur), c.written) << c.text;
  }
  Currency cur;
  EXPECT_FALSE(ParseCurrency("1.00001", cur));
  EXPECT_FALSE(ParseCurrency("abc", cur));
  // The whole part fits, the fraction takes it past the range: refused,
  // never read with the other sign.
  for (const char* outside : {"922337203685477.5808", "922337203685477.9999", "-922337203685477.5809",
                              "-922337203685477.9999", "922337203685478", "1E+15"}) {
    EXPECT_FALSE(ParseCurrency(outside, cur)) << outside << " read as " << cur.scaled;
  }
}

TEST(ValueText, ValuesPastTheirTypesRangeAreRefused) {
  struct Case {
    int type;
    const char* text;
  };
  const Case cases[] = {
      {adCurrency, "922337203685477.9999"}, {adCurrency, "-922337203685477.5809"},
      {adSingle, "3.5e38"},                 {adSingle, "-1e39"},
      {adSmallInt, "32768"},                {adDouble, "1e400"},
  };
  for (const Case& c : cases) {
    FieldDef def;
    def.name = "F";
    def.type = c.type;
    try {
      // Getting past this line means the text was accepted, which is the failure here. The
      // expected path is the catch, where the message must quote the refused text.
      Variant v = ValueFromText(def, c.text);
      ADD_FAILURE() << c.text << " read as " << v.Text();
    } catch (const AutomationError& e) {
      EXPECT_NE(e.Description().find(c.text), std::string::npos) << e.Description();
    }
  }
  FieldDef single;
  single.type = adSingle;
  // The largest Single must still be read, so the range check may not refuse its rounded decimal
  // text.
  EXPECT_EQ(ValueFromText(single, "3.4028235E+38").ToSingle(), std::numeric_limits<float>::max());
}

TEST(ValueText, GuidsAreNormalised) {
  std::string g;
  ASSERT_TRUE(NormalizeGuid("8ac68d3d-8a09-4403-8860-d0e494bbe894", g));
  EXPECT_EQ(g, "{8AC68D3D-8A09-4403-8860-D0E494BBE894}");
  ASSERT_TRUE(NormalizeGuid("{8AC68D3D-8A09-4403-8860-D0E494BBE894}", g));
  // One digit short gives 37 characters with the braces. The next text has the right length but a
  // digit where the first dash belongs.
  EXPECT_FALSE(NormalizeGuid("{8AC68D3D-8A09-4403-8860-D0E494BBE89}", g));
  EXPECT_FALSE(NormalizeGuid("8AC68D3D08A09-4403-8860-D0E494BBE894", g));
}

TEST(ValueText, BinaryAsHexAndBase64) {
  std::string bytes;
  ASSERT_TRUE(ParseHex("00ff10Ab", bytes));
  // The length is passed because the first byte is zero, which would otherwise end the string at
  // once.
  EXPECT_EQ(bytes, std::string("\x00\xff\x10\xab", 4));
  EXPECT_EQ(HexText(bytes), "00ff10ab");
  EXPECT_FALSE(ParseHex("0", bytes));
  EXPECT_FALSE(ParseHex("zz", bytes));
  ASSERT_TRUE(ParseBase64("AP8Qqw==", bytes));
  EXPECT_EQ(bytes, std::string("\x00\xff\x10\xab", 4));
  std::string back;
  ASSERT_TRUE(VariantToBytes(BytesToVariant(bytes), back));
  EXPECT_EQ(back, bytes);
}

TEST(ValueText, ValueIsItsTextExactlyWhereReadingGivesTheTextBack) {
  // Rows read from a document keep such values as text until they are
  // used, so the two must agree for every type.
  const std::vector<std::string> texts = {"12", "abc", "", "2024-01-01", "{8ac68d3d-8a09-4403-8860-d0e494bbe894}", "00ff", "1"};
  int kept = 0;
  for (int type = 0; type < 256; ++type) {
    if (!IsKnownType(type)) continue;
    FieldDef def;
    def.type = type;
    // One text that raises or comes back changed settles the type as not its text, so the samples
    // must hold at least one such text for each converting type.
    bool allGiveTheText = true;
    for (const std::string& text : texts) {
      try {
        Variant v = ValueFromText(def, text);
        allGiveTheText = allGiveTheText && v.IsString() && v.AsString() == text;
      } catch (const AutomationError&) {
        allGiveTheText = false;
      }
    }
    EXPECT_EQ(ValueIsItsText(def), allGiveTheText) << TypeName(type);
    kept += ValueIsItsText(def) ? 1 : 0;
  }
  // Guards against a run in which no type at all is kept as text.
  EXPECT_GT(kept, 0);
}

}  // namespace
}  // namespace qv::ado
