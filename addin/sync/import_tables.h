#pragma once
// The tables of an import's database file, Access or SQLite (the provider
// chosen by the file's header), opened for reading only: a table is opened
// by its name as the catalogue lists it, never through SQL text, and the
// database is opened afresh for each table as the import reopens it.
#include <memory>
#include <string>
#include <vector>

#include "addin/sync/import_neighbours.h"

namespace qv::ado {
class Connection;
}

namespace qv::sync {

// The connection string of a database file, read-only, with the provider
// its header asks for.
std::string ImportConnectionString(const std::string& path);

class FileImportTables : public ImportTables {
 public:
  explicit FileImportTables(std::string path) : path_(std::move(path)) {}

  std::vector<ado::ColumnInfo> Columns(const std::string& table) override;
  std::shared_ptr<ado::Recordset> Open(const std::string& table) override;

 private:
  // The open connection, opened when there is none; nullptr when the file
  // cannot be opened.
  std::shared_ptr<ado::Connection> Connection();
  // The catalogue's spelling of a table name (any case); empty when none.
  std::string CatalogueName(const std::string& table);

  std::string path_;
  std::shared_ptr<ado::Connection> connection_;
};

}  // namespace qv::sync
