#pragma once
// What the message store needs of a database: prepared statements with
// values bound by position, plain statements, units of work and a number
// that tells when another connection has committed. SQLite's wrapper (Db)
// is one implementation, the PostgreSQL client (platform/pgsql) another, so
// the store's logic is written once above this interface. Callers use Stmt,
// Transaction and ReadScope over a Connection, never a backend's handle.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qv::sql {

using Bytes = std::vector<std::uint8_t>;

// A column's bytes as a value of their own: one block copy.
inline Bytes BytesOf(std::string_view bytes) {
  const auto* first = reinterpret_cast<const std::uint8_t*>(bytes.data());
  return Bytes(first, first + bytes.size());
}

// The kinds of a column's value, with SQLite's numbers.
enum class ColumnKind { Integer = 1, Real = 2, Text = 3, Blob = 4, Null = 5 };

// One column of the current row as one call reads it: its kind and the
// value of that kind (the integer, the real, or the text's or the bytes'
// view, valid until the next Step or Reset). A row's reader that asks the
// kind and then the value pays for one call instead of two or three.
struct Cell {
  ColumnKind kind = ColumnKind::Null;
  std::int64_t integer = 0;
  double real = 0;
  std::string_view bytes;
};

// The SQL a connection understands beyond the subset both share (bound "?"
// and "?N" parameters, RETURNING, ON CONFLICT ... DO UPDATE, savepoints).
enum class Dialect { SQLite, PostgreSQL };

// A fixed statement text that one place runs again and again (an item's
// read, a key lookup): a connection finds
// its prepared statement by the text's number, given once a process, instead
// of hashing and comparing the whole text at every run. Made once, as a
// static of the place that runs it; the text must outlive it.
class KeptSql {
 public:
  explicit KeptSql(std::string_view text);
  std::string_view Text() const { return text_; }
  std::size_t Number() const { return number_; }

 private:
  std::string_view text_;
  std::size_t number_;
};

// One prepared statement of a backend, stepped through its rows. Owned by
// its connection (cached) or by the Stmt that made it.
class Query {
 public:
  virtual ~Query() = default;
  virtual void BindInt(int i, std::int64_t v) = 0;
  virtual void BindReal(int i, double v) = 0;
  virtual void BindText(int i, std::string_view text) = 0;
  // The text bound where it lies, without the copy BindText makes: it must
  // stay unchanged until the statement is reset or released (a Stmt's end).
  virtual void BindTextInPlace(int i, std::string_view text) { BindText(i, text); }
  virtual void BindBlob(int i, std::string_view bytes) = 0;
  virtual void BindNull(int i) = 0;
  // True while a row is available; a failure raises "<what>: <reason>".
  virtual bool Step(std::string_view what) = 0;
  // Ready to run again, with no parameters bound.
  virtual void Reset() = 0;
  virtual ColumnKind Kind(int col) const = 0;
  virtual std::int64_t Int(int col) const = 0;
  virtual double Real(int col) const = 0;
  // Valid until the next Step or Reset.
  virtual std::string_view TextView(int col) const = 0;
  virtual std::string_view BlobView(int col) const = 0;
  // The column's kind and its value, as Kind and then Int, Real, TextView
  // or BlobView give them.
  virtual Cell CellAt(int col) const {
    Cell cell;
    cell.kind = Kind(col);
    switch (cell.kind) {
      case ColumnKind::Integer: cell.integer = Int(col); break;
      case ColumnKind::Real: cell.real = Real(col); break;
      case ColumnKind::Text: cell.bytes = TextView(col); break;
      case ColumnKind::Blob: cell.bytes = BlobView(col); break;
      case ColumnKind::Null: break;
    }
    return cell;
  }
};

class Connection {
 public:
  virtual ~Connection() = default;
  Connection() = default;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  virtual Dialect GetDialect() const = 0;
  // What the connection reaches, for messages: a file's path, a server
  // store's URI without its password.
  virtual const std::string& Path() const = 0;

  // A prepared statement for `sql`: with `cache`, the connection's own one
  // for that text when it is free (`owned` false), else a new one that is
  // the caller's (`owned` true). Raises when the text is refused.
  virtual Query* Acquire(std::string_view sql, bool cache, bool& owned) = 0;
  // The same for a kept text, always cached: by its number where the
  // backend keeps one, else by its text.
  virtual Query* AcquireKept(const KeptSql& sql, bool& owned) { return Acquire(sql.Text(), true, owned); }
  // A statement the caller owns, or null when the text is refused.
  virtual Query* TryPrepare(std::string_view sql) = 0;
  // Hands back a statement from Acquire: a cached one is reset and freed.
  virtual void Release(Query* query, bool owned) noexcept = 0;

  // Runs statements that take no parameters and return no rows.
  virtual void Exec(std::string_view sql) = 0;
  // The same for clean-up, where nothing may be raised: whether it succeeded.
  virtual bool TryExec(std::string_view sql) noexcept = 0;
  // Begins the outermost unit of work; it holds the store's write lock
  // until its end, so units of several sessions take turns.
  virtual void Begin() = 0;
  // Ends the outermost unit: its writes are the database's when this
  // returns, or it raises and none of them are.
  virtual void Commit() { Exec("COMMIT"); }
  // Undoes the outermost unit; nothing may be raised.
  virtual void Rollback() noexcept { TryExec("ROLLBACK"); }
  // Whether a unit of work is open (a shared read does not count).
  virtual bool InTransaction() const = 0;

  // Shared reads (read_scope.h); a backend may ignore them.
  virtual void BeginSharedRead() = 0;
  virtual void EndSharedRead() noexcept = 0;
  virtual void BeforeStep(bool readOnly) = 0;

  // Differs from an earlier answer once another connection to the same
  // database has committed a change since then; this connection's own
  // commits need not change it.
  virtual std::int64_t DataVersion() = 0;
  // Tells other connections of the same database about a change, with the
  // unit of work it belongs to (nothing when that unit is undone). A
  // backend without such a channel ignores it.
  virtual void Notify(std::string_view payload) = 0;

  // Raises the connection's failure with `description`.
  [[noreturn]] virtual void RaiseText(std::string description) const = 0;
};

}  // namespace qv::sql
