/*
 * Puts a file system of its own in front of SQLite's default one and notes, by path, whether a
 * file was written since its last successful sync. The constructor copies the real file system,
 * replaces its open and delete, and registers the copy as the default. Files opened through it
 * carry a method table that forwards to the real file, while write, truncate and sync also update
 * the shared state. That state is one static for the process, which the object's own methods read.
 */
#include "platform/sqlite/test_support/unsynced_writes.h"

#include <sqlite3.h>

#include <map>
#include <stdexcept>

#include "platform/sqlite/database.h"

namespace qv::sql::testing {

namespace {

// One watcher at a time: SQLite's file systems are process-wide.
struct WatchState {
  sqlite3_vfs* real = nullptr;
  sqlite3_vfs vfs{};
  std::map<std::string, bool> dirty;  // by path: written since the last sync
  long syncs = 0;
  bool active = false;
};

WatchState& Watch() {
  static WatchState state;
  return state;
}

// A file of the watcher: SQLite's own file follows it in the same block.
struct WatchedFile {
  // Has to stay the first member: SQLite hands back a sqlite3_file pointer, which AsWatched casts
  // to the whole struct.
  sqlite3_file base;
  std::string* path;  // null for SQLite's nameless temporary files
  sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

WatchedFile* AsWatched(sqlite3_file* f) { return reinterpret_cast<WatchedFile*>(f); }

void MarkDirty(WatchedFile* f, bool dirty) {
  // Nameless temporary files are left out: SQLite drops them on close, so a power cut loses
  // nothing that should last.
  if (f->path) Watch().dirty[*f->path] = dirty;
}

int WatchedClose(sqlite3_file* f) {
  WatchedFile* w = AsWatched(f);
  int rc = w->Real()->pMethods ? w->Real()->pMethods->xClose(w->Real()) : SQLITE_OK;
  delete w->path;
  w->path = nullptr;
  return rc;
}
int WatchedRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
  return AsWatched(f)->Real()->pMethods->xRead(AsWatched(f)->Real(), buf, n, off);
}
int WatchedWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
  // Marked before the write is tried, so one that fails half-way counts as unsynced too.
  MarkDirty(AsWatched(f), true);
  return AsWatched(f)->Real()->pMethods->xWrite(AsWatched(f)->Real(), buf, n, off);
}
int WatchedTruncate(sqlite3_file* f, sqlite3_int64 size) {
  MarkDirty(AsWatched(f), true);
  return AsWatched(f)->Real()->pMethods->xTruncate(AsWatched(f)->Real(), size);
}
int WatchedSync(sqlite3_file* f, int flags) {
  int rc = AsWatched(f)->Real()->pMethods->xSync(AsWatched(f)->Real(), flags);
  // A failed sync leaves the file marked and is not counted.
  if (rc == SQLITE_OK) {
    MarkDirty(AsWatched(f), false);
    ++Watch().syncs;
  }
  return rc;
}
int WatchedFileSize(sqlite3_file* f, sqlite3_int64* size) {
  return AsWatched(f)->Real()->pMethods->xFileSize(AsWatched(f)->Real(), size);
}
int WatchedLock(sqlite3_file* f, int level) { return AsWatched(f)->Real()->pMethods->xLock(AsWatched(f)->Real(), level); }
int WatchedUnlock(sqlite3_file* f, int level) {
  return AsWatched(f)->Real()->pMethods->xUnlock(AsWatched(f)->Real(), level);
}
int WatchedCheckReservedLock(sqlite3_file* f, int* out) {
  return AsWatched(f)->Real()->pMethods->xCheckReservedLock(AsWatched(f)->Real(), out);
}
int WatchedFileControl(sqlite3_file* f, int op, void* arg) {
  return AsWatched(f)->Real()->pMethods->xFileControl(AsWatched(f)->Real(), op, arg);
}
int WatchedSectorSize(sqlite3_file* f) { return AsWatched(f)->Real()->pMethods->xSectorSize(AsWatched(f)->Real()); }
int WatchedDeviceCharacteristics(sqlite3_file* f) {
  return AsWatched(f)->Real()->pMethods->xDeviceCharacteristics(AsWatched(f)->Real());
}
int WatchedShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  return AsWatched(f)->Real()->pMethods->xShmMap(AsWatched(f)->Real(), region, size, extend, out);
}
int WatchedShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return AsWatched(f)->Real()->pMethods->xShmLock(AsWatched(f)->Real(), offset, n, flags);
}
void WatchedShmBarrier(sqlite3_file* f) { AsWatched(f)->Real()->pMethods->xShmBarrier(AsWatched(f)->Real()); }
int WatchedShmUnmap(sqlite3_file* f, int deleteFlag) {
  return AsWatched(f)->Real()->pMethods->xShmUnmap(AsWatched(f)->Real(), deleteFlag);
}
int WatchedFetch(sqlite3_file* f, sqlite3_int64 off, int n, void** out) {
  return AsWatched(f)->Real()->pMethods->xFetch(AsWatched(f)->Real(), off, n, out);
}
int WatchedUnfetch(sqlite3_file* f, sqlite3_int64 off, void* p) {
  return AsWatched(f)->Real()->pMethods->xUnfetch(AsWatched(f)->Real(), off, p);
}

