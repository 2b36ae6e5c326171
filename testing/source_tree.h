#pragma once
// Where a test finds the data files kept beside it in the repository. The path
// is not compiled in, so a build cache is shared between clones: CTest sets
// QUORVEL_SOURCE_DIR; a test program started by hand looks upwards from its
// own location (build folders live inside the source tree) and then from the
// current folder.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

namespace qv::testing {

inline bool IsSourceRoot(const std::filesystem::path& dir) {
  std::error_code ec;
  return std::filesystem::exists(dir / "platform" / "automation" / "variant.h", ec) &&
         std::filesystem::exists(dir / "addin", ec);
}

inline std::filesystem::path FindSourceRootFrom(std::filesystem::path dir) {
  for (; !dir.empty(); dir = dir.parent_path()) {
    if (IsSourceRoot(dir)) return dir;
    if (dir == dir.parent_path()) break;
  }
  return {};
}

inline const std::filesystem::path& SourceRoot() {
  static const std::filesystem::path root = [] {
    if (const char* env = std::getenv("QUORVEL_SOURCE_DIR"); env && *env) return std::filesystem::path(env);
    std::error_code ec;
    auto found = FindSourceRootFrom(std::filesystem::read_symlink("/proc/self/exe", ec).parent_path());
    if (found.empty()) found = FindSourceRootFrom(std::filesystem::current_path(ec));
    return found;
  }();
  return root;
}

// A file or folder of the repository, by its path from the repository's root.
inline std::string SourcePath(std::string_view relative) { return (SourceRoot() / relative).string(); }

// The whole text of a repository file; empty when it cannot be read.
inline std::string SourceText(std::string_view relative) {
  std::ifstream file(SourcePath(relative), std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace qv::testing
