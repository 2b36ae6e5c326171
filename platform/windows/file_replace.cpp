#include "platform/windows/file_replace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#include "platform/automation/error.h"
#include "platform/windows/file_system.h"

namespace qv::win {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void ReplaceFail(std::int32_t number) { Raise(number, kFileSystemSource); }

[[noreturn]] void ReplaceFailFrom(int code) {
  switch (code) {
    case ENOENT:
    case ENOTDIR: ReplaceFail(err::PathNotFound);
    case ENOSPC: ReplaceFail(61);  // Disk full
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EBUSY: ReplaceFail(err::PermissionDenied);
    default: ReplaceFail(57);  // Device I/O error
  }
}

std::string ReplaceSuffix() {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  static const char* const hex = "0123456789abcdef";
  std::string suffix;
  std::uint64_t r = random();
  for (int i = 0; i < 12; ++i, r >>= 4) suffix += hex[r & 0xF];
  return suffix;
}

// Creates the temporary file (never an existing one) and writes it whole,
// flushed to the disk so that after a crash the name holds the old or the
// whole new content. Returns the errno of a failure, 0 on success.
int WriteTemporary(const fs::path& temp, std::string_view bytes) {
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  std::size_t done = 0;
  int failure = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      failure = errno;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  if (failure == 0 && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) failure = errno;
  if (::close(fd) != 0 && failure == 0) failure = errno;
  return failure;
}

}  // namespace

int ReplaceFileBytes(const std::filesystem::path& target, std::string_view bytes) {
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  fs::path temp;
  int failure = EEXIST;
  for (int attempt = 0; attempt < 8 && failure == EEXIST; ++attempt) {
    temp = folder / (".~" + target.filename().string() + "." + ReplaceSuffix() + ".tmp");
    failure = WriteTemporary(temp, bytes);
  }
  std::error_code ec;
  if (failure != 0) {
    // A name still taken after the last attempt is another writer's file.
    if (failure != EEXIST) fs::remove(temp, ec);
    return failure;
  }
  fs::rename(temp, target, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(temp, ignored);
    return ec.value();
  }
  // The rename itself reaches the disk with the folder's entries; a file
  // system that cannot sync a folder (EINVAL) does what it can.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    const int synced = ::fsync(dir) == 0 || errno == EINVAL ? 0 : errno;
    ::close(dir);
    if (synced != 0) return synced;
  }
  return 0;
}

void ReplaceFileText(std::string_view path, std::string_view text, TextEncoding encoding) {
  const fs::path target = FileSystem::NativePath(path);
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) ReplaceFail(err::PathNotFound);
  if (target.filename().empty() || fs::is_directory(target, ec)) ReplaceFail(err::PermissionDenied);
  if (fs::exists(target, ec)) {
    auto st = fs::status(target, ec);
    if (!ec && (st.permissions() & fs::perms::owner_write) == fs::perms::none) ReplaceFail(err::PermissionDenied);
  }
  if (const int failure = ReplaceFileBytes(target, EncodeText(text, encoding)); failure != 0) ReplaceFailFrom(failure);
}

}  // namespace qv::win
