/*
 * Keeps device contexts and bitmaps in memory and imitates the Windows GDI calls on them, with
 * pixels held as one ColorRef each whatever the bitmap's depth. Drawing goes from a device context
 * in dcs_ to the bitmap selected into it in bitmaps_, and each bitmap notes in selectedInto which
 * context holds it; the calls that select, delete or create have to keep both sides in step.
 * Pictures come in and go out as Windows bitmap files through the decoder and encoder below.
 * Failures are reported as 0, false, kClrInvalid or an empty optional, not by exceptions.
 */
#include "platform/windows/bitmaps.h"

#include <algorithm>
#include <cstring>

#include "platform/windows/desktop.h"

namespace qv::win {

namespace {

constexpr std::size_t kFileHeader = 14;
constexpr std::size_t kInfoHeader = 40;

// Reads a little-endian number, from the highest byte down: 18 00 in the file gives 24. It checks
// no bounds, so the caller has to know that at + bytes lies within the text. The cast keeps bytes
// above 127 from being sign-extended.
std::uint32_t ReadLe(const std::string& b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
  return v;
}

// Appends the lowest byte first: 2835 is 0x0B13 and is written as 13 0B 00 00.
void WriteLe(std::string& b, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i, v >>= 8) b += static_cast<char>(v & 0xFF);
}

// Red is in the lowest byte and blue in the third, so pure red is 0x0000FF and pure blue 0xFF0000.
// Bitmap files store the bytes as blue, green, red, which is why the callers read them backwards.
ColorRef Rgb(unsigned char r, unsigned char g, unsigned char b) {
  return static_cast<ColorRef>(r) | (static_cast<ColorRef>(g) << 8) | (static_cast<ColorRef>(b) << 16);
}

struct DecodedPicture {
  std::int32_t width = 0, height = 0;
  std::vector<ColorRef> pixels;  // top row first
};

// An uncompressed Windows bitmap file (BI_RGB; 32 bits also as BI_BITFIELDS
// with the usual masks), 1, 4, 8, 24 or 32 bits per pixel.
std::optional<DecodedPicture> DecodeBitmapFile(const std::string& b) {
  // With 54 bytes present, all the header fields read below, the last ending at offset 50, are
  // within the text.
  if (b.size() < kFileHeader + kInfoHeader || b[0] != 'B' || b[1] != 'M') return std::nullopt;
  const std::uint32_t offBits = ReadLe(b, 10, 4);
  const std::uint32_t infoSize = ReadLe(b, 14, 4);
  if (infoSize < kInfoHeader) return std::nullopt;
  const auto width = static_cast<std::int32_t>(ReadLe(b, 18, 4));
  const auto rawHeight = static_cast<std::int32_t>(ReadLe(b, 22, 4));
  const std::uint32_t bpp = ReadLe(b, 28, 2);
  const std::uint32_t compression = ReadLe(b, 30, 4);
  std::uint32_t colours = ReadLe(b, 46, 4);
  // INT32_MIN is ruled out before std::abs, which cannot represent its positive value. The limit
  // on both sides also keeps the size calculations below small.
  if (width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN || width > 32768 || std::abs(rawHeight) > 32768) {
    return std::nullopt;
  }
  if (!(compression == 0 || (compression == 3 && bpp == 32))) return std::nullopt;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return std::nullopt;
  // A negative height marks a file whose first row is the top one; otherwise rows are stored from
  // the bottom up.
  const bool topDown = rawHeight < 0;
  const std::int32_t height = topDown ? -rawHeight : rawHeight;
  std::vector<ColorRef> palette;
  if (bpp <= 8) {
    // Zero stands for a full palette, 16 entries at 4 bits; a larger count than the depth can
    // address is cut to that.
    if (colours == 0 || colours > (1u << bpp)) colours = 1u << bpp;
    const std::size_t at = kFileHeader + infoSize;
    if (b.size() < at + colours * 4) return std::nullopt;
    for (std::uint32_t i = 0; i < colours; ++i) {
      const std::size_t e = at + i * 4;
      palette.push_back(Rgb(static_cast<unsigned char>(b[e + 2]), static_cast<unsigned char>(b[e + 1]),
                            static_cast<unsigned char>(b[e])));
    }
  }
  // Rows are padded to a multiple of four bytes: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32
  // = 4, so 16 bytes for 15 of data.
  const std::size_t stride = ((static_cast<std::size_t>(width) * bpp + 31) / 32) * 4;
  // The offset is compared first, so the subtraction cannot wrap; after this each row read in the
  // loop lies within the text.
  if (offBits > b.size() || b.size() - offBits < stride * static_cast<std::size_t>(height)) return std::nullopt;
  DecodedPicture out;
  out.width = width;
  out.height = height;
  out.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (std::int32_t row = 0; row < height; ++row) {
    // In a bottom-up picture of 3 rows, the top row 0 is row 2 of the file.
    const std::int32_t fileRow = topDown ? row : height - 1 - row;
    const std::size_t line = offBits + static_cast<std::size_t>(fileRow) * stride;
    for (std::int32_t x = 0; x < width; ++x) {
      ColorRef c = 0;
      const auto ux = static_cast<std::size_t>(x);
      if (bpp >= 24) {
        // At 32 bits the pixels are four bytes apart and the fourth byte is ignored.
        const std::size_t p = line + ux * (bpp / 8);
        c = Rgb(static_cast<unsigned char>(b[p + 2]), static_cast<unsigned char>(b[p + 1]),
                static_cast<unsigned char>(b[p]));
      } else {
        const std::size_t bit = ux * bpp;
        const auto byte = static_cast<unsigned char>(b[line + bit / 8]);
        // The leftmost pixel is in the highest bits. At 4 bits, x = 0 shifts by 4 and takes the
        // high half of the byte, x = 1 shifts by 0 and takes the low half.
        const unsigned index = (byte >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
        // A palette may be shorter than the depth allows, so an index past its end becomes black
        // instead of reading outside it.
        c = index < palette.size() ? palette[index] : 0;
      }
      out.pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + ux] = c;
    }
  }
  return out;
}

// Writes 24 bits per pixel whatever the depth of the bitmap was. The vector has to hold width
// times height pixels, top row first. A 2 by 2 picture has rows of 8 bytes, so 16 bytes of pixels
// after 54 of headers, 70 in all.
std::string EncodeBitmapFile(std::int32_t width, std::int32_t height, const std::vector<ColorRef>& pixels) {
  const std::size_t stride = ((static_cast<std::size_t>(width) * 24 + 31) / 32) * 4;
  const std::size_t imageSize = stride * static_cast<std::size_t>(height);
  std::string b;
  b.reserve(kFileHeader + kInfoHeader + imageSize);
  b += "BM";
  WriteLe(b, static_cast<std::uint32_t>(kFileHeader + kInfoHeader + imageSize), 4);
  WriteLe(b, 0, 4);
  WriteLe(b, static_cast<std::uint32_t>(kFileHeader + kInfoHeader), 4);
  WriteLe(b, static_cast<std::uint32_t>(kInfoHeader), 4);
  WriteLe(b, static_cast<std::uint32_t>(width), 4);
  WriteLe(b, static_cast<std::uint32_t>(height), 4);
  WriteLe(b, 1, 2);
  WriteLe(b, 24, 2);
  WriteLe(b, 0, 4);
  WriteLe(b, static_cast<std::uint32_t>(imageSize), 4);
  WriteLe(b, 2835, 4);  // 72 dots per inch
  WriteLe(b, 2835, 4);
  WriteLe(b, 0, 4);
  WriteLe(b, 0, 4);
  // The height was written as a positive number, which promises the bottom row first.
  for (std::int32_t row = height - 1; row >= 0; --row) {
    std::size_t written = 0;
    for (std::int32_t x = 0; x < width; ++x) {
      const ColorRef c = pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
      b += static_cast<char>((c >> 16) & 0xFF);
      b += static_cast<char>((c >> 8) & 0xFF);
      b += static_cast<char>(c & 0xFF);
      written += 3;
    }
    // Fills the row up to the stride: 2 pixels are 6 bytes, so 2 zero bytes follow.
    b.append(stride - written, '\0');
  }
  return b;
}

}  // namespace

