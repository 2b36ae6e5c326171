// SQLite databases: tables created by the system, written through
// recordsets, read back by recordsets, ADOX and DAO.
#include <gtest/gtest.h>

#include "platform/ado/catalog.h"
#include "platform/ado/connection.h"
#include "platform/ado/connection_string.h"
#include "platform/ado/dao.h"
#include "platform/ado/errors.h"
#include "platform/ado/fields.h"
#include "platform/ado/recordset.h"
#include "platform/ado/test_support/people.h"
#include "platform/ado/test_support/test_util.h"
#include "platform/ado/value_text.h"
#include "platform/sqlite/database.h"

namespace qv::ado {
namespace {

using testing::RaisedAdo;
using testing::TempDir;

// Six columns of different types for the tests that need a varied table. ID is the one column
// without adFldIsNullable, and Name the one with a length, 40.
std::vector<FieldDef> ContactFields() {
  return {MakeAppendedField("ID", adInteger, 0, adFldUnspecified),
          MakeAppendedField("Name", adVarWChar, 40, adFldIsNullable),
          MakeAppendedField("Joined", adDate, 0, adFldIsNullable),
          MakeAppendedField("Active", adBoolean, 0, adFldIsNullable),
          MakeAppendedField("Balance", adCurrency, 0, adFldIsNullable),
          MakeAppendedField("Photo", adLongVarBinary, 0, adFldIsNullable)};
}

// Each call makes a new Connection, so a test that calls this again for the same path sees what
// has reached the file, not what a recordset still holds in memory. The file need not exist yet:
// tests pass names in an empty temporary directory and then create tables. Quoting keeps
// separators in the path from splitting the connection string.
std::shared_ptr<Connection> OpenDb(const std::string& path) {
  auto c = Connection::Create();
  c->Open("Provider=SQLite;Data Source=" + QuoteConnectionValue(path));
  return c;
}

TEST(Sqlite, TablesCreatedWrittenAndReadBack) {
  TempDir dir;
  std::string path = dir.File("system; data.db");  // a ";" in the path stays inside the quotes
  auto c = OpenDb(path);
  // The name holds a space and double quotes, so it works only if it is escaped as an identifier
  // in the SQL. OpenTable below asks for it in other case, which must find the same table.
  c->CreateTable("Contacts \"main\"", ContactFields());

  auto rs = Recordset::Create();
  rs->SetLockType(adLockOptimistic);
  rs->OpenTable(c, "contacts \"MAIN\"");
  EXPECT_EQ(rs->Field("Name").Type(), adVarWChar);
  EXPECT_EQ(rs->Field("Name").DefinedSize(), 40);
  EXPECT_EQ(rs->Field("Balance").Type(), adCurrency);
  rs->AddNew();
  rs->Field("ID").SetValue(1);
  // The quote and the SQL text must be stored as plain data. If the value were pasted into the
  // statement, the insert would break or run the DROP.
  rs->Field("Name").SetValue("Robert'); DROP TABLE Contacts;--");
  rs->Field("Joined").SetValue(testing::D("2020-05-17T08:15:00"));
  rs->Field("Active").SetValue(true);
  rs->Field("Balance").SetValue(Variant(Currency{123456}));
  // The length 3 is given because the bytes begin with a NUL; without it the string would be built
  // empty and the blob check would prove nothing.
  rs->Field("Photo").SetValue(BytesToVariant(std::string("\x00\x01\x02", 3)));
  rs->Update();
  // This form of AddNew takes names and values together and needs no Update after it. Columns not
  // named, such as Joined, get no value, which their nullable definition allows.
  rs->AddNew(Variant::MakeArray({Variant("ID"), Variant("Name")}), Variant::MakeArray({Variant(2), Variant("B\xC3\xA9")}));
  rs->MoveFirst();
  rs->Field("Active").SetValue(false);
  rs->Update();
  rs->MoveLast();
  // MoveLast stands on ID 2, so the delete leaves ID 1, whose Active was changed to false just
  // before. The read back therefore covers insert, update and delete in one row count and one
  // flag.
  rs->Delete();
  rs->Close();

  auto again = Recordset::Create();
  // A second connection reads the table, so the values checked come from the database and not from
  // the first recordset's memory.
  again->Open(Variant("Contacts \"main\""), Variant(ObjectPtr(OpenDb(path))));
  ASSERT_EQ(again->RecordCount(), 1);
  EXPECT_EQ(again->Field("Name").Value().ToString(), "Robert'); DROP TABLE Contacts;--");
  EXPECT_EQ(again->Field("Joined").Value().ToDate().serial, testing::D("2020-05-17T08:15:00").ToDate().serial);
  EXPECT_EQ(again->Field("Active").Value().ToBool(), false);
  EXPECT_TRUE(again->Field("Balance").Value() == Variant(Currency{123456}));
  EXPECT_TRUE(again->Field("Photo").Value() == BytesToVariant(std::string("\x00\x01\x02", 3)));
  EXPECT_EQ(RaisedAdo([&] { again->Field("Name").SetValue("x"); }), 3251);  // opened read-only by default
}

// With adLockBatchOptimistic, AddNew, Update and Delete change only the recordset until
// UpdateBatch. A fresh connection counts the rows before and after, which shows when the writes
// happen.
TEST(Sqlite, BatchChangesAreWrittenByUpdateBatch) {
  TempDir dir;
  std::string path = dir.File("batch.db");
  auto c = OpenDb(path);
  c->CreateTable("T", {MakeAppendedField("K", adInteger, 0, adFldUnspecified),
                       MakeAppendedField("V", adVarWChar, 10, adFldIsNullable)});
  auto rs = Recordset::Create();
  rs->SetLockType(adLockBatchOptimistic);
  rs->OpenTable(c, "T");
  for (int k = 1; k <= 3; ++k) rs->AddNew(Variant::MakeArray({Variant("K"), Variant("V")}), Variant::MakeArray({Variant(k), Variant("v")}));
  EXPECT_EQ(OpenDb(path)->Database().ReadTable("T", false)->rows.size(), 0u);  // nothing written yet
  rs->UpdateBatch();
  EXPECT_EQ(OpenDb(path)->Database().ReadTable("T", false)->rows.size(), 3u);

  rs->MoveFirst();
  rs->Field("V").SetValue(Variant::Null());
  // Update ends the edit of row 1 but leaves it pending. Row 2 is then deleted, and the second
  // UpdateBatch sends both changes, leaving keys 1 and 3 with a null V in row 1. These rows were
  // inserted by the same recordset, so it must be able to find them again in the table.
  rs->Update();
  rs->MoveNext();
  rs->Delete();
  rs->UpdateBatch();
  auto check = Recordset::Create();
  check->OpenTable(OpenDb(path), "T");
  EXPECT_EQ(testing::Ids(*check), (std::vector<int>{1, 3}));
  check->MoveFirst();
  EXPECT_TRUE(check->Field("V").Value().IsNull());
}

TEST(Sqlite, NonNullableFieldsAndFailedWritesKeepTheEdit) {
  TempDir dir;
  auto c = OpenDb(dir.File("strict.db"));
  c->CreateTable("T", {MakeAppendedField("K", adInteger, 0, adFldUnspecified)});
  auto rs = Recordset::Create();
  rs->SetLockType(adLockOptimistic);
  rs->OpenTable(c, "T");
  rs->AddNew();
  // K was given no value and its column refuses null, so the insert fails. The edit must survive:
  // EditMode stays adEditAdd, and setting K to 5 and calling Update again completes the same new
  // row without another AddNew.
  EXPECT_EQ(testing::Raised([&] { rs->Update(); }), qv::err::E_FAIL);  // NOT NULL in the table
  EXPECT_EQ(rs->EditMode(), adEditAdd);
  rs->Field("K").SetValue(5);
  rs->Update();
  EXPECT_EQ(rs->EditMode(), adEditNone);
}

TEST(Sqlite, CatalogAndDaoSeeTheSameTables) {
  TempDir dir;
  std::string path = dir.File("catalog.db");
  auto c = OpenDb(path);
  c->CreateTable("Picks", {MakeAppendedField("Colour", adVarWChar, 10, adFldIsNullable),
                           MakeAppendedField("Rank", adSmallInt, 0, adFldIsNullable)});
  c->CreateTable("alpha", {MakeAppendedField("A", adDouble, 0, adFldIsNullable)});
  auto catalog = Catalog::Create();
  catalog->SetActiveConnection(Variant(ObjectPtr(c)));
  auto tables = catalog->GetTables();
  ASSERT_EQ(tables->Count(), 2);
  // The catalog lists by name without regard to case: "alpha" was created second, and a plain byte
  // comparison would put "Picks" first.
  EXPECT_EQ(tables->Item(Variant::Long(0))->Name(), "alpha");
  auto picks = tables->Item(Variant("Picks"));
  EXPECT_EQ(picks->Type(), "TABLE");
  auto columns = picks->GetColumns();
  EXPECT_EQ(columns->Item(Variant::Long(0))->Info().type, adVarWChar);
  // SQLite does not enforce a column's length, so the 10 has to be recovered from what CreateTable
  // stored for the column.
  EXPECT_EQ(columns->Item(Variant::Long(0))->Info().definedSize, 10);
  EXPECT_EQ(columns->Item(Variant("Rank"))->Info().type, adSmallInt);

  auto rs = Recordset::Create();
  rs->SetLockType(adLockOptimistic);
  rs->OpenTable(c, "Picks");
  for (const char* colour : {"Red", "Green"}) rs->AddNew(Variant("Colour"), Variant(colour));
  rs->Close();
  // DAO opens the file by path while the ADO connection is still open, so the two rows must
  // already be committed and not locked away from a second reader.
  auto db = dao::DBEngine::Create()->OpenDatabase(path);
  auto list = db->OpenRecordset("Picks");
  std::vector<std::string> colours;
  for (; !list->Eof(); list->MoveNext()) colours.push_back(list->Item(Variant::Long(0))->Value().ToString());
  EXPECT_EQ(colours, (std::vector<std::string>{"Red", "Green"}));
  EXPECT_EQ(testing::Raised([&] { db->OpenRecordset("Nope"); }), 3078);
}

TEST(Sqlite, RefusesTablesOfOtherProvidersAndBadNames) {
  TempDir dir;
  auto c = OpenDb(dir.File("names.db"));
  EXPECT_EQ(RaisedAdo([&] { c->CreateTable("", ContactFields()); }), 3001);
  // The explicit length 3 keeps the embedded NUL in the name. Built from the bare literal, the
  // string would end at "a", an acceptable name.
  EXPECT_EQ(RaisedAdo([&] { c->CreateTable(std::string("a\0b", 3), ContactFields()); }), 3001);
  auto rs = Recordset::Create();
  EXPECT_EQ(testing::Raised([&] { rs->OpenTable(c, "missing"); }), qv::err::Hresult(0x80040E37));
  testing::WriteFile(dir.File("text.db"), "plain text, no database");
  auto bad = Connection::Create();
  // SQLite itself notices a file that is no database only when it first reads it, so Open has to
  // read from the file for the error to appear here and not at a later call.
  EXPECT_EQ(testing::Raised([&] { bad->Open("Provider=SQLite;Data Source=" + dir.File("text.db")); }), qv::err::E_FAIL);
}

TEST(Sqlite, ABatchThatFailsPartWayWritesNothing) {
  TempDir dir;
  std::string path = dir.File("atomic.db");
  {
    // The table is made with direct SQL because it needs a UNIQUE column. The inner block closes
    // this handle before the recordset opens the file.
    sql::Db db(path, sql::Db::Mode::Create, {qv::err::E_FAIL, "test"});
    db.Exec("CREATE TABLE T(K INTEGER NOT NULL UNIQUE)");
  }
  auto rs = Recordset::Create();
  rs->SetLockType(adLockBatchOptimistic);
  rs->OpenTable(OpenDb(path), "T");
  rs->AddNew(Variant("K"), Variant(1));
  rs->AddNew(Variant("K"), Variant(1));  // UNIQUE in the table: the second insert fails
  // The batch is one transaction: the first insert succeeds alone, but is rolled back when the
  // second fails, so the count below is 0 and not 1.
  EXPECT_EQ(testing::Raised([&] { rs->UpdateBatch(); }), qv::err::E_FAIL);
  EXPECT_EQ(OpenDb(path)->Database().ReadTable("T", false)->rows.size(), 0u);
  // The database is usable afterwards: no transaction was left open.
  rs->MoveFirst();
  rs->MoveNext();
  // Both rows are still pending after the failure. Changing the second from 1 to 2 removes the
  // duplicate, and UpdateBatch takes in this open edit without a separate Update, then writes both
  // rows.
  rs->Field("K").SetValue(2);
  rs->UpdateBatch();
  EXPECT_EQ(OpenDb(path)->Database().ReadTable("T", false)->rows.size(), 2u);
}

TEST(Sqlite, ARecordsetOutlivingItsConnectionStillWritesToAnOpenDatabase) {
  TempDir dir;
  std::string path = dir.File("kept.db");
  auto c = OpenDb(path);
  c->CreateTable("T", {MakeAppendedField("K", adInteger, 0, adFldUnspecified)});
  auto rs = Recordset::Create();
  rs->SetLockType(adLockOptimistic);
  rs->OpenTable(c, "T");
  c->Close();
  // After this the test holds no reference to the connection, so the recordset must itself keep
  // the database open for the AddNew that follows.
  c.reset();
  rs->AddNew(Variant("K"), Variant(7));
  auto check = Recordset::Create();
  check->OpenTable(OpenDb(path), "T");
  EXPECT_EQ(testing::Ids(*check), std::vector<int>{7});
}

TEST(Sqlite, ATableWithoutRowIdsIsReadButNotWritten) {
  TempDir dir;
  std::string path = dir.File("norowid.db");
  {
    sql::Db db(path, sql::Db::Mode::Create, {qv::err::E_FAIL, "test"});
    // Without a rowid the table lacks the hidden key that could address a row for writing. Reading
    // still works, but setting a field raises 3251 at once, as for a read-only recordset, although
    // the lock type is optimistic.
    db.Exec("CREATE TABLE T(K INTEGER PRIMARY KEY, V NVARCHAR(10)) WITHOUT ROWID");
    db.Exec("INSERT INTO T VALUES(4, 'four')");
  }
  auto rs = Recordset::Create();
  rs->SetLockType(adLockOptimistic);
  rs->OpenTable(OpenDb(path), "T");
  ASSERT_EQ(rs->RecordCount(), 1);
  EXPECT_EQ(rs->Field("V").Value().ToString(), "four");
  EXPECT_EQ(RaisedAdo([&] { rs->Field("V").SetValue("x"); }), 3251);
}

}  // namespace
}  // namespace qv::ado
