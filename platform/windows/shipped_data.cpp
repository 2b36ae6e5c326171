/*
 * Finds the shipped data by probing the disk afresh on each call, starting from the program's own
 * path, with an empty path standing for "not found" throughout.
 */
#include "platform/windows/shipped_data.h"

#include <system_error>

namespace qv::win {

std::filesystem::path ShippedDataFolderOf(const std::filesystem::path& programFile) {
  std::error_code ec;
  std::filesystem::path dir = programFile.parent_path();
  for (const auto& candidate : {dir / "data", dir / ".." / "share" / "quorvel"}) {
    // With the error code a missing candidate is just false, not an exception. Normalising turns
    // "/opt/bin/../share/quorvel" into "/opt/share/quorvel".
    if (std::filesystem::is_directory(candidate, ec)) return candidate.lexically_normal();
  }
  return {};
}

std::filesystem::path ShippedDataFolder() {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return ShippedDataFolderOf(self);
}

std::filesystem::path ShippedDataFile(std::string_view relative) {
  std::filesystem::path folder = ShippedDataFolder();
  if (folder.empty()) return {};
  return folder / relative;
}

}  // namespace qv::win
