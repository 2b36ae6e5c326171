// GDI and global memory as the desktop keeps them: device contexts and the
// bitmaps selected into them, copies of pixels, bitmap files read and
// written, and every handle counted until it is given back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/windows/bitmaps.h"
#include "platform/windows/gdi.h"

namespace qv::win {
namespace {

// Appends the low `bytes` bytes of v, lowest first: PutLe(b, 40, 4) adds 28 00 00 00. Higher bytes
// are dropped.
void PutLe(std::string& b, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i, v >>= 8) b += static_cast<char>(v & 0xFF);
}

// A bitmap file with the given header fields, palette and pixel rows (each
// row already padded), as other programs write them.
std::string BitmapFile(std::int32_t width, std::int32_t height, int bpp, const std::vector<std::uint32_t>& palette,
                       const std::string& rows) {
  // The pixels follow a 14-byte file header, a 40-byte info header and 4 bytes per palette entry;
  // with four entries they start at 70.
  const std::uint32_t offBits = 14 + 40 + static_cast<std::uint32_t>(palette.size()) * 4;
  std::string b = "BM";
  PutLe(b, offBits + static_cast<std::uint32_t>(rows.size()), 4);
  PutLe(b, 0, 4);
  PutLe(b, offBits, 4);
  PutLe(b, 40, 4);
  PutLe(b, static_cast<std::uint32_t>(width), 4);
  // A negative height marks rows stored top-down. The cast keeps its bit pattern, so -2 is written
  // as FE FF FF FF.
  PutLe(b, static_cast<std::uint32_t>(height), 4);
  PutLe(b, 1, 2);
  PutLe(b, static_cast<std::uint32_t>(bpp), 2);
  // The compression field, 0 for uncompressed. It lies at byte 30, where the run-length test below
  // patches it.
  PutLe(b, 0, 4);
  PutLe(b, static_cast<std::uint32_t>(rows.size()), 4);
  PutLe(b, 0, 4);
  PutLe(b, 0, 4);
  PutLe(b, static_cast<std::uint32_t>(palette.size()), 4);
  PutLe(b, 0, 4);
  // Written lowest byte first, 0x00RRGGBB comes out as blue, green, red, 0, the order a palette
  // entry has in the file.
  for (std::uint32_t bgr : palette) PutLe(b, bgr, 4);
  return b + rows;
}

// The pixels of a picture, top row first, read back through a device
// context.
std::vector<ColorRef> PixelsOf(Gdi& gdi, const Picture& picture) {
  std::vector<ColorRef> pixels;
  const GdiHandle bitmap = gdi.BitmapFromPicture(picture);
  // An unreadable picture gives an empty list, so a comparison with expected pixels fails cleanly
  // and the missing bitmap is never looked at.
  if (bitmap == 0) return pixels;
  const GdiHandle dc = gdi.CreateCompatibleDC(0);
  const GdiHandle first = gdi.SelectObject(dc, bitmap);
  const auto info = gdi.GetObject(bitmap);
  for (std::int32_t y = 0; y < info->height; ++y) {
    for (std::int32_t x = 0; x < info->width; ++x) pixels.push_back(gdi.GetPixel(dc, x, y));
  }
  // The bitmap must be deselected before it is deleted, since DeleteObject refuses a selected one.
  // Every handle taken here is given back, which lets the tests count live handles afterwards.
  gdi.SelectObject(dc, first);
  gdi.DeleteDC(dc);
  gdi.DeleteObject(bitmap);
  return pixels;
}

class GdiTest : public ::testing::Test {
 protected:
  Gdi& gdi() { return gdi_; }
  // Declared before gdi_, which is built on it: members are constructed in this order and
  // destroyed in reverse, so the table outlives its user.
  DeviceContexts contexts_;
  Gdi gdi_{contexts_};
};

TEST_F(GdiTest, BitmapFilesOfEveryUncompressedDepthAreRead) {
  // Palette entries are blue, green, red, 0: 0x00RRGGBB as a number.
  const std::vector<std::uint32_t> palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
  const ColorRef red = 0x0000FF, green = 0x00FF00, blue = 0xFF0000, black = 0;
  struct Case {
    std::string name;
    std::string file;
    std::vector<ColorRef> pixels;  // top row first
  };
  // Each row is padded to 4 bytes, and the explicit lengths keep the zero bytes inside the
  // literals. In the 4-bit case the first stored row, 0x12, holds entries 1 and 2 (red, green) and
  // is the bottom one; 0x30 holds 3 and 0 (blue, black) and is the top, so it comes first in the
  // expected list. In the 1-bit case 0xA0 is 101 followed by zeros: white, black, white.
  const std::vector<Case> cases = {
      {"4 bits, bottom-up", BitmapFile(2, 2, 4, palette, std::string("\x12\0\0\0\x30\0\0\0", 8)), {blue, black, red, green}},
      {"8 bits, top-down", BitmapFile(2, -2, 8, palette, std::string("\x01\x02\0\0\x03\x00\0\0", 8)), {red, green, blue, black}},
      {"1 bit", BitmapFile(3, 1, 1, {0x000000, 0xFFFFFF}, std::string("\xA0\0\0\0", 4)), {0xFFFFFF, black, 0xFFFFFF}},
      {"24 bits", BitmapFile(1, 2, 24, {}, std::string("\xFF\0\0\0\0\0\xFF\0", 8)), {red, blue}},
      {"32 bits", BitmapFile(2, 1, 32, {}, std::string("\0\xFF\0\0\xFF\0\0\0", 8)), {green, blue}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PixelsOf(gdi(), Picture{"BMP", c.file, 0, 0}), c.pixels);
  }
  // Reading five pictures must leave nothing behind, neither bitmaps nor device contexts.
  EXPECT_EQ(gdi().LiveBitmaps(), 0u);
  EXPECT_EQ(gdi().LiveDeviceContexts(), 0u);
}

TEST_F(GdiTest, WhatIsNoUncompressedBitmapIsNotRead) {
  std::string rle = BitmapFile(2, 2, 8, {0, 0}, std::string(8, '\0'));
  rle[30] = 1;  // BI_RLE8
  // Four rows of four 24-bit pixels need 4 * 12 = 48 bytes, but only 8 are there.
  const std::string shortRows = BitmapFile(4, 4, 24, {}, std::string(8, '\0'));
  for (const std::string& bytes : {std::string("GIF89a"), std::string(), rle, shortRows}) {
    EXPECT_EQ(gdi().BitmapFromPicture(Picture{"BMP", bytes, 0, 0}), 0);
  }
  // A refusal must not leave a half-made bitmap in the count.
  EXPECT_EQ(gdi().LiveBitmaps(), 0u);
}

TEST_F(GdiTest, APictureMadeOfABitmapReadsBackTheSamePixels) {
  const GdiHandle screen = gdi().GetDC(0);
  const GdiHandle bitmap = gdi().CreateCompatibleBitmap(screen, 3, 2);
  gdi().ReleaseDC(0, screen);
  const GdiHandle dc = gdi().CreateCompatibleDC(0);
  const GdiHandle first = gdi().SelectObject(dc, bitmap);
  gdi().SetPixel(dc, 0, 0, 0x123456);
  gdi().SetPixel(dc, 2, 1, 0xABCDEF);
  gdi().SelectObject(dc, first);
  const auto picture = gdi().PictureFromBitmap(bitmap);
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(picture->width, 3);
  EXPECT_EQ(picture->height, 2);
  EXPECT_EQ(picture->bytes.substr(0, 2), "BM");
  // Pixels run row by row, so (0,0) is the first and (2,1) is number 1 * 3 + 2 = 5, the last of
  // six. The four never set read 0.
  EXPECT_EQ(PixelsOf(gdi(), *picture), (std::vector<ColorRef>{0x123456, 0, 0, 0, 0, 0xABCDEF}));
  gdi().DeleteDC(dc);
  gdi().DeleteObject(bitmap);
}

TEST_F(GdiTest, SelectedBitmapsStayUntilDeselectedAndHandlesAreCounted) {
  const GdiHandle screen = gdi().GetDC(0);
  const GdiHandle dc = gdi().CreateCompatibleDC(screen);
  const GdiHandle other = gdi().CreateCompatibleDC(screen);
  // The screen's device context counts along with the two memory ones.
  EXPECT_EQ(gdi().LiveDeviceContexts(), 3u);
  const GdiHandle bitmap = gdi().CreateCompatibleBitmap(screen, 2, 2);
  EXPECT_EQ(gdi().GetObject(bitmap)->bitsPerPixel, Gdi::kScreenBitsPerPixel);
  // This handle is not kept, so the bitmap stays alive to the end and counts in the last check.
  EXPECT_EQ(gdi().CreateCompatibleBitmap(dc, 2, 2) != 0, true);
  // Must come before a colour bitmap is selected into dc: the depth is taken from what dc holds,
  // which is still its initial one-bit bitmap.
  const GdiHandle mono = gdi().CreateCompatibleBitmap(dc, 2, 2);
  EXPECT_EQ(gdi().GetObject(mono)->bitsPerPixel, 1) << "a new memory device context is monochrome";
  EXPECT_EQ(gdi().CreateCompatibleBitmap(screen, 0, 2), 0);

  // SelectObject returns what was selected before, here the stock bitmap. It is kept because
  // selecting it again is how the test's own bitmap gets released.
  const GdiHandle stock = gdi().SelectObject(dc, bitmap);
  EXPECT_NE(stock, 0);
  EXPECT_EQ(gdi().SelectObject(other, bitmap), 0) << "a bitmap is selected into one device context at a time";
  EXPECT_FALSE(gdi().DeleteObject(bitmap)) << "selected";
  EXPECT_FALSE(gdi().DeleteObject(stock)) << "a stock object";
  EXPECT_EQ(gdi().SelectObject(dc, stock), bitmap);
  EXPECT_TRUE(gdi().DeleteObject(bitmap));
  // A deleted handle is dead: a second delete fails and GetObject finds nothing.
  EXPECT_FALSE(gdi().DeleteObject(bitmap));
  EXPECT_FALSE(gdi().GetObject(bitmap).has_value());
  EXPECT_FALSE(gdi().ReleaseDC(0, dc)) << "a memory device context is deleted, not released";
  EXPECT_TRUE(gdi().DeleteDC(dc));
  EXPECT_TRUE(gdi().DeleteDC(other));
  // The two kinds of device context are not interchangeable: one from GetDC goes back through
  // ReleaseDC, and DeleteDC refuses it.
  EXPECT_FALSE(gdi().DeleteDC(screen));
  EXPECT_TRUE(gdi().ReleaseDC(0, screen));
  EXPECT_EQ(gdi().LiveDeviceContexts(), 0u);
  // The two left are the bitmap whose handle was not kept and mono.
  EXPECT_EQ(gdi().LiveBitmaps(), 2u);
}

TEST_F(GdiTest, BitBltCopiesTheOverlapAndGetPixelOutsideIsInvalid) {
  const GdiHandle screen = gdi().GetDC(0);
  const GdiHandle from = gdi().CreateCompatibleDC(screen);
  const GdiHandle to = gdi().CreateCompatibleDC(screen);
  const GdiHandle a = gdi().CreateCompatibleBitmap(screen, 2, 2);
  const GdiHandle b = gdi().CreateCompatibleBitmap(screen, 3, 3);
  gdi().SelectObject(from, a);
  gdi().SelectObject(to, b);
  gdi().SetPixel(from, 1, 1, 0x0000FF);
  // Asks for 5 by 5, but the source is 2 by 2 and the target has only 2 by 2 left from (1,1). That
  // much is copied, so source pixel (1,1) lands on (2,2).
  EXPECT_TRUE(gdi().BitBlt(to, 1, 1, 5, 5, from, 0, 0, kSrcCopy));
  EXPECT_EQ(gdi().GetPixel(to, 2, 2), 0x0000FFu);
  EXPECT_EQ(gdi().GetPixel(to, 0, 0), 0u);
  // The target is 3 wide, so x = 3 is the first column outside it.
  EXPECT_EQ(gdi().GetPixel(to, 3, 0), kClrInvalid);
  EXPECT_EQ(gdi().SetPixel(to, -1, 0, 0), kClrInvalid);
  EXPECT_FALSE(gdi().BitBlt(to, 0, 0, 1, 1, from, 0, 0, 0x00EE0086)) << "only SRCCOPY";
  EXPECT_EQ(Gdi::GetSysColor(5), 0xFFFFFFu);
  EXPECT_EQ(Gdi::GetSysColor(99), 0u);
}

TEST_F(GdiTest, DeviceContextsAreKeptInTheDesktopsTable) {
  const GdiHandle screen = gdi().GetDC(0);
  const GdiHandle memory = gdi().CreateCompatibleDC(screen);
  // Looks in the table handed to the Gdi, not in the Gdi itself, so contexts made by the one must
  // show up in the other.
  EXPECT_EQ(contexts_.Find(screen)->kind, "display");
  EXPECT_EQ(contexts_.Find(memory)->kind, "memory");
  EXPECT_EQ(contexts_.Live(), 2u);
  EXPECT_FALSE(gdi().GetObject(memory).has_value()) << "a device context is no bitmap";
  gdi().DeleteDC(memory);
  gdi().ReleaseDC(0, screen);
  EXPECT_EQ(contexts_.Live(), 0u);
}

TEST(GlobalMemoryTest, BlocksAreZeroedOnlyWhenAskedAndLockedUntilUnlocked) {
  GlobalMemory memory;
  const std::int32_t zeroed = memory.Allocate(GlobalMemory::kZeroInit, 4);
  const std::int32_t raw = memory.Allocate(GlobalMemory::kMoveable, 4);
  EXPECT_EQ(memory.Read(zeroed), std::string(4, '\0'));
  // Holds only if Allocate fills a raw block with something other than zeros.
  EXPECT_NE(memory.Read(raw), std::string(4, '\0'));
  EXPECT_EQ(memory.Allocate(0, 0), 0);
  EXPECT_NE(memory.Lock(raw), 0);
  EXPECT_NE(memory.Lock(raw), 0);
  // Locks are counted. After two locks the first Unlock returns true because one remains; the
  // second returns false because the block is now unlocked, which is not a failure.
  EXPECT_TRUE(memory.Unlock(raw)) << "still locked once";
  EXPECT_FALSE(memory.Unlock(raw));
  EXPECT_EQ(memory.Size(raw), 4u);
  EXPECT_EQ(memory.Live(), 2u);
  EXPECT_TRUE(memory.Free(raw));
  // Once freed, a handle is refused everywhere: Free gives false, Lock 0 and Size 0.
  EXPECT_FALSE(memory.Free(raw));
  EXPECT_EQ(memory.Lock(raw), 0);
  EXPECT_EQ(memory.Size(raw), 0u);
  memory.Free(zeroed);
  EXPECT_EQ(memory.Live(), 0u);
}

}  // namespace
}  // namespace qv::win
