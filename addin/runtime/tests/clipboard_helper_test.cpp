// The clipboard helper, the memory device context and the global memory
// block: formats, text and pictures in and out, the user's content kept
// aside and put back, bitmaps that are deleted exactly when they are the
// object's own, and no device context, bitmap or block left behind.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "addin/runtime/clip_board.h"
#include "addin/runtime/memory_dc.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/windows/clipboard.h"
#include "platform/windows/bitmaps.h"
#include "platform/windows/gdi.h"

namespace qv::runtime::test {
namespace {

// A ColorRef holds red in its low byte and blue in its third, the reverse of the usual RRGGBB
// notation, so 0x0000FF is red.
constexpr win::ColorRef kRed = 0x0000FF;
constexpr win::ColorRef kBlue = 0xFF0000;

// Shared ground for the clipboard, device context and memory block tests. Its helpers let their
// CMemoryDC end before they return, so a test can demand exact zero counts afterwards without
// allowing for leftovers of the helpers.
class ClipboardHelperTest : public RuntimeTest {
 protected:
  win::Gdi& Gdi() { return env.Desktop().GetGdi(); }
  // A picture of the size, red, with a blue pixel at (1, 0).
  win::Picture MakePicture(std::int32_t width, std::int32_t height) {
    CMemoryDC dc;
    // The size is set before painting because each new size replaces the bitmap, and pixels
    // painted earlier would be lost with it.
    dc.SetWidth(width);
    dc.SetHeight(height);
    for (std::int32_t y = 0; y < height; ++y) {
      for (std::int32_t x = 0; x < width; ++x) dc.SetPixelColor(x, y, static_cast<std::int32_t>(x == 1 && y == 0 ? kBlue : kRed));
    }
    // The picture returned is independent of dc, whose device context and bitmap end with this
    // function.
    return *dc.Picture();
  }
  // The colour of a pixel of a picture, read through a device context.
  win::ColorRef PixelOf(const win::Picture& picture, std::int32_t x, std::int32_t y) {
    CMemoryDC dc;
    // Bytes that cannot be read leave a one-pixel bitmap, so a later read at (1, 0) falls outside
    // it and gives kClrInvalid, which matches neither test colour.
    dc.SetPicture(picture);
    return dc.PixelColor(x, y);
  }
  // Call it when no CMemoryDC of the test is alive, since a live one counts as one device context
  // and one bitmap.
  void ExpectNothingHeld() {
    EXPECT_EQ(Gdi().LiveDeviceContexts(), 0u);
    EXPECT_EQ(Gdi().LiveBitmaps(), 0u);
  }
  CClipboard clipboard;
};

TEST_F(ClipboardHelperTest, OnlyTheBitmapFormatIsReadOrWritten) {
  const win::Picture face = MakePicture(3, 2);
  // Even the neighbours of the bitmap format are refused: 8 is the device-independent bitmap and
  // 130 the display bitmap.
  for (std::uint32_t format : {1u, 8u, 130u, 0u, 13u, 3u}) {
    SCOPED_TRACE(format);
    EXPECT_FALSE(clipboard.SetData(face, format));
    EXPECT_FALSE(clipboard.GetFormat(win::cf::Bitmap));
    // Put there directly, past the helper, so that a bitmap really is present and the refusal
    // below comes from the format asked for, not from an empty clipboard.
    env.Clipboard().SetPicture(face);
    EXPECT_FALSE(clipboard.GetData(format).has_value());
    // The next round checks that SetData left no bitmap, so this one must be gone by then.
    env.Clipboard().Clear();
  }
  ExpectNothingHeld();
}

TEST_F(ClipboardHelperTest, APictureGoesOnAndComesBackAsACopy) {
  const win::Picture face = MakePicture(3, 2);
  ASSERT_TRUE(clipboard.SetData(face, win::cf::Bitmap));
  EXPECT_TRUE(clipboard.GetFormat(win::cf::Bitmap));
  EXPECT_TRUE(clipboard.GetFormat(win::cf::Dib)) << "the system adds the device-independent form";
  const auto back = clipboard.GetData(win::cf::Bitmap);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->width, 3);
  EXPECT_EQ(back->height, 2);
  // The blue mark at (1, 0) and the far corner at (2, 1) together would show up a picture that was
  // flipped or cut short.
  EXPECT_EQ(PixelOf(*back, 1, 0), kBlue);
  EXPECT_EQ(PixelOf(*back, 2, 1), kRed);
  ExpectNothingHeld();
}

TEST_F(ClipboardHelperTest, WithoutABitmapThereIsNothingToRead) {
  struct Case {
    std::string name;
    std::function<void(win::Clipboard&)> put;
  };
  const std::vector<Case> cases = {
      {"empty", [](win::Clipboard&) {}},
      {"text only", [](win::Clipboard& c) { c.SetText("hello"); }},
      {"a metafile", [](win::Clipboard& c) { c.SetData(3, "WMF"); }},
      {"held by another program", [this](win::Clipboard& c) {
         // The picture goes on before the lock, so there is a bitmap to read and the lock alone
         // makes the reading fail.
         c.SetPicture(MakePicture(2, 2));
         c.SetLockedByOtherProgram(true);
       }},
      {"bytes that are no bitmap", [](win::Clipboard& c) { c.SetData(win::cf::Bitmap, "not a bitmap"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An earlier case may have left the clipboard locked; lifting the lock before clearing gives
    // each case the same unlocked, empty start.
    env.Clipboard().SetLockedByOtherProgram(false);
    env.Clipboard().Clear();
    c.put(env.Clipboard());
    EXPECT_FALSE(clipboard.GetData(win::cf::Bitmap).has_value());
    ExpectNothingHeld();
  }
}

TEST_F(ClipboardHelperTest, TheDisplayBitmapIsReadWhenNoBitmapIs) {
  const win::Picture face = MakePicture(2, 2);
  // The display format is a fallback used while the plain bitmap is asked for; asking for the
  // display format itself is refused.
  env.Clipboard().SetData(win::cf::DspBitmap, face.bytes);
  const auto back = clipboard.GetData(win::cf::Bitmap);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(PixelOf(*back, 1, 0), kBlue);
}

TEST_F(ClipboardHelperTest, TextIsReadFromTheFirstTextFormatThereUpToItsNul) {
  struct Case {
    std::string name;
    std::vector<std::pair<std::uint32_t, std::string>> data;
    std::string text;
  };
  // The helper's own preference decides, not the order on the clipboard: the first case puts 13
  // before 1 and still reads "ansi". CF_TEXT goes through the code page, so the single byte E9
  // becomes the two UTF-8 bytes C3 A9. The explicit length 12 counts "kept" (4), the NUL (1) and
  // "dropped" (7); without it the literal would end at the NUL and the case would test nothing.
  const std::vector<Case> cases = {
      {"CF_TEXT before the Unicode text", {{13, "unicode"}, {1, "ansi"}}, "ansi"},
      {"the Unicode text alone", {{13, "caf\xC3\xA9"}}, "caf\xC3\xA9"},
      {"CF_TEXT in the code page", {{1, "caf\xE9"}}, "caf\xC3\xA9"},
      {"OEM text", {{7, "oem"}, {129, "display"}}, "oem"},
      {"display text", {{129, "display"}}, "display"},
      {"up to the NUL", {{1, std::string("kept\0dropped", 12)}}, "kept"},
      {"no text", {{3, "WMF"}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    env.Clipboard().Clear();
    for (const auto& [format, bytes] : c.data) env.Clipboard().SetData(format, bytes);
    EXPECT_EQ(clipboard.GetText(), c.text);
  }
}

TEST_F(ClipboardHelperTest, SetTextPutsBothFormsWithoutEmptyingTheClipboard) {
  // A format foreign to SetText is put first; that it is still there afterwards shows the
  // clipboard was not emptied.
  env.Clipboard().SetData(3, "WMF");
  EXPECT_TRUE(clipboard.SetText("Qu\xC3\xA9 tal"));
  EXPECT_EQ(env.Clipboard().GetData(win::cf::Text), std::string("Qu\xE9 tal"));
  EXPECT_EQ(env.Clipboard().GetData(win::cf::UnicodeText), std::string("Qu\xC3\xA9 tal"));
  EXPECT_TRUE(clipboard.GetFormat(3));
  env.Clipboard().SetLockedByOtherProgram(true);
  EXPECT_FALSE(clipboard.SetText("x"));
  EXPECT_FALSE(clipboard.Clear());
  // The text is still on the clipboard but cannot be read while another program holds it, so an
  // empty result does not prove that there is no text.
  EXPECT_EQ(clipboard.GetText(), "");
}

TEST_F(ClipboardHelperTest, SaveAndRestoreKeepTextAndPictureOnly) {
  struct Case {
    std::string name;
    std::function<void(win::Clipboard&)> put;
    std::vector<std::uint32_t> formatsAfter;
  };
  // The expected order is that of the clipboard: formats put explicitly come first, those the
  // system derives follow. Text gives 1 and 13, then 7; a picture gives 2, then 8; with both, the
  // text is put back before the picture and the result is 1, 13, 2, 7, 8.
  const std::vector<Case> cases = {
      {"an empty clipboard stays empty", [](win::Clipboard&) {}, {}},
      {"text", [](win::Clipboard& c) { c.SetText("mine"); }, {1, 13, 7}},
      {"a picture", [this](win::Clipboard& c) { c.SetPicture(MakePicture(2, 2)); }, {2, 8}},
      {"text and picture; a metafile is lost",
       [this](win::Clipboard& c) {
         c.SetText("mine");
         c.SetPicture(MakePicture(2, 2));
         c.SetData(3, "WMF");
       },
       {1, 13, 2, 7, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    env.Clipboard().Clear();
    c.put(env.Clipboard());
    // Read before saving, to be compared with what the clipboard gives after the restore.
    const std::string text = clipboard.GetText();
    clipboard.SaveClipBoard();
    // What the command bars do meanwhile.
    clipboard.Clear();
    // Other content goes on and off again between saving and restoring, so the restore has to work
    // from what the helper kept aside.
    clipboard.SetData(MakePicture(4, 4), win::cf::Bitmap);
    clipboard.Clear();
    clipboard.RestoreClipBoard();
    EXPECT_EQ(env.Clipboard().Formats(), c.formatsAfter);
    EXPECT_EQ(clipboard.GetText(), text);
    // The saved picture can still be asked for after the restore. It is absent in the cases that
    // had none, where there would be no bitmap to read either.
    if (clipboard.SavedPicture()) {
      EXPECT_EQ(PixelOf(*clipboard.GetData(win::cf::Bitmap), 1, 0), kBlue);
    }
    ExpectNothingHeld();
  }
}

TEST_F(ClipboardHelperTest, FormatsAreListedWithTheirNames) {
  const std::uint32_t custom = env.Clipboard().RegisterFormat("Rich Text Format");
  env.Clipboard().SetText("x");
  env.Clipboard().SetData(custom, "{\\rtf1}");
  // A number with no registered name behind it; it is listed in decimal, 0xC0FF being 49152 + 255
  // = 49407.
  env.Clipboard().SetData(0xC0FF, "?");
  const CClipFormats formats = clipboard.Formats();
  // The list follows the clipboard's order, not the numbers: OEM text, 7, is derived from the text
  // by the system and so comes last.
  EXPECT_EQ(formats.Items(), (std::vector<CClipFormat>{{1, "Text (TXT)"},
                                                       {13, "Unicode Text"},
                                                       {custom, "Rich Text Format"},
                                                       {0xC0FF, "Unknown: 49407"},
                                                       {7, "OEM Text"}}));
  EXPECT_EQ(formats.Count(), 5);
  EXPECT_EQ(formats.Item(custom)->Name, "Rich Text Format");
  EXPECT_FALSE(formats.Item(2).has_value()) << "a format not in the list is nothing, not an error";
  // Present is static and asks the clipboard itself, not the list taken above.
  EXPECT_TRUE(CClipFormats::Present(13));
  EXPECT_FALSE(CClipFormats::Present(2));
  env.Clipboard().SetLockedByOtherProgram(true);
  // A locked clipboard gives an empty list, not an error.
  EXPECT_EQ(clipboard.Formats().Count(), 0);
}

TEST_F(ClipboardHelperTest, NamesOfTheStandardFormatsAndOfOthers) {
  const std::vector<std::string> standard = {
      "Text (TXT)", "Bitmap (BMP)", "Metafile (WMF)", "Microsoft Symbolic Link (SYLK)",
      "Data Interchange Format (DIF)", "Tagged Interchange File Format (TIF)", "OEM Text",
      "Device Independent Bitmap (DIB)", "Palette", "Pen Data", "RIFF", "Wave", "Unicode Text",
      "Enhanced Metafile (EMF)", "Dropped Filelist", "Locale Identifier"};
  // Format numbers start at 1 and the vector at 0, so format 13 is compared with standard[12],
  // "Unicode Text".
  for (std::uint32_t f = 1; f <= 16; ++f) EXPECT_EQ(CClipFormats::GetName(f), standard[f - 1]);
  EXPECT_EQ(CClipFormats::GetName(17), "Unknown: 17");
  // Display text can be read by GetText but has no name in the table, so it is reported as
  // unknown.
  EXPECT_EQ(CClipFormats::GetName(129), "Unknown: 129");
  EXPECT_EQ(CClipFormats::GetName(env.Clipboard().RegisterFormat("HTML Format")), "HTML Format");
}

TEST_F(ClipboardHelperTest, PriorityFormatIsTheFirstListedThatIsThere) {
  auto list = [](std::vector<Variant> items) { return Variant::MakeArray(std::move(items)); };
  // Three kinds of answer must be kept apart: 0 for an empty list or an empty clipboard, -1 when
  // the clipboard has content but none of the listed formats, and otherwise the format found.
  EXPECT_EQ(clipboard.GetPriorityFormat(list({})), 0) << "an empty list";
  EXPECT_EQ(clipboard.GetPriorityFormat(list({Variant(1), Variant(13)})), 0) << "an empty clipboard";
  env.Clipboard().SetText("x");
  // 2 is not there, so 13 wins although 1 is there as well: the caller's order sets the priority.
  EXPECT_EQ(clipboard.GetPriorityFormat(list({Variant(2), Variant(13), Variant(1)})), 13);
  EXPECT_EQ(clipboard.GetPriorityFormat(list({Variant("7"), Variant("1")})), 7) << "numeric texts";
  EXPECT_EQ(clipboard.GetPriorityFormat(list({Variant(2), Variant(8)})), -1);
  // Members are converted to numbers, so "7" is accepted above while a text that is no number
  // raises an error.
  EXPECT_THROW(clipboard.GetPriorityFormat(list({Variant("text")})), AutomationError);
  env.Clipboard().SetLockedByOtherProgram(true);
  EXPECT_EQ(clipboard.GetPriorityFormat(list({Variant(1)})), 1) << "asked without opening the clipboard";
}

TEST_F(ClipboardHelperTest, TheOwnerIsTheWindowThatEmptiedTheClipboard) {
  const auto word = env.Windows().Create("OpusApp", "Document1 - Microsoft Word");
  env.Clipboard().SetOwner(word);
  EXPECT_EQ(clipboard.Owner(), word);
  clipboard.Clear();
  EXPECT_EQ(clipboard.Owner(), 0) << "emptied with no owner window";
}

class MemoryDeviceContextTest : public ClipboardHelperTest {};

TEST_F(MemoryDeviceContextTest, StartsWithAOnePixelBitmapOfItsOwnAndReleasesEverything) {
  {
    // Lives in a block of its own, so that the counts can be read once while it exists and once
    // after it has gone.
    CMemoryDC dc;
    EXPECT_NE(dc.hdc(), 0);
    EXPECT_NE(dc.hBitmap(), 0);
    EXPECT_EQ(dc.Width(), 1);
    EXPECT_EQ(dc.Height(), 1);
    EXPECT_EQ(dc.BitsPerPixel(), win::Gdi::kScreenBitsPerPixel);
    EXPECT_EQ(dc.Planes(), 1);
    EXPECT_EQ(dc.WidthBytes(), 4);
    EXPECT_TRUE(dc.TerminateKillsBitmap());
    EXPECT_EQ(Gdi().LiveDeviceContexts(), 1u) << "the screen's device context is released at once";
    EXPECT_EQ(Gdi().LiveBitmaps(), 1u);
  }
  ExpectNothingHeld();
}

TEST_F(MemoryDeviceContextTest, ASizeBelowOneKeepsTheBitmap) {
  CMemoryDC dc;
  dc.SetWidth(5);
  dc.SetHeight(3);
  // Taken after both size calls, because each of them puts a new bitmap in place: first 5 by 1,
  // then 5 by 3.
  const win::GdiHandle bitmap = dc.hBitmap();
  for (std::int32_t bad : {0, -4}) {
    SCOPED_TRACE(bad);
    dc.SetWidth(bad);
    dc.SetHeight(bad);
    // The same handle is demanded, not just the same size: a bad size must not even recreate the
    // bitmap, or its pixels would be lost.
    EXPECT_EQ(dc.hBitmap(), bitmap);
    EXPECT_EQ(dc.Width(), 5);
    EXPECT_EQ(dc.Height(), 3);
  }
  EXPECT_EQ(Gdi().LiveBitmaps(), 1u) << "each new size replaced and deleted the bitmap before";
}

TEST_F(MemoryDeviceContextTest, AHandleThatIsNoBitmapChangesNothing) {
  CMemoryDC dc;
  const win::GdiHandle own = dc.hBitmap();
  // The last value is a live handle of the wrong kind. Being a valid GDI handle is not enough; it
  // must belong to a bitmap.
  for (win::GdiHandle bad : {0, 12345, dc.hdc()}) {
    dc.SetHBitmap(bad);
    EXPECT_EQ(dc.hBitmap(), own);
    EXPECT_FALSE(dc.Attached());
  }
}

TEST_F(MemoryDeviceContextTest, AnAttachedBitmapIsNeverDeletedAnOwnOneOnlyWhenAsked) {
  win::GdiHandle outside = 0;
  {
    win::GdiHandle screen = Gdi().GetDC(0);
    outside = Gdi().CreateCompatibleBitmap(screen, 4, 4);
    // The screen's device context is needed just to create the bitmap. Left unreleased it would
    // spoil the zero count at the end of the test.
    Gdi().ReleaseDC(0, screen);
  }
  {
    CMemoryDC dc;
    // Attaching gives up the object's own one-pixel bitmap, which has to be deleted although the
    // attached one is spared; the closing count covers this.
    dc.SetHBitmap(outside);
    EXPECT_TRUE(dc.Attached());
    EXPECT_EQ(dc.Width(), 4);
    dc.SetPixelColor(0, 0, static_cast<std::int32_t>(kBlue));
  }
  EXPECT_TRUE(Gdi().GetObject(outside).has_value()) << "an attached bitmap outlives the object";
  // A bitmap still selected into a device context cannot be deleted, so success here shows that
  // the object deselected it before ending.
  EXPECT_TRUE(Gdi().DeleteObject(outside)) << "and is no longer selected anywhere";

  win::GdiHandle kept = 0;
  {
    CMemoryDC dc;
    dc.SetTerminateKillsBitmap(false);
    // The handle is noted while the object lives. With the flag off, the bitmap passes to the
    // caller, who has to delete it.
    kept = dc.hBitmap();
  }
  EXPECT_TRUE(Gdi().GetObject(kept).has_value());
  EXPECT_TRUE(Gdi().DeleteObject(kept));
  ExpectNothingHeld();
}

TEST_F(MemoryDeviceContextTest, PixelsAndSystemColours) {
  CMemoryDC dc;
  dc.SetWidth(2);
  dc.SetHeight(2);
  dc.SetPixelColor(1, 1, 0x00336699);
  EXPECT_EQ(dc.PixelColor(1, 1), 0x00336699u);
  // &H80000005: the system colour of window backgrounds (index 5).
  dc.SetPixelColor(0, 1, static_cast<std::int32_t>(0x80000005u));
  // The stored pixel is the resolved colour, not the 0x80000005 that was passed in.
  EXPECT_EQ(dc.PixelColor(0, 1), win::Gdi::GetSysColor(5));
  // Reading outside the 2 by 2 bitmap raises no error; callers have to compare the result with
  // kClrInvalid.
  EXPECT_EQ(dc.PixelColor(5, 5), win::kClrInvalid);
}

TEST_F(MemoryDeviceContextTest, APictureIsCopiedInAndOut) {
  const win::Picture face = MakePicture(3, 2);
  {
    CMemoryDC dc;
    dc.SetPicture(face);
    EXPECT_EQ(dc.Width(), 3);
    EXPECT_EQ(dc.Height(), 2);
    // The bitmap is a copy owned by dc, not an attached one, so it is deleted together with dc.
    EXPECT_FALSE(dc.Attached());
    EXPECT_EQ(dc.PixelColor(1, 0), kBlue);
    const auto out = dc.Picture();
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(out->format, "BMP");
    EXPECT_EQ(out->width, 3);
    EXPECT_EQ(PixelOf(*out, 0, 1), kRed);
    // A picture that cannot be read leaves a one-pixel copy.
    dc.SetPicture(win::Picture{"BMP", "garbage", 9, 9});
    EXPECT_EQ(dc.Width(), 1);
  }
  ExpectNothingHeld();
}

// The counters behind Memory() track blocks of global memory, apart from the GDI counts that
// ExpectNothingHeld looks at.
class GlobalMemoryBlockTest : public ClipboardHelperTest {
 protected:
  win::GlobalMemory& Memory() { return env.Desktop().GetGlobalMemory(); }
};

TEST_F(GlobalMemoryBlockTest, TheBlockIsFreedAtTheEndUnlessHandedOver) {
  {
    cMemory block;
    ASSERT_TRUE(block.AllocateMemory(64, win::GlobalMemory::kMoveable | win::GlobalMemory::kZeroInit));
    EXPECT_EQ(block.Size(), 64u);
    EXPECT_EQ(Memory().Live(), 1u);
  }
  EXPECT_EQ(Memory().Live(), 0u);

  std::int32_t handed = 0;
  {
    cMemory block;
    block.AllocateMemory(16, 0);
    EXPECT_NE(block.Pointer(), 0);
    // Noted before the release, because the object forgets its handle then and nobody else could
    // free the block.
    handed = block.Handle();
    block.ReleaseDontFreeMemory();
    EXPECT_EQ(block.Handle(), 0);
    EXPECT_EQ(block.Pointer(), 0);
  }
  EXPECT_EQ(Memory().Live(), 1u) << "its new owner frees it";
  // Here the test plays the new owner, and success also shows that the object did not free the
  // block itself.
  EXPECT_TRUE(Memory().Free(handed));
}

TEST_F(GlobalMemoryBlockTest, AllocatingOrAdoptingFreesTheBlockBefore) {
  cMemory block;
  block.AllocateMemory(8, win::GlobalMemory::kZeroInit);
  const std::int32_t first = block.Handle();
  block.AllocateMemory(32, win::GlobalMemory::kZeroInit);
  // A freed handle has size 0. Together with the live count of 1 this shows that the second block
  // replaced the first.
  EXPECT_EQ(Memory().Size(first), 0u);
  EXPECT_EQ(Memory().Live(), 1u);
  const std::int32_t other = Memory().Allocate(0, 4);
  // Setting a handle takes over ownership: two blocks are live just before this call, and the
  // 32-byte one is freed by it.
  block.SetHandle(other);
  EXPECT_EQ(block.Handle(), other);
  EXPECT_EQ(Memory().Live(), 1u);
  block.FreeMemory();
  EXPECT_EQ(block.Handle(), 0);
  EXPECT_EQ(block.Size(), 0u);
  EXPECT_EQ(block.Pointer(), 0);
  // A request for zero bytes is refused, so the result should be checked before the block is used.
  EXPECT_FALSE(block.AllocateMemory(0, 0));
}

TEST_F(GlobalMemoryBlockTest, APointerLocksOnceAndAZeroedBlockReadsZero) {
  cMemory block;
  block.AllocateMemory(20, win::GlobalMemory::kMoveable | win::GlobalMemory::kZeroInit);
  EXPECT_TRUE(block.LockMemory());
  // False here means that a lock is already held, not that the block is unusable; Pointer still
  // gives its address.
  EXPECT_FALSE(block.LockMemory()) << "locked already";
  const std::intptr_t address = block.Pointer();
  ASSERT_NE(address, 0);
  const auto* bytes = reinterpret_cast<const unsigned char*>(address);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(bytes[i], 0);
  block.UnlockMemory();
  // Asking for the pointer has a side effect: the block is locked again after this call.
  EXPECT_EQ(block.Pointer(), address) << "locks again on demand";
}

}  // namespace
}  // namespace qv::runtime::test
