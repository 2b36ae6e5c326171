#include "platform/sqlite/statement.h"

#include <sqlite3.h>

namespace qv::sql {

Stmt::Stmt(Db& db, std::string_view sql, Reuse reuse) : db_(&db) {
  st_ = db.Acquire(sql, reuse == Reuse::Cached, slot_);
}

std::optional<Stmt> Stmt::TryPrepare(Db& db, std::string_view sql) {
  sqlite3_stmt* st = db.TryPrepare(sql);
  if (!st) return std::nullopt;
  return Stmt(db, st);
}

Stmt::Stmt(Stmt&& other) noexcept : db_(other.db_), st_(other.st_), slot_(other.slot_) {
  other.st_ = nullptr;
  other.slot_ = nullptr;
}

Stmt::~Stmt() {
  if (!st_) return;
  if (!slot_) {
    sqlite3_finalize(st_);
    return;
  }
  sqlite3_reset(st_);
  sqlite3_clear_bindings(st_);
  slot_->busy = false;
}

Stmt& Stmt::Check(int rc) {
  if (rc != SQLITE_OK) db_->Raise("Binding a value failed");
  return *this;
}

Stmt& Stmt::Bind(int i, std::int64_t v) { return Check(sqlite3_bind_int64(st_, i, v)); }
Stmt& Stmt::Bind(int i, double v) { return Check(sqlite3_bind_double(st_, i, v)); }
Stmt& Stmt::Bind(int i, std::string_view text) {
  // An empty view may carry no pointer; SQLite would read that as NULL.
  return Check(sqlite3_bind_text(st_, i, text.data() ? text.data() : "", static_cast<int>(text.size()), SQLITE_TRANSIENT));
}
Stmt& Stmt::Bind(int i, const Bytes& blob) {
  return BindBlob(i, std::string_view(reinterpret_cast<const char*>(blob.data()), blob.size()));
}
Stmt& Stmt::BindBlob(int i, std::string_view bytes) {
  // A zero-length blob is a value, not NULL: it needs a pointer.
  return Check(sqlite3_bind_blob(st_, i, bytes.data() ? bytes.data() : "", static_cast<int>(bytes.size()), SQLITE_TRANSIENT));
}
Stmt& Stmt::BindNull(int i) { return Check(sqlite3_bind_null(st_, i)); }

bool Stmt::Step(std::string_view what) {
  // A statement that has not begun yet joins the shared read (or ends it,
  // when it writes); one that is stepping through its rows goes on.
  if (!sqlite3_stmt_busy(st_)) db_->BeforeStep(sqlite3_stmt_readonly(st_) != 0);
  int rc = sqlite3_step(st_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  // The message belongs to the failed step; resetting first would replace it.
  sqlite3* handle = sqlite3_db_handle(st_);
  std::string reason = sqlite3_errmsg(handle);
  int code = sqlite3_extended_errcode(handle);
  sqlite3_reset(st_);
  db_->RaiseCode(code, what, std::move(reason));
}

void Stmt::Run(std::string_view what) {
  while (Step(what)) {
  }
  Reset();
}

void Stmt::Reset() {
  sqlite3_reset(st_);
  sqlite3_clear_bindings(st_);
}

ColumnKind Stmt::Kind(int col) const { return static_cast<ColumnKind>(sqlite3_column_type(st_, col)); }
std::int64_t Stmt::Int(int col) const { return sqlite3_column_int64(st_, col); }
double Stmt::Real(int col) const { return sqlite3_column_double(st_, col); }

std::string Stmt::Text(int col) const {
  auto p = reinterpret_cast<const char*>(sqlite3_column_text(st_, col));
  return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(st_, col))) : std::string();
}

Bytes Stmt::Blob(int col) const {
  auto p = static_cast<const std::uint8_t*>(sqlite3_column_blob(st_, col));
  int n = sqlite3_column_bytes(st_, col);
  return p ? Bytes(p, p + n) : Bytes();
}

std::string Stmt::BlobString(int col) const {
  auto p = static_cast<const char*>(sqlite3_column_blob(st_, col));
  int n = sqlite3_column_bytes(st_, col);
  return p ? std::string(p, static_cast<std::size_t>(n)) : std::string();
}

}  // namespace qv::sql
