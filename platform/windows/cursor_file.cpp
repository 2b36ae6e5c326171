#include "platform/windows/cursor_file.h"

#include <cstdint>
#include <string_view>

#include "platform/automation/error.h"

namespace qv::win {

namespace {

constexpr std::int32_t kCursorInvalidPicture = 481;
constexpr std::size_t kCursorHeader = 6;
constexpr std::size_t kCursorEntry = 16;
constexpr std::uint32_t kCursorBitmapHeader = 40;
constexpr std::string_view kCursorPngMark{"\x89PNG\r\n\x1a\n", 8};

[[noreturn]] void CursorInvalid(const std::string& why) {
  Raise(kCursorInvalidPicture, "LoadPicture", "Invalid picture: " + why);
}

std::uint32_t CursorWord(const std::string& b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8);
}

std::uint32_t CursorLong(const std::string& b, std::size_t at) {
  return CursorWord(b, at) | (CursorWord(b, at + 2) << 16);
}

// A size byte of a directory entry: 0 stands for 256.
std::int32_t CursorSide(const std::string& b, std::size_t at) {
  const auto side = static_cast<unsigned char>(b[at]);
  return side == 0 ? 256 : side;
}

// The bitmap of an image: its header must be the usual one, as wide as the
// entry says and twice as high (colour mask and transparency mask).
void CheckCursorBitmap(const std::string& b, std::size_t at, std::uint32_t size, std::int32_t width,
                       std::int32_t height) {
  if (size < kCursorBitmapHeader || CursorLong(b, at) != kCursorBitmapHeader) {
    CursorInvalid("the cursor's image is neither a bitmap nor a PNG image");
  }
  const auto bmpWidth = static_cast<std::int32_t>(CursorLong(b, at + 4));
  const auto bmpHeight = static_cast<std::int32_t>(CursorLong(b, at + 8));
  if (bmpWidth != width || bmpHeight != 2 * height) {
    CursorInvalid("the cursor's bitmap is " + std::to_string(bmpWidth) + " by " + std::to_string(bmpHeight) +
                  " where its entry says " + std::to_string(width) + " by " + std::to_string(height));
  }
}

}  // namespace

bool LooksLikeCursorFile(const std::string& bytes) {
  return bytes.size() >= 4 && bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 2 && bytes[3] == 0;
}

Picture ReadCursorFile(std::string bytes) {
  if (bytes.size() < kCursorHeader) CursorInvalid("the file is too short for a cursor file");
  if (!LooksLikeCursorFile(bytes)) CursorInvalid("the file is not a cursor file");
  const std::uint32_t count = CursorWord(bytes, 4);
  if (count == 0) CursorInvalid("the cursor file holds no image");
  if (bytes.size() < kCursorHeader + kCursorEntry * count) CursorInvalid("the cursor file's directory is cut short");

  const std::size_t entry = kCursorHeader;
  const std::int32_t width = CursorSide(bytes, entry);
  const std::int32_t height = CursorSide(bytes, entry + 1);
  const auto hotX = static_cast<std::int32_t>(CursorWord(bytes, entry + 4));
  const auto hotY = static_cast<std::int32_t>(CursorWord(bytes, entry + 6));
  const std::uint32_t size = CursorLong(bytes, entry + 8);
  const std::uint32_t offset = CursorLong(bytes, entry + 12);
  // Compared in 64 bits: offset + size may pass 2^32 in a made-up file.
  if (size == 0 || offset < kCursorHeader + kCursorEntry * count ||
      static_cast<std::uint64_t>(offset) + size > bytes.size()) {
    CursorInvalid("the cursor's image lies outside the file");
  }
  if (std::string_view(bytes).substr(offset, kCursorPngMark.size()) != kCursorPngMark) {
    CheckCursorBitmap(bytes, offset, size, width, height);
  }
  if (hotX >= width || hotY >= height) CursorInvalid("the cursor's hot spot lies outside its image");

  Picture picture;
  picture.format = "CUR";
  picture.width = width;
  picture.height = height;
  picture.hotSpotX = hotX;
  picture.hotSpotY = hotY;
  picture.bytes = std::move(bytes);
  return picture;
}

}  // namespace qv::win
