#pragma once
// The platform's picture loader (LoadPicture of a bitmap or cursor file):
// reads a Windows bitmap file into a Picture the clipboard and the command
// bars take, or a cursor file (cursor_file.h) into one a control's MouseIcon
// takes.
#include <string>

#include "platform/windows/clipboard.h"

namespace qv::win {

// The picture in the file: format "BMP", with the width and height its
// header gives, or, for a file that begins like a cursor file, what
// ReadCursorFile makes of it. A missing file raises 53; a file that is
// neither (no "BM" mark, or shorter than its headers) or a broken cursor
// file raises 481 ("Invalid picture").
Picture LoadPicture(const std::string& path);

}  // namespace qv::win
