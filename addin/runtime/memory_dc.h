#pragma once
// CMemoryDC: a memory device context that holds one bitmap, and turns
// pictures into bitmaps and back; cMemory: one global memory block. Both
// own what they hold and give it back at their end, on every path: the
// temporary handles are held by small owners whose destructors release
// them, so an operation that stops half way leaks no device context,
// bitmap or block.
#include <cstdint>
#include <optional>
#include <utility>

#include "platform/windows/clipboard.h"
#include "platform/windows/bitmaps.h"
#include "platform/windows/gdi.h"

namespace qv {

// A bitmap that is deleted at the end of its owner's scope unless it was
// handed on.
class OwnedBitmap {
 public:
  OwnedBitmap(win::Gdi& gdi, win::GdiHandle bitmap) : gdi_(gdi), bitmap_(bitmap) {}
  ~OwnedBitmap() {
    if (bitmap_ != 0) gdi_.DeleteObject(bitmap_);
  }
  OwnedBitmap(const OwnedBitmap&) = delete;
  OwnedBitmap& operator=(const OwnedBitmap&) = delete;
  win::GdiHandle Handle() const { return bitmap_; }
  win::GdiHandle Release() { return std::exchange(bitmap_, 0); }

 private:
  win::Gdi& gdi_;
  win::GdiHandle bitmap_;
};


class CMemoryDC {
 public:
  // A device context compatible with the screen (whose own device context
  // is released at once), holding a bitmap of 1 x 1 pixel of its own.
  CMemoryDC();
  // Puts the device context's first bitmap back, deletes the current bitmap
  // when it is the object's own and TerminateKillsBitmap is set, deletes the
  // device context.
  ~CMemoryDC();
  CMemoryDC(const CMemoryDC&) = delete;
  CMemoryDC& operator=(const CMemoryDC&) = delete;

  // Attaches a bitmap from outside (never deleted by this object); a handle
  // that is no bitmap changes nothing. Reads the current bitmap's handle.
  win::GdiHandle hBitmap() const { return bitmap_; }
  void SetHBitmap(win::GdiHandle bitmap);
  // The requested size: below 1 changes nothing; otherwise a new bitmap of
  // its own of the requested size replaces the current one (its pixels are
  // not carried over). Reading gives the current bitmap's real size.
  std::int32_t Width() const { return info_.width; }
  void SetWidth(std::int32_t width);
  std::int32_t Height() const { return info_.height; }
  void SetHeight(std::int32_t height);
  // Writing copies the picture's pixels into a bitmap of its own of the
  // picture's size; reading gives a new picture copied from the pixels,
  // nullopt when none can be made.
  std::optional<win::Picture> Picture() const;
  void SetPicture(const win::Picture& picture);
  // A colour below 0 names a system colour (its low 31 bits are the
  // index).
  win::ColorRef PixelColor(std::int32_t x, std::int32_t y) const;
  void SetPixelColor(std::int32_t x, std::int32_t y, std::int32_t colour);
  bool TerminateKillsBitmap() const { return terminateKillsBitmap_; }
  void SetTerminateKillsBitmap(bool kills) { terminateKillsBitmap_ = kills; }

  win::GdiHandle hdc() const { return dc_; }
  std::int32_t bmType() const { return info_.type; }
  std::int32_t WidthBytes() const { return info_.widthBytes; }
  std::int32_t Planes() const { return info_.planes; }
  std::int32_t BitsPerPixel() const { return info_.bitsPerPixel; }
  std::intptr_t Bits() const { return info_.bits; }
  // Whether the current bitmap came from outside.
  bool Attached() const { return attached_; }

  // Hands the current bitmap over: the object no longer deletes it (as
  // TerminateKillsBitmap False does at its end) and holds its first bitmap
  // again. 0 when it has none of its own.
  win::GdiHandle ReleaseBitmap();

 private:
  void CreateOwnBitmap();
  // Selects `bitmap` in place of the current one; the current one is
  // deleted when it was the object's own. False (nothing changes) when the
  // device context refuses it.
  bool Replace(win::GdiHandle bitmap, bool attached);
  void Describe();

  win::Gdi& gdi_;
  win::GdiHandle dc_ = 0;
  win::GdiHandle firstBitmap_ = 0;  // what the device context held before
  win::GdiHandle bitmap_ = 0;
  bool attached_ = false;
  std::int32_t requestedWidth_ = 1;
  std::int32_t requestedHeight_ = 1;
  bool terminateKillsBitmap_ = true;
  win::BitmapInfo info_;
};

class cMemory {
 public:
  cMemory();
  // Frees the block unless it was handed over.
  ~cMemory();
  cMemory(const cMemory&) = delete;
  cMemory& operator=(const cMemory&) = delete;

  std::int32_t Handle() const { return handle_; }
  // Frees the current block, then adopts the given one.
  void SetHandle(std::int32_t block);
  // The block's address, locking it when it is not locked; 0 without one.
  std::intptr_t Pointer();
  // GlobalSize of the block, 0 without one.
  std::size_t Size() const;
  // Frees the current block, then allocates one; true when one was had.
  bool AllocateMemory(std::size_t size, std::uint32_t flags);
  // Locks the block when there is one and it is not locked; true when that
  // gave an address.
  bool LockMemory();
  void UnlockMemory();
  void FreeMemory();
  // Unlocks and forgets the block without freeing it: its new owner frees it.
  void ReleaseDontFreeMemory();

 private:
  win::GlobalMemory& memory_;
  std::int32_t handle_ = 0;
  std::intptr_t pointer_ = 0;
};

}  // namespace qv
