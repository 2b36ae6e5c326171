#include "addin/runtime/memory_dc.h"

#include <utility>

namespace qv {

namespace {

// The screen's device context for as long as it is needed.
class ScreenDeviceContext {
 public:
  explicit ScreenDeviceContext(win::Gdi& gdi) : gdi_(gdi), dc_(gdi.GetDC(0)) {}
  ~ScreenDeviceContext() {
    if (dc_ != 0) gdi_.ReleaseDC(0, dc_);
  }
  ScreenDeviceContext(const ScreenDeviceContext&) = delete;
  ScreenDeviceContext& operator=(const ScreenDeviceContext&) = delete;
  win::GdiHandle Handle() const { return dc_; }

 private:
  win::Gdi& gdi_;
  win::GdiHandle dc_;
};

}  // namespace

CMemoryDC::CMemoryDC() : gdi_(win::CurrentGdi()) {
  {
    ScreenDeviceContext screen(gdi_);
    dc_ = gdi_.CreateCompatibleDC(screen.Handle());
  }
  CreateOwnBitmap();
}

CMemoryDC::~CMemoryDC() {
  if (dc_ == 0) return;
  if (firstBitmap_ != 0) gdi_.SelectObject(dc_, firstBitmap_);
  if (bitmap_ != 0 && !attached_ && terminateKillsBitmap_) gdi_.DeleteObject(bitmap_);
  gdi_.DeleteDC(dc_);
}

void CMemoryDC::Describe() {
  info_ = gdi_.GetObject(bitmap_).value_or(win::BitmapInfo{});
}

bool CMemoryDC::Replace(win::GdiHandle bitmap, bool attached) {
  // The bitmap it holds already stays what it was.
  if (bitmap == bitmap_) return true;
  const win::GdiHandle previous = gdi_.SelectObject(dc_, bitmap);
  if (previous == 0) return false;
  if (firstBitmap_ == 0) firstBitmap_ = previous;
  if (bitmap_ != 0 && previous == bitmap_ && !attached_) gdi_.DeleteObject(bitmap_);
  bitmap_ = bitmap;
  attached_ = attached;
  Describe();
  return true;
}

void CMemoryDC::CreateOwnBitmap() {
  if (dc_ == 0 || requestedWidth_ < 1 || requestedHeight_ < 1) return;
  {
    ScreenDeviceContext screen(gdi_);
    OwnedBitmap made(gdi_, gdi_.CreateCompatibleBitmap(screen.Handle(), requestedWidth_, requestedHeight_));
    if (made.Handle() == 0) return;
    if (Replace(made.Handle(), false)) made.Release();
  }
}

void CMemoryDC::SetHBitmap(win::GdiHandle bitmap) {
  const std::optional<win::BitmapInfo> info = gdi_.GetObject(bitmap);
  if (!info || dc_ == 0) return;
  if (!Replace(bitmap, true)) return;
  requestedWidth_ = info->width;
  requestedHeight_ = info->height;
}

void CMemoryDC::SetWidth(std::int32_t width) {
  requestedWidth_ = width;
  CreateOwnBitmap();
}

void CMemoryDC::SetHeight(std::int32_t height) {
  requestedHeight_ = height;
  CreateOwnBitmap();
}

win::GdiHandle CMemoryDC::ReleaseBitmap() {
  if (bitmap_ == 0 || attached_ || dc_ == 0) return 0;
  const win::GdiHandle handed = bitmap_;
  gdi_.SelectObject(dc_, firstBitmap_);
  bitmap_ = 0;
  info_ = win::BitmapInfo{};
  return handed;
}

void CMemoryDC::SetPicture(const win::Picture& picture) {
  // The picture's own bitmap, for as long as the copy takes; a picture that
  // cannot be read gives none, and the source keeps its one pixel.
  OwnedBitmap pictureBitmap(gdi_, gdi_.BitmapFromPicture(picture));
  CMemoryDC source;
  source.SetHBitmap(pictureBitmap.Handle());
  requestedWidth_ = source.Width();
  requestedHeight_ = source.Height();
  CreateOwnBitmap();
  gdi_.BitBlt(dc_, 0, 0, requestedWidth_, requestedHeight_, source.hdc(), 0, 0, win::kSrcCopy);
}

std::optional<win::Picture> CMemoryDC::Picture() const {
  CMemoryDC copy;
  copy.SetWidth(requestedWidth_);
  copy.SetHeight(requestedHeight_);
  gdi_.BitBlt(copy.hdc(), 0, 0, requestedWidth_, requestedHeight_, dc_, 0, 0, win::kSrcCopy);
  // The picture made of the copy owns its bitmap; here it is a value, so the
  // bitmap is given back once the value is made.
  OwnedBitmap handed(gdi_, copy.ReleaseBitmap());
  if (handed.Handle() == 0) return std::nullopt;
  return gdi_.PictureFromBitmap(handed.Handle());
}

win::ColorRef CMemoryDC::PixelColor(std::int32_t x, std::int32_t y) const { return gdi_.GetPixel(dc_, x, y); }

void CMemoryDC::SetPixelColor(std::int32_t x, std::int32_t y, std::int32_t colour) {
  win::ColorRef value = static_cast<win::ColorRef>(colour);
  if (colour < 0) value = win::Gdi::GetSysColor(colour & 0x7FFFFFFF);
  gdi_.SetPixel(dc_, x, y, value);
}

cMemory::cMemory() : memory_(win::CurrentGlobalMemory()) {}

cMemory::~cMemory() { FreeMemory(); }

void cMemory::SetHandle(std::int32_t block) {
  FreeMemory();
  handle_ = block;
}

std::intptr_t cMemory::Pointer() {
  if (handle_ == 0) return 0;
  LockMemory();
  return pointer_;
}

std::size_t cMemory::Size() const { return handle_ == 0 ? 0 : memory_.Size(handle_); }

bool cMemory::AllocateMemory(std::size_t size, std::uint32_t flags) {
  FreeMemory();
  handle_ = memory_.Allocate(flags, size);
  return handle_ != 0;
}

bool cMemory::LockMemory() {
  if (handle_ == 0 || pointer_ != 0) return false;
  pointer_ = memory_.Lock(handle_);
  return pointer_ != 0;
}

void cMemory::UnlockMemory() {
  if (handle_ == 0 || pointer_ == 0) return;
  memory_.Unlock(handle_);
  pointer_ = 0;
}

void cMemory::FreeMemory() {
  if (handle_ == 0) return;
  UnlockMemory();
  memory_.Free(handle_);
  handle_ = 0;
}

void cMemory::ReleaseDontFreeMemory() {
  UnlockMemory();
  handle_ = 0;
}

}  // namespace qv
