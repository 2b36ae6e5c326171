#pragma once
// CClipboard: the text and bitmaps of the desktop's clipboard, the list of
// the formats on it, and the user's own text and picture kept aside and put
// back (SaveClipBoard, RestoreClipBoard) around the command bars' use of
// the clipboard for button faces. Every operation opens the clipboard and
// closes it again; none shows a message or raises an error of its own:
// failures come back as False, 0, an empty text or nothing.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/automation/variant.h"
#include "platform/windows/clipboard.h"
#include "platform/windows/window_registry.h"

namespace qv {

// One format on the clipboard.
struct CClipFormat {
  std::uint32_t Format = 0;
  std::string Name;
  bool operator==(const CClipFormat&) const = default;
};

// The formats on the clipboard when it was made, in the order the clipboard
// lists them, keyed by the format number.
class CClipFormats {
 public:
  // Reads the clipboard's formats; a clipboard that cannot be opened gives
  // an empty list.
  CClipFormats();

  // nullopt for a format that is not in the list.
  std::optional<CClipFormat> Item(std::uint32_t format) const;
  long Count() const { return static_cast<long>(formats_.size()); }
  const std::vector<CClipFormat>& Items() const { return formats_; }
  // Asked of the clipboard itself, now.
  static bool Present(std::uint32_t format);
  // The standard formats 1 to 16 by their fixed names; any other by its
  // registered name, or "Unknown: <number>".
  static std::string GetName(std::uint32_t format);

 private:
  std::vector<CClipFormat> formats_;
};

class CClipboard {
 public:
  // A new list of the formats on the clipboard now.
  CClipFormats Formats() const { return CClipFormats(); }
  // The clipboard's owner window (0: none).
  win::WindowHandle Owner() const;
  // Empties the clipboard; false when it cannot be opened.
  bool Clear();
  // The first of CF_BITMAP, CF_DSPBITMAP and CF_DIB that is on the
  // clipboard, as a copy; nothing for any format but CF_BITMAP (2), or when
  // there is none or the clipboard cannot be opened.
  std::optional<win::Picture> GetData(std::uint32_t format) const;
  bool GetFormat(std::uint32_t format) const;
  // The first format of the list that is on the clipboard, 0 when the
  // clipboard is empty or the list is, -1 when none of them is there. Each
  // element is taken as a number (numeric texts too; anything else raises
  // 13).
  std::int32_t GetPriorityFormat(const Variant& formats) const;
  // The text of the first of CF_TEXT, CF_UNICODETEXT, CF_OEMTEXT and
  // CF_DSPTEXT that is there, up to its NUL; "" when there is none.
  std::string GetText() const;
  // Puts a copy of the picture as CF_BITMAP without emptying the clipboard
  // first; false for any other format or when the clipboard refuses it.
  bool SetData(const win::Picture& picture, std::uint32_t format);
  // Puts the text as CF_TEXT and CF_UNICODETEXT without emptying the
  // clipboard first; true when CF_TEXT was taken.
  bool SetText(const std::string& text);
  // Keeps the text and the picture on the clipboard aside; every failure is
  // passed over.
  void SaveClipBoard();
  // Empties the clipboard and puts the kept text (when not empty) and
  // picture (when there is one) back. Only these two survive a save and a
  // restore.
  void RestoreClipBoard();

  const std::string& SavedText() const { return savedText_; }
  const std::optional<win::Picture>& SavedPicture() const { return savedPicture_; }

 private:
  std::string savedText_;
  std::optional<win::Picture> savedPicture_;
};

}  // namespace qv
