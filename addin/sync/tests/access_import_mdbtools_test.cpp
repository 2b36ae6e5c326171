// The Access road of the import checked against Debian's mdbtools: the
// catalogue (mdb-tables), the column types (mdb-schema) and every value of
// every table (mdb-export) as the import reads them from the same file.
// Nothing here knows the fixture's tables: each is read and compared, so
// the check holds for a database of many tables as well.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "addin/sync/access_import_database.h"
#include "platform/ado/constants.h"
#include "platform/ado/fields.h"
#include "platform/ado/recordset.h"
#include "platform/automation/variant.h"
#include "platform/automation/vbruntime.h"
#include "testing/source_tree.h"

namespace qv::sync {
namespace {

// What a program prints on its standard output.
std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

std::string Quoted(const std::string& path) { return "'" + vb::Replace(path, "'", "'\\''") + "'"; }

// Rows of mdb-export's output: fields split at TAB, text in double quotes
// (doubled inside), rows ended by a line feed outside quotes.
std::vector<std::vector<std::string>> ParseExport(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string field;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == '\t') {
      row.push_back(field);
      field.clear();
    } else if (c == '\n') {
      row.push_back(field);
      rows.push_back(row);
      row.clear();
      field.clear();
    } else {
      field += c;
    }
  }
  return rows;
}

// The ADO type of mdb-schema's type words (docs/platform/ado.md, "Access
// type mapping").
int AdoTypeOfSchemaWord(const std::string& word) {
  const std::map<std::string, int> types = {
      {"Boolean", ado::adBoolean},        {"Byte", ado::adUnsignedTinyInt},  {"Integer", ado::adSmallInt},
      {"Long Integer", ado::adInteger},   {"Currency", ado::adCurrency},     {"Single", ado::adSingle},
      {"Double", ado::adDouble},          {"DateTime", ado::adDate},         {"Text", ado::adVarWChar},
      {"Memo/Hyperlink", ado::adLongVarWChar}, {"OLE", ado::adLongVarBinary}, {"Replication ID", ado::adGUID},
      {"Numeric", ado::adNumeric},
  };
  const auto found = types.find(word);
  return found == types.end() ? -1 : found->second;
}

struct SchemaColumn {
  std::string name;
  int type = -1;
  long size = 0;
};

// The columns of one table as mdb-schema prints them: "\t[name]\t\t\tType (n),".
std::vector<SchemaColumn> SchemaColumns(const std::string& file, const std::string& table) {
  std::vector<SchemaColumn> columns;
  const std::string text = Output("mdb-schema -T " + Quoted(table) + " " + Quoted(file) + " 2>/dev/null");
  for (const std::string& line : vb::Split(text, "\n")) {
    const std::size_t open = line.find("\t[");
    const std::size_t close = line.find("]\t");
    if (open != 0 || close == std::string::npos) continue;
    SchemaColumn c;
    c.name = line.substr(2, close - 2);
    std::string type = vb::Trim(vb::Replace(line.substr(close + 1), "\t", ""));
    if (!type.empty() && type.back() == ',') type.pop_back();
    type = vb::Trim(type);
    const std::size_t paren = type.find(" (");
    if (paren != std::string::npos) {
      c.size = std::stol(type.substr(paren + 2));
      type = type.substr(0, paren);
    }
    c.type = AdoTypeOfSchemaWord(type);
    columns.push_back(c);
  }
  return columns;
}

// A value as mdb-export prints it with the formats asked for below.
std::string AsExported(const Variant& v, int type) {
  if (v.IsNull()) return "";
  if (type == ado::adDate) return vb::Format(v, "yyyy-mm-dd hh:nn:ss");
  if (type == ado::adBoolean) return v.ToBool() ? "1" : "0";
  return v.ToString();
}

TEST(AccessImportMdbtools, TheImportReadsWhatMdbtoolsReads) {
  const std::string file = qv::testing::SourcePath("platform/ado/tests/data/DateTestDatabase.mdb");
  ASSERT_FALSE(Output("command -v mdb-export").empty()) << "mdbtools is not installed (tools/deps.sh)";
  auto db = OpenImportDatabase(file);

  // The catalogue: the user tables, as mdb-tables lists them.
  std::vector<std::string> expectedTables;
  for (const std::string& t : vb::Split(Output("mdb-tables -1 " + Quoted(file)), "\n")) {
    if (!t.empty()) expectedTables.push_back(t);
  }
  std::vector<std::string> tables = db->TableNames();
  std::sort(tables.begin(), tables.end());
  std::sort(expectedTables.begin(), expectedTables.end());
  ASSERT_FALSE(expectedTables.empty());
  EXPECT_EQ(tables, expectedTables);

  long compared = 0;
  for (const std::string& table : expectedTables) {
    SCOPED_TRACE(table);
    // Columns: names in table order, types and text sizes.
    const std::vector<SchemaColumn> schema = SchemaColumns(file, table);
    const std::vector<ado::ColumnInfo> columns = db->Columns(table);
    ASSERT_EQ(columns.size(), schema.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
      EXPECT_EQ(columns[i].name, schema[i].name);
      EXPECT_EQ(columns[i].type, schema[i].type) << schema[i].name;
      if (columns[i].type == ado::adVarWChar) {
        EXPECT_EQ(columns[i].definedSize, schema[i].size) << schema[i].name;
      }
      EXPECT_EQ(db->ColumnName(table, vb::UCase(schema[i].name)), schema[i].name);
    }
    // Values, row by row. mdb-export cannot write a date before 1900 or
    // after 2099 (it prints a day 0 of 1900); such dates are compared by
    // what they are not.
    const std::string exported =
        Output("mdb-export -d '\t' -T '%Y-%m-%d %H:%M:%S' -D '%Y-%m-%d %H:%M:%S' " + Quoted(file) + " " +
               Quoted(table));
    const auto rows = ParseExport(exported);
    ASSERT_GE(rows.size(), 1U);
    auto rs = db->OpenTable(table);
    ASSERT_EQ(static_cast<std::size_t>(rs->RecordCount()), rows.size() - 1);
    for (std::size_t r = 1; r < rows.size(); ++r, rs->MoveNext()) {
      ASSERT_FALSE(rs->Eof());
      ASSERT_EQ(rows[r].size(), columns.size());
      for (std::size_t i = 0; i < columns.size(); ++i) {
        const Variant value = rs->Field(Variant(columns[i].name)).Value();
        const std::string& expected = rows[r][i];
        if (columns[i].type == ado::adDate && expected.rfind("1900-01-00", 0) == 0) {
          EXPECT_TRUE(value.IsNull() || vb::Format(value, "yyyy") < "1900" || vb::Format(value, "yyyy") > "2099")
              << "row " << r << " " << columns[i].name;
          continue;
        }
        EXPECT_EQ(AsExported(value, columns[i].type), expected) << "row " << r << " " << columns[i].name;
        ++compared;
      }
    }
  }
  EXPECT_GT(compared, 0);
}

}  // namespace
}  // namespace qv::sync
