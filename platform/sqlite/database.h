#pragma once
// One SQLite connection: opening, plain statements, and the cache of prepared
// statements that Stmt draws on. Every failure is raised as an
// AutomationError with the number and source its owner chose, so the store
// reports MAPI's disk error and a recordset ADO's, from the same code.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/sqlite/connection.h"

struct sqlite3;
struct sqlite3_stmt;

namespace qv::sql {

// How the failures of one connection are reported.
struct Failure {
  std::int32_t number = 0;
  std::string source;
  // Raised instead of `number` when SQLite finds the file damaged (a page
  // that does not parse, a catalogue that is not SQL); the text then names
  // the file. 0 keeps `number`.
  std::int32_t damaged = 0;
  // Raised instead of `number` when the system refuses to read or write the
  // file or its folder (permissions, a read-only file system). 0 keeps `number`.
  std::int32_t denied = 0;
  // Raised instead of `number` when a server cannot be reached (a server
  // store's connection). 0 keeps `number`.
  std::int32_t unreachable = 0;
};

class SqliteQuery;

// SQLite's settings for the whole process, made once before the library
// starts (by the first connection or file system); later calls do nothing.
void ConfigureLibrary() noexcept;

class Db final : public Connection {
 public:
  enum class Mode { Create, ReadWrite, ReadOnly };
  // How a write-ahead log is written: each of SQLite's writes as it comes,
  // or a commit's appends gathered into one write before its sync
  // (batched_log.h), for a connection that syncs at every commit.
  enum class LogWrites { Direct, Batched };
  // ":memory:" opens a private in-memory database. A file that cannot be
  // opened raises "Could not open '<path>': <SQLite's reason>".
  Db(const std::string& path, Mode mode, Failure failure, LogWrites log = LogWrites::Direct);
  ~Db() override;

  // Whether the file starts with SQLite's header; nothing else is read, so a
  // foreign file is never handed to SQLite.
  static bool IsDatabaseFile(const std::string& path);
  // A write cut off inside its transaction (the writer killed, the machine
  // stopped) leaves its rollback journal beside the file, and SQLite must
  // undo that write before the file can be read again: a read-only
  // connection may not, and is refused ("attempt to write a readonly
  // database", SQLITE_READONLY_ROLLBACK). Undoes such a write through a
  // read-write connection, as SQLite does at the first read of any
  // read-write connection, and gives whether the file had a journal to look
  // at; failures are raised as `failure` says. Without a journal beside the
  // file nothing is opened. Whether a journal belongs to a cut-off write is
  // SQLite's own decision: one that a live writer holds is left to it.
  static bool UndoInterruptedWrite(const std::string& path, const Failure& failure);

  // Replaces everything this database holds by a copy of `source`'s (SQLite's
  // online backup, page by page). For tests that start many times from the
  // same made database.
  void CopyFrom(Db& source);
  // The whole database as the bytes of a database file (SQLite's
  // serialize): what a file holding it would hold, with no journal or log
  // beside it. Raises when SQLite cannot give it (no memory).
  std::string Image();
  // Replaces everything this database holds by the database whose file
  // bytes `image` holds (SQLite's deserialize; for a private in-memory
  // database, which then lives in memory of its own, grown as it needs).
  void LoadImage(const std::string& image);

  Dialect GetDialect() const override { return Dialect::SQLite; }
  const std::string& Path() const override { return path_; }
  // How long a statement waits for a lock another connection (another
  // session on the same file) holds before it fails: kBusyTimeoutMs unless
  // set. The failure then says the file is in use.
  static constexpr int kBusyTimeoutMs = 10000;
  void SetBusyTimeout(int milliseconds);
  int BusyTimeout() const { return busyTimeoutMs_; }
  // Later failures are reported this way.
  void ReportFailuresAs(Failure failure) { failure_ = std::move(failure); }

  // Runs statements that take no parameters and return no rows (pragmas,
  // schema, BEGIN ...).
  void Exec(std::string_view sql) override;
  // The same for clean-up, where nothing may be raised: whether it succeeded.
  bool TryExec(std::string_view sql) noexcept override;
  // BEGIN IMMEDIATE: the file's write lock from the start, so two units
  // never both read and then both write.
  void Begin() override;
  std::int64_t LastInsertId() const;
  int Changes() const;

