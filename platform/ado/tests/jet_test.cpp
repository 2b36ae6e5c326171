// Connections, ADOX and DAO over a real Access (Jet 4) file read through libmdb.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/ado/catalog.h"
#include "platform/ado/connection.h"
#include "platform/ado/connection_string.h"
#include "platform/ado/dao.h"
#include "platform/ado/errors.h"
#include "platform/ado/fields.h"
#include "platform/ado/print_command.h"
#include "platform/ado/recordset.h"
#include "platform/ado/test_support/people.h"
#include "platform/ado/test_support/test_util.h"

namespace qv::ado {
namespace {

using testing::Raised;
using testing::RaisedAdo;

// EXPECT is used because an ASSERT macro returns without a value and cannot stand in a function
// that returns a string. A missing file is therefore reported here and the test goes on.
std::string Fixture() {
  std::string path = testing::DataFile("DateTestDatabase.mdb");
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << "missing fixture " << path;
  return path;
}

// The path goes in without quotes, so it must not hold a semicolon: the parser would end the value
// there and refuse the rest.
std::string JetString(const std::string& path) {
  return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path + ";Persist Security Info=False";
}

std::shared_ptr<Connection> OpenFixture() {
  auto c = Connection::Create();
  c->Open(JetString(Fixture()));
  return c;
}

TEST(ConnectionString, ParsesKeysAndQuotedValues) {
  // Keys ignore case, and spaces around keys and values are dropped. Quotes of either kind let a
  // value hold a semicolon, and a doubled quote inside them stands for one. A quote in the middle
  // of an unquoted value is plain text, as in O'Brien.mdb. Empty pieces are skipped, and only the
  // first = splits a piece, so a=b.db stays whole.
  const struct {
    const char* text;
    const char* provider;
    const char* source;
  } cases[] = {
      {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\a b\\x.mdb;Persist Security Info=False",
       "Microsoft.Jet.OLEDB.4.0", "C:\\a b\\x.mdb"},
      {"provider = SQLite ; data source = \"/tmp/a;b.db\" ;", "SQLite", "/tmp/a;b.db"},
      {"Data Source='it''s;here.db';Provider=SQLite", "SQLite", "it's;here.db"},
      {"Data Source=O'Brien.mdb;Provider=X", "X", "O'Brien.mdb"},
      {";;Provider=SQLite;;Data Source=a=b.db", "SQLite", "a=b.db"},
  };
  for (const auto& c : cases) {
    ConnectionString cs = ParseConnectionString(c.text, "test");
    EXPECT_EQ(cs.Get("Provider"), c.provider) << c.text;
    EXPECT_EQ(cs.Get("DATA SOURCE"), c.source) << c.text;
  }
  // QuoteConnectionValue must undo exactly what the parser does: a value holding both double
  // quotes and a semicolon comes back unchanged.
  EXPECT_EQ(ParseConnectionString("Data Source=" + QuoteConnectionValue("a \"b\";c.db"), "test").Get("Data Source"),
            "a \"b\";c.db");
}

TEST(ConnectionString, APathCannotAddOrOverrideOptions) {
  // A key given twice is an error, so neither the first nor the last value silently wins. Unknown
  // keys, a piece without =, an empty key, an unclosed quote and text after a closing quote are
  // refused in the same way.
  const char* bad[] = {
      // A path holding "...;Provider=SQLite" concatenated into the string.
      "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=a.mdb;Provider=SQLite;Persist Security Info=False",
      "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=a.mdb;Data Source=/etc/passwd",
      "Provider=X;Data Source=a.mdb;Evil=1",
      "Provider=X;Data Source=a;b.mdb",
      "Provider=X;Data Source=\"a.mdb",
      "Provider=X;Data Source=\"a\"b",
      "=x",
  };
  for (const char* text : bad) {
    EXPECT_EQ(Raised([&] { ParseConnectionString(text, "test"); }), err::BadInitString) << text;
    auto c = Connection::Create();
    // Open must report the same error as the parser and leave the connection closed.
    EXPECT_EQ(Raised([&] { c->Open(text); }), err::BadInitString) << text;
    EXPECT_EQ(c->State(), adStateClosed);
  }
}

TEST(Connection, OpensTheAccessFileAndNamesIt) {
  auto c = OpenFixture();
  EXPECT_EQ(c->State(), adStateOpen);
  EXPECT_EQ(c->Provider(), "Microsoft.Jet.OLEDB.4.0");
  Variant dsn = GetMember(Variant(ObjectPtr(c)), "Properties", {Variant("Data Source Name")});
  EXPECT_EQ(dsn.Value().ToString(), Fixture());
  // Opening an open connection raises 3705, and closing a closed one raises 3704.
  EXPECT_EQ(RaisedAdo([&] { c->Open(JetString(Fixture())); }), 3705);
  c->Close();
  EXPECT_EQ(c->State(), adStateClosed);
  EXPECT_EQ(RaisedAdo([&] { c->Close(); }), 3704);
}

TEST(Connection, ClearErrorsForMissingFilesAndProviders) {
  testing::TempDir dir;
  std::string text = dir.File("not-a-database.mdb");
  // The file exists but holds no Access header, which keeps the format error apart from the
  // missing-file error.
  testing::WriteFile(text, std::string(4096, 'x'));
  const struct {
    std::string cs;
    std::int32_t number;
    const char* description;
  } cases[] = {
      {JetString(dir.File("missing.mdb")), qv::err::E_FAIL, "Could not find file"},
      {JetString(text), qv::err::E_FAIL, "Unrecognized database format"},
      {"Provider=Nope.1;Data Source=x", err::ProviderNotFound, "Provider cannot be found"},
      {"Data Source=x", err::ProviderNotFound, "Provider cannot be found"},
  };
  for (const auto& c : cases) {
    auto conn = Connection::Create();
    // Raised would give only the number; catching the error here lets the description be checked
    // too. ADD_FAILURE covers an Open that wrongly succeeds.
    try {
      conn->Open(c.cs);
      ADD_FAILURE() << c.cs;
    } catch (const AutomationError& e) {
      EXPECT_EQ(e.Number(), c.number) << c.cs;
      EXPECT_NE(e.Description().find(c.description), std::string::npos) << e.Description();
    }
    EXPECT_EQ(conn->State(), adStateClosed);
  }
}

TEST(Jet, ATableOpensByNameWithJetTypesAndValues) {
  auto c = OpenFixture();
  auto rs = Recordset::Create();
  // The table is named DateTest: the lookup ignores case, while Source keeps the text it was
  // given.
  rs->Open(Variant("datetest"), Variant(ObjectPtr(c)));
  EXPECT_EQ(rs->Source(), "datetest");
  ASSERT_EQ(rs->Fields().Count(), 6);
  const struct {
    const char* name;
    int type;
    long size;
  } fields[] = {{"IDCol", adInteger, 4},           {"DateTimeCol", adDate, 8},      {"DateCol", adDate, 8},
                {"TimeCol", adDate, 8},            {"LongTextCol", adLongVarWChar, 536870910},
                {"ShortTextCol", adVarWChar, 255}};
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(rs->Field(static_cast<std::int32_t>(i)).Name(), fields[i].name);
    EXPECT_EQ(rs->Field(static_cast<std::int32_t>(i)).Type(), fields[i].type) << fields[i].name;
    EXPECT_EQ(rs->Field(static_cast<std::int32_t>(i)).DefinedSize(), fields[i].size) << fields[i].name;
  }
  EXPECT_EQ(rs->RecordCount(), 6);
  // Each line is one record with its values joined by tabs. CommandValueText escapes control
  // characters and backslashes, so the real line break in record 6 reads \r\n, while the literal
  // backslashes stored in record 5 come out doubled. Records 3 and 4 check that dates before 1900
  // and before 1000 keep their year.
  const std::vector<std::string> expected = {
      "1\t2021-12-02T00:00:00\t2021-12-02T00:00:00\t2021-12-02T00:00:00\tHello\tHello",
      "2\t9999-01-01T00:00:00\t9999-01-01T00:00:00\t9999-01-01T00:00:00\tYear 9999\tYear 1999",
      "3\t1898-01-01T00:00:00\t1899-01-01T00:00:00\t1900-01-01T00:00:00\tPre-1900 years\tPre-1900 years",
      "4\t0632-01-01T00:00:00\t0633-01-01T00:00:00\t0634-01-01T00:00:00\tPre-1000 years\tPre-1000 years",
      "5\t2021-12-02T00:00:00\t2021-12-02T00:00:00\t2021-12-02T00:00:00\tEscaped new line \\\\r\\\\n in "
      "field\tEscaped new line \\\\r\\\\n in field",
      "6\t2021-12-02T00:00:00\t2021-12-02T00:00:00\t2021-12-02T00:00:00\tNew line\\r\\nin field\tNo new line",
  };
  std::size_t row = 0;
  while (!rs->Eof()) {
    std::string line;
    for (std::size_t i = 0; i < 6; ++i) {
      line.append(i ? "\t" : "").append(CommandValueText(rs->Definitions()[i].type, rs->Value(i)));
    }
    // This stops the test before a surplus record would index past the end of expected; the count
    // after the loop catches missing records.
    ASSERT_LT(row, expected.size());
    EXPECT_EQ(line, expected[row]);
    ++row;
    rs->MoveNext();
  }
  EXPECT_EQ(row, 6u);
  // The loop ended at EOF, where there is no current record to read a value from.
  rs->MoveFirst();
  EXPECT_EQ(rs->Value(0).Type(), VarType::Long);
  EXPECT_TRUE(rs->Value(1).IsDate());
}

TEST(Jet, TablesAreReadOnlyButFilterFindAndSortWork) {
  auto rs = Recordset::Create();
  rs->Open(Variant("DateTest"), Variant(JetString(Fixture())));  // a connection string
  // 3251 is ADO's error for an operation the recordset does not support; Supports must agree with
  // these refusals.
  EXPECT_EQ(RaisedAdo([&] { rs->Field("ShortTextCol").SetValue("x"); }), 3251);
  EXPECT_EQ(RaisedAdo([&] { rs->AddNew(); }), 3251);
  EXPECT_EQ(RaisedAdo([&] { rs->Delete(); }), 3251);
  EXPECT_FALSE(rs->Supports(adAddNew));
  rs->SetFilter(Variant("ShortTextCol LIKE 'pre*'"));
  EXPECT_EQ(testing::Ids(*rs), (std::vector<int>{3, 4}));
  // The date alone leaves 1, 2, 5 and 6; of these only the long texts of 5 and 6 contain "line".
  rs->SetFilter(Variant("DateTimeCol >= #2021-01-01# AND LongTextCol LIKE '*line*'"));
  EXPECT_EQ(testing::Ids(*rs), (std::vector<int>{5, 6}));
  rs->SetFilter(Variant(""));
  // Records 1, 5 and 6 share the date 2021-12-02, so IDCol DESC orders them 6, 5, 1. They stand
  // between the years 632 and 1898 before them and 9999 after them.
  rs->SetSort("DateTimeCol, IDCol DESC");
  EXPECT_EQ(testing::Ids(*rs), (std::vector<int>{4, 3, 6, 5, 1, 2}));
  // Ids leaves the position at EOF, and a forward Find from there would have no records to search.
  rs->MoveFirst();
  EXPECT_TRUE(rs->Find("ShortTextCol = 'No new line'"));
  EXPECT_EQ(rs->Value(0).ToLong(), 6);
}

TEST(Jet, OnlyTableNamesOpenNeverSqlText) {
  auto c = OpenFixture();
  // The source is taken whole as a table name. The expected message quotes the full text, which
  // shows that no part of it was split off or run.
  for (const char* source : {"SELECT * FROM DateTest", "DateTest; DROP TABLE DateTest", "NoSuchTable"}) {
    auto rs = Recordset::Create();
    try {
      rs->Open(Variant(source), Variant(ObjectPtr(c)));
      ADD_FAILURE() << source;
    } catch (const AutomationError& e) {
      EXPECT_NE(e.Description().find("cannot find the input table or query '" + std::string(source) + "'"),
                std::string::npos)
          << e.Description();
    }
    EXPECT_EQ(rs->State(), adStateClosed);
  }
}

TEST(Adox, CatalogListsTablesAndColumnsInOrder) {
  auto catalog = Catalog::Create();
  // Without an active connection there is nothing to list, and 3709 is raised.
  EXPECT_EQ(RaisedAdo([&] { catalog->GetTables(); }), 3709);
  catalog->SetActiveConnection(Variant(ObjectPtr(OpenFixture())));
  auto tables = catalog->GetTables();
  std::vector<std::string> user, system;
  for (const Variant& t : tables->Enumerate()) {
    // The cast is unchecked and relies on the collection holding Table objects.
    auto table = std::static_pointer_cast<Table>(t.AsObject());
    (table->Type() == "SYSTEM TABLE" ? system : user).push_back(table->Name() + " " + table->Type());
  }
  // Names come in alphabetical order without regard to case, so MSysNavPaneGroups precedes
  // MSysNavPaneGroupToObjects. The ACCESS TABLE entries land in this list because only SYSTEM
  // TABLE is split off.
  EXPECT_EQ(user, (std::vector<std::string>{"DateTest TABLE", "MSysAccessStorage ACCESS TABLE",
                                            "MSysNavPaneGroupCategories ACCESS TABLE", "MSysNavPaneGroups ACCESS TABLE",
                                            "MSysNavPaneGroupToObjects ACCESS TABLE",
                                            "MSysNavPaneObjectIDs ACCESS TABLE"}));
  EXPECT_EQ(system, (std::vector<std::string>{"f_75A72A8786B149369D90EB962DAB8A2C_Data SYSTEM TABLE",
                                              "MSysACEs SYSTEM TABLE", "MSysObjects SYSTEM TABLE",
                                              "MSysQueries SYSTEM TABLE", "MSysRelationships SYSTEM TABLE"}));

  auto columns = tables->Item(Variant("DATETEST"))->GetColumns();
  // A column's size here is not the field's DefinedSize in a recordset: it is 0 except for the
  // short text column, where the recordset gives 4 for IDCol and 8 for the dates.
  const struct {
    const char* name;
    int type;
    long size;
  } expected[] = {{"IDCol", adInteger, 0},   {"DateTimeCol", adDate, 0},        {"DateCol", adDate, 0},
                  {"TimeCol", adDate, 0},    {"LongTextCol", adLongVarWChar, 0}, {"ShortTextCol", adVarWChar, 255}};
  ASSERT_EQ(columns->Count(), 6);
  for (long i = 0; i < 6; ++i) {
    const ColumnInfo& info = columns->Item(Variant::Long(i))->Info();
    EXPECT_EQ(info.name, expected[i].name);
    EXPECT_EQ(info.type, expected[i].type) << info.name;
    EXPECT_EQ(info.definedSize, expected[i].size) << info.name;
  }
  // A name is found without regard to case, but the column reports its own spelling.
  EXPECT_EQ(columns->Item(Variant("idcol"))->Info().name, "IDCol");
  EXPECT_EQ(RaisedAdo([&] { columns->Item(Variant("Nope")); }), 3265);
  EXPECT_EQ(RaisedAdo([&] { tables->Item(Variant("Nope")); }), 3265);
}

TEST(Adox, LateBoundAsTheImportDialogUsesIt) {
  auto catalog = Catalog::Create();
  Variant cat{ObjectPtr(catalog)};
  // The property takes a connection string here, where the test above gives it a Connection
  // object.
  LetMember(cat, "ActiveConnection", Variant(JetString(Fixture())));
  Variant table = CallMember(GetMember(cat, "Tables"), "Item", {Variant("DateTest")});
  EXPECT_EQ(table.Value().ToString(), "DateTest");  // a table's default member is its name
  EXPECT_EQ(GetMember(table, "Type").ToString(), "TABLE");
  // Numeric indexes count from 0, so 5 is the sixth and last column.
  Variant column = CallMember(GetMember(table, "Columns"), "Item", {Variant::Long(5)});
  EXPECT_EQ(GetMember(column, "Name").ToString(), "ShortTextCol");
  EXPECT_EQ(GetMember(column, "DefinedSize").ToLong(), 255);
}

TEST(Dao, ReadsATableForAPickList) {
  auto engine = dao::DBEngine::Create();
  // DAO is given the bare file path, not a connection string.
  auto db = engine->OpenDatabase(Fixture());
  auto rs = db->OpenRecordset("DateTest");
  EXPECT_EQ(rs->RecordCount(), 6);
  std::vector<std::string> texts;
  while (!rs->Eof()) {
    texts.push_back(rs->Item(Variant("ShortTextCol"))->Value().ToString());
    rs->MoveNext();
  }
  EXPECT_EQ(texts.front(), "Hello");
  EXPECT_EQ(texts.back(), "No new line");
  EXPECT_EQ(rs->GetFields()->Item(Variant::Long(0))->Name(), "IDCol");
  // Types are DAO's own numbers, not ADO's: a long integer is 4 here, while adInteger is 3.
  EXPECT_EQ(rs->GetFields()->Item(Variant("IDCol"))->Type(), 4);         // dbLong
  EXPECT_EQ(rs->GetFields()->Item(Variant("LongTextCol"))->Type(), 12);  // dbMemo
  // The loop above stopped at EOF, and moving on from there raises 3021. The DAO checks use
  // Raised, not RaisedAdo, because these numbers arrive without needing AdoCode.
  EXPECT_EQ(Raised([&] { rs->MoveNext(); }), 3021);
  EXPECT_EQ(Raised([&] { rs->Item(Variant("Nope")); }), 3265);
  EXPECT_EQ(Raised([&] { db->OpenRecordset("Nope"); }), 3078);
  // SQL text is looked up as a table name and fails with the same 3078 as an unknown table. A
  // missing database file gives 3024.
  EXPECT_EQ(Raised([&] { db->OpenRecordset("SELECT ShortTextCol FROM DateTest"); }), 3078);
  EXPECT_EQ(Raised([&] { engine->OpenDatabase(Fixture() + ".missing"); }), 3024);
  rs->Close();
  db->Close();
}

}  // namespace
}  // namespace qv::ado
