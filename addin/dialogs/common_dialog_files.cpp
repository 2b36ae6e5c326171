// The open and save dialogs of gCommonDialog, and GetFileTitle.
#include <vector>

#include "addin/dialogs/common_dialog.h"
#include "addin/dialogs/dialog_hook.h"
#include "platform/automation/error.h"
#include "platform/windows/presenter.h"

namespace qv::dialogs {

namespace {

// Both sizes count the closing NUL or NULs, so a single path may have at most 259 characters.
constexpr std::size_t kFileBuffer = 260;
constexpr std::size_t kMultiSelectBuffer = 8192;

std::size_t LastSeparator(const std::string& path) { return path.find_last_of("\\/"); }

// A path without a separator is its own title; one that ends in a separator gives "".
std::string FileTitleOf(const std::string& path) {
  const std::size_t cut = LastSeparator(path);
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// The converted list as the dialog shows it: its texts, "|"-separated.
std::string FilterShown(const std::string& converted) {
  // Stops at the first pair of NULs, which drops the list's end: Text, NUL, *.txt, NUL, NUL is
  // shown as "Text|*.txt".
  std::string shown = converted.substr(0, converted.find(std::string(2, '\0')));
  for (char& c : shown) {
    if (c == '\0') c = '|';
  }
  return shown;
}

// An explorer-style multiple selection: the folder, a NUL, each name and a
// NUL, one more NUL; one file alone is its full path and two NULs.
std::string MultiSelection(const std::vector<std::string>& files) {
  if (files.size() == 1) return files[0] + std::string(2, '\0');
  const std::string& first = files[0];
  const std::size_t cut = LastSeparator(first);
  // A separator at position 0 is kept, so the folder of "/a.txt" is "/" and not empty.
  const std::string folder = cut == std::string::npos ? "" : first.substr(0, cut == 0 ? 1 : cut);
  std::string text = folder + '\0';
  for (const auto& file : files) {
    const std::size_t at = LastSeparator(file);
    // A file from another folder keeps its full path, since its bare name would be read as
    // belonging to the first folder.
    const bool inFolder = at != std::string::npos && file.substr(0, at == 0 ? 1 : at) == folder;
    text += (inFolder ? file.substr(at + 1) : file) + '\0';
  }
  return text + '\0';
}

}  // namespace

// Builds the dialog's flags from the record's Booleans, shows the dialog, then either writes the
// choice back or clears the record. Of args.flags only the template bit is read, so the other bits
// a caller sets there have no effect.
bool gCommonDialog::ShowFileDialog(FileDialogArgs& args, bool save) {
  apiReturn_ = 0;
  extendedError_ = 0;
  const bool multiSelect = !save && args.multiSelect;
  std::int32_t flags = 0;
  if (save) {
    if (args.overWritePrompt) flags |= ofn::OverwritePrompt;
    flags |= ofn::HideReadOnly;
  } else {
    if (args.readOnly) flags |= ofn::ReadOnly;
    if (args.hideReadOnly) flags |= ofn::HideReadOnly;
    if (args.fileMustExist) flags |= ofn::FileMustExist;
    if (multiSelect) flags |= ofn::AllowMultiSelect | ofn::Explorer;
  }
  // The hook is always of the explorer style, which decides the window a hook message names.
  if (args.hook) flags |= ofn::Explorer | ofn::EnableHook;
  if ((args.flags & ofn::EnableTemplate) && args.hInstance > 0) flags |= ofn::EnableTemplate;

  // This and the length check below may raise; both run before the dialog is shown and before the
  // record is changed.
  const std::string converted = ConvertFilter(args.filter);
  const std::size_t buffer = multiSelect ? kMultiSelectBuffer : kFileBuffer;
  if (args.fileName.size() > buffer || args.fileTitle.size() > buffer) {
    Raise(err::InvalidCall, "gCommonDialog", StandardDescription(err::InvalidCall));
  }

  win::FileDialogRequest request;
  request.kind = save ? win::FileDialogRequest::Kind::Save : win::FileDialogRequest::Kind::Open;
  request.title = args.dlgTitle.value_or("");
  request.initialDir = args.initDir.value_or("");
  request.defaultExt = args.defaultExt.value_or("");
  request.fileName = args.fileName;
  request.filter = FilterShown(converted);
  request.filterIndex = args.filterIndex;
  request.flags = flags;
  request.multiSelect = multiSelect;
  request.fileMustExist = (flags & ofn::FileMustExist) != 0;
  request.overwritePrompt = (flags & ofn::OverwritePrompt) != 0;
  request.readOnly = (flags & ofn::ReadOnly) != 0;
  request.hideReadOnly = (flags & ofn::HideReadOnly) != 0;
  request.owner = args.owner == -1 ? 0 : args.owner;
  if (args.hook) request.hook = [this](const win::HookMessage& m) { return hooks_.OpenSaveHook(m); };

  std::optional<win::FileDialogResult> chosen;
  {
    SinkHold hold(*this, args.hook, args.eventSink);
    chosen = win::ShowFileDialog(request);
  }
  std::string returned;
  if (chosen && !chosen->files.empty()) {
    returned = multiSelect ? MultiSelection(chosen->files) : chosen->files[0];
    // The choice must fit the buffer with its NUL.
    if (returned.size() + (multiSelect ? 0 : 1) > buffer) extendedError_ = kBufferTooSmall;
    else apiReturn_ = 1;
  }
  // Cancelling and a choice that is too long end alike, with an empty name. ExtendedError tells
  // them apart: 0 after a cancel, kBufferTooSmall otherwise.
  if (apiReturn_ != 1) {
    args.fileName.clear();
    args.fileTitle.clear();
    args.flags = 0;
    args.filterIndex = save ? 0 : -1;
    args.filter.clear();
    return false;
  }
  std::int32_t returnedFlags = flags;
  if (!save) returnedFlags = chosen->readOnly ? (flags | ofn::ReadOnly) : (flags & ~ofn::ReadOnly);
  if (multiSelect) {
    // Filled up with NULs to the whole 8,192 characters; the check above keeps the subtraction
    // from going below zero. Readers must stop at the first pair of NULs. The file title is left
    // as it was.
    args.fileName = returned + std::string(buffer - returned.size(), '\0');
  } else {
    args.fileName = returned;
    args.fileTitle = FileTitleOf(returned);
  }
  args.flags = returnedFlags;
  args.filterIndex = chosen->filterIndex;
  // The caller's whole filter list is replaced by the one entry chosen, with a NUL between
  // description and pattern.
  args.filter = SelectedFilter(converted, chosen->filterIndex);
  if (!save && (returnedFlags & ofn::ReadOnly)) args.readOnly = true;
  return true;
}

bool gCommonDialog::CdGetOpenFileName2(FileDialogArgs& args) { return ShowFileDialog(args, false); }

bool gCommonDialog::CdGetSaveFileName2(FileDialogArgs& args) { return ShowFileDialog(args, true); }

bool gCommonDialog::CdGetOpenFileName(FileDialogArgs& args) {
  // Same dialog with the template turned off first; these changes stay in the caller's record.
  args.flags &= ~ofn::EnableTemplate;
  args.hInstance = 0;
  args.templateName = 0;
  return CdGetOpenFileName2(args);
}

bool gCommonDialog::CdGetSaveFileName(FileDialogArgs& args) {
  args.flags &= ~ofn::EnableTemplate;
  args.hInstance = 0;
  args.templateName = 0;
  return CdGetSaveFileName2(args);
}

// GetFileTitle fails (nonzero) for an empty name, a name ending in a
// separator, and a name with wildcards or characters no file name holds.
std::string gCommonDialog::CdGetFileTitle(const std::string& file) const {
  if (file.empty() || file.size() >= kFileBuffer || file.find_first_of("*?\"<>|") != std::string::npos) return "";
  const std::string title = FileTitleOf(file);
  return title.empty() ? "" : title;
}

}  // namespace qv::dialogs
