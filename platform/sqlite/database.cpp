#include "platform/sqlite/database.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <system_error>
#include <thread>

#include "platform/automation/error.h"
#include "platform/sqlite/batched_log.h"

namespace qv::sql {

// A prepared SQLite statement behind the Query interface.
class SqliteQuery final : public Query {
 public:
  SqliteQuery(Db& db, sqlite3_stmt* st) : db_(db), st_(st) {}
  ~SqliteQuery() override { sqlite3_finalize(st_); }
  SqliteQuery(const SqliteQuery&) = delete;
  SqliteQuery& operator=(const SqliteQuery&) = delete;

  void BindInt(int i, std::int64_t v) override { Check(sqlite3_bind_int64(st_, i, v)); }
  void BindReal(int i, double v) override { Check(sqlite3_bind_double(st_, i, v)); }
  void BindText(int i, std::string_view text) override {
    // An empty view may carry no pointer; SQLite would read that as NULL.
    Check(sqlite3_bind_text(st_, i, text.data() ? text.data() : "", static_cast<int>(text.size()), SQLITE_TRANSIENT));
  }
  void BindTextInPlace(int i, std::string_view text) override {
    Check(sqlite3_bind_text(st_, i, text.data() ? text.data() : "", static_cast<int>(text.size()), SQLITE_STATIC));
  }
  void BindBlob(int i, std::string_view bytes) override {
    // A zero-length blob is a value, not NULL: it needs a pointer.
    Check(sqlite3_bind_blob(st_, i, bytes.data() ? bytes.data() : "", static_cast<int>(bytes.size()),
                            SQLITE_TRANSIENT));
  }
  void BindNull(int i) override { Check(sqlite3_bind_null(st_, i)); }

  bool Step(std::string_view what) override {
    // A statement that has not begun yet joins the shared read (or ends it,
    // when it writes); one that is stepping through its rows goes on.
    if (!sqlite3_stmt_busy(st_)) db_.BeforeStep(sqlite3_stmt_readonly(st_) != 0);
    int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // The message belongs to the failed step; resetting first would replace it.
    sqlite3* handle = sqlite3_db_handle(st_);
    std::string reason = sqlite3_errmsg(handle);
    int code = sqlite3_extended_errcode(handle);
    sqlite3_reset(st_);
    db_.RaiseCode(code, what, std::move(reason));
  }
  void Reset() override {
    sqlite3_reset(st_);
    sqlite3_clear_bindings(st_);
  }

  ColumnKind Kind(int col) const override { return static_cast<ColumnKind>(sqlite3_column_type(st_, col)); }
  std::int64_t Int(int col) const override { return sqlite3_column_int64(st_, col); }
  double Real(int col) const override { return sqlite3_column_double(st_, col); }
  std::string_view TextView(int col) const override {
    auto p = reinterpret_cast<const char*>(sqlite3_column_text(st_, col));
    return p ? std::string_view(p, static_cast<std::size_t>(sqlite3_column_bytes(st_, col))) : std::string_view();
  }
  std::string_view BlobView(int col) const override {
    auto p = static_cast<const char*>(sqlite3_column_blob(st_, col));
    return p ? std::string_view(p, static_cast<std::size_t>(sqlite3_column_bytes(st_, col))) : std::string_view();
  }
  Cell CellAt(int col) const override {
    // The column's value object asked directly: each sqlite3_column_* call
    // finds the column and checks the statement again. The connection is
    // used by one thread at a time (SQLITE_OPEN_NOMUTEX), as reading the
    // value object outside the connection's mutex asks.
    sqlite3_value* v = sqlite3_column_value(st_, col);
    Cell cell;
    cell.kind = static_cast<ColumnKind>(sqlite3_value_type(v));
    switch (cell.kind) {
      case ColumnKind::Integer: cell.integer = sqlite3_value_int64(v); break;
      case ColumnKind::Real: cell.real = sqlite3_value_double(v); break;
      case ColumnKind::Text:
        if (auto p = reinterpret_cast<const char*>(sqlite3_value_text(v))) {
          cell.bytes = std::string_view(p, static_cast<std::size_t>(sqlite3_value_bytes(v)));
        }
        break;
      case ColumnKind::Blob:
        if (auto p = static_cast<const char*>(sqlite3_value_blob(v))) {
          cell.bytes = std::string_view(p, static_cast<std::size_t>(sqlite3_value_bytes(v)));
        }
        break;
      case ColumnKind::Null: break;
    }
    return cell;
  }

