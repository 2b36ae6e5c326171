// The road of a database's tables into the folder set, on the shipped
// default folder set, as the example script docs/examples/import-road.txt
// walks it: ClientObject.ImportMDB shows "Import Access Data" with the
// sample's three tables, the person ticks them, presses OK, answers Yes to
// the import and No to the check, and reads "Import Complete"; the
// companies and contacts are items of their folders, a company's Contacts
// page lists its contacts, each row of the association table is an
// association item; the same import again, Yes to the check, adds nothing.
//
// While the steps that write the rows and the links are not built, the run
// reaches them and ends with their "not built yet" in its box: the test
// then checks the road up to there.
#include <gtest/gtest.h>

#include <string>

#include "host/tests/item_scenario_fixture.h"
#include "testing/source_tree.h"

namespace qv::host {
namespace {

using test::ItemEventScenario;

constexpr const char* kImportRoadEval =
    "eval Application.ClientObject.ImportMDB(\"docs/examples/import-road/sample.sqlite\")";

// The item lines ("1. ContactItem  Acme Ltd") an "items" listing shows.
std::size_t ItemLines(const std::string& listing) {
  std::size_t lines = 0;
  for (std::size_t at = 0; (at = listing.find(". ", at)) != std::string::npos; ++at) ++lines;
  return listing == "(no items)\n" ? 0 : lines;
}

TEST_F(ItemEventScenario, TheExampleImportRoadBringsTheSampleDatabaseIntoTheFolders) {
  test::RoadScriptPlace place;
  const std::string road = qv::testing::SourceText("docs/examples/import-road.txt");
  ASSERT_FALSE(road.empty());
  auto r = Run(road);

  // The dialog lists the sample's three tables, each under its folder's
  // alias, and nothing else.
  const std::string dialog = test::PrintedAfter(r.out, kImportRoadEval);
  EXPECT_TRUE(Has(dialog, "== Import Access Data (frmImportTables) ==")) << dialog;
  EXPECT_TRUE(Has(dialog, "  Frame1 frame: \"sample.sqlite\"\n"
                          "  lstTables list:\n"
                          "    #1   [ ] Associations Contacts to Companies\n"
                          "    #2   [ ] Companies\n"
                          "    #3   [ ] Contacts\n"))
      << dialog;
  const std::string chosen = test::PrintedAfter(r.out, "click cmdOK");
  EXPECT_TRUE(Has(chosen, "[box: Quorvel] Import 3 Selected Table(s)?")) << chosen;
  EXPECT_TRUE(Has(chosen, "[box: Quorvel] Check for existing items?")) << chosen;
  EXPECT_EQ(CountOf(r.trace, "ClientObject ImportMDB Initialize"), 2u);
  EXPECT_EQ(CountOf(r.trace, "ClientObject ImportMDB Terminate"), 2u);

  if (Has(r.out, "is not built yet")) {
    // The run went as far as the rows: both imports stop there, say why,
    // answer False and write nothing.
    EXPECT_TRUE(Has(chosen, "[box: Quorvel] The import stopped: The import of a table's rows is not built yet"))
        << chosen;
    EXPECT_TRUE(Has(chosen, "\n= False\n")) << chosen;
    EXPECT_TRUE(Has(test::PrintedAfter(r.out, "click cmdOK", 2), "\n= False\n"));
    EXPECT_EQ(test::PrintedAfter(r.out, "items", 1), "(no items)\n");
    EXPECT_EQ(test::PrintedAfter(r.out, "items", 3), "(no items)\n");
    return;
  }

  // The whole road.
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_FALSE(Has(r.err, "error:")) << r.err;
  EXPECT_TRUE(Has(chosen, "[box: Quorvel] Import Complete")) << chosen;
  EXPECT_TRUE(Has(chosen, "\n= True\n")) << chosen;
  const std::string companies = test::PrintedAfter(r.out, "items", 1);
  EXPECT_EQ(ItemLines(companies), 2u) << companies;
  EXPECT_TRUE(Has(companies, "Acme Ltd") && Has(companies, "Bolt Ltd")) << companies;
  const std::string contacts = test::PrintedAfter(r.out, "items", 2);
  EXPECT_EQ(ItemLines(contacts), 3u) << contacts;
  for (const char* name : {"Ann Archer", "Ben Bolt", "Cy Cole"}) EXPECT_TRUE(Has(contacts, name)) << contacts;
  // The first company's Contacts page: Acme's two contacts, or Bolt's one.
  const std::string page = test::PrintedAfter(r.out, "page Contacts");
  const bool acme = Has(page, "Ann Archer") && Has(page, "Cy Cole") && !Has(page, "Ben Bolt");
  const bool bolt = Has(page, "Ben Bolt") && !Has(page, "Ann Archer") && !Has(page, "Cy Cole");
  EXPECT_TRUE(acme || bolt) << page;
  const std::string associations = test::PrintedAfter(r.out, "items", 3);
  EXPECT_EQ(ItemLines(associations), 3u) << associations;
  // Again, with the check: nothing added.
  const std::string again = test::PrintedAfter(r.out, "click cmdOK", 2);
  EXPECT_TRUE(Has(again, "[box: Quorvel] Import Complete")) << again;
  EXPECT_TRUE(Has(again, "\n= True\n")) << again;
  EXPECT_EQ(test::PrintedAfter(r.out, "items", 4), companies);
  EXPECT_EQ(test::PrintedAfter(r.out, "items", 5), contacts);
  EXPECT_EQ(test::PrintedAfter(r.out, "items", 6), associations);
}

}  // namespace
}  // namespace qv::host
