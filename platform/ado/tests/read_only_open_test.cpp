// Databases opened for reading only: through a connection string's
// "Mode=Read" and through DAO's OpenDatabase with ReadOnly. Nothing of the
// file may change, a missing file is not created, and DAO names the
// database's own tables and queries.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/ado/connection.h"
#include "platform/ado/connection_string.h"
#include "platform/ado/dao.h"
#include "platform/ado/recordset.h"
#include "platform/ado/test_support/test_util.h"
#include "platform/automation/object.h"
#include "platform/sqlite/database.h"

namespace qv::ado {
namespace {

using testing::TempDir;

// Each test builds a small SQLite file, keeps a copy of its bytes, opens it for reading only, and
// compares the bytes again after closing. MakeColours writes the file through the SQLite wrapper
// directly, so the setup does not depend on the connection and DAO classes under test. It leaves
// one table with two rows and one view, which DAO later lists as a query.
std::string MakeColours(const TempDir& dir) {
  const std::string path = dir.File("colours.db");
  sql::Db db(path, sql::Db::Mode::Create, {qv::err::E_FAIL, "test"});
  db.Exec("CREATE TABLE Colours(Name TEXT, Code TEXT)");
  db.Exec("INSERT INTO Colours VALUES ('Red', 'R'), ('Green', 'G')");
  db.Exec("CREATE VIEW Greens AS SELECT Name FROM Colours WHERE Code = 'G'");
  return path;
}

TEST(ReadOnlyOpen, AConnectionInReadModeNeitherWritesNorCreates) {
  TempDir dir;
  const std::string path = MakeColours(dir);
  const std::string before = testing::ReadFile(path);
  auto c = Connection::Create();
  // The path is quoted so that a character with a meaning in connection strings, such as a
  // semicolon, cannot end the value early.
  c->Open("Provider=SQLite;Data Source=" + QuoteConnectionValue(path) + ";Mode=Read");
  EXPECT_TRUE(c->ReadOnly());
  auto rs = Recordset::Create();
  // This lock type permits edits, so the refusal below is not owed to a read-only lock.
  rs->SetLockType(adLockOptimistic);
  rs->OpenTable(c, "Colours");
  EXPECT_EQ(rs->RecordCount(), 2);
  // Either call may raise; the test asks only that the new row fails somewhere before it is
  // stored.
  EXPECT_NE(testing::Raised([&] {
              rs->AddNew(Variant("Name"), Variant("Blue"));
              rs->Update();
            }),
            0);
  EXPECT_NE(testing::Raised([&] { c->CreateTable("More", {MakeAppendedField("A", adInteger, 0, adFldIsNullable)}); }),
            0);
  // Both are closed before the comparison, so that anything written on closing would show up too.
  rs->Close();
  c->Close();
  EXPECT_EQ(testing::ReadFile(path), before);

  const std::string missing = dir.File("missing.db");
  auto absent = Connection::Create();
  EXPECT_NE(testing::Raised([&] { absent->Open("Provider=SQLite;Data Source=" + missing + ";Mode=Read"); }), 0);
  EXPECT_FALSE(std::filesystem::exists(missing));

  // Without the mode the provider keeps writing as before.
  auto writer = Connection::Create();
  writer->Open("Provider=SQLite;Data Source=" + QuoteConnectionValue(path));
  EXPECT_FALSE(writer->ReadOnly());
}

TEST(ReadOnlyOpen, DaoOpensReadOnlyAndNamesTablesAndQueries) {
  TempDir dir;
  const std::string path = MakeColours(dir);
  const std::string before = testing::ReadFile(path);
  auto engine = dao::DBEngine::Create();
  auto db = engine->OpenDatabase(path, true);
  EXPECT_TRUE(db->ReadOnly());
  // The view Greens is listed beside the table, as DAO treats views as queries.
  EXPECT_EQ(db->TableAndQueryNames(), (std::vector<std::string>{"Colours", "Greens"}));
  auto greens = db->OpenRecordset("Greens");
  ASSERT_FALSE(greens->Eof());
  // The view keeps only the row with Code 'G' and has the single column Name, so field 0 is
  // "Green".
  EXPECT_EQ(greens->Item(Variant::Long(0))->Value().ToString(), "Green");
  greens->Close();
  db->Close();
  EXPECT_EQ(testing::ReadFile(path), before);

  // By name, as scripts call it: OpenDatabase(Name, Options, ReadOnly).
  Variant byName = CallMember(Variant(ObjectPtr(engine)), "OpenDatabase", {Variant(path), Variant(false), Variant(true)});
  auto opened = std::dynamic_pointer_cast<dao::Database>(byName.ToObject());
  ASSERT_NE(opened, nullptr);
  // Options was false and ReadOnly true, so mixing up the two positions would give a writable
  // database here.
  EXPECT_TRUE(opened->ReadOnly());
  EXPECT_FALSE(engine->OpenDatabase(path)->ReadOnly());
  // DAO's number for a file that was not found, compared as it is, without the high part that ADO
  // codes carry.
  EXPECT_EQ(testing::Raised([&] { engine->OpenDatabase(dir.File("none.db"), true); }), 3024);
  EXPECT_FALSE(std::filesystem::exists(dir.File("none.db")));
}

}  // namespace
}  // namespace qv::ado
