// SQLite databases for the databases the system creates itself. Table and
// column names are only ever taken from the database's own catalogue and
// written as quoted identifiers; every value is a bound parameter.
#include <cstdio>
#include <optional>

#include "platform/ado/connection.h"
#include "platform/ado/errors.h"
#include "platform/ado/value_text.h"
#include "platform/automation/object.h"
#include "platform/automation/vbruntime.h"
#include "platform/sqlite/identifier.h"
#include "platform/sqlite/statement.h"
#include "platform/sqlite/transaction.h"

namespace qv::ado {

namespace {

const std::string kSqliteSource = "SQLite";

using sql::QuoteIdentifier;
using sql::Stmt;

// Declared column types: the names CreateTable writes and the common SQL names.
std::string DeclaredType(const FieldDef& f) {
  std::string size = std::to_string(f.definedSize > 0 ? f.definedSize : 255);
  switch (f.type) {
    case adVarWChar: return "NVARCHAR(" + size + ")";
    case adVarChar: return "VARCHAR(" + size + ")";
    case adWChar: return "NCHAR(" + size + ")";
    case adChar: return "CHAR(" + size + ")";
    case adLongVarWChar: return "NTEXT";
    case adLongVarChar: return "LONGVARCHAR";
    case adBSTR: return "BSTR";
    case adSmallInt: return "SMALLINT";
    case adInteger: return "INTEGER";
    case adBigInt: return "BIGINT";
    case adTinyInt: return "TINYINT";
    case adUnsignedTinyInt: return "BYTE";
    case adUnsignedSmallInt: return "USMALLINT";
    case adUnsignedInt: return "UINT";
    case adUnsignedBigInt: return "UBIGINT";
    case adSingle: return "SINGLE";
    case adDouble: return "DOUBLE";
    case adCurrency: return "CURRENCY";
    case adNumeric: return "NUMERIC(" + std::to_string(f.precision) + "," + std::to_string(f.numericScale) + ")";
    case adDecimal: return "DECIMAL(" + std::to_string(f.precision) + "," + std::to_string(f.numericScale) + ")";
    case adDate: return "DATETIME";
    case adDBDate: return "DATE";
    case adDBTime: return "TIME";
    case adDBTimeStamp: return "TIMESTAMP";
    case adBoolean: return "BOOLEAN";
    case adGUID: return "GUID";
    case adBinary: return "BINARY(" + size + ")";
    case adVarBinary: return "VARBINARY(" + size + ")";
    case adLongVarBinary: return "BLOB";
    default: return "NTEXT";
  }
}

void TypeFromDeclared(const std::string& declared, ColumnInfo& c) {
  std::string d = LowerAscii(vb::Trim(declared));
  std::string base = d.substr(0, d.find('('));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  long a = 0, b = 0;
  std::size_t open = d.find('(');
  if (open != std::string::npos) {
    std::sscanf(d.c_str() + open + 1, "%ld , %ld", &a, &b);
  }
  struct Entry {
    const char* name;
    int type;
  };
  static const Entry table[] = {
      {"nvarchar", adVarWChar}, {"varchar", adVarChar}, {"nchar", adWChar}, {"char", adChar},
      {"ntext", adLongVarWChar}, {"longvarchar", adLongVarChar}, {"text", adLongVarWChar}, {"bstr", adBSTR},
      {"smallint", adSmallInt}, {"integer", adInteger}, {"int", adInteger}, {"bigint", adBigInt},
      {"tinyint", adTinyInt}, {"byte", adUnsignedTinyInt}, {"usmallint", adUnsignedSmallInt}, {"uint", adUnsignedInt},
      {"ubigint", adUnsignedBigInt}, {"single", adSingle}, {"real", adDouble}, {"float", adDouble},
      {"double", adDouble}, {"currency", adCurrency}, {"money", adCurrency}, {"numeric", adNumeric},
      {"decimal", adDecimal}, {"datetime", adDate}, {"date", adDBDate}, {"time", adDBTime},
      {"timestamp", adDBTimeStamp}, {"boolean", adBoolean}, {"bit", adBoolean}, {"yesno", adBoolean},
      {"guid", adGUID}, {"uniqueidentifier", adGUID}, {"binary", adBinary}, {"varbinary", adVarBinary},
      {"blob", adLongVarBinary}, {"longbinary", adLongVarBinary},
  };
  c.type = adLongVarWChar;
  for (const Entry& e : table) {
    if (base == e.name) {
      c.type = e.type;
      break;
    }
  }
  if (c.type == adNumeric || c.type == adDecimal) {
    c.precision = static_cast<int>(a ? a : 18);
    c.numericScale = static_cast<int>(b);
  }
  bool sized = c.type == adVarWChar || c.type == adVarChar || c.type == adWChar || c.type == adChar ||
               c.type == adBinary || c.type == adVarBinary;
  c.definedSize = sized ? (a > 0 ? a : 255) : 0;
}

Variant FromColumn(const Stmt& s, int col, const FieldDef& def) {
  sql::ColumnKind kind = s.Kind(col);
  if (kind == sql::ColumnKind::Null) return Variant::Null();
  if (IsBinaryType(def.type)) return StoredBytes(s.BlobString(col));
  Variant raw;
  switch (kind) {
    case sql::ColumnKind::Integer: raw = Variant::LongLong(s.Int(col)); break;
    case sql::ColumnKind::Real: raw = Variant(s.Real(col)); break;
    default: raw = Variant(s.Text(col));
  }
  if (IsTextType(def.type)) return raw.IsString() ? raw : Variant(raw.Text());
  if (raw.IsString()) {
    try {
      return ValueFromText(def, raw.AsString());
    } catch (const AutomationError&) {
    }
  }
  FieldDef loose = def;
  loose.definedSize = -1;
  loose.attributes |= adFldIsNullable;
  try {
    return CoerceToField(loose, raw, kSqliteSource);
  } catch (const AutomationError&) {
    return Variant::Null();
  }
}

void Bind(Stmt& s, int index, const FieldDef& def, const Variant& v) {
  if (v.IsNull() || v.IsEmpty()) {
    s.BindNull(index);
  } else if (IsBinaryType(def.type)) {
    std::string bytes;
    if (!VariantToBytes(v, bytes)) bytes = v.Text();
    s.BindBlob(index, bytes);
  } else if (IsTextType(def.type) || def.type == adVariant) {
    s.Bind(index, std::string_view(v.Text()));
  } else if (def.type == adBoolean) {
    s.Bind(index, std::int64_t{v.ToBool() ? 1 : 0});
  } else if (def.type == adSingle || def.type == adDouble || def.type == adNumeric || def.type == adDecimal) {
    s.Bind(index, v.ToDouble());
  } else if (IsNumberType(def.type) && def.type != adCurrency) {
    s.Bind(index, std::int64_t{v.ToLongLong()});
  } else {
    s.Bind(index, std::string_view(ValueToText(def, v)));
  }
}

class SqliteBatch final : public TableSink::Batch {
 public:
  explicit SqliteBatch(sql::Db& db) : tx_(db) {}
  void Commit() override { tx_.Commit(); }

