#include "platform/sqlite/batched_log.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "platform/sqlite/database.h"

namespace qv::sql {

namespace {

constexpr const char* kBatchedLogName = "qv-batched-log";
// Gathered appends past this many bytes are written at once: a transaction
// larger than SQLite's page cache spills pages into the log before its
// commit, and they need not all wait in memory.
constexpr std::size_t kBatchedLogLimit = 8u << 20;
// The default file system's one write passes at most 128 KiB less a byte to
// the system (it keeps the low 17 bits of the length and takes a write of
// none for a full disk): what is gathered goes in parts below that.
constexpr std::size_t kBatchedLogWrite = 64u << 10;

// The log's appends not yet written: one run of bytes from `start`.
struct LogAppends {
  std::vector<unsigned char> bytes;
  sqlite3_int64 start = 0;
  // A write that failed where no caller could be told (just before a
  // commit was shown to other connections): every later use of the log
  // reports it.
  int failed = SQLITE_OK;
};

// A file opened through this file system: the default one's file, in a
// block of its own, and for a log what it has gathered.
struct BatchedFile {
  sqlite3_file base;
  sqlite3_file* real;
  // A database file's log while both are open, and a log's database file.
  BatchedFile* log;
  BatchedFile* database;
  LogAppends* appends;  // a log's only
};

BatchedFile* AsBatched(sqlite3_file* f) { return reinterpret_cast<BatchedFile*>(f); }
sqlite3_file* Real(sqlite3_file* f) { return AsBatched(f)->real; }
const sqlite3_io_methods& RealMethods(sqlite3_file* f) { return *Real(f)->pMethods; }

// Writes what the log gathered, in one call. Nothing gathered: nothing to do.
int WriteGathered(BatchedFile* f) {
  LogAppends* a = f->appends;
  if (!a) return SQLITE_OK;
  if (a->failed != SQLITE_OK) return a->failed;
  if (a->bytes.empty()) return SQLITE_OK;
  int rc = SQLITE_OK;
  for (std::size_t done = 0; done < a->bytes.size() && rc == SQLITE_OK; done += kBatchedLogWrite) {
    const std::size_t n = std::min(kBatchedLogWrite, a->bytes.size() - done);
    rc = f->real->pMethods->xWrite(f->real, a->bytes.data() + done, static_cast<int>(n),
                                   a->start + static_cast<sqlite3_int64>(done));
  }
  a->bytes.clear();
  if (rc != SQLITE_OK) a->failed = rc;
  return rc;
}

int BatchedClose(sqlite3_file* f) {
  BatchedFile* b = AsBatched(f);
  int rc = WriteGathered(b);
  if (b->database) b->database->log = nullptr;
  if (b->log) b->log->database = nullptr;
  delete b->appends;
  b->appends = nullptr;
  const int closed = b->real->pMethods ? b->real->pMethods->xClose(b->real) : SQLITE_OK;
  sqlite3_free(b->real);
  b->real = nullptr;
  return rc != SQLITE_OK ? rc : closed;
}

int BatchedRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
  if (int rc = WriteGathered(AsBatched(f)); rc != SQLITE_OK) return rc;
  return RealMethods(f).xRead(Real(f), buf, n, off);
}

int BatchedWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
  BatchedFile* b = AsBatched(f);
  LogAppends* a = b->appends;
  if (!a) return RealMethods(f).xWrite(Real(f), buf, n, off);
  if (a->failed != SQLITE_OK) return a->failed;
  // Only an append to what is gathered joins it; any other write comes
  // after it, as SQLite ordered them.
  if (!a->bytes.empty() && off != a->start + static_cast<sqlite3_int64>(a->bytes.size())) {
    if (int rc = WriteGathered(b); rc != SQLITE_OK) return rc;
  }
  try {
    if (a->bytes.empty()) a->start = off;
    const auto* bytes = static_cast<const unsigned char*>(buf);
    a->bytes.insert(a->bytes.end(), bytes, bytes + n);
  } catch (const std::bad_alloc&) {
    // No memory to gather in: written as it comes.
    if (int rc = WriteGathered(b); rc != SQLITE_OK) return rc;
    return RealMethods(f).xWrite(Real(f), buf, n, off);
  }
  return a->bytes.size() >= kBatchedLogLimit ? WriteGathered(b) : SQLITE_OK;
}