// Makes a black bitmap, selected nowhere. The sizes must not be negative, since the casts would
// turn them into huge counts; the callers here check or fix them first.
GdiHandle Gdi::NewBitmap(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel, bool stock) {
  const GdiHandle handle = next_;
  next_ += 4;
  Bitmap bitmap;
  bitmap.width = width;
  bitmap.height = height;
  bitmap.bitsPerPixel = bitsPerPixel;
  bitmap.stock = stock;
  bitmap.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  bitmaps_.emplace(handle, std::move(bitmap));
  return handle;
}

Gdi::Bitmap* Gdi::BitmapOf(GdiHandle handle) {
  // Looked up with find, since operator[] would create an entry for an unknown handle. The pointer
  // leads into the map and must not be used once the entry is erased.
  auto it = bitmaps_.find(handle);
  return it == bitmaps_.end() ? nullptr : &it->second;
}

const Gdi::Bitmap* Gdi::BitmapOf(GdiHandle handle) const {
  auto it = bitmaps_.find(handle);
  return it == bitmaps_.end() ? nullptr : &it->second;
}

const Gdi::Bitmap* Gdi::SelectedBitmap(GdiHandle dc) const {
  auto it = dcs_.find(dc);
  // Null for an unknown context as well as for a window's context, which has no bitmap; BitBlt has
  // to tell the two apart itself.
  return it == dcs_.end() ? nullptr : BitmapOf(it->second.bitmap);
}

