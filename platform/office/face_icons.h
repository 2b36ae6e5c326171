#pragma once
// What a button's face looks like on this platform: the faces the client's
// built-in commands and the add-in use, by face number, and the picture
// files the add-in ships, each as the name of an icon of a freedesktop
// icon theme (the Icon Naming Specification's names, as the Debian
// package adwaita-icon-theme provides them). Front ends draw the icon of
// that name from the desktop's theme; this table is the one place that
// says which icon stands for which face.
#include <cstdint>
#include <string_view>

namespace qv::office {

// The icon shown for a face number no row names: visibly a missing
// picture, never mistaken for a command.
inline constexpr std::string_view kUnknownFaceIcon = "image-missing";

// The icon name of a face number; the empty text for 0 (no face) and for
// a face number the table does not hold.
std::string_view FaceIconName(std::int32_t faceId);
// The icon name of a picture file the add-in pastes as a face ("QVabout.bmp",
// compared without regard to case and to any folder before the name); the
// empty text for any other file.
std::string_view PictureFileIconName(std::string_view file);

}  // namespace qv::office
