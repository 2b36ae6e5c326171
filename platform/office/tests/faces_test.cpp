// Faces move between buttons through the clipboard.
#include "platform/office/button.h"
#include "platform/office/test_support/office_fixture.h"

namespace qv::office::testing {
namespace {

class Faces : public OfficeTest {};

TEST_F(Faces, CopyFaceAndPasteFaceGoThroughTheClipboard) {
  auto explorer = Open(WindowKind::Explorer, "Contacts", "IPM.Contact");
  auto bar = explorer.bars->Bars()->Add("Quorvel", mso::BarTop, false, true);
  auto target = AddButton(bar, "QVL New");
  auto source = AsButton(FindById(explorer.bars, 1099));
  ASSERT_TRUE(source);
  EXPECT_TRUE(source->BuiltInFace());

  // The way the product borrows the clipboard: keep, copy, paste, restore.
  clipboard.SetText("the user's text");
  auto kept = clipboard.Save();
  source->CopyFace();
  EXPECT_FALSE(clipboard.GetText().has_value()) << "CopyFace empties the clipboard first";
  target->PasteFace();
  clipboard.Restore(kept);
  EXPECT_EQ(target->FaceId(), 1099);
  EXPECT_EQ(clipboard.GetText(), "the user's text");

  // A picture from a file.
  win::Picture bitmap{"BMP", "BM....", 16, 16};
  ASSERT_TRUE(clipboard.SetPicture(bitmap));
  target->PasteFace();
  EXPECT_EQ(target->FaceId(), 0);
  EXPECT_EQ(target->FacePicture(), bitmap);
  auto other = AddButton(bar, "QVL Help");
  clipboard.Clear();
  target->CopyFace();
  other->PasteFace();
  EXPECT_EQ(other->FacePicture(), bitmap);

  // A clipboard held by another program: nothing changes.
  source->SetFaceId(23);
  clipboard.SetLockedByOtherProgram(true);
  EXPECT_THROW(source->CopyFace(), AutomationError);
  EXPECT_THROW(other->PasteFace(), AutomationError);
  EXPECT_EQ(other->FacePicture(), bitmap);
  clipboard.SetLockedByOtherProgram(false);
  EXPECT_FALSE(source->BuiltInFace());
  source->SetBuiltInFace(true);
  EXPECT_EQ(source->FaceId(), 1099);
}

}  // namespace
}  // namespace qv::office::testing
