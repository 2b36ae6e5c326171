#include "platform/sqlite/transaction.h"

namespace qv::sql {

// Savepoints nest strictly (each Transaction lives in a scope), so one name,
// qv_nested, serves every level: SQLite acts on the innermost one of a name.

Transaction::Transaction(Connection& db) : db_(db) {
  // A shared read (read_scope.h) ends here: the unit begins its own.
  db.BeforeStep(false);
  outer_ = !db.InTransaction();
  if (outer_) db.Begin();
  else db.Exec("SAVEPOINT qv_nested");
}

Transaction::~Transaction() {
  if (done_) return;
  // Errors cannot be raised from here; a rollback that fails leaves the
  // outer transaction to fail or roll back in its turn.
  if (outer_) {
    db_.Rollback();
  } else {
    db_.TryExec("ROLLBACK TO qv_nested");
    db_.TryExec("RELEASE qv_nested");
  }
}

void Transaction::Commit() {
  if (done_) return;
  if (outer_) db_.Commit();
  else db_.Exec("RELEASE qv_nested");
  done_ = true;
}

}  // namespace qv::sql