  // Runs the statement to its end outside the shared read's bookkeeping
  // (its own BEGIN and COMMIT): SQLITE_OK, or SQLite's code of the failure,
  // its words put in `reason` when asked, read before the reset clears them.
  int RunPlain(std::string* reason = nullptr) {
    // BEGIN or COMMIT: a transaction may begin or end here.
    ++db_.transactionMark_;
    const int rc = sqlite3_step(st_);
    int code = SQLITE_OK;
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
      code = sqlite3_extended_errcode(db_.db_);
      if (code == SQLITE_OK) code = rc;
      if (reason) *reason = sqlite3_errmsg(db_.db_);
    }
    sqlite3_reset(st_);
    return code;
  }

  sqlite3_stmt* Handle() const { return st_; }

  // The cache slot's flag of a cached statement.
  bool* busy = nullptr;

 private:
  void Check(int rc) {
    if (rc != SQLITE_OK) db_.Raise("Binding a value failed");
  }

  Db& db_;
  sqlite3_stmt* st_;
};

void ConfigureLibrary() noexcept {
  static const bool configured = [] {
    // SQLite as built here has no per-connection pool of small blocks, so
    // every cursor a statement opens and every text or bytes value it reads
    // is an allocation of its own, and with its memory count kept each one
    // also takes and drops a process-wide lock to add to the count and
    // takes it again to take back: a store's read of one message took it
    // more than a dozen times. Nothing here reads the count
    // (sqlite3_memory_used, a soft heap limit), so it is not kept. Refused
    // (harmlessly) once the library has started.
    return sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
  }();
  static_cast<void>(configured);
}

Db::Db(const std::string& path, Mode mode, Failure failure, LogWrites log)
    : path_(path), failure_(std::move(failure)) {
  ConfigureLibrary();
  if (path.find('\0') != std::string::npos) RaiseText("Could not open '" + path + "'.");
  int flags = mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY
              : mode == Mode::Create ? (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)
                                     : SQLITE_OPEN_READWRITE;
  flags |= SQLITE_OPEN_NOMUTEX;
  const char* fileSystem = log == LogWrites::Batched ? BatchedLogFileSystem() : nullptr;
  if (int rc = sqlite3_open_v2(path.c_str(), &db_, flags, fileSystem); rc != SQLITE_OK) {
    std::string reason = db_ ? sqlite3_errmsg(db_) : "out of memory";
    int systemError = db_ ? sqlite3_system_errno(db_) : 0;
    sqlite3_close_v2(db_);
    db_ = nullptr;
    RaiseFor(rc, systemError, "Could not open '" + path + "'", std::move(reason));
  }
  sqlite3_extended_result_codes(db_, 1);
  // A second session on the same profile takes turns with this one: a
  // statement that meets its lock waits for it a while instead of failing at
  // once ("database is locked").
  sqlite3_busy_handler(db_, WaitForLock, &busyTimeoutMs_);
}

int Db::WaitForLock(void* timeoutMs, int count) {
  // SQLite's own waiting sleeps longer and longer (up to 100 ms a try): with
  // several programs writing one shared file, a waiter asleep when the lock
  // was let go met it taken again, and some saves waited seconds while
  // others went through. Short tries, each a little apart from the other
  // waiters', take the lock soon after it is free; the wait ends at the
  // timeout as before.
  using Clock = std::chrono::steady_clock;
  thread_local Clock::time_point since;
  const Clock::time_point now = Clock::now();
  if (count == 0) since = now;
  const int limit = *static_cast<const int*>(timeoutMs);
  if (now - since >= std::chrono::milliseconds(limit)) return 0;
  const auto spread = (static_cast<unsigned>(count) * 7919U + static_cast<unsigned>(::getpid()) * 104729U) % 1500U;
  std::this_thread::sleep_for(std::chrono::microseconds(500U + spread));
  return 1;
}

void Db::SetBusyTimeout(int milliseconds) {
  busyTimeoutMs_ = milliseconds < 0 ? 0 : milliseconds;
}

Db::~Db() {
  cache_.clear();
  dataVersion_.reset();
  heldRead_.reset();
  sqlite3_close_v2(db_);
}

