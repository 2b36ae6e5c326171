#pragma once
// A prepared statement with bound parameters, over any Connection (SQLite's
// Db, a PostgreSQL connection). Values never become part of the SQL text:
// they are bound by position (1-based), and names that must appear in the
// text are written with QuoteIdentifier.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sqlite/connection.h"
#include "platform/sqlite/database.h"

namespace qv::sql {

class Stmt {
 public:
  // Fixed texts are prepared once per connection and reused (Reuse::Cached);
  // texts built from names (a table's columns) are prepared for this
  // statement only, so the cache does not grow with every shape of them.
  enum class Reuse { Cached, Once };
  // Raises when the database refuses the text.
  Stmt(Connection& db, std::string_view sql, Reuse reuse = Reuse::Cached);
  // A kept text's statement (connection.h): found by the text's number.
  Stmt(Connection& db, const KeptSql& sql);
  // The statement, or nothing when the database refuses the text (to try a
  // form that not every table supports).
  static std::optional<Stmt> TryPrepare(Connection& db, std::string_view sql);
  ~Stmt();
  Stmt(Stmt&& other) noexcept;
  Stmt& operator=(Stmt&&) = delete;
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;

  Stmt& Bind(int i, std::int64_t v) {
    q_->BindInt(i, v);
    return *this;
  }
  Stmt& Bind(int i, double v) {
    q_->BindReal(i, v);
    return *this;
  }
  Stmt& Bind(int i, std::string_view text) {
    q_->BindText(i, text);
    return *this;
  }
  // The text bound without a copy (Query::BindTextInPlace): it must outlive
  // the statement's run, e.g. be declared before the Stmt.
  Stmt& BindInPlace(int i, std::string_view text) {
    q_->BindTextInPlace(i, text);
    return *this;
  }
  Stmt& Bind(int i, const Bytes& blob) {
    return BindBlob(i, std::string_view(reinterpret_cast<const char*>(blob.data()), blob.size()));
  }
  Stmt& BindBlob(int i, std::string_view bytes) {
    q_->BindBlob(i, bytes);
    return *this;
  }
  Stmt& BindNull(int i) {
    q_->BindNull(i);
    return *this;
  }

  // True while a row is available. A failure raises "<what>: <reason>".
  bool Step(std::string_view what = "Statement failed") { return q_->Step(what); }
  // Runs a statement that returns no rows, then makes it ready to run again.
  void Run(std::string_view what = "Statement failed");
  // Ready to run again, with no parameters bound.
  void Reset() { q_->Reset(); }

  ColumnKind Kind(int col) const { return q_->Kind(col); }
  bool IsNull(int col) const { return Kind(col) == ColumnKind::Null; }
  std::int64_t Int(int col) const { return q_->Int(col); }
  double Real(int col) const { return q_->Real(col); }
  // The column's kind and value in one call (connection.h).
  Cell CellAt(int col) const { return q_->CellAt(col); }
  std::string Text(int col) const { return std::string(q_->TextView(col)); }
  Bytes Blob(int col) const { return BytesOf(q_->BlobView(col)); }
  std::string BlobString(int col) const { return std::string(q_->BlobView(col)); }

  // The connection it runs on: what a column refers to may be read there.
  Connection& Database() const { return *db_; }

 private:
  Stmt(Connection& db, Query* q) : db_(&db), q_(q), owned_(true) {}

  Connection* db_;
  Query* q_ = nullptr;
  bool owned_ = false;  // true: ours to delete, false: the connection's cache
};

}  // namespace qv::sql
