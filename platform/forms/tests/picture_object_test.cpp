// LoadPicture as scripts and controls see it: a "Picture" object whose Type
// tells a bitmap from a cursor and whose size is in HIMETRIC.
#include <gtest/gtest.h>

#include <memory>

#include "platform/automation/error.h"
#include "platform/forms/picture_object.h"
#include "testing/source_tree.h"

namespace qv::forms {
namespace {

TEST(PictureObjectTest, TheHandCursorIsAnIconTypePictureWithItsSizeInHimetric) {
  const auto hand = LoadPicture(qv::testing::SourcePath("data/ie.cur"));
  const Variant v{ObjectPtr(hand)};
  EXPECT_EQ(TypeNameOf(v), "Picture");
  EXPECT_EQ(GetMember(v, "Type").ToLong(), 3);
  // 32 pixels at 96 to the inch: a third of an inch, 846.67 HIMETRIC.
  EXPECT_EQ(GetMember(v, "Width").ToLong(), 847);
  EXPECT_EQ(GetMember(v, "Height").ToLong(), 847);
  EXPECT_EQ(hand->Picture().hotSpotY, 0) << "the finger tip is on the top row";
}

TEST(PictureObjectTest, HimetricRoundsToTheNearestUnit) {
  const struct {
    std::int32_t pixels, himetric;
  } cases[] = {{0, 0}, {1, 26}, {3, 79}, {96, 2540}, {256, 6773}};
  for (const auto& c : cases) EXPECT_EQ(PictureObject::Himetric(c.pixels), c.himetric) << c.pixels;
}

TEST(PictureObjectTest, AMissingOrBrokenFileRaisesAndNoPictureIsMade) {
  EXPECT_THROW(
      {
        try {
          LoadPicture(qv::testing::SourcePath("data/no-such-cursor.cur"));
        } catch (const AutomationError& e) {
          EXPECT_EQ(e.Number(), 53);
          throw;
        }
      },
      AutomationError);
  EXPECT_THROW(
      {
        try {
          LoadPicture(qv::testing::SourcePath("data/folder-set/default-folder-set.xml"));
        } catch (const AutomationError& e) {
          EXPECT_EQ(e.Number(), 481);
          throw;
        }
      },
      AutomationError);
}

}  // namespace
}  // namespace qv::forms
