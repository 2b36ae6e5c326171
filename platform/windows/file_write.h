#pragma once
// What this library's writers of files share below the FileSystem calls:
// FileSystem::WriteText and the kept log file write and fail alike.
#include <filesystem>
#include <string_view>

namespace qv::win {

// Writes every byte to the descriptor, going on after an interrupted call;
// false when the system takes no more.
bool WriteAll(int fd, std::string_view bytes);
// Whether the folder the path names is not there (a bare file name is in
// the current folder, which is).
bool ParentFolderMissing(const std::filesystem::path& p);

}  // namespace qv::win
