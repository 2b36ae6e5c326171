#pragma once
// Writing a whole file so that its old content is never lost half-way: the
// new content goes to a temporary file beside it, which then takes the
// file's name in one step. A reader sees the old file or the whole new one,
// never a part; a write that fails leaves the old file as it was and no
// temporary file behind.
#include <filesystem>
#include <string_view>

#include "platform/windows/text_codec.h"

namespace qv::win {

// Writes `text` in the encoding into the file at `path` ("\" is read as a
// separator), created or replaced in one step. Raises the FileSystemObject's
// numbers: 76 when the folder is missing, 70 when the file is read-only or a
// folder stands in its place, 61 when the disk is full, 57 otherwise. The
// temporary file's name starts with ".~" and ends in ".tmp", so that
// listings by the file's own extension never take it for one of theirs.
void ReplaceFileText(std::string_view path, std::string_view text, TextEncoding encoding = TextEncoding::Ansi);

// The same for bytes, without the checks and error numbers of the
// FileSystemObject: the bytes go to a temporary file beside `target`, synced
// to the disk, which is renamed onto `target`, and the folder is synced so
// the rename survives a power cut. Returns 0, or the system's error number
// (errno) of the step that failed, leaving the old file as it was.
int ReplaceFileBytes(const std::filesystem::path& target, std::string_view bytes);

}  // namespace qv::win
