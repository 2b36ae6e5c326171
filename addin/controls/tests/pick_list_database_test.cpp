// Filling list controls from a table or query of a database: read-only,
// and only names the database itself has.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/controls/tests/list_loader_fixture.h"
#include "platform/ado/test_support/test_util.h"
#include "platform/sqlite/database.h"

namespace qv::controls::test {
namespace {

using Rows_ = std::vector<std::string>;

// Each test gets its own database file in a temporary folder, so one test cannot see rows or
// damage left by another.
class PickListDatabaseTest : public ListLoaderTest {
 protected:
  void SetUp() override {
    ListLoaderTest::SetUp();
    path = dir.File("lists.db");
    // The connection is local to SetUp and is gone before a loader opens the same path.
    sql::Db db(path, sql::Db::Mode::Create, {qv::err::E_FAIL, "test"});
    db.Exec("CREATE TABLE Countries(Name TEXT, Code TEXT)");
    db.Exec("INSERT INTO Countries VALUES ('France', 'FR'), ('Germany', 'DE'), ('Greece', 'GR')");
    db.Exec("CREATE TABLE Empty(Name TEXT)");
    db.Exec("CREATE VIEW EuroCodes AS SELECT Code FROM Countries WHERE Code <> 'GR'");
  }

  std::string Load(const std::string& source, const std::string& bound = {}) {
    // LoadFromDb takes the column by reference and may fill it in, so a local copy is passed and
    // handed back for the test to look at.
    std::string column = bound;
    loaders.PickLists().LoadFromDb(combo, path, source, column);
    return column;
  }

  ado::testing::TempDir dir;
  std::string path;
};

TEST_F(PickListDatabaseTest, ListsTheBoundColumnOrTheFirstField) {
  EXPECT_EQ(Load("Countries", "Code"), "Code");
  EXPECT_EQ(Rows(combo), (Rows_{"FR", "DE", "GR"}));
  // Without a bound column the first field is listed, and the caller learns its name.
  EXPECT_EQ(Load("countries"), "Name");
  EXPECT_EQ(Rows(combo), (Rows_{"France", "Germany", "Greece"}));
  EXPECT_EQ(Load("[EuroCodes]"), "Code");
  EXPECT_EQ(Rows(combo), (Rows_{"FR", "DE"}));
  EXPECT_TRUE(boxes.prompts.empty());
  // The three loads list 3 + 3 + 2 = 8 rows, and the pump count equals that sum.
  EXPECT_EQ(neighbours.pumps, 8);
}

TEST_F(PickListDatabaseTest, TheShownTextBecomesTheCurrentRowAndAnEmptyTableEmptiesTheList) {
  Load("Countries");
  // The text is set between two loads of the same table. The second load finds "Germany" again in
  // the second row, hence index 1.
  LetMember(combo, "Text", Variant("Germany"));
  Load("Countries");
  EXPECT_EQ(GetMember(combo, "ListIndex").ToLong(), 1);
  // The table has a field but no rows, and then no column name comes back. Unlike a refused
  // source, an empty table does clear the old rows.
  EXPECT_EQ(Load("Empty"), "");
  EXPECT_EQ(GetMember(combo, "ListCount").ToLong(), 0);
}

TEST_F(PickListDatabaseTest, SqlTextAndUnknownNamesAreRefusedAndNothingIsWritten) {
  Load("Countries");
  // The whole file is kept as bytes, so that a write of any kind would show in the comparison at
  // the end.
  const std::string before = ado::testing::ReadFile(path);
  for (const std::string source : {"SELECT * FROM Countries", "Countries; DROP TABLE Countries",
                                   "DELETE FROM Countries", "Nowhere"}) {
    // Prompts pile up across loads, so they are cleared to count those of this source alone.
    boxes.prompts.clear();
    Load(source);
    ASSERT_EQ(boxes.prompts.size(), 1u) << source;
    // rfind with position 0 tests only the start of the text, so this is a "begins with" check.
    EXPECT_EQ(boxes.prompts[0].rfind("LoadPickListFromDb - DAO.Database", 0), 0u) << boxes.prompts[0];
    EXPECT_NE(boxes.prompts[0].find("3078"), std::string::npos);
    // The rows of before stay.
    EXPECT_EQ(Rows(combo), (Rows_{"France", "Germany", "Greece"}));
  }
  EXPECT_EQ(ado::testing::ReadFile(path), before);
}

TEST_F(PickListDatabaseTest, AMissingDatabaseOrFieldIsReportedAndNoFileIsMade) {
  std::string column;
  const std::string missing = dir.File("missing.db");
  loaders.PickLists().LoadFromDb(combo, missing, "Countries", column);
  ASSERT_EQ(boxes.prompts.size(), 1u);
  EXPECT_NE(boxes.prompts[0].find("3024"), std::string::npos) << boxes.prompts[0];
  // Opening must not create the file, which a database opened in a creating mode would do.
  EXPECT_FALSE(std::filesystem::exists(missing));
  boxes.prompts.clear();
  // Here the database and table exist and only the field is unknown, which is reported under a
  // different number.
  Load("Countries", "Nope");
  ASSERT_EQ(boxes.prompts.size(), 1u);
  EXPECT_NE(boxes.prompts[0].find("3265"), std::string::npos) << boxes.prompts[0];
}

TEST(ListDatabasePathTest, ARelativeSourceIsTakenInTheShippedDataFolder) {
  struct Case {
    std::string source;
    std::string shipped;
    std::string opened;
  };
  // A relative source is joined to the shipped folder and ".." is folded away there:
  // "/opt/quorvel/data" with "../other/lists.db" gives "/opt/quorvel/other/lists.db". An absolute
  // source, an empty source, or any source without a shipped folder comes back unchanged.
  const std::vector<Case> cases = {
      {"lists/countries.db", "/opt/quorvel/data", "/opt/quorvel/data/lists/countries.db"},
      {"countries.db", "/opt/quorvel/data", "/opt/quorvel/data/countries.db"},
      // ".." stays inside the path as written; it does not reach the process's folder.
      {"../other/lists.db", "/opt/quorvel/data", "/opt/quorvel/other/lists.db"},
      {"/srv/crm/lists.db", "/opt/quorvel/data", "/srv/crm/lists.db"},
      {"lists/countries.db", "", "lists/countries.db"},
      {"", "/opt/quorvel/data", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ListDatabasePath(c.source, c.shipped), c.opened) << c.source;
}

}  // namespace
}  // namespace qv::controls::test