  // One row's text or bytes read or written in place, between the caller's
  // memory and the database's pages (SQLite's incremental blob I/O): a large
  // value is not first copied whole into a statement's buffers, as a bound
  // parameter, a record being built and a column read are. `table` and
  // `column` are the schema's names, never text from outside.
  // Writes `bytes` over the value, which must hold that many bytes already
  // (written as zeroblob(n)).
  void WriteBlob(const char* table, const char* column, std::int64_t row, std::string_view bytes);
  // Gives the value's length to `begin`, then the value to `take`, part
  // after part (16 KiB each), in order: the caller writes the whole value into its memory
  // once (it need not make room filled with zeros first). False when the
  // row is not there or its column holds no text or bytes.
  bool ReadBlob(const char* table, const char* column, std::int64_t row, const std::function<void(std::size_t)>& begin,
                const std::function<void(std::string_view)>& take);
  // False while no transaction is open (SQLite's autocommit mode). A read
  // transaction a ReadScope began counts as none: a unit of work ends it.
  bool InTransaction() const override;

  // While a ReadScope (read_scope.h) is open, the reading statements share
  // one read transaction, begun by the first of them, instead of each taking
  // and dropping the file's read lock; a writing statement or a Transaction
  // ends it first, so writes commit as they would without it.
  void BeginSharedRead() override;
  void EndSharedRead() noexcept override;
  // Called before a statement steps: joins or ends the shared read.
  void BeforeStep(bool readOnly) override;
  // SQLite's data_version.
  std::int64_t DataVersion() override;
  // A file has no channel between its connections.
  void Notify(std::string_view) override {}

  Query* Acquire(std::string_view sql, bool cache, bool& owned) override;
  Query* AcquireKept(const KeptSql& sql, bool& owned) override;
  Query* TryPrepare(std::string_view sql) override;
  void Release(Query* query, bool owned) noexcept override;

  // Raises "<what>: <SQLite's last message>".
  [[noreturn]] void Raise(std::string_view what) const;
  [[noreturn]] void RaiseText(std::string description) const override;
  // Raises "<what>: <reason>" for SQLite's result code `rc`: with the
  // system's own words when a file operation failed, and with the owner's
  // number for a damaged file or a refused access.
  [[noreturn]] void RaiseCode(int rc, std::string_view what, std::string reason) const;

 private:
  friend class SqliteQuery;
  struct Cached {
    std::unique_ptr<SqliteQuery> query;
    bool busy = false;
  };
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  // A statement SQLite refuses gives null instead of raising.
  sqlite3_stmt* TryPrepareRaw(std::string_view sql) const;
  // Begins and ends the shared read of the open ReadScopes.
  void OpenSharedRead();
  void CloseSharedRead() noexcept;
  [[noreturn]] void RaiseFor(int rc, int systemError, std::string_view what, std::string reason) const;

  sqlite3* db_ = nullptr;
  std::string path_;
  // Open ReadScopes, and whether their read transaction is open.
  int readScopes_ = 0;
  bool readOpen_ = false;
  int busyTimeoutMs_ = kBusyTimeoutMs;
  // SQLite's busy handler: waits for another connection's lock, up to the
  // timeout `timeoutMs` points at.
  static int WaitForLock(void* timeoutMs, int count);
  Failure failure_;
  // Node-based, so a slot's address stays put while statements hold it.
  std::unordered_map<std::string, Cached, TextHash, std::equal_to<>> cache_;
  // The slots of cache_ that kept texts use, by the texts' numbers (null
  // where a text has not run here yet).
  std::vector<Cached*> kept_;
  std::unique_ptr<SqliteQuery> dataVersion_;
  // The statement whose step holds the shared read open (OpenSharedRead).
  std::unique_ptr<SqliteQuery> heldRead_;
  // Moves wherever a transaction may begin or end (BEGIN, COMMIT, ROLLBACK
  // and every plain statement, a loaded image): the data version read inside
  // a transaction is kept while the mark it was read at is still current.
  std::uint64_t transactionMark_ = 1;
  std::uint64_t versionMark_ = 0;
  std::int64_t version_ = 0;
};

}  // namespace qv::sql
