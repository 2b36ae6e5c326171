/*
 * Takes a statement from its connection and gives it back once: the moved-from object holds null,
 * so its destructor releases nothing.
 */
#include "platform/sqlite/statement.h"

namespace qv::sql {

Stmt::Stmt(Connection& db, std::string_view sql, Reuse reuse) : db_(&db) {
  q_ = db.Acquire(sql, reuse == Reuse::Cached, owned_);
}

Stmt::Stmt(Connection& db, const KeptSql& sql) : db_(&db) { q_ = db.AcquireKept(sql, owned_); }

std::optional<Stmt> Stmt::TryPrepare(Connection& db, std::string_view sql) {
  Query* q = db.TryPrepare(sql);
  if (!q) return std::nullopt;
  return Stmt(db, q);
}

Stmt::Stmt(Stmt&& other) noexcept : db_(other.db_), q_(other.q_), owned_(other.owned_) { other.q_ = nullptr; }

Stmt::~Stmt() {
  if (q_) db_->Release(q_, owned_);
}

// A Step that raises skips the Reset; the destructor's Release then follows.
void Stmt::Run(std::string_view what) {
  while (Step(what)) {
  }
  Reset();
}

}  // namespace qv::sql
