// The named factories give each VB type, whatever C++ integer type the value
// comes in; a C++ long cannot become a Variant without saying which.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

#include "platform/automation/variant.h"

namespace qv {
namespace {

// A long is 64 bits on this platform and 32 on Windows; letting it pick a VB
// type by itself made Long values into LongLongs. None of these compile.
static_assert(!std::is_constructible_v<Variant, long>);
static_assert(!std::is_constructible_v<Variant, long long>);
static_assert(!std::is_constructible_v<Variant, unsigned long>);
static_assert(!std::is_constructible_v<Variant, unsigned long long>);
static_assert(!std::is_constructible_v<Variant, unsigned int>);
static_assert(!std::is_convertible_v<long, Variant>);
static_assert(!std::is_convertible_v<std::size_t, Variant>);
// The types VB code means stay implicit.
static_assert(std::is_convertible_v<std::int32_t, Variant>);
static_assert(std::is_convertible_v<std::int16_t, Variant>);
static_assert(std::is_convertible_v<double, Variant>);

TEST(VariantFactories, EachGivesItsVbType) {
  struct Case {
    Variant v;
    VarType type;
    const char* typeName;
    const char* text;
  } cases[] = {
      {Variant::Integer(-7), VarType::Integer, "Integer", "-7"},
      {Variant::Long(100000), VarType::Long, "Long", "100000"},
      {Variant::LongLong(std::int64_t{1} << 40), VarType::LongLong, "LongLong", "1099511627776"},
      {Variant::Byte(200), VarType::Byte, "Byte", "200"},
      {Variant::Boolean(true), VarType::Boolean, "Boolean", "True"},
      {Variant::Single(0.5f), VarType::Single, "Single", "0.5"},
      {Variant::Double(2.25), VarType::Double, "Double", "2.25"},
      {Variant::Currency(12.5), VarType::Currency, "Currency", "12.5"},
      {Variant::Currency(Currency{15000}), VarType::Currency, "Currency", "1.5"},
      {Variant::Date(2.0), VarType::Date, "Date", "1/1/1900"},
      {Variant::Date(Date{0.5}), VarType::Date, "Date", "12:00:00 PM"},
      {Variant::String("x"), VarType::String, "String", "x"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.v.Type(), c.type) << c.typeName;
    EXPECT_EQ(TypeNameOf(c.v), c.typeName);
    EXPECT_EQ(c.v.Text(), c.text) << c.typeName;
  }
}

TEST(VariantFactories, LongFromACppLongIsALong) {
  long fromCpp = 42;  // e.g. a count or a bound kept in a long
  Variant v = Variant::Long(fromCpp);
  EXPECT_EQ(v.Type(), VarType::Long);
  EXPECT_EQ(v.ToLong(), 42);
}

TEST(VariantFactories, LongLongKeepsAll64Bits) {
  const std::int64_t big = std::numeric_limits<std::int64_t>::max();
  Variant v = Variant::LongLong(big);
  EXPECT_EQ(v.ToLongLong(), big);
  ASSERT_NE(v.Get<std::int64_t>(), nullptr);
  EXPECT_EQ(*v.Get<std::int64_t>(), big);
}

TEST(VariantFactories, CurrencyFromAnAmountIsScaledByTenThousand) {
  Variant v = Variant::Currency(-3.1416);
  ASSERT_NE(v.Get<Currency>(), nullptr);
  EXPECT_EQ(v.Get<Currency>()->scaled, -31416);
}

}  // namespace
}  // namespace qv
