#pragma once
// ADODB.Connection over an Access (.mdb, read-only through libmdb) or SQLite
// database, named by a strict connection string:
//   "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=<path>[;Persist Security Info=False]"
//   "Provider=SQLite;Data Source=<path>"
// "Mode=Read" (or 1, adModeRead) opens the database read-only: a SQLite file
// is then neither created nor written; an Access file is read-only anyway.
// No SQL text is ever run on behalf of a caller: tables are opened by name.
#include <memory>
#include <string>

#include "platform/ado/constants.h"
#include "platform/ado/provider.h"
#include "platform/automation/object.h"

namespace qv::ado {

class Connection : public Object {
 public:
  static std::shared_ptr<Connection> Create() { return std::make_shared<Connection>(); }

  std::string TypeName() const override { return "Connection"; }
  const MemberTable& Members() const override;

  // Opens the database the connection string names (the argument, or
  // ConnectionString when empty). Raises 3705 when open, 0x80040E73 for a
  // malformed string, 3706 for an unknown provider, 0x80004005 "Could not
  // find file '<path>'." for a missing database.
  void Open(const std::string& connectionString = {});
  void Close();
  long State() const { return provider_ ? adStateOpen : adStateClosed; }

  const std::string& ConnectionString() const { return connectionString_; }
  void SetConnectionString(const std::string& text);  // 3705 while open
  std::string Provider() const;
  // The path of the open database (Properties("Data Source Name")).
  const std::string& DataSource() const { return dataSource_; }
  // Whether the connection string asked for reading only ("Mode=Read").
  bool ReadOnly() const { return readOnly_; }

  // The open database; raises 3704 when closed.
  DataProvider& Database();

  // SQLite only: creates a table with these fields (3251 for other providers).
  void CreateTable(const std::string& name, const std::vector<FieldDef>& fields);

 private:
  std::string connectionString_;
  std::string providerName_;
  std::string dataSource_;
  bool readOnly_ = false;
  std::unique_ptr<DataProvider> provider_;
};

// How long a child process may read an Access file before it counts as
// damaged: CPU seconds, 20 plus one a MiB of the file.
struct JetReadLimits {
  int cpuSeconds = 20;
  static JetReadLimits ForFile(long long bytes);
};
// Opens a Jet (.mdb) database read-only; raises as Connection::Open does.
// The file is first read whole in a child process (libmdb trusts what it
// reads): a file that makes the child fail or run past its limits raises
// 0x80004005 "The database '<path>' is damaged ..." and is not read here.
std::unique_ptr<DataProvider> OpenJetDatabase(const std::string& path, const std::string& source);
std::unique_ptr<DataProvider> OpenJetDatabase(const std::string& path, const std::string& source,
                                              const JetReadLimits& limits);
// The connection string that opens a database file read-only with the
// provider its header names (SQLite, else Jet), as DAO's OpenDatabase does.
std::string ReadOnlyConnectionString(const std::string& path);
// Opens (creating when missing) a SQLite database; `readOnly` opens an
// existing one for reading only (a missing file is not created).
std::unique_ptr<DataProvider> OpenSqliteDatabase(const std::string& path, const std::string& source,
                                                 bool readOnly = false);
// SQLite only: creates a table.
void CreateSqliteTable(DataProvider& provider, const std::string& name, const std::vector<FieldDef>& fields);
// Whether a file starts as a SQLite database does.
bool IsSqliteFile(const std::string& path);

}  // namespace qv::ado
