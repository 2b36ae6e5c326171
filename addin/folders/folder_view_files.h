#pragma once
// The names of the saved-view files: one file per custom table view, named
// after the folder's alias, the view's save option and the view's name:
// "<alias>_Save_<option>_View_<name>.XML", with "/" in the name written as
// "_fs_" and "\" as "_bs_" ("Contacts_Save_0_View_Active_fs_Open.XML").
//
// A name is built only when it stays a plain file of the views folder: the
// alias and the view name come from folder-location messages and views that
// other users may write, so a folder separator, a drive colon, ".." or a
// control character in either would let the file land elsewhere.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qv::folders {

// "Bad file name or number": a view whose file name would leave the views
// folder.
inline constexpr std::int32_t kBadViewFileName = 52;
inline constexpr const char* kViewsFolderName = "Views";
// The files a save writes (matched without regard to case).
inline constexpr const char* kSavedViewPattern = "*_save_*.xml";

// Whether a text may be part of a view file's name: not empty, no "/" or
// "\", no ":", no "..", no control character.
bool IsPlainViewNamePart(std::string_view text);

// The file name of a view; raises kBadViewFileName, naming the alias and the
// view, when the alias or the name (after "/" and "\" are written out) is
// not plain.
std::string ViewFileName(const std::string& alias, std::int32_t saveOption, const std::string& viewName);

// What a file name gives back.
struct ViewFileParts {
  std::string alias;
  std::int32_t saveOption = 0;
  std::string viewName;  // "_fs_" and "_bs_" turned back into "/" and "\"
};

// Reads a file name: it must split into exactly two parts at "_View_"; the
// alias is the first part up to "_Save" (any case), the save option its last
// character (0 when that is no digit), the view name the second part up to
// ".XML" (any case). None when "_Save" or ".XML" is missing or the alias or
// the view name is empty.
std::optional<ViewFileParts> ParseViewFileName(std::string_view fileName);

}  // namespace qv::folders
