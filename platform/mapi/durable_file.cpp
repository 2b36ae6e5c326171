#include "platform/mapi/durable_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/mapi/errors.h"

namespace qv::mapi::durable {

namespace {

std::string DurableSystemWords(int error) { return std::generic_category().message(error); }

// Refused access is MAPI's no-access, anything else a disk error.
[[noreturn]] void DurableFailWithErrno(int error, const std::string& what) {
  const bool denied = error == EACCES || error == EPERM || error == EROFS;
  Fail(denied ? err::NO_ACCESS : err::DISK_ERROR, what + ": " + DurableSystemWords(error));
}

std::string DurableFolderOf(const std::string& path) {
  std::string folder = std::filesystem::path(path).parent_path().string();
  return folder.empty() ? "." : folder;
}

// Closes a descriptor when it goes out of scope.
class DurableDescriptor {
 public:
  explicit DurableDescriptor(int fd) : fd_(fd) {}
  ~DurableDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  DurableDescriptor(const DurableDescriptor&) = delete;
  DurableDescriptor& operator=(const DurableDescriptor&) = delete;
  int Get() const { return fd_; }
  // Closes now, reporting what the close reports.
  int Close() {
    int rc = ::close(fd_);
    fd_ = -1;
    return rc;
  }

 private:
  int fd_;
};

}  // namespace

void SyncFolder(const std::string& folder) {
  DurableDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Get() < 0) DurableFailWithErrno(errno, "Could not open the folder " + folder);
  // Some file systems cannot sync a folder (EINVAL): their renames are
  // as durable as they can make them.
  if (::fsync(dir.Get()) != 0 && errno != EINVAL) DurableFailWithErrno(errno, "Could not sync the folder " + folder);
}

void MoveIntoPlace(const std::string& from, const std::string& to, bool replace) {
  if (replace) {
    if (::rename(from.c_str(), to.c_str()) != 0) DurableFailWithErrno(errno, "Could not rename " + from + " to " + to);
  } else if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
    const int error = errno;
    if (error == EEXIST) Fail(err::COLLISION, "a file \"" + to + "\" already exists");
    if (error != EINVAL && error != ENOSYS) DurableFailWithErrno(error, "Could not rename " + from + " to " + to);
    // A file system without RENAME_NOREPLACE: a hard link is just as
    // unwilling to overwrite.
    if (::link(from.c_str(), to.c_str()) != 0) {
      if (errno == EEXIST) Fail(err::COLLISION, "a file \"" + to + "\" already exists");
      DurableFailWithErrno(errno, "Could not rename " + from + " to " + to);
    }
    ::unlink(from.c_str());
  }
  SyncFolder(DurableFolderOf(to));
}

void WriteFile(const std::string& path, const std::string& text) {
  const std::string temp = path + ".new";
  {
    DurableDescriptor f(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (f.Get() < 0) DurableFailWithErrno(errno, "Could not write " + temp);
    std::size_t done = 0;
    while (done < text.size()) {
      ssize_t n = ::write(f.Get(), text.data() + done, text.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        DurableFailWithErrno(error, "Could not write " + temp);
      }
      done += static_cast<std::size_t>(n);
    }
    if (::fsync(f.Get()) != 0 || f.Close() != 0) {
      const int error = errno;
      ::unlink(temp.c_str());
      DurableFailWithErrno(error, "Could not write " + temp);
    }
  }
  MoveIntoPlace(temp, path, true);
}

}  // namespace qv::mapi::durable
