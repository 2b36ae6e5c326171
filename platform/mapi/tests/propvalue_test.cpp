/*
 * Checks how property values are written, read and kept: bytes as hex text, property-set GUIDs and
 * CDO names, values converted to and from variants, and a map of values by tag. Conversions are
 * run out and back, and the hex tests also build their expected text with snprintf, so that an
 * error shared by writer and reader cannot cancel itself out. Refusal shows in two ways: a false
 * or empty answer from TryFromHex and the parse functions, and an AutomationError from the rest.
 * The last test feeds the same values to two maps, one through Set and one through SetInOrder, and
 * compares what they hold.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/mapi/errors.h"
#include "platform/mapi/guid.h"
#include "platform/mapi/propmap.h"
#include "platform/mapi/propvalue.h"

namespace qv::mapi {
namespace {

TEST(Hex, RoundTripsAndRejectsMalformedText) {
  EXPECT_EQ(ToHex({0x0A, 0xFF}), "0AFF");
  EXPECT_EQ(ToHex({}), "");
  Bytes every;
  for (int i = 0; i < 256; ++i) every.push_back(static_cast<std::uint8_t>(i));
  const std::string text = ToHex(every);
  // Must hold before the substr calls below: substr(506) throws on a shorter text. Offset 506 is
  // byte 253 (0xFD), so the tail shows the last three bytes.
  ASSERT_EQ(text.size(), 512u);
  EXPECT_EQ(text.substr(0, 6), "000102");
  EXPECT_EQ(text.substr(506), "FDFEFF");
  // Every byte as its two upper-case digits, in its place.
  for (int i = 0; i < 256; ++i) {
    char expected[3];
    std::snprintf(expected, sizeof expected, "%02X", i);
    EXPECT_EQ(text.substr(static_cast<std::size_t>(2 * i), 2), expected) << i;
  }
  Bytes back;
  ASSERT_TRUE(TryFromHex(text, back));
  EXPECT_EQ(back, every);
  Bytes b;
  ASSERT_TRUE(TryFromHex("0aff", b));
  EXPECT_EQ(b, (Bytes{0x0A, 0xFF}));
  // "0" and "ABC" have an odd number of digits, "0G" fails on its second digit and "zz" on both.
  for (const char* bad : {"0", "0G", "zz", "ABC"}) {
    EXPECT_FALSE(TryFromHex(bad, b)) << bad;
    try {
      // Where TryFromHex answers false, FromHexId raises, so the line after it is reached only
      // when the bad text was accepted.
      FromHexId(bad);
      ADD_FAILURE() << bad;
    } catch (const AutomationError& e) {
      EXPECT_EQ(e.Number(), err::INVALID_ENTRYID) << bad;
    }
  }
}

// Every byte value at every place of IDs of several lengths is written as
// its own two digits and read back from them in either case (a table of
// digit values); any byte that is no hex digit, at any place, refuses the
// text.
TEST(Hex, EveryByteAtEveryPlaceReadsBackInEitherCase) {
  // Expected text comes from snprintf rather than ToHex; the lower-case form is the one given to
  // TryFromHex below, since ToHex writes upper case only.
  auto digits = [](const Bytes& bytes, bool lower) {
    std::string text;
    for (std::uint8_t b : bytes) {
      char pair[3];
      std::snprintf(pair, sizeof pair, lower ? "%02x" : "%02X", b);
      text += pair;
    }
    return text;
  };
  for (std::size_t length = 1; length <= 13; ++length) {
    for (std::size_t at = 0; at < length; ++at) {
      for (int value = 0; value < 256; ++value) {
        Bytes bytes;
        for (std::size_t i = 0; i < length; ++i) {
          // The byte under test sits among neighbours that differ from one another, so a byte
          // written to the wrong place shows. The filler wraps at 256: place 4 gives 90 + 148 =
          // 238, place 5 gives 275, stored as 19.
          bytes.push_back(static_cast<std::uint8_t>(i == at ? value : static_cast<int>(0x5A + 37 * i)));
        }
        // ASSERT ends the test at the first mismatch; the loops make 91 pairs of length and place
        // with 256 values each, 23296 rounds in all.
        ASSERT_EQ(ToHex(bytes), digits(bytes, false)) << value << " at " << at << " of " << length;
        Bytes back;
        ASSERT_TRUE(TryFromHex(digits(bytes, true), back));
        ASSERT_EQ(back, bytes);
      }
    }
  }
  // 22 characters, an even number, so a refusal below can only come from the replaced character
  // and not from the length.
  const std::string good = "0123456789abcdefABCDEF";
  for (std::size_t at = 0; at < good.size(); ++at) {
    for (int c = 0; c < 256; ++c) {
      std::string text = good;
      // With c = 0 the text holds a null character but keeps its length of 22, so a reader that
      // stopped at the null would be caught. Values from 128 up may be negative as char.
      text[at] = static_cast<char>(c);
      const bool digit = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
      Bytes back;
      EXPECT_EQ(TryFromHex(text, back), digit) << c << " at " << at;
    }
  }
}

TEST(Guid, ReadsBothSpellingsOfAPropertySet) {
  auto dashed = Guid::Parse("{00062004-0000-0000-C000-000000000046}");
  // The raw spelling lists the bytes as they lie in memory, with the first three fields
  // little-endian: 00062004 becomes 04200600, while C000 and what follows keep their order.
  auto raw = Guid::Parse("{0420060000000000C000000000000046}");
  ASSERT_TRUE(dashed && raw);
  EXPECT_EQ(*dashed, *raw);
  EXPECT_EQ(*dashed, psets::PSETID_Address);
  EXPECT_EQ(dashed->ToRawHex(), "0420060000000000C000000000000046");
  EXPECT_EQ(psets::PS_PUBLIC_STRINGS.ToString(), "{00020329-0000-0000-C000-000000000046}");
  EXPECT_FALSE(Guid::Parse("{0420-not-a-guid}"));
}

TEST(Guid, ParsesTheCdoNamesOfNamedProperties) {
  // Only one of lid and name counts in a row: lid when isId is true, name otherwise. The number
  // may stand before or after the braces, and a set without a name, or a name without a set, is
  // refused.
  struct Case {
    const char* text;
    bool ok;
    bool isId;
    std::uint32_t lid;
    const char* name;
  };
  const Case cases[] = {
      {"{0420060000000000C000000000000046}0x8083", true, true, 0x8083, ""},
      {"0x8005{0420060000000000C000000000000046}", true, true, 0x8005, ""},
      {"{00020329-0000-0000-C000-000000000046}qvLinks", true, false, 0, "qvLinks"},
      {"{0420060000000000C000000000000046}", false, false, 0, ""},
      {"plainName", false, false, 0, ""},
      {"{broken}x", false, false, 0, ""},
  };
  for (const auto& c : cases) {
    auto n = ParseCdoName(c.text);
    // Stops here on a wrong answer, because n is dereferenced below and must hold a value by then.
    ASSERT_EQ(n.has_value(), c.ok) << c.text;
    if (!c.ok) continue;
    EXPECT_EQ(n->IsId(), c.isId) << c.text;
    if (c.isId) {
      EXPECT_EQ(n->Lid(), c.lid) << c.text;
    }
    else EXPECT_EQ(n->Text(), c.name) << c.text;
  }
}

TEST(PropValue, ConvertsToAndFromVariantsByType) {
  // The type asked for decides the variant that comes back, not the type put in: the text "7"
  // stored as PT_I2 returns as an Integer, and VbEquals still finds it equal to "7".
  struct Case {
    PropType type;
    Variant in;
    VarType out;
  };
  const Case cases[] = {
      {PT_LONG, Variant::Long(42), VarType::Long},
      {PT_I2, Variant("7"), VarType::Integer},
      {PT_BOOLEAN, Variant(true), VarType::Boolean},
      {PT_DOUBLE, Variant(2.5), VarType::Double},
      {PT_SYSTIME, Variant(Date{45000.5}), VarType::Date},
      {PT_STRING8, Variant("text"), VarType::String},
      {PT_UNICODE, Variant("t\xC3\xA9xt"), VarType::String},
      {PT_CURRENCY, Variant(Currency{12345}), VarType::Currency},
  };
  for (const auto& c : cases) {
    PropValue v = FromVariant(c.in, c.type);
    EXPECT_EQ(v.Type(), c.type);
    Variant back = ToVariant(v, BinaryForm::HexText);
    EXPECT_EQ(back.Type(), c.out) << c.type;
    EXPECT_TRUE(VbEquals(back, c.in)) << c.type;
  }
}

TEST(PropValue, BinarySurfacesAsHexForCdoAndAsBytesForSafeItems) {
  PropValue v = FromVariant(Variant("00ff10"), PT_BINARY);
  EXPECT_EQ(v.Bin(), (Bytes{0x00, 0xFF, 0x10}));
  EXPECT_EQ(ToVariant(v, BinaryForm::HexText).AsString(), "00FF10");
  Variant arr = ToVariant(v, BinaryForm::ByteArray);
  ASSERT_TRUE(arr.IsArray());
  EXPECT_EQ(arr.AsArray().UBound(), 2);
  // The byte 0xFF comes back as 255 and not -1, so the elements are unsigned. UBound is 2 for
  // three bytes, as the array counts from 0.
  EXPECT_EQ(arr.AsArray().data[1].ToLong(), 255);
  EXPECT_EQ(FromVariant(arr, PT_BINARY), v);
}

TEST(PropValue, MultiValuedRoundTripAndBadValuesRaise) {
  PropValue mv = FromVariant(Variant::MakeArray({Variant("a"), Variant(), Variant("c")}), PT_MV_STRING8);
  ASSERT_EQ(mv.Values().size(), 3u);
  EXPECT_EQ(mv.Values()[1].Str(), "");  // an empty element becomes empty text
  // Runs f and expects an AutomationError with exactly this number; any other exception type
  // passes through and fails the test.
  auto expectError = [](auto f, std::int32_t number) {
    try {
      f();
      ADD_FAILURE() << "no error";
    } catch (const AutomationError& e) {
      EXPECT_EQ(e.Number(), number);
    }
  };
  expectError([] { FromVariant(Variant("abc"), PT_LONG); }, qv::err::TypeMismatch);
  expectError([] { FromVariant(Variant("xyz"), PT_BINARY); }, qv::err::TypeMismatch);
  // 1 << 20 is 1048576, far past 32767, the top of a 16-bit integer. It is a valid number, hence
  // Overflow and not TypeMismatch.
  expectError([] { FromVariant(Variant(std::int32_t{1} << 20), PT_I2); }, qv::err::Overflow);
  // A Single holds no infinity: past its range is overflow, as CSng says.
  expectError([] { FromVariant(Variant(3.5e38), PT_R4); }, qv::err::Overflow);
  // The largest finite Single is about 3.4028e38, so 3.5e38 lies just outside on either side.
  expectError([] { FromVariant(Variant(-3.5e38), PT_R4); }, qv::err::Overflow);
  expectError([] { FromVariant(Variant(1e300), PT_CURRENCY); }, qv::err::Overflow);
  // Null raises, unlike the Empty element above, which turned into empty text.
  expectError([] { FromVariant(Variant::Null(), PT_STRING8); }, qv::err::InvalidUseOfNull);
}

TEST(PropMap, ReadsByTypeAsMapiDoes) {
  PropMap m;
  // The upper 16 bits of a tag are the property id (0x0037) and the lower 16 its type (0x001F).
  // The map holds one value per id, and the two text types answer for each other.
  m.Set(0x0037001F, PropValue::String("subject"));  // written as Unicode
  EXPECT_EQ(m.Get(tags::PR_SUBJECT)->Str(), "subject");  // read as PT_STRING8
  EXPECT_EQ(m.Get(0x00370000)->Str(), "subject");        // PT_UNSPECIFIED
  EXPECT_FALSE(m.Get(0x00370003));                       // another type: not found
  m.Set(0x00370003, PropValue::Long(3));                 // replaces the id
  EXPECT_FALSE(m.Get(tags::PR_SUBJECT));
  // The tag says text and the value is a number: Set refuses the pair instead of following either
  // one.
  EXPECT_THROW(m.Set(tags::PR_SUBJECT, PropValue::Long(1)), AutomationError);
}

// Values in the order the store reads them and out of it: SetInOrder
// leaves the map as Set leaves it, and raises where Set raises.
struct SetInOrderCase {
  const char* name;
  // Applied in this order, and a value that raises does not end the sequence, so later values meet
  // the map as the failure left it.
  std::vector<std::pair<PropTag, PropValue>> values;
};

class PropMapSetInOrder : public ::testing::TestWithParam<SetInOrderCase> {};

TEST_P(PropMapSetInOrder, LeavesTheMapAsSetLeavesIt) {
  PropMap plain, ordered;
  for (const auto& [tag, value] : GetParam().values) {
    // Kept per value, so that a mismatch names the tag at which the two maps parted.
    bool plainRaised = false, orderedRaised = false;
    try {
      plain.Set(tag, value);
    } catch (const AutomationError&) {
      plainRaised = true;
    }
    try {
      ordered.SetInOrder(tag, value);
    } catch (const AutomationError&) {
      orderedRaised = true;
    }
    EXPECT_EQ(plainRaised, orderedRaised) << std::hex << tag;
  }
  // Compares the stored contents first; the loop below then asks by tag and by id, which would
  // show an entry that is present but cannot be found.
  EXPECT_EQ(plain.Raw(), ordered.Raw());
  for (const auto& [tag, value] : GetParam().values) {
    EXPECT_EQ(plain.Get(tag), ordered.Get(tag)) << std::hex << tag;
    EXPECT_EQ(plain.Find(IdOf(tag)), ordered.Find(IdOf(tag))) << std::hex << tag;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Orders, PropMapSetInOrder,
    ::testing::Values(
        SetInOrderCase{"ascending",
                       {{tags::PR_MESSAGE_CLASS, PropValue::String("IPM.Note")},
                        {tags::PR_SUBJECT, PropValue::String("s")},
                        {0x8001001E, PropValue::String("a;b;")},
                        {0x80020003, PropValue::Long(2)}}},
        SetInOrderCase{"descending",
                       {{0x80020003, PropValue::Long(2)},
                        {tags::PR_SUBJECT, PropValue::String("s")},
                        {tags::PR_MESSAGE_CLASS, PropValue::String("IPM.Note")}}},
        SetInOrderCase{"one id under two types",
                       {{0x80010003, PropValue::Long(1)}, {0x8001001E, PropValue::String("x")}}},
        SetInOrderCase{"the same tag twice",
                       {{tags::PR_SUBJECT, PropValue::String("a")}, {tags::PR_SUBJECT, PropValue::String("b")}}},
        SetInOrderCase{"unicode tag",
                       {{tags::PR_MESSAGE_CLASS, PropValue::String("c")}, {0x0037001F, PropValue::String("u")}}},
        SetInOrderCase{"value of another type",
                       {{tags::PR_MESSAGE_CLASS, PropValue::String("c")}, {tags::PR_SUBJECT, PropValue::Long(1)}}},
        SetInOrderCase{"untyped tag",
                       {{tags::PR_MESSAGE_CLASS, PropValue::String("c")}, {0x00370000, PropValue::String("s")}}}),
    [](const ::testing::TestParamInfo<SetInOrderCase>& order) {
      // Test names may not hold spaces, so "one id under two types" becomes
      // "one_id_under_two_types". Two cases must not end up with the same name.
      std::string name = order.param.name;
      for (char& c : name) {
        // The cast matters where char is signed: isalnum is undefined for negative values other
        // than EOF.
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

}  // namespace
}  // namespace qv::mapi
