#include "addin/runtime/folder_picker.h"

#include <optional>

#include "platform/automation/object.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/presenter.h"
#include "platform/windows/window_registry.h"

namespace qv::modFileSystem {

namespace {

// The text before the first NUL, as a C string reads it.
std::string BeforeNul(const std::string& text) { return text.substr(0, text.find('\0')); }

// What SHGetPathFromIDList gives: the path, or "" when it does not fit the
// buffer.
std::string PathOfSelection(const std::string& path) { return path.size() + 1 > kMaxPath ? std::string() : path; }

}  // namespace

std::int32_t FolderPicker::Callback(std::int32_t message, const std::string& path) {
  if (message == kBffmInitialized) {
    sent_.push_back(PickerMessage{kBffmSetSelectionA, 1, BeforeNul(startFolder_)});
  } else if (message == kBffmSelChanged) {
    const std::string selected = PathOfSelection(path);
    if (!selected.empty()) sent_.push_back(PickerMessage{kBffmSetStatusTextA, 0, selected});
  }
  return 0;
}

std::string FolderPicker::BrowseForFolder(const Variant& owner, const std::string& title,
                                          const std::string& startFolder) {
  startFolder_ = startFolder + '\0';
  const std::string ownerCaption = GetMember(owner, "Caption").ToString();
  win::FolderPickerRequest request;
  request.title = title;
  request.owner = win::CurrentWindows().FindWindow(std::nullopt, ownerCaption);
  // The tree opens on the folder the callback selects when the dialog starts.
  Callback(kBffmInitialized, {});
  request.startFolder = BeforeNul(startFolder_);
  const std::optional<std::string> chosen = win::BrowseForFolder(request);
  if (!chosen) return {};
  // The folder the user ends on was the last one selected.
  Callback(kBffmSelChanged, *chosen);
  return BeforeNul(PathOfSelection(*chosen));
}

}  // namespace qv::modFileSystem
