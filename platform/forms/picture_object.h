#pragma once
// A loaded picture as scripts and controls hold it (the StdPicture that
// LoadPicture gives): type name "Picture"; `Type` 1 for a bitmap, 3 for an
// icon or cursor; `Width` and `Height` in HIMETRIC units (2540 to the inch,
// 96 pixels to the inch). A control's MouseIcon takes one; a cursor keeps
// its hot spot for the presenter that draws the pointer.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/automation/object.h"
#include "platform/windows/clipboard.h"

namespace qv::forms {

class PictureObject : public Object {
 public:
  explicit PictureObject(win::Picture picture) : picture_(std::move(picture)) {}
  std::string TypeName() const override { return "Picture"; }
  const MemberTable& Members() const override;

  const win::Picture& Picture() const { return picture_; }
  // 1 (bitmap), 3 (icon or cursor), 0 for anything else.
  int PictureType() const;
  // A length in pixels as HIMETRIC.
  static std::int32_t Himetric(std::int32_t pixels);

 private:
  win::Picture picture_;
};

// LoadPicture(path): the bitmap or cursor file as a picture object. Raises
// what win::LoadPicture raises (53 for a missing file, 481 for one that is
// no picture).
std::shared_ptr<PictureObject> LoadPicture(const std::filesystem::path& path);

}  // namespace qv::forms
