#include "platform/mapi/store.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/automation/try.h"
#include "platform/automation/kept_memory.h"
#include "platform/automation/undo_on_throw.h"
#include "platform/mapi/durable_file.h"
#include "platform/mapi/errors.h"
#include "platform/mapi/guid.h"
#include "platform/mapi/store_layout.h"
#include "platform/sqlite/statement.h"

// Store files: making them whole or not at all, telling ours from others'
// and from damaged or unfinished ones, and the access they need.

namespace qv::mapi {

using layout::StoreFailure;

namespace {

// A store being made is written under its name with this and a random
// part appended, then renamed into place.
constexpr const char* kCreatingSuffix = ".creating-";

// Creating a store, and SQLite's log beside one, needs a folder that may be
// written; a refusal is reported in the system's words.
void CheckStoreFolderWritable(const std::string& path, const std::string& what) {
  std::string folder = std::filesystem::path(path).parent_path().string();
  if (folder.empty()) folder = ".";
  if (::access(folder.c_str(), W_OK | X_OK) == 0) return;
  const int error = errno;
  const bool denied = error == EACCES || error == EPERM || error == EROFS;
  Fail(denied ? err::NO_ACCESS : err::DISK_ERROR,
       what + ": the folder " + folder + " cannot be written (" + std::generic_category().message(error) + ")");
}

// A store is read and written in place, with SQLite's log beside it: the
// file must be readable and writable and its folder writable. A refusal is
// reported in the system's words.
void CheckStoreFileAccess(const std::string& path) {
  const std::string what = "The store file " + path;
  auto fail = [&](int error, const std::string& text) {
    const bool denied = error == EACCES || error == EPERM || error == EROFS;
    Fail(denied ? err::NO_ACCESS : err::DISK_ERROR, text + ": " + std::generic_category().message(error));
  };
  if (int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) {
    ::close(fd);
  } else {
    fail(errno, what + " cannot be read");
  }
  if (::access(path.c_str(), W_OK) != 0) fail(errno, what + " cannot be written");
  CheckStoreFolderWritable(path, what + " cannot be written");
}

}  // namespace

void Store::UseFile(std::unique_ptr<sql::Db> db) {
  file_ = db.get();
  db_ = std::move(db);
}

StorePtr Store::Create(const std::string& path, StoreKind kind, StoreOptions o) {
  if (path == ":memory:") {
    StorePtr s(new Store());
    s->UseFile(std::make_unique<sql::Db>(path, sql::Db::Mode::Create, StoreFailure()));
    s->path_ = path;
    s->db_->Exec("PRAGMA journal_mode=MEMORY");
    s->Build(kind, std::move(o));
    return s;
  }
  // A file that holds a store, or anything else, is never replaced; one
  // whose creation never finished is.
  // (A damaged store is not unfinished: it may hold what its owner wants back.)
  std::error_code ec;
  const bool present = std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found;
  bool replacing = false;
  if (present) Try([&] { replacing = IsUnfinished(path); });
  if (present && !replacing) Fail(err::COLLISION, "a file \"" + path + "\" already exists");
  CheckStoreFolderWritable(path, "Could not create the store file " + path);
  if (o.filePath.empty()) o.filePath = path;
  // Made whole under another name, then renamed into place: a kill or a
  // full disk on the way leaves no file at `path`, only the temporary one.
  const Guid random = Guid::Random();
  const std::string temp = path + kCreatingSuffix + ToHex(Bytes(random.bytes.begin(), random.bytes.begin() + 4));
  {
    UndoOnThrow removeTemp([&temp] {
      std::error_code ignored;
      for (const char* suffix : {"", "-journal", "-wal", "-shm"}) std::filesystem::remove(temp + suffix, ignored);
    });
    {
      StorePtr building(new Store());
      building->UseFile(std::make_unique<sql::Db>(temp, sql::Db::Mode::Create, StoreFailure()));
      building->path_ = temp;
      // The whole store is one transaction, synced to the disk at its commit;
      // the file is discarded if anything fails, so it needs no journal on disk.
      building->db_->Exec("PRAGMA journal_mode=MEMORY");
      building->db_->Exec("PRAGMA synchronous=FULL");
      building->Build(kind, std::move(o));
    }
    // A log or journal left beside `path` belongs to no store now; SQLite
    // would apply it to the new file.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) std::filesystem::remove(path + suffix, ec);
    durable::MoveIntoPlace(temp, path, replacing);
  }
  return Open(path);
}

bool Store::IsUnfinished(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  // What cannot be read cannot be judged, and could not be made again.
  CheckStoreFileAccess(path);
  if (std::filesystem::file_size(path, ec) == 0 && !ec) return true;
  return sql::Db::IsDatabaseFile(path) && Inspect(path) == FileState::Unfinished;
}

StorePtr Store::CreateFromBlank(StoreKind kind, StoreOptions o) {
  static const std::string blank = [] {
    sql::Db empty(":memory:", sql::Db::Mode::Create, StoreFailure());
    empty.Exec(layout::kSchema);
    empty.Exec(layout::kLargeValues);
    empty.Exec(layout::kIndexes);
    return empty.Image();
  }();
  StorePtr s(new Store());
  s->UseFile(std::make_unique<sql::Db>(":memory:", sql::Db::Mode::Create, StoreFailure()));
  s->path_ = ":memory:";
  s->file_->LoadImage(blank);
  s->db_->Exec("PRAGMA journal_mode=MEMORY");
  s->Build(kind, std::move(o), true);
  return s;
}

StorePtr Store::CopyInMemory(Store& source) {
  StorePtr s(new Store());
  s->UseFile(std::make_unique<sql::Db>(":memory:", sql::Db::Mode::Create, StoreFailure()));
  s->path_ = ":memory:";
  if (!source.file_) Fail(err::NO_SUPPORT, "only a file or in-memory store can be copied into memory");
  s->file_->CopyFrom(*source.file_);
  s->db_->Exec("PRAGMA journal_mode=MEMORY");
  s->CheckSchema();
  s->LoadMeta();
  return s;
}

std::unique_ptr<sql::Db> Store::CheckOpenable(const std::string& path) {
  if (!std::filesystem::is_regular_file(path)) Fail(err::NOT_FOUND, "no store file \"" + path + "\"");
  const std::string refusal = "The file " + path + " is not a personal folders file.";
  // Before anything is read: a refusal by the system is never taken for a
  // foreign or damaged file.
  CheckStoreFileAccess(path);
  std::error_code ec;
  if (std::filesystem::file_size(path, ec) == 0 && !ec) {
    Fail(err::CORRUPT_DATA, "The store file " + path + " is damaged: it is empty (it was never completed).");
  }
  // Checked before SQLite sees the file, so a foreign file is never touched.
  if (!sql::Db::IsDatabaseFile(path)) Fail(err::CORRUPT_DATA, refusal);
  std::unique_ptr<sql::Db> probe;
  switch (Inspect(path, &probe)) {
    case FileState::Store: break;
    case FileState::Foreign: Fail(err::CORRUPT_DATA, refusal);
    case FileState::Unfinished: Fail(err::CORRUPT_DATA, "The store file " + path + " is damaged: it was never completed.");
  }
  return probe;
}

StorePtr Store::ReadIntoMemory(const std::string& path) {
  // Read through the read-only connection that looked at it: the file is
  // read once, page by page, and never written, nor switched to a log of
  // its own as a store opened for work is.
  std::unique_ptr<sql::Db> file = CheckOpenable(path);
  StorePtr s(new Store());
  s->UseFile(std::make_unique<sql::Db>(":memory:", sql::Db::Mode::Create, StoreFailure()));
  // Named after the file while it is checked, so what is wrong with it
  // names the file.
  s->path_ = path;
  s->file_->CopyFrom(*file);
  file.reset();
  s->db_->Exec("PRAGMA journal_mode=MEMORY");
  s->CheckSchema();
  s->LoadMeta();
  s->path_ = ":memory:";
  return s;
}

StorePtr Store::Open(const std::string& path) {
  CheckOpenable(path);
  StorePtr s(new Store());
  // Its commits are synced (UseDurableCommits): a commit's log appends are
  // written as one block just before the sync.
  s->UseFile(std::make_unique<sql::Db>(path, sql::Db::Mode::ReadWrite, StoreFailure(), sql::Db::LogWrites::Batched));
  s->path_ = path;
  s->UseDurableCommits();
  s->CheckSchema();
  s->LoadMeta();
  return s;
}

Store::FileState Store::Inspect(const std::string& path, std::unique_ptr<sql::Db>* keepProbe) {
  // A write cut off inside its transaction is undone first, as SQLite undoes
  // it at any read-write opening: until then no read-only connection can
  // read the file. (A store whose writer is killed while the store switches
  // to write-ahead logging, at its first opening, is left so.)
  sql::Db::UndoInterruptedWrite(path, StoreFailure());
  // Read-only: a file that turns out to be someone else's is not written.
  auto held = std::make_unique<sql::Db>(path, sql::Db::Mode::ReadOnly, StoreFailure());
  sql::Db& probe = *held;
  std::vector<std::string> ours, others;
  {
    sql::Stmt st(probe, "SELECT name FROM sqlite_master WHERE type='table'", sql::Stmt::Reuse::Once);
    while (st.Step()) {
      std::string name = st.Text(0);
      if (name.rfind("sqlite_", 0) == 0) continue;
      const bool known = name == layout::kLargeValuesTable ||
                         std::find(std::begin(layout::kTables), std::end(layout::kTables), name) != std::end(layout::kTables);
      (known ? ours : others).push_back(name);
    }
  }
  if (!others.empty()) return FileState::Foreign;
  auto has = [&](std::string_view table) { return std::find(ours.begin(), ours.end(), table) != ours.end(); };
  std::optional<std::string> format;
  if (has("meta")) {
    sql::Stmt st(probe, "SELECT value FROM meta WHERE key='format'", sql::Stmt::Reuse::Once);
    if (st.Step()) format = st.Text(0);
  }
  if (format) {
    if (*format != layout::kFormat) return FileState::Foreign;
    if (keepProbe) *keepProbe = std::move(held);
    return FileState::Store;
  }
  // No identity: unfinished while nothing was stored in it; with contents,
  // one of ours that lost its identity.
  for (const char* table : {"objects", "props"}) {
    if (!has(table)) continue;
    sql::Stmt st(probe, std::string("SELECT 1 FROM ") + table + " LIMIT 1", sql::Stmt::Reuse::Once);
    if (st.Step()) {
      Fail(err::CORRUPT_DATA, "The store file " + path + " is damaged: " +
                                  (has("meta") ? "its identity is missing." : "the table 'meta' is missing."));
    }
  }
  return FileState::Unfinished;
}

void Store::CheckSchema() {
  sql::Stmt st(*db_, "SELECT name FROM sqlite_master WHERE type='table'", sql::Stmt::Reuse::Once);
  std::vector<std::string> present;
  while (st.Step()) present.push_back(st.Text(0));
  for (const char* table : layout::kTables) {
    if (std::find(present.begin(), present.end(), table) == present.end()) {
      Fail(err::CORRUPT_DATA, "The store file " + path_ + " is damaged: the table '" + table + "' is missing.");
    }
  }
  db_->Exec(layout::kLargeValues);
  // The indexes hold nothing of their own: one that has gone is made again.
  db_->Exec(layout::kIndexes);
}

void Store::UseDurableCommits() {
  // Write-ahead logging: a commit appends to the log and syncs it once, so
  // it is atomic and costs one sync, not a sync of the whole file. FULL
  // syncs the log at every commit: a save that has returned survives a power
  // cut, not only a crash of the program (NORMAL would sync only at
  // checkpoints and lose the last saves).
  db_->Exec("PRAGMA journal_mode=WAL");
  db_->Exec("PRAGMA synchronous=FULL");
  // Saves' pages wait in the log until it holds this many, then are copied
  // back into the file together, and the file synced (a checkpoint). At
  // SQLite's thousand a new contact (some 85 log pages, most of them index
  // pages its neighbours wrote too) paid a sync of the file every dozen
  // saves and the copy of pages written over again and again; a bigger log
  // is copied back a quarter as often and each page once. It stays bounded
  // (some 16 MiB), and the log is removed when the store closes.
  db_->Exec("PRAGMA wal_autocheckpoint=" + std::to_string(kLogPagesBeforeCopy));
  // Pages are read through a memory mapping of the file rather than a
  // system call a page; writes still go through the log. SQLite caps the
  // size at what its build allows (nothing where it has no mapping).
  db_->Exec("PRAGMA mmap_size=1073741824");
  // A save replaces a message's rows and keys inside its transaction: the
  // statement journal that can undo one statement of it outgrew SQLite's
  // 64 KiB and became a file of its own, made, written and removed at every
  // save. It and any temporary table stay in memory instead.
  db_->Exec("PRAGMA temp_store=MEMORY");
  // A save inside a unit of work keeps the pages it changes in that
  // statement journal, and the unit's commit frees them all at once: the
  // heap keeps them for the next unit instead of handing them back to the
  // system at every commit (a flush of the address caches each time).
  KeepFreedMemory();
}
}  // namespace qv::mapi
