// The OLE standard font by name: Bold and Weight follow each other, sizes
// outside the font's range are refused.
#include "platform/automation/std_font.h"

#include <gtest/gtest.h>

#include "platform/automation/error.h"

namespace qv {
namespace {

TEST(StdFontTest, BoldAndWeightFollowEachOther) {
  auto font = std::make_shared<StdFont>();
  Variant f(font);
  EXPECT_EQ(GetMember(f, "Name").ToString(), "MS Sans Serif");
  EXPECT_DOUBLE_EQ(GetMember(f, "Size").ToDouble(), 8.25);
  EXPECT_FALSE(GetMember(f, "Bold").ToBool());
  struct WeightCase {
    std::int32_t weight;
    bool bold;
  };
  for (const WeightCase& c : {WeightCase{400, false}, WeightCase{550, false}, WeightCase{551, true},
                              WeightCase{700, true}, WeightCase{900, true}}) {
    LetMember(f, "Weight", Variant(c.weight));
    EXPECT_EQ(GetMember(f, "Bold").ToBool(), c.bold) << c.weight;
  }
  LetMember(f, "Bold", Variant(false));
  EXPECT_EQ(GetMember(f, "Weight").ToLong(), 400);
  LetMember(f, "Bold", Variant(true));
  EXPECT_EQ(GetMember(f, "Weight").ToLong(), 700);
}

TEST(StdFontTest, SizesOutsideTheRangeAreRefused) {
  auto font = std::make_shared<StdFont>();
  Variant f(font);
  LetMember(f, "Size", Variant(12.5));
  EXPECT_DOUBLE_EQ(font->size, 12.5);
  for (double bad : {-1.0, 3276.8}) {
    try {
      LetMember(f, "Size", Variant(bad));
      ADD_FAILURE() << bad;
    } catch (const AutomationError& e) {
      EXPECT_EQ(e.Number(), 380);
    }
  }
  EXPECT_DOUBLE_EQ(font->size, 12.5) << "a refused size changes nothing";
}

}  // namespace
}  // namespace qv
