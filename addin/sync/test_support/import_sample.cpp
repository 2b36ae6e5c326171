/*
 * Builds the example tables in memory and writes tables of that shape into a SQLite file.
 * RoadSampleTables only describes columns and rows; WriteSampleDatabase takes any such list,
 * creates each table and then adds its rows through a recordset. Values are matched to columns by
 * position, so a row must follow the order of its table's field list.
 */
#include "addin/sync/test_support/import_sample.h"

#include <filesystem>

#include "platform/ado/connection.h"
#include "platform/ado/connection_string.h"
#include "platform/ado/constants.h"
#include "platform/ado/fields.h"
#include "platform/ado/recordset.h"

namespace qv::sync::testing {

namespace {

ado::FieldDef Column(const std::string& name, int type, long size = -1) {
  ado::FieldDef f;
  f.name = name;
  f.type = type;
  f.definedSize = size;
  f.attributes = ado::adFldIsNullable | ado::adFldUpdatable;
  return f;
}

Variant Id(long value) { return Variant::Long(value); }

}  // namespace

std::vector<SampleTable> RoadSampleTables() {
  using namespace ado;
  // The ids tie the three tables together: contacts 1 and 3 belong to company 1 and contact 2 to
  // company 2. The association rows repeat these pairs, so {3, 3, 1} is association 3, joining
  // contact 3 to company 1.
  SampleTable companies{"Companies",
                        {Column("qvCompanyID", adInteger, 4), Column("CompanyName", adVarWChar, 80),
                         Column("Phone", adVarWChar, 40), Column("City", adVarWChar, 40)},
                        {{Id(1), Variant("Acme Ltd"), Variant("555 0101"), Variant("Leeds")},
                         {Id(2), Variant("Bolt Ltd"), Variant("555 0202"), Variant("York")}}};
  SampleTable contacts{"Contacts",
                       {Column("qvContactID", adInteger, 4), Column("FirstName", adVarWChar, 40),
                        Column("LastName", adVarWChar, 40), Column("E-Mail", adVarWChar, 80),
                        Column("qvCompanyID", adInteger, 4)},
                       {{Id(1), Variant("Ann"), Variant("Archer"), Variant("ann@acme.example"), Id(1)},
                        {Id(2), Variant("Ben"), Variant("Bolt"), Variant("ben@bolt.example"), Id(2)},
                        {Id(3), Variant("Cy"), Variant("Cole"), Variant("cy@acme.example"), Id(1)}}};
  SampleTable associations{"Associations Contacts to Companies",
                           {Column("qvContacttoCompanyID", adInteger, 4), Column("qvContactID", adInteger, 4),
                            Column("qvCompanyID", adInteger, 4)},
                           {{Id(1), Id(1), Id(1)}, {Id(2), Id(2), Id(2)}, {Id(3), Id(3), Id(1)}}};
  return {companies, contacts, associations};
}

void WriteSampleDatabase(const std::string& path, const std::vector<SampleTable>& tables) {
  std::error_code ec;
  // With an error code remove does not throw, and a file that is not there is no error.
  std::filesystem::remove(path, ec);
  auto connection = ado::Connection::Create();
  connection->Open("Provider=SQLite;Data Source=" + ado::QuoteConnectionValue(path));
  for (const SampleTable& t : tables) {
    connection->CreateTable(t.name, t.fields);
    auto rs = ado::Recordset::Create();
    // An ADO recordset is read-only by default and its lock type is fixed once it is open, so this
    // comes before OpenTable.
    rs->SetLockType(ado::adLockOptimistic);
    rs->OpenTable(connection, t.name);
    for (const auto& row : t.rows) {
      rs->AddNew();
      // Stops at the shorter of the row and the field list, so a short row leaves its last columns
      // unset.
      for (std::size_t i = 0; i < row.size() && i < t.fields.size(); ++i) {
        rs->Field(Variant(t.fields[i].name)).SetValue(row[i]);
      }
      rs->Update();
    }
    rs->Close();
  }
  connection->Close();
}

}  // namespace qv::sync::testing