GdiHandle Gdi::GetDC(WindowHandle window) {
  // Window 0 stands for the whole screen and needs no check.
  if (window != 0 && !CurrentWindows().IsWindow(window)) return 0;
  const GdiHandle handle = contexts_.Create("display", window == 0 ? "screen" : CurrentWindows().Caption(window));
  // The handle comes from contexts_ and is the key in dcs_ too, so the two are filled and emptied
  // together here and in ReleaseDC, CreateCompatibleDC and DeleteDC.
  dcs_.emplace(handle, DeviceContext{false, window, 0});
  return handle;
}

bool Gdi::ReleaseDC(WindowHandle window, GdiHandle dc) {
  auto it = dcs_.find(dc);
  // A context has to be given back for the window it was taken from; memory contexts are refused
  // here and belong to DeleteDC.
  if (it == dcs_.end() || it->second.memory || it->second.window != window) return false;
  dcs_.erase(it);
  contexts_.Delete(dc);
  return true;
}

GdiHandle Gdi::CreateCompatibleDC(GdiHandle dc) {
  // The given context only has to exist; 0 is accepted, and the new context is the same in either
  // case.
  if (dc != 0 && dcs_.count(dc) == 0) return 0;
  // Every memory device context starts with the one-pixel monochrome stock
  // bitmap; it is released with the device context.
  const GdiHandle stock = NewBitmap(1, 1, 1, true);
  const GdiHandle handle = contexts_.Create("memory", "");
  dcs_.emplace(handle, DeviceContext{true, 0, stock});
  bitmaps_[stock].selectedInto = handle;
  return handle;
}

bool Gdi::DeleteDC(GdiHandle dc) {
  auto it = dcs_.find(dc);
  if (it == dcs_.end() || !it->second.memory) return false;
  // Done before the context is erased, because its entry holds the bitmap's handle. A caller's own
  // bitmap survives and is merely released, so DeleteObject accepts it again; a selected stock
  // bitmap goes with the context.
  if (Bitmap* selected = BitmapOf(it->second.bitmap)) {
    selected->selectedInto = 0;
    if (selected->stock) bitmaps_.erase(it->second.bitmap);
  }
  dcs_.erase(it);
  contexts_.Delete(dc);
  return true;
}

