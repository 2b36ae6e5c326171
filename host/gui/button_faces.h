#pragma once
// The picture a command-bar button shows: a face pasted onto it, else an
// icon for its face number.
#include <QIcon>

namespace qv::office {
class CommandBarButton;
}

namespace qv::host::gui {

// A null icon when the button has no face (FaceId 0 and nothing pasted).
QIcon ButtonFace(const office::CommandBarButton& button);

}  // namespace qv::host::gui
