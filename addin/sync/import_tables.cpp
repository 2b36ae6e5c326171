/*
 * Finds, describes and opens the tables of a database file for an import. A table name from the
 * caller is first matched against the catalogue, and the spelling found there goes to the column
 * lookup or the table open. Both work over one cached connection, which opening a table replaces.
 * Failures come back as an empty list or a null pointer, not as an error.
 */
#include "addin/sync/import_tables.h"

#include "platform/ado/connection.h"
#include "platform/ado/connection_string.h"
#include "platform/ado/recordset.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::sync {

std::string ImportConnectionString(const std::string& path) {
  const std::string provider = ado::IsSqliteFile(path) ? "SQLite" : "Microsoft.Jet.OLEDB.4.0";
  return "Provider=" + provider + ";Data Source=" + ado::QuoteConnectionValue(path) + ";Mode=Read";
}

// The new connection is cached after its open has succeeded, so a failed attempt leaves nothing
// half open behind and the next call tries again.
std::shared_ptr<ado::Connection> FileImportTables::Connection() {
  if (connection_ && connection_->State() == ado::adStateOpen) return connection_;
  auto connection = ado::Connection::Create();
  if (!Try([&] { connection->Open(ImportConnectionString(path_)); })) return nullptr;
  connection_ = connection;
  return connection_;
}

std::string FileImportTables::CatalogueName(const std::string& table) {
  std::string name;
  Try([&] {
    const auto connection = Connection();
    if (!connection) return;
    for (const ado::TableInfo& info : connection->Database().Tables()) {
      // Entries of another type, such as views, do not match. A catalogue that cannot be read
      // gives the same empty name as a table that is not there.
      if (info.type == "TABLE" && vb::LCase(info.name) == vb::LCase(table)) {
        name = info.name;
        return;
      }
    }
  });
  return name;
}

std::vector<ado::ColumnInfo> FileImportTables::Columns(const std::string& table) {
  std::vector<ado::ColumnInfo> columns;
  const std::string name = CatalogueName(table);
  if (name.empty()) return columns;
  Try([&] { columns = Connection()->Database().Columns(name); });
  return columns;
}

std::shared_ptr<ado::Recordset> FileImportTables::Open(const std::string& table) {
  // Each table is read over a connection opened afresh.
  if (connection_) Try([&] { connection_->Close(); });
  connection_.reset();
  const std::string name = CatalogueName(table);
  if (name.empty()) return nullptr;
  auto rows = ado::Recordset::Create();
  if (!Try([&] { rows->OpenTable(Connection(), name); })) return nullptr;
  return rows;
}

}  // namespace qv::sync
