#pragma once
// modFileSystem: the folder picker, with a title above the tree, a start
// folder the tree opens on, and a status line that shows the path of the
// folder selected. The dialog is the platform's (win::BrowseForFolder, shown
// by the presenter); what its callback tells the dialog is kept here, in the
// order it was sent, as the module keeps the start folder.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/automation/variant.h"

namespace qv::modFileSystem {

// The picker's flags: BIF_RETURNONLYFSDIRS | BIF_DONTGOBELOWDOMAIN |
// BIF_STATUSTEXT.
inline constexpr std::int32_t kBrowseFlags = 7;
// The callback's messages and what it sends back.
inline constexpr std::int32_t kBffmInitialized = 1;
inline constexpr std::int32_t kBffmSelChanged = 2;
inline constexpr std::int32_t kBffmSetStatusTextA = 1124;
inline constexpr std::int32_t kBffmSetSelectionA = 1126;
// SHGetPathFromIDList's buffer: MAX_PATH with the terminating NUL.
inline constexpr std::size_t kMaxPath = 260;

// One message the callback sent the dialog.
struct PickerMessage {
  std::int32_t message = 0;
  std::int32_t wParam = 0;
  std::string text;
  bool operator==(const PickerMessage&) const = default;
};

// The picker's start folder lives for the whole session and is only
// overwritten; the session owns one picker.
class FolderPicker {
 public:
  // The chosen folder's path, "" when the user cancels or the path does not
  // fit MAX_PATH. The owner window is found by the caption of the calling
  // form (`owner`). A failure (an owner whose caption cannot be read)
  // reaches the caller.
  std::string BrowseForFolder(const Variant& owner, const std::string& title, const std::string& startFolder);

  // The start folder followed by one NUL character, as the callback reads
  // it.
  const std::string& PickerStartFolder() const { return startFolder_; }
  // What the callback sent the dialog, oldest first.
  const std::vector<PickerMessage>& Sent() const { return sent_; }

  // The callback: on BFFM_INITIALIZED it sends BFFM_SETSELECTIONA with the
  // start folder (also an empty one); on BFFM_SELCHANGED it sends
  // BFFM_SETSTATUSTEXTA with the selected folder's path when it has one
  // (`path` empty: no file-system path, the status line stays). Returns 0.
  std::int32_t Callback(std::int32_t message, const std::string& path);

 private:
  std::string startFolder_;
  std::vector<PickerMessage> sent_;
};

}  // namespace qv::modFileSystem
