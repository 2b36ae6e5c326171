#pragma once
// Small database files for the import's steps' tests and benchmark, tables
// given by column name and type; and such a file read as the import's run
// reads its database.
#include <string>
#include <vector>

#include "addin/sync/access_import_steps.h"
#include "addin/sync/test_support/import_sample.h"
#include "platform/ado/connection.h"
#include "platform/ado/connection_string.h"
#include "platform/ado/constants.h"
#include "platform/ado/field_def.h"
#include "platform/ado/fields.h"
#include "platform/ado/recordset.h"
#include "platform/automation/variant.h"
#include "platform/automation/vbruntime.h"

namespace qv::sync::test {

struct SampleColumn {
  std::string name;
  int type = ado::adVarWChar;
};

struct SampleTable {
  std::string name;
  std::vector<SampleColumn> columns;
  // Each row holds one value per column (Null for none).
  std::vector<std::vector<Variant>> rows;
};

// The tables written into a new SQLite file at `path`, by the import's one
// sample writer (import_sample.h): text columns of 255 characters, memo and
// other types unsized.
inline void WriteSampleDatabase(const std::string& path, const std::vector<SampleTable>& tables) {
  std::vector<::qv::sync::testing::SampleTable> written;
  for (const SampleTable& table : tables) {
    ::qv::sync::testing::SampleTable& out = written.emplace_back();
    out.name = table.name;
    out.rows = table.rows;
    for (const SampleColumn& column : table.columns) {
      ado::FieldDef field;
      field.name = column.name;
      field.type = column.type;
      field.definedSize = ado::IsTextType(column.type) && !ado::IsLongType(column.type) ? 255 : -1;
      field.attributes = ado::adFldUpdatable | ado::adFldIsNullable | ado::adFldMayBeNull;
      out.fields.push_back(field);
    }
  }
  ::qv::sync::testing::WriteSampleDatabase(path, written);
}

// A SQLite file's tables, read-only, opened by their catalogue names.
class SampleDatabase : public ImportDatabase {
 public:
  explicit SampleDatabase(const std::string& path) : connection_(ado::Connection::Create()) {
    connection_->Open("Provider=SQLite;Data Source=" + ado::QuoteConnectionValue(path) + ";Mode=Read");
  }
  std::string FileName() override { return "sample"; }
  std::vector<std::string> TableNames() override {
    std::vector<std::string> names;
    for (const auto& t : connection_->Database().Tables()) names.push_back(t.name);
    return names;
  }
  std::vector<ado::ColumnInfo> Columns(const std::string& table) override {
    const std::string name = TableName(table);
    return name.empty() ? std::vector<ado::ColumnInfo>{} : connection_->Database().Columns(name);
  }
  std::string ColumnName(const std::string& table, const std::string& column) override {
    for (const ado::ColumnInfo& c : Columns(table)) {
      if (vb::LCase(c.name) == vb::LCase(column)) return c.name;
    }
    return {};
  }
  std::shared_ptr<ado::Recordset> OpenTable(const std::string& table) override {
    ++opened;
    auto rs = ado::Recordset::Create();
    rs->OpenTable(connection_, TableName(table));
    return rs;
  }
  int opened = 0;

 private:
  std::string TableName(const std::string& table) {
    for (const std::string& name : TableNames()) {
      if (vb::LCase(name) == vb::LCase(table)) return name;
    }
    return {};
  }
  std::shared_ptr<ado::Connection> connection_;
};

}  // namespace qv::sync::test
