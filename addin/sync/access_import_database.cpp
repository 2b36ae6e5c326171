/*
 * Answers an import's questions about one database file: which tables it has, their columns, and
 * the rows of a table as a recordset. The constructor opens the file and takes the table names
 * once; later lookups of a table go through that list, so callers may spell table and column names
 * in any case. Column lists are fetched from the catalogue on first use and kept as long as the
 * object lives.
 */
#include "addin/sync/access_import_database.h"

#include <map>
#include <vector>

#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/automation/vbruntime.h"

namespace qv::sync {

namespace {

class PlatformImportDatabase final : public ImportDatabase {
 public:
  explicit PlatformImportDatabase(const std::string& path) : connection_(ado::Connection::Create()) {
    connection_->Open(ado::ReadOnlyConnectionString(path));
    for (const ado::TableInfo& t : connection_->Database().Tables()) {
      // Tables only: system tables, queries, views and linked tables hold no
      // rows of the folders.
      if (t.type == "TABLE") tables_.push_back(t.name);
    }
    // Either separator ends the folder part, so "C:\data/old.mdb" gives "old.mdb"; a path without
    // one is used whole.
    const std::size_t slash = path.find_last_of("/\\");
    fileName_ = slash == std::string::npos ? path : path.substr(slash + 1);
  }

  std::string FileName() override { return fileName_; }
  std::vector<std::string> TableNames() override { return tables_; }

  std::vector<ado::ColumnInfo> Columns(const std::string& table) override {
    const std::string name = CatalogueName(table);
    if (name.empty()) return {};
    // The key is the catalogue's spelling, so "people" and "PEOPLE" share one entry and the
    // catalogue is asked once.
    auto found = columns_.find(name);
    if (found == columns_.end()) found = columns_.emplace(name, connection_->Database().Columns(name)).first;
    return found->second;
  }

  std::string ColumnName(const std::string& table, const std::string& column) override {
    for (const ado::ColumnInfo& c : Columns(table)) {
      if (vb::LCase(c.name) == vb::LCase(column)) return c.name;
    }
    return {};
  }

  std::shared_ptr<ado::Recordset> OpenTable(const std::string& table) override {
    // An unknown name is still passed on, so the caller gets the platform's error instead of an
    // empty recordset.
    const std::string name = CatalogueName(table);
    auto rs = ado::Recordset::Create();
    // By name only: anything else is refused by the platform (0x80040E37).
    rs->OpenTable(connection_, name.empty() ? table : name);
    return rs;
  }

 private:
  std::string CatalogueName(const std::string& table) const {
    for (const std::string& t : tables_) {
      if (vb::LCase(t) == vb::LCase(table)) return t;
    }
    return {};
  }

  std::shared_ptr<ado::Connection> connection_;
  std::vector<std::string> tables_;
  std::map<std::string, std::vector<ado::ColumnInfo>> columns_;
  std::string fileName_;
};

}  // namespace

std::unique_ptr<ImportDatabase> OpenImportDatabase(const std::string& path) {
  return std::make_unique<PlatformImportDatabase>(path);
}

}  // namespace qv::sync
