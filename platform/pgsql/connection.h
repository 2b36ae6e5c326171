#pragma once
// One connection to a PostgreSQL database through libpq, behind the same
// interface as SQLite's wrapper (sql::Connection), so the message store's
// logic runs on it unchanged. Nothing else includes libpq-fe.h.
//
// - The target is a "postgresql://" URI or a libpq connection string; empty
//   means libpq's defaults, the PG* environment variables. Passwords are
//   libpq's business (.pgpass, PGPASSFILE, PGPASSWORD): this class never
//   keeps one, and Path(), which messages name the store by, is the target
//   with any password taken out.
// - Statements use SQLite's "?" and "?N" parameters, rewritten to "$N".
//   The server infers each parameter's type; a value bound to a BYTEA
//   parameter is kept with its kind (integer, real, text, bytes), so the
//   columns SQLite leaves untyped are BYTEA here and read back as written.
// - Begin() takes a transaction-scoped advisory lock, so units of work of
//   several sessions take turns as on a file: a unit that reads a change key
//   and then writes never races another's.
// - Every unit that wrote tells the other connections (NOTIFY on one
//   channel); DataVersion() counts what the others told, so kept answers of
//   the store know when to read again, and TakeNotices() hands the texts to
//   a change feed.
// - A lost connection is raised as "<what>: the server store <path> cannot
//   be reached (<libpq's reason>)"; the next statement outside a unit of
//   work connects again.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/sqlite/connection.h"
#include "platform/sqlite/database.h"

struct pg_conn;

namespace qv::pg {

class PgQuery;

// The channel every store connection listens on (one a database).
inline constexpr const char* kChannel = "quorvel_store";

class Connection final : public sql::Connection {
 public:
  // Connects at once; a server that cannot be reached or refuses the login
  // raises "Could not connect to the server store <path>: <reason>" with
  // `failure`'s number (its `denied` for a refused login).
  Connection(const std::string& target, sql::Failure failure);
  ~Connection() override;

  // The target with any password removed.
  static std::string Redacted(const std::string& target);
  // Whether the target itself holds a password, which a program keeping the
  // target (a profile's settings, a log) must not keep: the user's
  // .pgpass or PGPASSFILE is the place for it.
  static bool NamesPassword(const std::string& target);
  // Whether the text is a connection string of libpq's keyword/value form
  // ("host=/run/pg dbname=crm user=ann"): words libpq reads as its own
  // keywords, every one of them. A file's path is never one ("crm.qvstore"
  // has no "=", "a=b.qvstore" no keyword of libpq's).
  static bool IsKeywordString(const std::string& text);

  sql::Dialect GetDialect() const override { return sql::Dialect::PostgreSQL; }
  const std::string& Path() const override { return path_; }
  sql::Query* Acquire(std::string_view sql, bool cache, bool& owned) override;
  sql::Query* TryPrepare(std::string_view sql) override;
  void Release(sql::Query* query, bool owned) noexcept override;
  void Exec(std::string_view sql) override;
  bool TryExec(std::string_view sql) noexcept override;
  void Begin() override;
  void Commit() override;
  void Rollback() noexcept override;
  bool InTransaction() const override;
  // Reads are consistent statement by statement; a shared read adds nothing.
  void BeginSharedRead() override {}
  void EndSharedRead() noexcept override {}
  void BeforeStep(bool) override {}
  std::int64_t DataVersion() override;
  void Notify(std::string_view payload) override;
  [[noreturn]] void RaiseText(std::string description) const override;

  // A statement every unit that writes runs before its commit (and a write
  // outside a unit after it), and the query that reads what it counts:
  // DataVersion() then gives that count, read from the server, so a commit
  // is seen the moment it is made. Without one, DataVersion() counts the
  // notices heard, which arrive a little after the commit.
  void CountChangesIn(std::string bump, std::string read);
  // How long a unit waits for another session's (sql::Db::kBusyTimeoutMs
  // unless set); one that waits longer fails, saying the store is in use.
  void SetLockTimeout(int milliseconds);
  // The texts other connections notified since the last call, oldest first.
  std::vector<std::string> TakeNotices();
  // The server's process for this connection (tests end it to cut the line).
  int BackendPid() const;

  // For PgQuery.
  pg_conn* Handle() { return conn_; }
  std::uint64_t Generation() const { return generation_; }
  std::string NextName();
  // Before a statement runs: connects again after a lost connection when no
  // unit of work was open on it.
  void EnsureConnected();
  // Whether the server closed the connection while no unit of work was open
  // on it: what was asked on it changed nothing, and may be asked again.
  bool LostOutsideUnit() const;
  // A statement that writes ran; a notice goes out with its unit.
  void Wrote();
  [[noreturn]] void RaiseResult(std::string_view what, const void* result) const;
  [[noreturn]] void RaiseUnreachable(std::string description) const;

 private:
  void Connect();
  void Listen();
  void ReadNotices();
  void SendNotice(std::string_view payload);

  pg_conn* conn_ = nullptr;
  std::string target_;
  std::string path_;
  sql::Failure failure_;
  std::uint64_t generation_ = 0;
  std::uint64_t names_ = 0;
  struct Cached {
    std::unique_ptr<PgQuery> query;
    bool busy = false;
  };
  std::unordered_map<std::string, Cached> cache_;
  // Whether a unit of work is open, whether it wrote and whether it told
  // the others yet.
  bool inUnit_ = false;
  bool wrote_ = false;
  bool told_ = false;
  std::int64_t heard_ = 0;
  std::string bump_, read_;
  int lockTimeoutMs_ = sql::Db::kBusyTimeoutMs;
  std::deque<std::string> notices_;
};

}  // namespace qv::pg
