#include "platform/forms/picture_object.h"

#include "platform/windows/picture_file.h"

namespace qv::forms {

namespace {
constexpr std::int32_t kPictureHimetricPerInch = 2540;
constexpr std::int32_t kPicturePixelsPerInch = 96;
}  // namespace

int PictureObject::PictureType() const {
  if (picture_.format == "BMP") return 1;
  if (picture_.format == "CUR" || picture_.format == "ICO") return 3;
  return 0;
}

std::int32_t PictureObject::Himetric(std::int32_t pixels) {
  // Rounded to the nearest unit, as the system's conversion does.
  const std::int64_t scaled = static_cast<std::int64_t>(pixels) * kPictureHimetricPerInch;
  return static_cast<std::int32_t>((scaled + kPicturePixelsPerInch / 2) / kPicturePixelsPerInch);
}

const MemberTable& PictureObject::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<PictureObject>("Type", [](PictureObject& p) { return Variant::Integer(static_cast<std::int16_t>(p.PictureType())); },
                              nullptr);
    t.Property<PictureObject>("Width", [](PictureObject& p) { return Variant::Long(Himetric(p.Picture().width)); },
                              nullptr);
    t.Property<PictureObject>("Height", [](PictureObject& p) { return Variant::Long(Himetric(p.Picture().height)); },
                              nullptr);
    return t;
  }();
  return table;
}

std::shared_ptr<PictureObject> LoadPicture(const std::filesystem::path& path) {
  return std::make_shared<PictureObject>(win::LoadPicture(path.string()));
}

}  // namespace qv::forms
