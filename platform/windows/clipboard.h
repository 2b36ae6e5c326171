#pragma once
// The desktop clipboard: data by format number, with text and pictures as the
// typed conveniences. Shared by every program on the desktop, so a test can
// also have "another program" hold it open, which makes every operation fail
// as OpenClipboard failing would.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/windows/window_registry.h"


namespace qv::win {

namespace cf {
constexpr std::uint32_t Text = 1;
constexpr std::uint32_t Bitmap = 2;
constexpr std::uint32_t OemText = 7;
constexpr std::uint32_t Dib = 8;
constexpr std::uint32_t UnicodeText = 13;
constexpr std::uint32_t DspText = 129;
constexpr std::uint32_t DspBitmap = 130;
constexpr std::uint32_t FirstRegistered = 0xC000;
}  // namespace cf

// A picture: opaque image bytes in a named format ("BMP", "PNG", "CUR" ...),
// with its size in pixels; a cursor also has its hot spot (the pixel that
// points), counted from the top left corner.
struct Picture {
  std::string format;
  std::string bytes;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t hotSpotX = 0;
  std::int32_t hotSpotY = 0;
  // The name of the file it was loaded from (LoadPicture), without its
  // folder; empty for a picture made otherwise.
  std::string source{};
  bool operator==(const Picture&) const = default;
};

class Clipboard {
 public:
  // Another program holds the clipboard open: every operation fails.
  void SetLockedByOtherProgram(bool locked) { locked_ = locked; }
  bool Locked() const { return locked_; }

  // Empties the clipboard; the program that empties it opens it without a
  // window, so afterwards it has no owner.
  bool Clear();
  // GetClipboardOwner: the window that last emptied the clipboard, 0 for
  // none; another program's is set with SetOwner.
  WindowHandle Owner() const { return owner_; }
  void SetOwner(WindowHandle window) { owner_ = window; }
  // Puts the text as CF_TEXT (cp1252) and CF_UNICODETEXT; the system adds
  // CF_OEMTEXT. Does not empty the clipboard first.
  bool SetText(const std::string& text);
  // The text of the first present of Unicode text, text, OEM text; nullopt
  // when there is none or the clipboard is locked.
  std::optional<std::string> GetText() const;
  // Puts the picture as CF_BITMAP (the system adds CF_DIB).
  bool SetPicture(const Picture& picture);
  std::optional<Picture> GetPicture() const;

  // Raw data by format number; text formats hold the bytes as stored
  // (CF_TEXT in cp1252, CF_UNICODETEXT in UTF-8).
  bool SetData(std::uint32_t format, std::string bytes);
  std::optional<std::string> GetData(std::uint32_t format) const;
  bool HasFormat(std::uint32_t format) const;
  // Formats in the order they were put, the system's additions last.
  std::vector<std::uint32_t> Formats() const;
  // GetPriorityClipboardFormat: the first listed format present, 0 when the
  // clipboard is empty, -1 when none of them is present.
  std::int32_t PriorityFormat(const std::vector<std::uint32_t>& formats) const;

  // RegisterClipboardFormat: the same number for the same name (any case).
  std::uint32_t RegisterFormat(const std::string& name);
  // The registered name of a format number, "" for an unregistered one.
  std::string RegisteredName(std::uint32_t format) const;

  // The user's text and picture, kept aside and put back: only these two
  // survive a save and restore, as with the product's clipboard helper.
  struct Saved {
    std::optional<std::string> text;
    std::optional<Picture> picture;
  };
  Saved Save() const;
  void Restore(const Saved& saved);

 private:
  struct Entry {
    std::uint32_t format;
    std::string bytes;
    bool synthesized;
  };
  void Put(std::uint32_t format, std::string bytes, bool synthesized);
  const Entry* Find(std::uint32_t format) const;

  bool locked_ = false;
  WindowHandle owner_ = 0;
  std::vector<Entry> entries_;
  std::optional<Picture> picture_;
  std::map<std::string, std::uint32_t> registered_;  // lower-cased name
  std::map<std::uint32_t, std::string> names_;
};

// The current desktop's (desktop.h).
Clipboard& CurrentClipboard();

}  // namespace qv::win
