#pragma once
// A unit of work that lands whole or not at all: Begin (BEGIN IMMEDIATE on
// SQLite) ... COMMIT,
// rolled back when it is left without Commit (an exception on the way).
// Inside another transaction it becomes a savepoint of it, so a nested unit
// that fails is undone alone and the outer one decides about the rest.
#include "platform/sqlite/connection.h"

namespace qv::sql {

class Transaction {
 public:
  explicit Transaction(Connection& db);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void Commit();

 private:
  Connection& db_;
  bool outer_ = false;
  bool done_ = false;
};

}  // namespace qv::sql
