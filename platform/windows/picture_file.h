#pragma once
// The platform's picture loader (LoadPicture of a bitmap file): reads a
// Windows bitmap file into a Picture the clipboard and the command bars take.
#include <string>

#include "platform/windows/clipboard.h"

namespace qv::win {

// The picture in the file, format "BMP", with the width and height its
// header gives. A missing file raises 53; a file that is no bitmap (no "BM"
// mark, or shorter than its headers) raises 481 ("Invalid picture").
Picture LoadPicture(const std::string& path);

}  // namespace qv::win
