#include "addin/runtime/clip_board.h"

#include <array>

#include "addin/runtime/memory_dc.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/windows/bitmaps.h"

namespace qv {

namespace {

// The text before the first NUL, as the locked data is read.
std::string UpToNul(const std::string& bytes) { return bytes.substr(0, bytes.find('\0')); }

}  // namespace

CClipFormats::CClipFormats() {
  const win::Clipboard& clipboard = win::CurrentClipboard();
  if (clipboard.Locked()) return;
  for (std::uint32_t format : clipboard.Formats()) formats_.push_back(CClipFormat{format, GetName(format)});
}

std::optional<CClipFormat> CClipFormats::Item(std::uint32_t format) const {
  for (const CClipFormat& f : formats_) {
    if (f.Format == format) return f;
  }
  return std::nullopt;
}

bool CClipFormats::Present(std::uint32_t format) { return win::CurrentClipboard().HasFormat(format); }

std::string CClipFormats::GetName(std::uint32_t format) {
  static const std::array<const char*, 16> kStandardNames = {
      "Text (TXT)",
      "Bitmap (BMP)",
      "Metafile (WMF)",
      "Microsoft Symbolic Link (SYLK)",
      "Data Interchange Format (DIF)",
      "Tagged Interchange File Format (TIF)",
      "OEM Text",
      "Device Independent Bitmap (DIB)",
      "Palette",
      "Pen Data",
      "RIFF",
      "Wave",
      "Unicode Text",
      "Enhanced Metafile (EMF)",
      "Dropped Filelist",
      "Locale Identifier",
  };
  if (format >= 1 && format <= kStandardNames.size()) return kStandardNames[format - 1];
  const std::string registered = win::CurrentClipboard().RegisteredName(format);
  if (!registered.empty()) return registered;
  return "Unknown: " + std::to_string(format);
}

win::WindowHandle CClipboard::Owner() const { return win::CurrentClipboard().Owner(); }

bool CClipboard::Clear() { return win::CurrentClipboard().Clear(); }

bool CClipboard::GetFormat(std::uint32_t format) const { return win::CurrentClipboard().HasFormat(format); }

std::optional<win::Picture> CClipboard::GetData(std::uint32_t format) const {
  if (format != win::cf::Bitmap) return std::nullopt;
  const win::Clipboard& clipboard = win::CurrentClipboard();
  if (clipboard.Locked()) return std::nullopt;
  std::optional<win::Picture> held;
  for (std::uint32_t candidate : {win::cf::Bitmap, win::cf::DspBitmap, win::cf::Dib}) {
    if (!clipboard.HasFormat(candidate)) continue;
    if (candidate == win::cf::DspBitmap) {
      if (auto bytes = clipboard.GetData(candidate)) held = win::Picture{"BMP", *bytes, 0, 0};
    } else {
      held = clipboard.GetPicture();
    }
    break;
  }
  if (!held) return std::nullopt;
  // The clipboard's bitmap is attached, never deleted by the device context;
  // the clipboard keeps its data as a value, so the handle made for the copy
  // is given back afterwards.
  win::Gdi& gdi = win::CurrentGdi();
  OwnedBitmap clipboardBitmap(gdi, gdi.BitmapFromPicture(*held));
  if (clipboardBitmap.Handle() == 0) return std::nullopt;
  CMemoryDC dc;
  dc.SetHBitmap(clipboardBitmap.Handle());
  return dc.Picture();
}

std::int32_t CClipboard::GetPriorityFormat(const Variant& formats) const {
  std::vector<std::uint32_t> list;
  if (formats.IsArray()) {
    for (const Variant& element : formats.AsArray().data) list.push_back(static_cast<std::uint32_t>(element.ToLong()));
  } else if (!formats.IsEmpty() && !formats.IsMissing()) {
    list.push_back(static_cast<std::uint32_t>(formats.ToLong()));
  }
  if (list.empty()) return 0;
  return win::CurrentClipboard().PriorityFormat(list);
}

std::string CClipboard::GetText() const {
  const win::Clipboard& clipboard = win::CurrentClipboard();
  if (clipboard.Locked()) return {};
  for (std::uint32_t format : {win::cf::Text, win::cf::UnicodeText, win::cf::OemText, win::cf::DspText}) {
    if (!clipboard.HasFormat(format)) continue;
    const std::string bytes = UpToNul(clipboard.GetData(format).value_or(std::string()));
    return format == win::cf::UnicodeText ? bytes : vb::AnsiToUtf8(bytes);
  }
  return {};
}

bool CClipboard::SetData(const win::Picture& picture, std::uint32_t format) {
  if (format != win::cf::Bitmap) return false;
  win::Gdi& gdi = win::CurrentGdi();
  win::GdiHandle bitmap = 0;
  {
    CMemoryDC copy;
    copy.SetPicture(picture);
    copy.SetTerminateKillsBitmap(false);
    bitmap = copy.ReleaseBitmap();
  }
  // On Windows the clipboard would own the bitmap from here; here it keeps
  // the picture as a value, so the bitmap is given back either way.
  OwnedBitmap handed(gdi, bitmap);
  if (handed.Handle() == 0) return false;
  const std::optional<win::Picture> copied = gdi.PictureFromBitmap(handed.Handle());
  return copied && win::CurrentClipboard().SetPicture(*copied);
}

bool CClipboard::SetText(const std::string& text) { return win::CurrentClipboard().SetText(text); }

void CClipboard::SaveClipBoard() {
  savedText_.clear();
  savedPicture_.reset();
  Try([&] { savedText_ = GetText(); });
  Try([&] { savedPicture_ = GetData(win::cf::Bitmap); });
}

void CClipboard::RestoreClipBoard() {
  Try([&] { Clear(); });
  if (!savedText_.empty()) Try([&] { SetText(savedText_); });
  if (savedPicture_) Try([&] { SetData(*savedPicture_, win::cf::Bitmap); });
}

}  // namespace qv
