#pragma once
// The reads of one operation (an item's opening, a save, a search) in one
// read transaction: without it every statement takes the file's read lock
// and drops it again, a system call or two each. The transaction begins at
// the first reading statement inside the scope and ends when the last scope
// on the connection closes, or earlier when a statement writes or a
// Transaction begins (so a write commits when it would without the scope).
// Scopes nest; inside a Transaction they do nothing.
#include "platform/sqlite/connection.h"

namespace qv::sql {

class ReadScope {
 public:
  explicit ReadScope(Connection& db) : db_(&db) { db.BeginSharedRead(); }
  ~ReadScope() {
    if (db_) db_->EndSharedRead();
  }
  ReadScope(ReadScope&& other) noexcept : db_(other.db_) { other.db_ = nullptr; }
  ReadScope(const ReadScope&) = delete;
  ReadScope& operator=(const ReadScope&) = delete;
  ReadScope& operator=(ReadScope&&) = delete;

 private:
  Connection* db_;
};

}  // namespace qv::sql
