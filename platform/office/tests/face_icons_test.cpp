// The faces the client and the add-in use, as icon names of the desktop's
// icon theme.
#include "platform/office/face_icons.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace qv::office {
namespace {

TEST(FaceIcons, KnownFacesAndPictureFilesHaveAnIconAndOthersNone) {
  const struct {
    std::int32_t faceId;
    const char* icon;
  } faces[] = {
      {3, "document-save"}, {4, "document-print"}, {1099, "contact-new"}, {1106, "appointment-new"},
      {1757, "mail-message-new"}, {536, "list-remove"}, {7095, "mail-send-receive"}, {0, ""}, {-1, ""}, {2, ""},
      {99999, ""},
  };
  for (const auto& f : faces) EXPECT_EQ(FaceIconName(f.faceId), f.icon) << f.faceId;
  EXPECT_EQ(PictureFileIconName("QVabout.bmp"), "help-about");
  EXPECT_EQ(PictureFileIconName("/opt/quorvel/QVHELP.BMP"), "help-contents");
  EXPECT_EQ(PictureFileIconName("C:\\Quorvel\\QVexport.bmp"), "document-send");
  EXPECT_EQ(PictureFileIconName("other.bmp"), "");
  EXPECT_FALSE(kUnknownFaceIcon.empty());
}

// Every face the add-in's bars and the client's standard bars show has an
// icon: no button falls back to the missing-picture icon.
TEST(FaceIcons, TheFacesOfTheBarsAreAllInTheTable) {
  const std::set<std::int32_t> used = {3,   4,   18,  23,  24,   106,  144,  230,  231,  258,  281,  358,  478,
                                       523, 536, 607, 611, 642,  938,  990,  1016, 1099, 1100, 1106, 1713, 1757,
                                       1790, 1913, 1970, 1974, 1975, 1984, 1990, 1992, 1994, 1997, 2109, 2521};
  for (const std::int32_t face : used) EXPECT_FALSE(FaceIconName(face).empty()) << face;
}

}  // namespace
}  // namespace qv::office