GdiHandle Gdi::CreateCompatibleBitmap(GdiHandle dc, std::int32_t width, std::int32_t height) {
  auto it = dcs_.find(dc);
  if (it == dcs_.end() || width < 1 || height < 1) return 0;
  std::int32_t depth = kScreenBitsPerPixel;
  if (it->second.memory) {
    // The depth is that of the selected bitmap, so asking with a new memory context gives a
    // monochrome bitmap, as on Windows. For a colour one, pass a window's or the screen's context.
    if (const Bitmap* selected = BitmapOf(it->second.bitmap)) depth = selected->bitsPerPixel;
  }
  return NewBitmap(width, height, depth, false);
}

bool Gdi::DeleteObject(GdiHandle object) {
  Bitmap* bitmap = BitmapOf(object);
  // A bitmap still selected into a context cannot be deleted; select another one there first, or
  // delete the context.
  if (!bitmap || bitmap->stock || bitmap->selectedInto != 0) return false;
  bitmaps_.erase(object);
  return true;
}

GdiHandle Gdi::SelectObject(GdiHandle dc, GdiHandle bitmap) {
  auto it = dcs_.find(dc);
  Bitmap* next = BitmapOf(bitmap);
  if (it == dcs_.end() || !it->second.memory || !next) return 0;
  // A bitmap can be in one context at a time; selecting it again into the same one is allowed.
  if (next->selectedInto != 0 && next->selectedInto != dc) return 0;
  const GdiHandle previous = it->second.bitmap;
  // The old bitmap is released before the new one is marked. When both are the same, the other
  // order would leave a selected bitmap marked as free, and DeleteObject would accept it.
  if (Bitmap* old = BitmapOf(previous)) old->selectedInto = 0;
  next->selectedInto = dc;
  it->second.bitmap = bitmap;
  // The caller keeps this handle to put the former bitmap back later.
  return previous;
}

std::optional<BitmapInfo> Gdi::GetObject(GdiHandle object) const {
  const Bitmap* bitmap = BitmapOf(object);
  if (!bitmap) return std::nullopt;
  BitmapInfo info;
  info.width = bitmap->width;
  info.height = bitmap->height;
  info.bitsPerPixel = bitmap->bitsPerPixel;
  // Rows are counted in whole 16-bit words here, not the four bytes of a file: 10 pixels at 1 bit
  // give (10 + 15) / 16 = 1 word, so 2 bytes, while a file row takes 4.
  info.widthBytes = ((bitmap->width * bitmap->bitsPerPixel + 15) / 16) * 2;
  return info;
}

bool Gdi::BitBlt(GdiHandle dest, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                 GdiHandle source, std::int32_t sourceX, std::int32_t sourceY, std::uint32_t rop) {
  // Plain copying is the one raster operation carried out; any other code is refused before
  // anything is drawn.
  if (rop != kSrcCopy) return false;
  auto destDc = dcs_.find(dest);
  const Bitmap* from = SelectedBitmap(source);
  if (destDc == dcs_.end() || dcs_.count(source) == 0) return false;
  Bitmap* to = BitmapOf(destDc->second.bitmap);
  if (!from || !to) return true;  // a window's device context: nothing is kept
  // Source and target may be the same bitmap with overlapping areas; reading from a copy keeps
  // pixels already written from being copied again.
  const std::vector<ColorRef> copy = from->pixels;
  for (std::int32_t row = 0; row < height; ++row) {
    for (std::int32_t col = 0; col < width; ++col) {
      const std::int32_t sx = sourceX + col, sy = sourceY + row, dx = x + col, dy = y + row;
      // Each pixel is clipped by itself, so with sourceX = -1 the first column is left out and the
      // second still lands at x + 1. Parts outside either bitmap leave the target as it was.
      if (sx < 0 || sy < 0 || sx >= from->width || sy >= from->height) continue;
      if (dx < 0 || dy < 0 || dx >= to->width || dy >= to->height) continue;
      ColorRef c = copy[static_cast<std::size_t>(sy) * static_cast<std::size_t>(from->width) + static_cast<std::size_t>(sx)];
      // A monochrome bitmap keeps black and white only.
      if (to->bitsPerPixel == 1) c = c == 0 ? 0 : 0x00FFFFFF;
      to->pixels[static_cast<std::size_t>(dy) * static_cast<std::size_t>(to->width) + static_cast<std::size_t>(dx)] = c;
    }
  }
  return true;
}

