#pragma once
// Windows cursor files (.cur), as LoadPicture reads them: a 6-byte
// directory header (reserved 0, type 2, image count), one 16-byte entry per
// image (width and height in pixels, 0 meaning 256; colour count; reserved;
// the hot spot's x and y; the image's size and its offset in the file), then
// the images, each a device-independent bitmap (header, palette, colour mask,
// transparency mask: its header gives twice the cursor's height) or a PNG.
#include <string>

#include "platform/windows/clipboard.h"

namespace qv::win {

// A file that begins like a cursor file (00 00 02 00).
bool LooksLikeCursorFile(const std::string& bytes);

// The first image of the cursor file `bytes` as a Picture of format "CUR":
// its width, height and hot spot, the file's bytes kept whole. Raises 481
// ("Invalid picture: ..." saying what is wrong) for anything that is not a
// sound cursor file: a short or wrongly marked header, no image, an image
// that lies outside the file or is neither a bitmap nor a PNG, a bitmap
// whose size disagrees with its entry, a hot spot outside the image.
Picture ReadCursorFile(std::string bytes);

}  // namespace qv::win
