#pragma once
// Writes small database files for the import's tests and benchmark: SQLite
// tables of given columns and rows, made through the platform's own SQLite
// provider (no program on the machine writes an Access file).
#include <string>
#include <vector>

#include "platform/ado/connection.h"
#include "platform/ado/constants.h"
#include "platform/ado/field_def.h"
#include "platform/ado/fields.h"
#include "platform/ado/recordset.h"
#include "platform/automation/variant.h"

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

// The tables written into a new SQLite file at `path`.
inline void WriteSampleDatabase(const std::string& path, const std::vector<SampleTable>& tables) {
  auto connection = ado::Connection::Create();
  connection->Open("Provider=SQLite;Data Source=" + path);
  for (const SampleTable& table : tables) {
    std::vector<ado::FieldDef> fields;
    for (const SampleColumn& column : table.columns) {
      ado::FieldDef field;
      field.name = column.name;
      field.type = column.type;
      field.definedSize = ado::IsTextType(column.type) && !ado::IsLongType(column.type) ? 255 : -1;
      field.attributes = ado::adFldUpdatable | ado::adFldIsNullable | ado::adFldMayBeNull;
      fields.push_back(field);
    }
    connection->CreateTable(table.name, fields);
    auto rs = ado::Recordset::Create();
    rs->SetLockType(ado::adLockBatchOptimistic);
    rs->OpenTable(connection, table.name);
    for (const std::vector<Variant>& row : table.rows) {
      rs->AddNew();
      for (std::size_t i = 0; i < row.size() && i < table.columns.size(); ++i) rs->SetValue(i, row[i]);
      rs->Update();
    }
    rs->UpdateBatch();
    rs->Close();
  }
  connection->Close();
}

}  // namespace qv::sync::test
