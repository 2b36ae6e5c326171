#pragma once
// The data the program ships beside itself (the default folder set and its
// forms, under "folder-set/"): in the build tree a copy lies in "data" next
// to the program; an installed program finds it in "share/quorvel" of its
// installation (the program in "bin").
#include <filesystem>
#include <string_view>

namespace qv::win {

// The shipped files, by their paths inside the shipped-data folder.
inline constexpr const char* kDefaultFolderSetFile = "folder-set/default-folder-set.xml";
inline constexpr const char* kPersonalFolderFile = "folder-set/personal-folder.xml";

// The shipped-data folder of the program file given: "<its folder>/data"
// when that folder exists, else "<its folder>/../share/quorvel" when that
// exists, else the empty path.
std::filesystem::path ShippedDataFolderOf(const std::filesystem::path& programFile);

// The same for the running program (/proc/self/exe).
std::filesystem::path ShippedDataFolder();

// A file of the shipped data by its path inside that folder
// ("folder-set/default-folder-set.xml"); the empty path when there is no
// shipped-data folder.
std::filesystem::path ShippedDataFile(std::string_view relative);

}  // namespace qv::win
