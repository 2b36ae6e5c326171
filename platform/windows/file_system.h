#pragma once
// File operations in the shape of the FileSystemObject the product and its
// scripts use, with its error numbers: 53 file not found, 58 file already
// exists, 70 permission denied, 76 path not found.
//
// Paths: "\" is read as a folder separator, so paths the product builds the
// Windows way ("<program folder>\QVSystem.log") work; a doubled separator
// counts once. Paths given back use "/".
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/variant.h"
#include "platform/windows/text_codec.h"

namespace qv::win {

// File attributes as the FileSystemObject numbers them. On this platform a
// file is read-only when its owner may not write it, and hidden when its name
// starts with ".".
namespace attr {
constexpr std::int32_t Normal = 0;
constexpr std::int32_t ReadOnly = 1;
constexpr std::int32_t Hidden = 2;
constexpr std::int32_t Directory = 16;
constexpr std::int32_t Archive = 32;
}  // namespace attr

// The source the FileSystemObject's errors name.
inline constexpr const char* kFileSystemSource = "Scripting.FileSystemObject";

class FileSystem {
 public:
  // "\" to "/", doubled separators to one (a leading "//" is kept as "/").
  static std::filesystem::path NativePath(std::string_view path);

  static bool FileExists(std::string_view path);
  static bool FolderExists(std::string_view path);

  // Wildcards (* ?) are allowed in the last part of `filePattern`. No file matching:
  // 53. A read-only file without `force`: 70 (nothing is deleted then).
  static void DeleteFile(std::string_view filePattern, bool force = false);
  // No folder matching: 76. Read-only contents without `force`: 70.
  static void DeleteFolder(std::string_view filePattern, bool force = false);
  // As FileSystemObject.CopyFile: a source with wildcards, or a destination
  // ending in a separator, copies into that (existing) folder, keeping names.
  // Missing source 53, missing destination folder 76, existing destination
  // without `overwrite` 58, read-only destination (whatever `overwrite`
  // says) or a destination that is a folder 70. Stops at the first error.
  static void CopyFile(std::string_view source, std::string_view destination, bool overwrite = true);
  // Missing source 53, existing destination 58, missing destination folder 76.
  static void MoveFile(std::string_view source, std::string_view destination);
  // Missing source 76, existing destination file without `overwrite` 58.
  static void CopyFolder(std::string_view source, std::string_view destination, bool overwrite = true);
  // Existing file or folder 58, missing parent 76. Returns the new folder's path.
  static std::string CreateFolder(std::string_view path);

  // "rad" + five hexadecimal digits + ".tmp"; nothing is created.
  static std::string GetTempName();
  // 0 Windows folder, 1 system folder, 2 temporary folder (from the current
  // environment); any other number raises 5.
  static std::string GetSpecialFolder(std::int32_t which);
  static std::string TempFolder() { return GetSpecialFolder(2); }

  static std::string BuildPath(std::string_view path, std::string_view name);
  static std::string GetFileName(std::string_view path);       // last part
  static std::string GetBaseName(std::string_view path);       // last part without extension
  static std::string GetExtensionName(std::string_view path);  // after the last ".", "" when none
  static std::string GetParentFolderName(std::string_view path);
  static std::string GetAbsolutePathName(std::string_view path);

  // Whole-file text. Missing file 53 (reading), missing folder 76 (writing),
  // read-only file or a folder in its place 70.
  static std::string ReadAllText(std::string_view path, TextEncoding encoding = TextEncoding::Ansi);
  static void WriteText(std::string_view path, std::string_view text, TextEncoding encoding = TextEncoding::Ansi);
  // Creates the file when missing. A UTF-16 file gets its byte-order mark
  // only when it is created.
  static void AppendText(std::string_view path, std::string_view text, TextEncoding encoding = TextEncoding::Ansi);
  static std::string ReadAllBytes(std::string_view path);
  static void WriteBytes(std::string_view path, std::string_view bytes);

  // Names (not paths) of the files / subfolders matching the wildcard
  // pattern, in alphabetical order without regard to case. Missing folder 76.
  static std::vector<std::string> ListFiles(std::string_view folder, std::string_view pattern = "*");
  static std::vector<std::string> ListFolders(std::string_view folder, std::string_view pattern = "*");

  // Missing file 53.
  static std::int64_t FileSize(std::string_view path);
  // Local time; a missing file or folder raises 53.
  static Date DateLastModified(std::string_view path);
  static std::int32_t GetAttributes(std::string_view path);  // 53 when missing
  // Only ReadOnly can be changed.
  static void SetAttributes(std::string_view path, std::int32_t attributes);

  // DOS wildcard match of one name, without regard to case; "*.*" matches
  // every name, also those without a dot.
  static bool MatchesWildcard(std::string_view name, std::string_view pattern);
};

}  // namespace qv::win
