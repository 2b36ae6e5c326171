#pragma once
// A prepared statement with bound parameters. Values never become part of the
// SQL text: they are bound by position (1-based), and names that must appear
// in the text are written with QuoteIdentifier.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sqlite/database.h"

namespace qv::sql {

using Bytes = std::vector<std::uint8_t>;

// SQLite's storage classes, with SQLite's numbers.
enum class ColumnKind { Integer = 1, Real = 2, Text = 3, Blob = 4, Null = 5 };

class Stmt {
 public:
  // Fixed texts are prepared once per connection and reused (Reuse::Cached);
  // texts built from names (a table's columns) are prepared for this
  // statement only, so the cache does not grow with every shape of them.
  enum class Reuse { Cached, Once };
  // Raises when SQLite refuses the text.
  Stmt(Db& db, std::string_view sql, Reuse reuse = Reuse::Cached);
  // The statement, or nothing when SQLite refuses the text (to try a form
  // that not every table supports).
  static std::optional<Stmt> TryPrepare(Db& db, std::string_view sql);
  ~Stmt();
  Stmt(Stmt&& other) noexcept;
  Stmt& operator=(Stmt&&) = delete;
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;

  Stmt& Bind(int i, std::int64_t v);
  Stmt& Bind(int i, double v);
  Stmt& Bind(int i, std::string_view text);
  Stmt& Bind(int i, const Bytes& blob);
  Stmt& BindBlob(int i, std::string_view bytes);
  Stmt& BindNull(int i);

  // True while a row is available. A failure raises "<what>: <reason>".
  bool Step(std::string_view what = "Statement failed");
  // Runs a statement that returns no rows, then makes it ready to run again.
  void Run(std::string_view what = "Statement failed");
  // Ready to run again, with no parameters bound.
  void Reset();

  ColumnKind Kind(int col) const;
  bool IsNull(int col) const { return Kind(col) == ColumnKind::Null; }
  std::int64_t Int(int col) const;
  double Real(int col) const;
  std::string Text(int col) const;
  Bytes Blob(int col) const;
  std::string BlobString(int col) const;

 private:
  Stmt(Db& db, sqlite3_stmt* st) : db_(&db), st_(st) {}
  Stmt& Check(int rc);

  Db* db_;
  sqlite3_stmt* st_ = nullptr;
  Db::Cached* slot_ = nullptr;  // null: ours to finalize
};

}  // namespace qv::sql