// Version 3 announces the shared-memory and fetch methods as well, which the forwarders call on
// the real file without a check; WatchedOpen therefore refuses an older table.
const sqlite3_io_methods kWatchedMethods = {
    3,
    WatchedClose,
    WatchedRead,
    WatchedWrite,
    WatchedTruncate,
    WatchedSync,
    WatchedFileSize,
    WatchedLock,
    WatchedUnlock,
    WatchedCheckReservedLock,
    WatchedFileControl,
    WatchedSectorSize,
    WatchedDeviceCharacteristics,
    WatchedShmMap,
    WatchedShmLock,
    WatchedShmBarrier,
    WatchedShmUnmap,
    WatchedFetch,
    WatchedUnfetch,
};

int WatchedOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  WatchedFile* w = AsWatched(f);
  // SQLite closes a file whose pMethods is set even when its open failed, so this stays null until
  // the open has succeeded.
  w->base.pMethods = nullptr;
  w->path = nullptr;
  sqlite3_vfs* real = Watch().real;
  int rc = real->xOpen(real, name, w->Real(), flags, outFlags);
  if (rc != SQLITE_OK) return rc;
  if (w->Real()->pMethods && w->Real()->pMethods->iVersion < 3) {
    w->Real()->pMethods->xClose(w->Real());
    return SQLITE_CANTOPEN;
  }
  if (name) w->path = new std::string(name);
  w->base.pMethods = &kWatchedMethods;
  return SQLITE_OK;
}

int WatchedDelete(sqlite3_vfs*, const char* name, int syncDir) {
  Watch().dirty.erase(name);
  return Watch().real->xDelete(Watch().real, name, syncDir);
}

}  // namespace

UnsyncedWrites::UnsyncedWrites() {
  WatchState& w = Watch();
  // Checked before anything changes, so a refused second watcher leaves the running one as it was.
  if (w.active) throw std::logic_error("one UnsyncedWrites at a time");
  // The settings have to come before sqlite3_initialize, which starts the library.
  ConfigureLibrary();
  sqlite3_initialize();
  // Looked up before the registration below; afterwards the default would be the watcher itself.
  w.real = sqlite3_vfs_find(nullptr);
  w.vfs = *w.real;  // the real one's other members: access, full path, randomness, time ...
  // SQLite allocates this many bytes for each file: the wrapper, then the real file's structure,
  // which Real() finds right behind it.
  w.vfs.szOsFile = static_cast<int>(sizeof(WatchedFile)) + w.real->szOsFile;
  w.vfs.zName = "qv-unsynced-writes";
  w.vfs.pNext = nullptr;
  w.vfs.xOpen = WatchedOpen;
  w.vfs.xDelete = WatchedDelete;
  w.dirty.clear();
  w.syncs = 0;
  w.active = true;
  sqlite3_vfs_register(&w.vfs, 1);
}

UnsyncedWrites::~UnsyncedWrites() {
  WatchState& w = Watch();
  sqlite3_vfs_unregister(&w.vfs);
  // The real one stayed registered throughout; this makes it the default again.
  sqlite3_vfs_register(w.real, 1);
  w.active = false;
}

std::vector<std::string> UnsyncedWrites::Files() const {
  std::vector<std::string> out;
  for (const auto& [path, dirty] : Watch().dirty) {
    // Synced files stay in the map with false, so the flag decides and not the presence of an
    // entry.
    if (dirty) out.push_back(path);
  }
  return out;
}

long UnsyncedWrites::Syncs() const { return Watch().syncs; }

}  // namespace qv::sql::testing