 private:
  sql::Transaction tx_;
};

// Shares the connection with the store it came from, so rows written after
// the Connection was closed still reach an open database.
class SqliteSink final : public TableSink {
 public:
  SqliteSink(std::shared_ptr<sql::Db> db, std::string table) : db_(std::move(db)), table_(std::move(table)) {}

  std::unique_ptr<Batch> Begin() override { return std::make_unique<SqliteBatch>(*db_); }

  void Insert(const RowStore& store, Row& row) override {
    std::string cols, params;
    for (std::size_t i = 0; i < store.fields.size(); ++i) {
      cols += (i ? ", " : "") + QuoteIdentifier(store.fields[i].name);
      params += (i ? ", ?" : "?") + std::to_string(i + 1);
    }
    Stmt s(*db_, "INSERT INTO " + QuoteIdentifier(table_) + " (" + cols + ") VALUES (" + params + ")");
    for (std::size_t i = 0; i < store.fields.size(); ++i) Bind(s, static_cast<int>(i + 1), store.fields[i], row.values[i]);
    s.Run("Adding a row to " + table_ + " failed");
    row.key = db_->LastInsertId();
    row.hasKey = true;
  }

  void Update(const RowStore& store, const Row& row, const std::vector<Variant>& values,
              const std::vector<bool>& changed) override {
    if (!row.hasKey) RaiseAdo(err::FeatureNotAvailable, kSqliteSource, "The row cannot be identified in " + table_ + ".");
    std::string sets;
    std::vector<std::size_t> which;
    for (std::size_t i = 0; i < changed.size(); ++i) {
      if (!changed[i]) continue;
      sets += (which.empty() ? "" : ", ") + QuoteIdentifier(store.fields[i].name) + " = ?" + std::to_string(which.size() + 1);
      which.push_back(i);
    }
    if (which.empty()) return;
    Stmt s(*db_, "UPDATE " + QuoteIdentifier(table_) + " SET " + sets + " WHERE rowid = ?" + std::to_string(which.size() + 1),
           Stmt::Reuse::Once);
    for (std::size_t k = 0; k < which.size(); ++k) Bind(s, static_cast<int>(k + 1), store.fields[which[k]], values[which[k]]);
    s.Bind(static_cast<int>(which.size() + 1), row.key);
    s.Run("Changing a row of " + table_ + " failed");
  }

