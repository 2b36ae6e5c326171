#include "platform/windows/private_temp_folder.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#include "platform/automation/error.h"
#include "platform/windows/environment.h"
#include "platform/windows/file_system.h"

namespace qv::win {

PrivateTempFolder::PrivateTempFolder(const std::string& prefix) {
  const std::filesystem::path base = GetSpecialFolder(SpecialFolder::Temporary);
  std::error_code ec;
  if (!std::filesystem::is_directory(base, ec))
    Raise(76, kFileSystemSource, "Path not found: " + base.string());
  std::string pattern = (base / (prefix + "XXXXXX")).string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  // mkdtemp makes the folder with mode 0700 under a name it chose and
  // refuses one that exists.
  if (!::mkdtemp(buffer.data()))
    Raise(70, kFileSystemSource, "Permission denied: " + base.string() + " (" + std::strerror(errno) + ")");
  path_ = buffer.data();
}

PrivateTempFolder::~PrivateTempFolder() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace qv::win
