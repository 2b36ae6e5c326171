#pragma once
// GDI as the product uses it: device contexts (the screen's and memory ones,
// their handles kept in the desktop's DeviceContexts table), bitmaps
// selected into them, pixel copies between them, and the conversion of a
// bitmap to and from the pictures the clipboard and the command bars hold.
// Nothing is drawn on a screen: a bitmap is its pixels in memory. Every
// handle lives until it is given back, as in Windows, and the live ones can
// be counted, so a test sees a device context or a bitmap that was never
// released.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/windows/clipboard.h"
#include "platform/windows/gdi.h"
#include "platform/windows/window_registry.h"

namespace qv::win {

using GdiHandle = std::int32_t;
// A colour as Windows gives it: 0x00BBGGRR.
using ColorRef = std::uint32_t;
inline constexpr ColorRef kClrInvalid = 0xFFFFFFFF;
// The raster operation of a plain copy.
inline constexpr std::uint32_t kSrcCopy = 0xCC0020;

// The BITMAP record GetObject gives for a bitmap.
struct BitmapInfo {
  std::int32_t type = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t widthBytes = 0;
  std::int32_t planes = 1;
  std::int32_t bitsPerPixel = 0;
  std::intptr_t bits = 0;  // 0: the bits of a device-dependent bitmap are not reachable
  bool operator==(const BitmapInfo&) const = default;
};

class Gdi {
 public:
  // Device context handles come from, and go back to, the table given.
  explicit Gdi(DeviceContexts& contexts) : contexts_(contexts) {}
  Gdi(const Gdi&) = delete;
  Gdi& operator=(const Gdi&) = delete;

  // The screen's bit depth: what compatible bitmaps are made with.
  static constexpr std::int32_t kScreenBitsPerPixel = 32;

  // GetDC/ReleaseDC: a device context of a window (0: the desktop, the
  // screen). 0 for an unknown window. Each one must be released.
  GdiHandle GetDC(WindowHandle window);
  bool ReleaseDC(WindowHandle window, GdiHandle dc);
  // CreateCompatibleDC/DeleteDC: a memory device context, which starts with
  // a 1 x 1 monochrome stock bitmap selected. 0 for an unknown device
  // context.
  GdiHandle CreateCompatibleDC(GdiHandle dc);
  bool DeleteDC(GdiHandle dc);

  // CreateCompatibleBitmap: a bitmap of the device context's depth (a memory
  // device context's is its selected bitmap's), black; 0 for a size below 1
  // or an unknown device context.
  GdiHandle CreateCompatibleBitmap(GdiHandle dc, std::int32_t width, std::int32_t height);
  // DeleteObject of a bitmap: false for one that is selected into a device
  // context, for a stock object and an unknown handle.
  bool DeleteObject(GdiHandle object);
  // SelectObject of a bitmap into a memory device context: the bitmap
  // selected before, or 0 (nothing changes) when the bitmap is selected into
  // another device context or either handle is unknown.
  GdiHandle SelectObject(GdiHandle dc, GdiHandle bitmap);
  // GetObject of a bitmap: its description; nullopt for anything else.
  std::optional<BitmapInfo> GetObject(GdiHandle object) const;

  // BitBlt with SRCCOPY from one device context's bitmap to another's; the
  // part outside either bitmap is left out. False for another raster
  // operation or an unknown device context.
  bool BitBlt(GdiHandle dest, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
              GdiHandle source, std::int32_t sourceX, std::int32_t sourceY, std::uint32_t rop);
  // SetPixel/GetPixel on the selected bitmap; kClrInvalid outside it.
  ColorRef SetPixel(GdiHandle dc, std::int32_t x, std::int32_t y, ColorRef colour);
  ColorRef GetPixel(GdiHandle dc, std::int32_t x, std::int32_t y) const;
  // GetSysColor: the default Windows scheme's colours (0 for an unknown
  // index).
  static ColorRef GetSysColor(std::int32_t index);

  // A new bitmap holding a picture's pixels (a Windows bitmap file's
  // uncompressed 1, 4, 8, 24 or 32 bits per pixel); 0 when the picture
  // cannot be read.
  GdiHandle BitmapFromPicture(const Picture& picture);
  // The bitmap's pixels as a picture: a 24-bit Windows bitmap file.
  std::optional<Picture> PictureFromBitmap(GdiHandle bitmap) const;

  // What is still held: device contexts made here and not deleted or
  // released, bitmaps not deleted (stock objects not counted).
  std::size_t LiveDeviceContexts() const { return dcs_.size(); }
  std::size_t LiveBitmaps() const;

 private:
  struct Bitmap {
    std::int32_t width = 0, height = 0, bitsPerPixel = kScreenBitsPerPixel;
    std::vector<ColorRef> pixels;
    GdiHandle selectedInto = 0;
    bool stock = false;
  };
  struct DeviceContext {
    bool memory = false;
    WindowHandle window = 0;
    GdiHandle bitmap = 0;  // the selected bitmap (memory device contexts)
  };
  Bitmap* BitmapOf(GdiHandle handle);
  const Bitmap* BitmapOf(GdiHandle handle) const;
  const Bitmap* SelectedBitmap(GdiHandle dc) const;
  GdiHandle NewBitmap(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel, bool stock);

  DeviceContexts& contexts_;
  std::map<GdiHandle, DeviceContext> dcs_;
  std::map<GdiHandle, Bitmap> bitmaps_;
  // Bitmap handles are 1 modulo 4, device contexts 0: never the same.
  GdiHandle next_ = 0x0501;
};

// The current desktop's (desktop.h).
Gdi& CurrentGdi();

}  // namespace qv::win