  void Delete(const RowStore&, const Row& row) override {
    if (!row.hasKey) RaiseAdo(err::FeatureNotAvailable, kSqliteSource, "The row cannot be identified in " + table_ + ".");
    Stmt s(*db_, "DELETE FROM " + QuoteIdentifier(table_) + " WHERE rowid = ?1");
    s.Bind(1, row.key);
    s.Run("Deleting a row of " + table_ + " failed");
  }

 private:
  std::shared_ptr<sql::Db> db_;
  std::string table_;
};

}  // namespace

class SqliteStore final : public DataProvider {
 public:
  SqliteStore(std::shared_ptr<sql::Db> db, bool readOnly) : db_(std::move(db)), readOnly_(readOnly) {}

  std::string Name() const override { return "SQLite"; }
  sql::Db& Db() { return *db_; }

  std::vector<TableInfo> Tables() override {
    std::vector<TableInfo> out;
    Stmt s(*db_, "SELECT name, type FROM sqlite_master WHERE type IN ('table', 'view') ORDER BY name COLLATE NOCASE");
    while (s.Step("Reading the tables failed")) {
      std::string name = s.Text(0);
      std::string type = s.Text(1);
      if (name.rfind("sqlite_", 0) == 0) type = "SYSTEM TABLE";
      else type = type == "view" ? "VIEW" : "TABLE";
      out.push_back({name, type});
    }
    return out;
  }

  // The catalogue's spelling of a table name and whether it is a view.
  std::pair<std::string, bool> Resolve(const std::string& table) {
    Stmt s(*db_, "SELECT name, type FROM sqlite_master WHERE type IN ('table', 'view') AND name = ?1 COLLATE NOCASE");
    s.Bind(1, table);
    if (!s.Step("Reading the tables failed")) {
      RaiseAdo(err::NoSuchTable, kSqliteSource, "The table or view '" + table + "' does not exist in " + db_->Path() + ".");
    }
    return {s.Text(0), s.Text(1) == "view"};
  }

  std::vector<ColumnInfo> Columns(const std::string& table) override {
    std::string name = Resolve(table).first;
    std::vector<ColumnInfo> out;
    Stmt s(*db_, "SELECT name, type, \"notnull\" FROM pragma_table_info(?1) ORDER BY cid");
    s.Bind(1, name);
    while (s.Step("Reading the columns of " + name + " failed")) {
      ColumnInfo c;
      c.name = s.Text(0);
      TypeFromDeclared(s.Text(1), c);
      c.attributes = (IsFixedSizeType(c.type) ? 1 : 0) | (s.Int(2) ? 0 : 2);
      out.push_back(c);
    }
    return out;
  }

