// Cursor files read by LoadPicture: the shipped hand cursor, cursors made
// here byte by byte as other programs write them, and broken files, each
// refused with 481 and a description of what is wrong.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/automation/error.h"
#include "platform/windows/cursor_file.h"
#include "platform/windows/picture_file.h"
#include "platform/windows/test_support/temp_dir.h"
#include "testing/source_tree.h"

namespace qv::win {
namespace {

// Appends the low `bytes` bytes of v, lowest first, as cursor files store their numbers.
void CursorPut(std::string& b, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i, v >>= 8) b += static_cast<char>(v & 0xFF);
}

// The defaults describe a sound 32 by 32 cursor, so each test names only the field it changes.
struct CursorShape {
  int side = 32;           // directory entry's width and height byte (0: 256)
  int bitmapWidth = 32;    // the image's header
  int bitmapHeight = 64;   // twice the height: colour and transparency masks
  int hotX = 5;
  int hotY = 7;
  bool png = false;
  int images = 1;
};

// A cursor file with one 1-bit image (or a PNG signature and some bytes).
std::string CursorBytes(const CursorShape& s) {
  std::string image;
  if (s.png) {
    // Only the signature is real and the rest is filler, so the size of such an image has to come
    // from the directory entry.
    image = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(24, 'p');
  } else {
    CursorPut(image, 40, 4);
    CursorPut(image, static_cast<std::uint32_t>(s.bitmapWidth), 4);
    CursorPut(image, static_cast<std::uint32_t>(s.bitmapHeight), 4);
    CursorPut(image, 1, 2);
    CursorPut(image, 1, 2);
    // Fills the header up to its 40 bytes, 16 of which are written above.
    image += std::string(24, '\0');
    // A palette of 8 bytes, then two masks of 32 rows at 4 bytes each. The amount stays the same
    // when bitmapWidth or bitmapHeight is changed, so such a file is wrong only in its header.
    image += std::string(8 + 2 * 4 * 32, '\x55');
  }
  std::string b;
  CursorPut(b, 0, 2);
  // Type 2 marks a cursor; an icon file has 1 here.
  CursorPut(b, 2, 2);
  CursorPut(b, static_cast<std::uint32_t>(s.images), 2);
  // The image follows the 6-byte header and 16 bytes per directory entry: at 22 with one entry, at
  // 38 with two. All entries point to the same image.
  const std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(s.images);
  for (int i = 0; i < s.images; ++i) {
    CursorPut(b, static_cast<std::uint32_t>(s.side), 1);
    CursorPut(b, static_cast<std::uint32_t>(s.side), 1);
    CursorPut(b, 0, 2);
    CursorPut(b, static_cast<std::uint32_t>(s.hotX), 2);
    CursorPut(b, static_cast<std::uint32_t>(s.hotY), 2);
    CursorPut(b, static_cast<std::uint32_t>(image.size()), 4);
    CursorPut(b, offset, 4);
  }
  return b + image;
}

std::string ReadWhole(const std::string& path) {
  // Binary mode and stream-buffer iterators keep every byte, including those that formatted
  // reading would skip as white space.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(CursorFileTest, TheShippedHandCursorIsA32By32CursorPointingWithItsFingerTip) {
  const std::string path = qv::testing::SourcePath("data/ie.cur");
  const Picture hand = LoadPicture(path);
  EXPECT_EQ(hand.format, "CUR");
  EXPECT_EQ(hand.width, 32);
  EXPECT_EQ(hand.height, 32);
  EXPECT_EQ(hand.bytes, ReadWhole(path)) << "the file is kept whole";
  // The hot spot is a drawn (opaque) pixel: its bit in the transparency mask
  // is 0. Rows are stored bottom up, 4 bytes each, after the header (40),
  // the palette (8) and the colour mask (128).
  const std::size_t masks = 6 + 16 + 40 + 8;
  // With rows stored bottom up, row y of the picture is stored row 31 - y.
  const std::size_t row = static_cast<std::size_t>(31 - hand.hotSpotY);
  // One byte covers 8 pixels with the leftmost in the highest bit: x = 10 is in byte 1, at bit 7 -
  // 2 = 5. The cast to unsigned keeps the shift below from working on a negative number.
  const auto andByte = static_cast<unsigned char>(hand.bytes[masks + 128 + row * 4 + hand.hotSpotX / 8]);
  EXPECT_EQ((andByte >> (7 - hand.hotSpotX % 8)) & 1, 0) << "hot spot at " << hand.hotSpotX << "," << hand.hotSpotY;
}

TEST(CursorFileTest, SoundCursorsGiveTheirSizeAndHotSpot) {
  struct Case {
    const char* what;
    CursorShape shape;
    int width, height;
  };
  // The hot spots cover both ends of the allowed range, 0 and 31 for a side of 32. The spot at
  // 200,100 fits only if a side byte of 0 is read as 256.
  const std::vector<Case> cases = {
      {"1-bit bitmap", {}, 32, 32},
      {"hot spot at the far corner", {.hotX = 31, .hotY = 31}, 32, 32},
      {"hot spot at the origin", {.hotX = 0, .hotY = 0}, 32, 32},
      {"a PNG image, 256 written as 0", {.side = 0, .hotX = 200, .hotY = 100, .png = true}, 256, 256},
      {"two images: the first is taken", {.images = 2}, 32, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Picture p = ReadCursorFile(CursorBytes(c.shape));
    EXPECT_EQ(p.format, "CUR");
    EXPECT_EQ(p.width, c.width);
    EXPECT_EQ(p.height, c.height);
    EXPECT_EQ(p.hotSpotX, c.shape.hotX);
    EXPECT_EQ(p.hotSpotY, c.shape.hotY);
  }
}

TEST(CursorFileTest, BrokenCursorFilesAreRefusedSayingWhatIsWrong) {
  const std::string sound = CursorBytes({});
  // Overwrites bytes in place and keeps the file's length, so one field alone is wrong. The places
  // used are 2 (type), 4 (image count), 14 (image size), 18 (image offset) and 22 (the image's
  // first bytes).
  auto with = [&](std::size_t at, std::string bytes) {
    std::string b = sound;
    b.replace(at, bytes.size(), bytes);
    return b;
  };
  struct Case {
    const char* what;
    std::string bytes;
    const char* says;
  };
  // The offset near 4 GB tests for wrap-around: 0xFFFFFFF0 plus the image's 304 bytes is 288 in 32
  // bits, which would seem to lie inside the 326-byte file. A height of 32 stands for a single
  // mask, since a sound bitmap has twice the picture's height.
  const std::vector<Case> cases = {
      {"header cut short", sound.substr(0, 5), "too short"},
      {"an icon file", with(2, std::string("\x01\x00", 2)), "not a cursor file"},
      {"no image", with(4, std::string("\x00\x00", 2)), "holds no image"},
      {"directory cut short", sound.substr(0, 14), "directory is cut short"},
      {"image past the end", sound.substr(0, sound.size() - 1), "outside the file"},
      {"image offset inside the directory", with(18, std::string("\x02\x00\x00\x00", 4)), "outside the file"},
      {"offset near 4 GB", with(18, std::string("\xF0\xFF\xFF\xFF", 4)), "outside the file"},
      {"empty image", with(14, std::string(4, '\0')), "outside the file"},
      {"image neither bitmap nor PNG", with(22, std::string("\x0C\x00\x00\x00", 4)), "neither a bitmap nor a PNG"},
      {"bitmap wider than its entry", CursorBytes({.bitmapWidth = 48}), "bitmap is 48 by 64"},
      {"bitmap with one mask only", CursorBytes({.bitmapHeight = 32}), "bitmap is 32 by 32"},
      {"hot spot past the right edge", CursorBytes({.hotX = 32}), "hot spot"},
      {"hot spot below the image", CursorBytes({.hotY = 40}), "hot spot"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      ReadCursorFile(c.bytes);
      // Reached only when nothing was thrown; without it a broken file that is accepted would pass
      // the test.
      ADD_FAILURE() << "accepted";
    } catch (const AutomationError& e) {
      EXPECT_EQ(e.Number(), 481);
      EXPECT_NE(e.Description().find("Invalid picture"), std::string::npos) << e.Description();
      // The number and the general text are the same for every case, so this is the check that
      // shows the file was refused for the expected reason.
      EXPECT_NE(e.Description().find(c.says), std::string::npos) << e.Description();
    }
  }
}

TEST(CursorFileTest, LoadPictureTellsCursorsFromBitmapsByTheirFirstBytes) {
  test::TempDir dir;
  const Picture cursor = LoadPicture(dir.Write("hand.cur", CursorBytes({.hotX = 3, .hotY = 4})));
  EXPECT_EQ(cursor.format, "CUR");
  EXPECT_EQ(cursor.hotSpotX, 3);
  // A broken cursor file is a broken picture, not a bitmap.
  try {
    // The header gives 32 rows where the directory entry calls for 64.
    LoadPicture(dir.Write("broken.cur", CursorBytes({.bitmapHeight = 32})));
    ADD_FAILURE() << "accepted";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), 481);
  }
  try {
    // This name was never written to the folder. A missing file gives 53, distinct from the 481 of
    // a file that is there but broken.
    LoadPicture((dir.Path() / "missing.cur").string());
    ADD_FAILURE() << "a missing file was read";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), 53);
  }
}

}  // namespace
}  // namespace qv::win
