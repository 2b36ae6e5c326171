#pragma once
// The picture a command-bar button shows: the icon of the desktop's icon
// theme that the office layer's table names for its face number or for
// the picture file pasted onto it (platform/office/face_icons.h), else the
// pasted picture itself; a face the table does not know shows the theme's
// missing-picture icon.
#include <QIcon>
#include <string_view>

namespace qv::office {
class CommandBarButton;
}

namespace qv::host::gui {

// A null icon when the button has no face (FaceId 0 and nothing pasted).
QIcon ButtonFace(const office::CommandBarButton& button);

// The theme's icon of that name, found as Qt looks icons up in the
// desktop's theme (Adwaita or Breeze when the desktop names none): the
// full-colour icon, else the symbolic one. A null icon when the theme has
// neither.
QIcon ThemeFace(std::string_view iconName);

}  // namespace qv::host::gui
