#include "platform/windows/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qv::win {

namespace {

// Closes the descriptor on every way out.
struct RegularFileCloser {
  int fd;
  ~RegularFileCloser() { ::close(fd); }
};

RegularFileRead RegularFileFailed(RegularFileRead::Failure failure, int systemError = 0, std::uint64_t size = 0) {
  RegularFileRead r;
  r.failure = failure;
  r.systemError = systemError;
  r.size = size;
  return r;
}

}  // namespace

std::string RegularFileRead::Why() const {
  switch (failure) {
    case Failure::None: return "was read";
    case Failure::Missing: return "there is no such file";
    case Failure::Directory: return "is a directory, not a file";
    case Failure::NotRegular: return "is not a regular file (a device, a pipe or a socket is not read)";
    case Failure::TooLarge:
      return "has " + std::to_string(size) + " bytes, more than the " + std::to_string(limit) + " it may have";
    case Failure::CannotOpen: return "cannot be opened: " + std::string(std::strerror(systemError));
    case Failure::CannotRead: return "cannot be read: " + std::string(std::strerror(systemError));
  }
  return "cannot be read";
}

RegularFileRead ReadRegularFile(const std::string& path, std::size_t maxBytes) {
  using F = RegularFileRead::Failure;
  if (path.find('\0') != std::string::npos) return RegularFileFailed(F::Missing);
  // Not blocking, so that a named pipe is refused rather than waited on
  // (opening one for reading waits for a writer otherwise).
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    const int e = errno;
    if (e == ENOENT || e == ENOTDIR) return RegularFileFailed(F::Missing, e);
    return RegularFileFailed(F::CannotOpen, e);
  }
  RegularFileCloser closer{fd};
  // Judged on what was opened, not on the name: the name may be changed
  // in between.
  struct stat st {};
  if (::fstat(fd, &st) != 0) return RegularFileFailed(F::CannotRead, errno);
  if (S_ISDIR(st.st_mode)) return RegularFileFailed(F::Directory);
  if (!S_ISREG(st.st_mode)) return RegularFileFailed(F::NotRegular);
  if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
    RegularFileRead r = RegularFileFailed(F::TooLarge, 0, static_cast<std::uint64_t>(st.st_size));
    r.limit = maxBytes;
    return r;
  }
  RegularFileRead r;
  // The bytes the size promises go straight into the result (a table file
  // is read whole at every load); more, if the file grew, come after.
  const auto promised = static_cast<std::size_t>(st.st_size);
  r.bytes.resize(promised);
  std::size_t have = 0;
  while (have < promised) {
    const ssize_t n = ::read(fd, r.bytes.data() + have, promised - have);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return RegularFileFailed(F::CannotRead, errno);
    if (n == 0) break;
    have += static_cast<std::size_t>(n);
  }
  r.bytes.resize(have);
  // Read to the end only when no end came early: a file that grew since.
  const bool more = have == promised;
  char buffer[65536];
  while (more) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return RegularFileFailed(F::CannotRead, errno);
    if (n == 0) break;
    // The file may grow while it is read.
    if (r.bytes.size() + static_cast<std::size_t>(n) > maxBytes) {
      RegularFileRead grown = RegularFileFailed(F::TooLarge, 0, r.bytes.size() + static_cast<std::size_t>(n));
      grown.limit = maxBytes;
      return grown;
    }
    r.bytes.append(buffer, static_cast<std::size_t>(n));
  }
  r.size = r.bytes.size();
  return r;
}

}  // namespace qv::win