void Db::CopyFrom(Db& source) {
  ++transactionMark_;
  sqlite3_backup* backup = sqlite3_backup_init(db_, "main", source.db_, "main");
  if (!backup) Raise("Could not copy '" + source.path_ + "'");
  const int stepped = sqlite3_backup_step(backup, -1);
  const int finished = sqlite3_backup_finish(backup);
  if (stepped != SQLITE_DONE) RaiseCode(stepped, "Could not copy '" + source.path_ + "'", sqlite3_errstr(stepped));
  if (finished != SQLITE_OK) Raise("Could not copy '" + source.path_ + "'");
}

std::string Db::Image() {
  sqlite3_int64 size = 0;
  unsigned char* bytes = sqlite3_serialize(db_, "main", &size, 0);
  if (!bytes) Raise("Could not read '" + path_ + "' whole");
  std::string image(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
  sqlite3_free(bytes);
  return image;
}

void Db::LoadImage(const std::string& image) {
  ++transactionMark_;
  const auto size = static_cast<sqlite3_int64>(image.size());
  auto* bytes = static_cast<unsigned char*>(sqlite3_malloc64(image.size()));
  if (!bytes) throw std::bad_alloc();
  std::memcpy(bytes, image.data(), image.size());
  // SQLite owns the copy from here, and frees it even when it refuses it.
  const int rc = sqlite3_deserialize(db_, "main", bytes, size, size,
                                     SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
  if (rc != SQLITE_OK) RaiseCode(rc, "Could not load an image into '" + path_ + "'", sqlite3_errstr(rc));
}

bool Db::IsDatabaseFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char head[16] = {};
  in.read(head, sizeof head);
  return in.gcount() == sizeof head && std::memcmp(head, "SQLite format 3", sizeof head) == 0;
}

bool Db::UndoInterruptedWrite(const std::string& path, const Failure& failure) {
  std::error_code ec;
  const auto journalSize = std::filesystem::file_size(path + "-journal", ec);
  if (ec || journalSize == 0) return false;
  Db db(path, Mode::ReadWrite, failure);
  // The first read takes the file's shared lock, and with it SQLite rolls a
  // journal left by a cut-off write back into the file and deletes it.
  db.Exec("SELECT count(*) FROM sqlite_master");
  return true;
}

void Db::RaiseText(std::string description) const {
  throw AutomationError(failure_.number, failure_.source, std::move(description));
}

void Db::Raise(std::string_view what) const {
  if (!db_) RaiseText(std::string(what) + ": no database");
  RaiseCode(sqlite3_extended_errcode(db_), what, sqlite3_errmsg(db_));
}

void Db::RaiseCode(int rc, std::string_view what, std::string reason) const {
  RaiseFor(rc, db_ ? sqlite3_system_errno(db_) : 0, what, std::move(reason));
}

void Db::RaiseFor(int rc, int systemError, std::string_view what, std::string reason) const {
  const int primary = rc & 0xFF;
  // The system's error is kept only for failed file operations: after any
  // other failure it may be left over from a harmless earlier call.
  const bool fileOperation = primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY ||
                             primary == SQLITE_FULL || primary == SQLITE_PERM;
  if (fileOperation && systemError != 0) {
    reason += " (" + std::generic_category().message(systemError) + ")";
  }
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
    const std::string waited = busyTimeoutMs_ % 1000 == 0 ? std::to_string(busyTimeoutMs_ / 1000) + " seconds"
                                                          : std::to_string(busyTimeoutMs_) + " milliseconds";
    reason += " (the file '" + path_ + "' is in use by another session, which kept it locked for more than " +
              waited + ")";
  }
  std::string description = std::string(what) + ": " + reason;
  std::int32_t number = failure_.number;
  const bool damaged = primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
  const bool denied = primary == SQLITE_PERM || primary == SQLITE_READONLY || primary == SQLITE_AUTH ||
                      (fileOperation && (systemError == EACCES || systemError == EPERM || systemError == EROFS));
  if (damaged && failure_.damaged != 0) {
    number = failure_.damaged;
    description += " (the file '" + path_ + "' is damaged)";
  } else if (denied && failure_.denied != 0) {
    number = failure_.denied;
  }
  throw AutomationError(number, failure_.source, std::move(description));
}

sqlite3_stmt* Db::TryPrepareRaw(std::string_view sql) const {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &st, nullptr) != SQLITE_OK) {
    sqlite3_finalize(st);
    return nullptr;
  }
  return st;
}

Query* Db::TryPrepare(std::string_view sql) {
  sqlite3_stmt* st = TryPrepareRaw(sql);
  return st ? new SqliteQuery(*this, st) : nullptr;
}

