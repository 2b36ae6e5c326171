/*
 * Loads a picture file whole into memory and decides by its content, not its extension, what it
 * is. Bytes that look like a cursor go to ReadCursorFile; the rest must carry a bitmap's mark and
 * headers. For a bitmap only the width and height are decoded, and the file's bytes go into the
 * Picture unchanged.
 */
#include "platform/windows/picture_file.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/automation/error.h"
#include "platform/windows/cursor_file.h"

namespace qv::win {

namespace {

constexpr std::int32_t kInvalidPicture = 481;
// BITMAPFILEHEADER (14 bytes), then BITMAPINFOHEADER: size (4), width (4), height (4).
constexpr std::size_t kBitmapHeaders = 26;

// Reads four bytes, lowest first: 40 01 00 00 (hex) gives 0x140, or 320. It checks no bounds, so
// the caller must make sure that at + 4 bytes are there.
std::int32_t PictureLong(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  return static_cast<std::int32_t>(v);
}

}  // namespace

Picture LoadPicture(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Raise(err::FileNotFound, "LoadPicture", StandardDescription(err::FileNotFound));
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string name = std::filesystem::path(path).filename().string();
  if (LooksLikeCursorFile(bytes)) {
    Picture cursor = ReadCursorFile(std::move(bytes));
    cursor.source = name;
    return cursor;
  }
  if (bytes.size() < kBitmapHeaders || bytes[0] != 'B' || bytes[1] != 'M') {
    Raise(kInvalidPicture, "LoadPicture", "Invalid picture");
  }
  Picture picture;
  picture.format = "BMP";
  picture.source = name;
  // The headers' length check above covers both reads, the second of which ends at byte 26.
  picture.width = PictureLong(bytes, 18);
  const std::int32_t height = PictureLong(bytes, 22);
  picture.height = height < 0 ? -height : height;  // a negative height is a top-down bitmap
  picture.bytes = std::move(bytes);
  return picture;
}

}  // namespace qv::win
