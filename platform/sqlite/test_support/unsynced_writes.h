#pragma once
// For tests of durability: while an UnsyncedWrites object lives, every
// connection opened through SQLite's default file system goes through a
// watcher that knows which files hold writes not yet synced to the disk,
// the writes a power cut would lose. Connections opened while it lives must
// be closed before it goes.
#include <string>
#include <vector>

namespace qv::sql::testing {

class UnsyncedWrites {
 public:
  UnsyncedWrites();
  ~UnsyncedWrites();
  UnsyncedWrites(const UnsyncedWrites&) = delete;
  UnsyncedWrites& operator=(const UnsyncedWrites&) = delete;

  // The files (full paths) written since their last sync; a file deleted
  // since is not listed.
  std::vector<std::string> Files() const;
  // How many syncs were asked for in all.
  long Syncs() const;
};

}  // namespace qv::sql::testing
