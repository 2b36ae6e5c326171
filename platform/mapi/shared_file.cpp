#include "platform/mapi/shared_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/mapi/errors.h"
#include "platform/mapi/store.h"

namespace qv::mapi {

std::string NetworkFileSystemName(long fileSystemType) {
  // The magic numbers of linux/magic.h (and of file systems that keep theirs
  // in their own sources), as statfs reports them.
  struct Known {
    unsigned long type;
    const char* name;
  };
  static constexpr Known kNetwork[] = {
      {0x6969, "nfs"},          {0x517B, "smb"},   {0xFF534D42, "cifs"}, {0xFE534D42, "smb2"},
      {0x73757245, "coda"},     {0x5346414F, "afs"}, {0x6B414653, "afs"},  {0x01021997, "9p"},
      {0x00C36400, "ceph"},     {0x564C, "ncp"},   {0x47504653, "gpfs"}, {0x0BD00BD0, "lustre"},
      {0x01161970, "gfs2"},     {0x7461636F, "ocfs2"}, {0x65735546, "fuse"},
  };
  const auto type = static_cast<unsigned long>(fileSystemType) & 0xFFFFFFFFUL;
  for (const auto& k : kNetwork) {
    if (k.type == type) return k.name;
  }
  return {};
}

std::string NetworkFileSystemOf(const std::string& path) {
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (folder.empty()) folder = ".";
  // The nearest folder that exists: the store may be made later.
  std::error_code ec;
  while (!std::filesystem::exists(folder, ec) && folder.has_parent_path() && folder != folder.parent_path()) {
    folder = folder.parent_path();
  }
  struct statfs fs {};
  if (::statfs(folder.c_str(), &fs) != 0) return {};
  return NetworkFileSystemName(static_cast<long>(fs.f_type));
}

void RefuseNetworkFileSystem(const std::string& path) {
  const std::string system = NetworkFileSystemOf(path);
  if (system.empty()) return;
  Fail(err::NO_ACCESS, "The public store " + path + " lies on a network file system (" + system +
                           "): a store file can be shared only by the users of one machine, since its "
                           "write-ahead log cannot work across machines. To share the public folders across "
                           "machines, use a server store (--public postgresql://HOST/DATABASE).");
}

FolderLock::FolderLock(const std::string& folder) {
  fd_ = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A folder that cannot be opened is reported by what comes next (its
  // store cannot be made or opened either).
  if (fd_ < 0) return;
  while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
  }
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

bool IsServerStoreUri(const std::string& store) { return Store::IsServerTarget(store); }

}  // namespace qv::mapi