Query* Db::Acquire(std::string_view sql, bool cache, bool& owned) {
  auto it = cache ? cache_.find(sql) : cache_.end();
  if (it != cache_.end() && !it->second.busy) {
    it->second.busy = true;
    owned = false;
    return it->second.query.get();
  }
  sqlite3_stmt* st = TryPrepareRaw(sql);
  if (!st) Raise("Statement failed");
  auto query = std::make_unique<SqliteQuery>(*this, st);
  if (cache && it == cache_.end()) {
    Cached& slot = cache_.emplace(std::string(sql), Cached{std::move(query), true}).first->second;
    slot.query->busy = &slot.busy;
    owned = false;
    return slot.query.get();
  }
  owned = true;
  return query.release();
}

Query* Db::AcquireKept(const KeptSql& sql, bool& owned) {
  const std::size_t n = sql.Number();
  if (n < kept_.size() && kept_[n] && !kept_[n]->busy) {
    kept_[n]->busy = true;
    owned = false;
    return kept_[n]->query.get();
  }
  Query* query = Acquire(sql.Text(), true, owned);
  if (!owned) {
    // Slots stay where they are (cache_ is node-based) until the connection goes.
    if (n >= kept_.size()) kept_.resize(n + 1, nullptr);
    kept_[n] = &cache_.find(sql.Text())->second;
  }
  return query;
}

void Db::Release(Query* query, bool owned) noexcept {
  if (!query) return;
  if (owned) {
    delete query;
    return;
  }
  auto* q = static_cast<SqliteQuery*>(query);
  q->Reset();
  if (q->busy) *q->busy = false;
}

void Db::Begin() { Exec("BEGIN IMMEDIATE"); }

std::int64_t Db::DataVersion() {
  // Inside a transaction the file holds still for this connection (a read
  // sees one snapshot, a write holds the lock) and its own commits do not
  // move the number: the first answer of the transaction stands until it
  // ends. The stores' kept answers ask it at every lookup.
  const bool inTransaction = readOpen_ || sqlite3_get_autocommit(db_) == 0;
  if (inTransaction && versionMark_ == transactionMark_) return version_;
  if (!inTransaction && readScopes_ > 0) {
    // The shared read's beginning reads the number.
    OpenSharedRead();
    if (readOpen_) return version_;
  }
  if (!dataVersion_) {
    sqlite3_stmt* st = TryPrepareRaw("PRAGMA data_version");
    if (!st) Raise("The data version cannot be read");
    dataVersion_ = std::make_unique<SqliteQuery>(*this, st);
  }
  const bool row = dataVersion_->Step("The data version cannot be read");
  const std::int64_t version = row ? dataVersion_->Int(0) : 0;
  dataVersion_->Reset();
  // Stepping it may have begun the shared read (and moved the mark).
  if (readOpen_ || sqlite3_get_autocommit(db_) == 0) {
    version_ = version;
    versionMark_ = transactionMark_;
  } else {
    versionMark_ = transactionMark_ - 1;
  }
  return version;
}

namespace {

// What every unit of work runs, twice a save: kept prepared on the
// connection instead of parsed again by sqlite3_exec each time.
bool IsUnitStatement(std::string_view sql) {
  return sql == "BEGIN IMMEDIATE" || sql == "COMMIT" || sql == "SAVEPOINT qv_nested" || sql == "RELEASE qv_nested";
}

}  // namespace

void Db::Exec(std::string_view sql) {
  // Plain statements (schema, pragmas, BEGIN) run outside a shared read.
  BeforeStep(false);
  ++transactionMark_;
  if (IsUnitStatement(sql)) {
    bool owned = false;
    Query* query = Acquire(sql, true, owned);
    // The failure's words come with it: the statement is not run a second
    // time for them (a BEGIN that waited for the lock would wait again).
    std::string reason;
    const int code = static_cast<SqliteQuery*>(query)->RunPlain(&reason);
    Release(query, owned);
    if (code != SQLITE_OK) RaiseCode(code, std::string(sql) + " failed", std::move(reason));
    return;
  }
  char* msg = nullptr;
  if (int rc = sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, &msg); rc != SQLITE_OK) {
    std::string reason = msg ? msg : sqlite3_errmsg(db_);
    sqlite3_free(msg);
    RaiseCode(sqlite3_extended_errcode(db_), std::string(sql) + " failed", std::move(reason));
  }
}