int BatchedTruncate(sqlite3_file* f, sqlite3_int64 size) {
  if (int rc = WriteGathered(AsBatched(f)); rc != SQLITE_OK) return rc;
  return RealMethods(f).xTruncate(Real(f), size);
}

int BatchedSync(sqlite3_file* f, int flags) {
  if (int rc = WriteGathered(AsBatched(f)); rc != SQLITE_OK) return rc;
  return RealMethods(f).xSync(Real(f), flags);
}

int BatchedFileSize(sqlite3_file* f, sqlite3_int64* size) {
  if (int rc = WriteGathered(AsBatched(f)); rc != SQLITE_OK) return rc;
  return RealMethods(f).xFileSize(Real(f), size);
}

int BatchedLock(sqlite3_file* f, int level) { return RealMethods(f).xLock(Real(f), level); }
int BatchedUnlock(sqlite3_file* f, int level) { return RealMethods(f).xUnlock(Real(f), level); }
int BatchedCheckReservedLock(sqlite3_file* f, int* out) { return RealMethods(f).xCheckReservedLock(Real(f), out); }

int BatchedFileControl(sqlite3_file* f, int op, void* arg) {
  if (int rc = WriteGathered(AsBatched(f)); rc != SQLITE_OK) return rc;
  return RealMethods(f).xFileControl(Real(f), op, arg);
}

int BatchedSectorSize(sqlite3_file* f) { return RealMethods(f).xSectorSize(Real(f)); }
int BatchedDeviceCharacteristics(sqlite3_file* f) { return RealMethods(f).xDeviceCharacteristics(Real(f)); }

int BatchedShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  return RealMethods(f).xShmMap(Real(f), region, size, extend, out);
}
int BatchedShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return RealMethods(f).xShmLock(Real(f), offset, n, flags);
}

void BatchedShmBarrier(sqlite3_file* f) {
  // SQLite passes this barrier before a new log header, which shows the
  // new frames to other connections: they must be in the file by then. A
  // commit that syncs wrote them at its sync already; one that does not
  // (synchronous below FULL) writes them here.
  if (BatchedFile* log = AsBatched(f)->log) WriteGathered(log);
  RealMethods(f).xShmBarrier(Real(f));
}

int BatchedShmUnmap(sqlite3_file* f, int deleteFlag) { return RealMethods(f).xShmUnmap(Real(f), deleteFlag); }
int BatchedFetch(sqlite3_file* f, sqlite3_int64 off, int n, void** out) {
  return RealMethods(f).xFetch(Real(f), off, n, out);
}
int BatchedUnfetch(sqlite3_file* f, sqlite3_int64 off, void* p) { return RealMethods(f).xUnfetch(Real(f), off, p); }

const sqlite3_io_methods kBatchedMethods = {
    3,
    BatchedClose,
    BatchedRead,
    BatchedWrite,
    BatchedTruncate,
    BatchedSync,
    BatchedFileSize,
    BatchedLock,
    BatchedUnlock,
    BatchedCheckReservedLock,
    BatchedFileControl,
    BatchedSectorSize,
    BatchedDeviceCharacteristics,
    BatchedShmMap,
    BatchedShmLock,
    BatchedShmBarrier,
    BatchedShmUnmap,
    BatchedFetch,
    BatchedUnfetch,
};

// The file system underneath: SQLite's default when asked, so that one put
// in front of the default (a test's watcher of unsynced writes) sees these
// files too. This one is never made the default.
sqlite3_vfs* Underneath() { return sqlite3_vfs_find(nullptr); }

int BatchedOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  BatchedFile* b = AsBatched(f);
  b->base.pMethods = nullptr;
  b->log = nullptr;
  b->database = nullptr;
  b->appends = nullptr;
  sqlite3_vfs* under = Underneath();
  b->real = static_cast<sqlite3_file*>(sqlite3_malloc(under->szOsFile));
  if (!b->real) return SQLITE_NOMEM;
  std::memset(b->real, 0, static_cast<std::size_t>(under->szOsFile));
  int rc = under->xOpen(under, name, b->real, flags, outFlags);
  if (rc == SQLITE_OK && (!b->real->pMethods || b->real->pMethods->iVersion < 3)) {
    if (b->real->pMethods) b->real->pMethods->xClose(b->real);
    rc = SQLITE_CANTOPEN;
  }
  if (rc != SQLITE_OK) {
    sqlite3_free(b->real);
    b->real = nullptr;
    return rc;
  }
  if ((flags & SQLITE_OPEN_WAL) != 0 && name) {
    b->appends = new (std::nothrow) LogAppends;
    // The database file of a log opened here was opened here too.
    if (sqlite3_file* db = sqlite3_database_file_object(name); db && db->pMethods == &kBatchedMethods) {
      b->database = AsBatched(db);
      b->database->log = b;
    }
  }
  b->base.pMethods = &kBatchedMethods;
  return SQLITE_OK;
}

int BatchedDelete(sqlite3_vfs*, const char* name, int syncDir) {
  return Underneath()->xDelete(Underneath(), name, syncDir);
}
int BatchedAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
  return Underneath()->xAccess(Underneath(), name, flags, out);
}
int BatchedFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
  return Underneath()->xFullPathname(Underneath(), name, n, out);
}
int BatchedRandomness(sqlite3_vfs*, int n, char* out) { return Underneath()->xRandomness(Underneath(), n, out); }
int BatchedSleep(sqlite3_vfs*, int microseconds) { return Underneath()->xSleep(Underneath(), microseconds); }
int BatchedCurrentTime(sqlite3_vfs*, double* out) { return Underneath()->xCurrentTime(Underneath(), out); }
int BatchedGetLastError(sqlite3_vfs*, int n, char* out) { return Underneath()->xGetLastError(Underneath(), n, out); }
int BatchedCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
  sqlite3_vfs* under = Underneath();
  if (under->iVersion >= 2 && under->xCurrentTimeInt64) return under->xCurrentTimeInt64(under, out);
  double days = 0;
  const int rc = under->xCurrentTime(under, &days);
  *out = static_cast<sqlite3_int64>(days * 86400000.0);
  return rc;
}

sqlite3_vfs MakeBatchedLog() {
  ConfigureLibrary();
  sqlite3_initialize();
  sqlite3_vfs* under = Underneath();
  sqlite3_vfs v{};
  v.iVersion = 2;
  v.szOsFile = static_cast<int>(sizeof(BatchedFile));
  v.mxPathname = under->mxPathname;
  v.zName = kBatchedLogName;
  v.xOpen = BatchedOpen;
  v.xDelete = BatchedDelete;
  v.xAccess = BatchedAccess;
  v.xFullPathname = BatchedFullPathname;
  v.xDlOpen = under->xDlOpen;
  v.xDlError = under->xDlError;
  v.xDlSym = under->xDlSym;
  v.xDlClose = under->xDlClose;
  v.xRandomness = BatchedRandomness;
  v.xSleep = BatchedSleep;
  v.xCurrentTime = BatchedCurrentTime;
  v.xGetLastError = BatchedGetLastError;
  v.xCurrentTimeInt64 = BatchedCurrentTimeInt64;
  return v;
}

}  // namespace

const char* BatchedLogFileSystem() {
  static sqlite3_vfs vfs = [] {
    sqlite3_vfs v = MakeBatchedLog();
    return v;
  }();
  static const bool registered = sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
  return registered ? kBatchedLogName : nullptr;
}

}  // namespace qv::sql
