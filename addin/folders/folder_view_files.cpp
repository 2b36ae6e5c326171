/*
 * Converts between a saved view and its file name. ViewFileName writes the separators of a view
 * name out as "_fs_" and "_bs_", checks both parts with IsPlainViewNamePart and joins them;
 * ParseViewFileName cuts such a name apart again. The functions share no state and do not touch
 * the disk, and a change to the name's layout has to be made in both directions.
 */
#include "addin/folders/folder_view_files.h"

#include "platform/automation/error.h"
#include "platform/automation/object.h"

namespace qv::folders {

namespace {

constexpr const char* kViewFilesSource = "SaveViews2XML";

// The search goes on behind the inserted text, so a replacement is not scanned again; `from` must
// not be empty.
std::string ViewFilesReplaceAll(std::string text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// The offset found in the lowered copy is used by the caller to cut the original text, so lowering
// must keep the length.
std::size_t ViewFilesFindNoCase(std::string_view text, std::string_view what) {
  return LowerAscii(text).find(LowerAscii(what));
}

}  // namespace

bool IsPlainViewNamePart(std::string_view text) {
  if (text.empty() || text.find("..") != std::string_view::npos) return false;
  for (char c : text) {
    // As a signed char a byte from 0x80 up would be negative and fall under the control-character
    // test, refusing accented letters.
    auto u = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || c == ':' || u < 0x20 || u == 0x7F) return false;
  }
  return true;
}

std::string ViewFileName(const std::string& alias, std::int32_t saveOption, const std::string& viewName) {
  const std::string written = ViewFilesReplaceAll(ViewFilesReplaceAll(viewName, "/", "_fs_"), "\\", "_bs_");
  // The alias is tested as it stands: "A/B" passes as a view name, written "A_fs_B", but is
  // refused as an alias.
  if (!IsPlainViewNamePart(alias) || !IsPlainViewNamePart(written)) {
    Raise(kBadViewFileName, kViewFilesSource,
          "The view [" + viewName + "] of the folder [" + alias +
              "] cannot be saved: a folder alias or view name that names a file of the views folder may not be "
              "empty or contain \"\\\", \"/\", \":\", \"..\" or a control character.");
  }
  return alias + "_Save_" + std::to_string(saveOption) + "_View_" + written + ".XML";
}

std::optional<ViewFileParts> ParseViewFileName(std::string_view fileName) {
  constexpr std::string_view kSplit = "_View_";
  const std::size_t split = fileName.find(kSplit);
  // A second "_View_" would leave open where the view name starts, so "A_Save_0_View_B_View_C.XML"
  // gives none.
  if (split == std::string_view::npos || fileName.find(kSplit, split + kSplit.size()) != std::string_view::npos)
    return std::nullopt;
  const std::string_view first = fileName.substr(0, split);
  const std::string_view second = fileName.substr(split + kSplit.size());
  const std::size_t save = ViewFilesFindNoCase(first, "_Save");
  const std::size_t xml = ViewFilesFindNoCase(second, ".XML");
  if (save == std::string::npos || xml == std::string::npos || first.empty()) return std::nullopt;
  ViewFileParts parts;
  // For "Contacts_Save_0_View_Active_fs_Open.XML" `first` is "Contacts_Save_0" and `save` is 8,
  // which leaves the alias "Contacts", option 0 and the view "Active/Open".
  parts.alias = std::string(first.substr(0, save));
  const char last = first.back();
  parts.saveOption = last >= '0' && last <= '9' ? last - '0' : 0;
  parts.viewName = ViewFilesReplaceAll(ViewFilesReplaceAll(std::string(second.substr(0, xml)), "_fs_", "/"), "_bs_", "\\");
  if (parts.alias.empty() || parts.viewName.empty()) return std::nullopt;
  return parts;
}

}  // namespace qv::folders
