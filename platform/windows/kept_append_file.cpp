#include "platform/windows/kept_append_file.h"

#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/automation/error.h"
#include "platform/windows/file_system.h"
#include "platform/windows/file_write.h"

namespace qv::win {

namespace {

[[noreturn]] void FailAppend(std::int32_t number) { Raise(number, kFileSystemSource); }

}  // namespace

KeptAppendFile& KeptAppendFile::operator=(const KeptAppendFile& other) noexcept {
  if (this != &other) Close();
  return *this;
}

KeptAppendFile::KeptAppendFile(KeptAppendFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      path_(std::move(other.path_)),
      native_(std::move(other.native_)),
      device_(other.device_),
      inode_(other.inode_) {}

KeptAppendFile& KeptAppendFile::operator=(KeptAppendFile&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
    native_ = std::move(other.native_);
    device_ = other.device_;
    inode_ = other.inode_;
  }
  return *this;
}

KeptAppendFile::~KeptAppendFile() { Close(); }

void KeptAppendFile::Close() noexcept {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void KeptAppendFile::Open() {
  // Opened as FileSystem::AppendText opens it, and never handed to a
  // program this one starts.
  fd_ = ::open(native_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_APPEND, 0666);
  if (fd_ < 0) FailAppend(err::PermissionDenied);
  struct stat held {};
  if (::fstat(fd_, &held) != 0) {
    Close();
    FailAppend(57);
  }
  device_ = held.st_dev;
  inode_ = held.st_ino;
}

void KeptAppendFile::Append(std::string_view path, std::string_view text, TextEncoding encoding) {
  // The byte-order mark goes only at a new file's start: that rule stays
  // with AppendText.
  if (encoding == TextEncoding::Utf16) {
    Close();
    FileSystem::AppendText(path, text, encoding);
    return;
  }
  const std::string bytes = EncodeText(text, encoding);
  if (path != path_ || native_.empty()) {
    Close();
    native_ = FileSystem::NativePath(path);
    path_ = std::string(path);
  }
  // One look at the path answers what AppendText asks (a folder, there,
  // read only) and whether the file there is still the one held.
  struct stat there {};
  if (::stat(native_.c_str(), &there) == 0) {
    if (S_ISDIR(there.st_mode)) FailAppend(err::PermissionDenied);
    if ((there.st_mode & S_IWUSR) == 0) FailAppend(err::PermissionDenied);
    if (fd_ >= 0 && (there.st_dev != device_ || there.st_ino != inode_)) Close();
  } else {
    Close();
    if (ParentFolderMissing(native_)) FailAppend(err::PathNotFound);
  }
  if (fd_ < 0) Open();
  if (!WriteAll(fd_, bytes)) {
    Close();
    FailAppend(57);
  }
}

}  // namespace qv::win
