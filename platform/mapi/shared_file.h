#pragma once
// Store files that several programs of one machine open at once (a public
// store several profiles share): what SQLite's write-ahead log needs of the
// file system, and the making of a new store by one program while others
// wait for it.
#include <string>

namespace qv::mapi {

// The name of the network file system of that type (statfs's f_type):
// "nfs", "cifs", "smb2" ...; empty for a local one.
std::string NetworkFileSystemName(long fileSystemType);
// The network file system the folder of `path` lies on; empty for a local
// one (or one that cannot be told).
std::string NetworkFileSystemOf(const std::string& path);
// Raises MAPI_E_NO_ACCESS, naming the file and the server store as the way
// to share across machines, when `path` lies on a network file system:
// SQLite's log keeps its index in memory that every program opening the
// file maps, which a network file system does not share between machines,
// and its locks there are not to be trusted.
void RefuseNetworkFileSystem(const std::string& path);

// An exclusive lock on a folder while it lives (flock on the folder
// itself): programs that may make the same store in it take it around the
// look for the file and its making, so one makes it and the others wait,
// then find it and open it. Nothing is left in the folder.
class FolderLock {
 public:
  explicit FolderLock(const std::string& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_ = -1;
};

// Whether `store` names a server store rather than a file: a
// postgresql://... or postgres://... address, or libpq's keyword/value
// words ("host=/run/pg dbname=crm").
bool IsServerStoreUri(const std::string& store);

}  // namespace qv::mapi