bool Db::TryExec(std::string_view sql) noexcept {
  ++transactionMark_;
  std::string text;
  try {
    text = sql;
  } catch (const std::bad_alloc&) {
    return false;
  }
  return sqlite3_exec(db_, text.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::int64_t Db::LastInsertId() const { return sqlite3_last_insert_rowid(db_); }

namespace {

// Closes a blob handle on every way out; a failure of the close itself is
// one the read or write already reported.
struct BlobHandle {
  sqlite3_blob* blob = nullptr;
  ~BlobHandle() { sqlite3_blob_close(blob); }
};

}  // namespace

void Db::WriteBlob(const char* table, const char* column, std::int64_t row, std::string_view bytes) {
  BeforeStep(false);
  BlobHandle h;
  if (int rc = sqlite3_blob_open(db_, "main", table, column, row, 1, &h.blob); rc != SQLITE_OK) {
    Raise("Could not open a value to write it");
  }
  if (static_cast<std::size_t>(sqlite3_blob_bytes(h.blob)) != bytes.size()) {
    RaiseText("Could not write a value: its row holds another length");
  }
  if (sqlite3_blob_write(h.blob, bytes.data(), static_cast<int>(bytes.size()), 0) != SQLITE_OK) {
    Raise("Could not write a value");
  }
}

bool Db::ReadBlob(const char* table, const char* column, std::int64_t row, const std::function<void(std::size_t)>& begin,
                  const std::function<void(std::string_view)>& take) {
  // Small enough to stay in the processor's cache between SQLite's copy
  // into it and the caller's copy out of it, and to sit on the stack.
  constexpr int kPart = 16 * 1024;
  char part[kPart];
  BeforeStep(true);
  BlobHandle h;
  if (int rc = sqlite3_blob_open(db_, "main", table, column, row, 0, &h.blob); rc != SQLITE_OK) {
    // SQLite's plain error for a handle on a known column: no such row, or
    // a value that is neither text nor bytes.
    if (rc == SQLITE_ERROR) return false;
    Raise("Could not open a value to read it");
  }
  const int length = sqlite3_blob_bytes(h.blob);
  begin(static_cast<std::size_t>(length));
  for (int at = 0; at < length; at += kPart) {
    const int n = std::min(kPart, length - at);
    if (sqlite3_blob_read(h.blob, part, n, at) != SQLITE_OK) Raise("Could not read a value");
    take(std::string_view(part, static_cast<std::size_t>(n)));
  }
  return true;
}
int Db::Changes() const { return sqlite3_changes(db_); }
bool Db::InTransaction() const { return !readOpen_ && sqlite3_get_autocommit(db_) == 0; }

void Db::BeginSharedRead() { ++readScopes_; }

void Db::EndSharedRead() noexcept {
  if (readScopes_ > 0) --readScopes_;
  if (readScopes_ == 0 && readOpen_) CloseSharedRead();
}

void Db::BeforeStep(bool readOnly) {
  if (readOpen_) {
    if (readOnly) return;
    // A write commits on its own, as outside the scope: the shared read ends.
    CloseSharedRead();
    return;
  }
  if (readScopes_ == 0 || !readOnly || sqlite3_get_autocommit(db_) == 0) return;
  OpenSharedRead();
}

void Db::OpenSharedRead() {
  // A statement stepped and not yet reset holds the connection's read
  // transaction: the statements that run while it does read in it, and
  // its reset ends it. The one held is the data version's, so the shared
  // read's first state is known without a statement of its own, and no
  // BEGIN or COMMIT runs. Refused (the file locked past the timeout, a
  // damaged file), the reads run each on its own and meet the failure
  // themselves, as without the scope.
  if (!heldRead_) {
    sqlite3_stmt* st = TryPrepareRaw("PRAGMA data_version");
    if (!st) return;
    heldRead_ = std::make_unique<SqliteQuery>(*this, st);
  }
  ++transactionMark_;
  sqlite3_stmt* st = heldRead_->Handle();
  if (sqlite3_step(st) != SQLITE_ROW) {
    sqlite3_reset(st);
    return;
  }
  version_ = sqlite3_column_int64(st, 0);
  versionMark_ = transactionMark_;
  readOpen_ = true;
}

void Db::CloseSharedRead() noexcept {
  readOpen_ = false;
  ++transactionMark_;
  // Only reads ran in it: ending it cannot lose anything.
  sqlite3_reset(heldRead_->Handle());
}

}  // namespace qv::sql