  std::shared_ptr<RowStore> ReadTable(const std::string& table, bool writable) override {
    // A database opened read-only hands out read-only rows only.
    writable = writable && !readOnly_;
    auto [name, view] = Resolve(table);
    std::vector<ColumnInfo> columns = Columns(name);
    auto store = std::make_shared<RowStore>();
    for (const ColumnInfo& c : columns) {
      FieldDef def;
      def.name = c.name;
      def.type = c.type;
      def.definedSize = IsFixedSizeType(c.type) ? FixedSize(c.type) : (c.definedSize > 0 ? c.definedSize : -1);
      def.precision = c.precision;
      def.numericScale = c.numericScale;
      def.attributes = adFldUnknownUpdatable | ((c.attributes & 2) ? adFldIsNullable | adFldMayBeNull : 0);
      if (IsFixedSizeType(c.type)) def.attributes |= adFldFixed;
      if (IsLongType(c.type)) def.attributes |= adFldLong;
      if (writable && !view) def.attributes |= adFldUpdatable;
      store->fields.push_back(def);
    }
    std::string select;
    for (std::size_t i = 0; i < columns.size(); ++i) select += (i ? ", " : "") + QuoteIdentifier(columns[i].name);
    // A view, or a table made WITHOUT ROWID, has no key to write rows back by.
    std::optional<Stmt> s =
        view ? std::nullopt : Stmt::TryPrepare(*db_, "SELECT rowid, " + select + " FROM " + QuoteIdentifier(name));
    const bool keyed = s.has_value();
    if (!keyed) s.emplace(*db_, "SELECT " + select + " FROM " + QuoteIdentifier(name), Stmt::Reuse::Once);
    const int offset = keyed ? 1 : 0;
    while (s->Step("Reading " + name + " failed")) {
      RowPtr row = store->NewRow();
      if (keyed) {
        row->key = s->Int(0);
        row->hasKey = true;
      }
      for (std::size_t i = 0; i < columns.size(); ++i) {
        row->values[i] = FromColumn(*s, static_cast<int>(i) + offset, store->fields[i]);
      }
      store->rows.push_back(std::move(row));
    }
    store->readOnly = !(writable && keyed);
    if (!store->readOnly) store->sink = std::make_shared<SqliteSink>(db_, name);
    return store;
  }

 private:
  std::shared_ptr<sql::Db> db_;
  bool readOnly_ = false;
};

bool IsSqliteFile(const std::string& path) { return sql::Db::IsDatabaseFile(path); }

std::unique_ptr<DataProvider> OpenSqliteDatabase(const std::string& path, const std::string& source, bool readOnly) {
  // Opening failures come from the Connection; later ones from SQLite. A
  // read-only opening neither creates the file nor writes to it.
  auto db = std::make_shared<sql::Db>(path, readOnly ? sql::Db::Mode::ReadOnly : sql::Db::Mode::Create,
                                      sql::Failure{err::Fail, source});
  db->ReportFailuresAs({err::Fail, kSqliteSource});
  // Reading the catalogue tells a database from any other file.
  std::optional<Stmt> probe = Stmt::TryPrepare(*db, "SELECT count(*) FROM sqlite_master");
  bool readable = false;
  try {
    readable = probe && probe->Step();
  } catch (const AutomationError&) {
  }
  if (!readable) RaiseAdo(err::Fail, source, "Unrecognized database format '" + path + "'.");
  return std::make_unique<SqliteStore>(std::move(db), readOnly);
}

void CreateSqliteTable(DataProvider& provider, const std::string& name, const std::vector<FieldDef>& fields) {
  auto* store = dynamic_cast<SqliteStore*>(&provider);
  if (!store) RaiseAdo(err::FeatureNotAvailable, kSqliteSource, "Tables can be created in SQLite databases only.");
  if (name.empty() || fields.empty()) RaiseAdo(err::InvalidArgument, kSqliteSource, "A table needs a name and fields.");
  bool nul = name.find('\0') != std::string::npos;
  for (const FieldDef& f : fields) nul = nul || f.name.empty() || f.name.find('\0') != std::string::npos;
  if (nul) RaiseAdo(err::InvalidArgument, kSqliteSource, "Names may not be empty or hold NUL characters.");
  std::string sql = "CREATE TABLE " + QuoteIdentifier(name) + " (";
  for (std::size_t i = 0; i < fields.size(); ++i) {
    sql += (i ? ", " : "") + QuoteIdentifier(fields[i].name) + " " + DeclaredType(fields[i]);
    if (!fields[i].Nullable()) sql += " NOT NULL";
  }
  sql += ")";
  Stmt(store->Db(), sql, Stmt::Reuse::Once).Run("Creating table " + name + " failed");
}

}  // namespace qv::ado