ColorRef Gdi::SetPixel(GdiHandle dc, std::int32_t x, std::int32_t y, ColorRef colour) {
  auto it = dcs_.find(dc);
  if (it == dcs_.end()) return kClrInvalid;
  Bitmap* bitmap = BitmapOf(it->second.bitmap);
  if (!bitmap || x < 0 || y < 0 || x >= bitmap->width || y >= bitmap->height) return kClrInvalid;
  // Drops the top byte, so a stored pixel cannot be mistaken for a value with flags in it.
  ColorRef c = colour & 0x00FFFFFF;
  if (bitmap->bitsPerPixel == 1) c = c == 0 ? 0 : 0x00FFFFFF;
  bitmap->pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(bitmap->width) + static_cast<std::size_t>(x)] = c;
  // Returns the colour as stored, which may differ from the one asked for: pure red on a
  // monochrome bitmap comes back as white.
  return c;
}

ColorRef Gdi::GetPixel(GdiHandle dc, std::int32_t x, std::int32_t y) const {
  const Bitmap* bitmap = SelectedBitmap(dc);
  // Covers unknown contexts, windows' contexts and points outside the bitmap with the same result.
  if (!bitmap || x < 0 || y < 0 || x >= bitmap->width || y >= bitmap->height) return kClrInvalid;
  return bitmap->pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(bitmap->width) + static_cast<std::size_t>(x)];
}

ColorRef Gdi::GetSysColor(std::int32_t index) {
  // The colours of the Windows Standard scheme, COLOR_SCROLLBAR (0) to
  // COLOR_MENUBAR (30).
  static constexpr ColorRef kColours[] = {
      0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000, 0x000000, 0x000000,
      0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xD77800, 0xFFFFFF, 0xF0F0F0, 0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000,
      0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000, 0xE1FFFF, 0x000000, 0xCC6600, 0xEAD1B9, 0xF2E4D7, 0xFF9933,
      0xF0F0F0,
  };
  // An index outside the table gives 0, which callers cannot tell from black. The entries have
  // blue in the high byte: index 13 is 0xD77800, that is red 0, green 120, blue 215.
  if (index < 0 || index >= static_cast<std::int32_t>(std::size(kColours))) return 0;
  return kColours[index];
}

GdiHandle Gdi::BitmapFromPicture(const Picture& picture) {
  const std::optional<DecodedPicture> decoded = DecodeBitmapFile(picture.bytes);
  if (!decoded) return 0;
  // The bitmap gets the screen's depth even when the file had 1 bit per pixel, so colours drawn on
  // it later are not reduced to black and white. The caller has to free it with DeleteObject.
  const GdiHandle handle = NewBitmap(decoded->width, decoded->height, kScreenBitsPerPixel, false);
  bitmaps_[handle].pixels = decoded->pixels;
  return handle;
}

std::optional<Picture> Gdi::PictureFromBitmap(GdiHandle handle) const {
  const Bitmap* bitmap = BitmapOf(handle);
  if (!bitmap) return std::nullopt;
  // The depth is not carried over: a monochrome bitmap that goes through here and back through
  // BitmapFromPicture returns at the screen's depth, with the same pixels.
  return Picture{"BMP", EncodeBitmapFile(bitmap->width, bitmap->height, bitmap->pixels), bitmap->width,
                 bitmap->height};
}

// Leaves out the stock bitmaps, which callers did not create and cannot delete, so the count shows
// what is still to be freed with DeleteObject.
std::size_t Gdi::LiveBitmaps() const {
  return static_cast<std::size_t>(
      std::count_if(bitmaps_.begin(), bitmaps_.end(), [](const auto& entry) { return !entry.second.stock; }));
}

// The state belongs to the current desktop, so handles are to be used with the Gdi that gave them
// out.
Gdi& CurrentGdi() { return CurrentDesktop().GetGdi(); }

}  // namespace qv::win
