// The administrator's road through the program, as the example script
// docs/examples/admin-road.txt walks it on the shipped default folder set:
// a link removed from a company's Contacts page (the association item gone,
// neither item listing the other), the custom fields checked, the report
// definition files made, the folder defaults left alone, the language
// window cancelled, the folder set copied to the public Favorites with
// Send/Receive run, and a form template published to the personal forms
// library.
#include <gtest/gtest.h>

#include <string>

#include "host/tests/item_scenario_fixture.h"
#include "testing/source_tree.h"

namespace qv::host {
namespace {

using test::ItemEventScenario;
using test::PrintedAfter;
using test::RoadScriptPlace;

// What the road left, read after it in the same session.
constexpr const char* kAdminRoadAda = "Application.ClientObject.GetFolderByAlias(\"Contacts\").Items.Item(1)";
constexpr const char* kAdminRoadCompany = "Application.ClientObject.GetFolderByAlias(\"Companies\").Items.Item(1)";

std::string AdminRoadLinksOf(const std::string& item) {
  return "eval " + item + ".UserProperties.Item(\"qvLinks\").Value";
}
std::string AdminRoadKeyOf(const std::string& item) {
  return "eval Application.ClientObject.GetSearchKey(" + item + ")";
}

std::string AdminRoadChecks() {
  return "folder \"\\\\Public Folders\\All Public Folders\\Quorvel\\Associations\\Contacts to Companies\"\n"
         "items\n" +
         AdminRoadLinksOf(kAdminRoadAda) + "\n" + AdminRoadLinksOf(kAdminRoadCompany) + "\n" +
         AdminRoadKeyOf(kAdminRoadAda) + "\n" + AdminRoadKeyOf(kAdminRoadCompany) +
         "\n"
         "folder \"\\\\Public Folders\\All Public Folders\\Quorvel\\System\\Report Definitions\"\n"
         "items\n"
         "folders\n"
         "quit\n";
}

// The value an `eval` line printed ("= x"), without "= " and the line's end.
std::string AdminRoadValue(const std::string& out, const std::string& command) {
  std::string printed = PrintedAfter(out, command);
  if (printed.rfind("= ", 0) == 0) printed = printed.substr(2);
  while (!printed.empty() && printed.back() == '\n') printed.pop_back();
  return printed;
}

TEST_F(ItemEventScenario, TheAdministratorsRoadRunsAsAPersonClicksIt) {
  RoadScriptPlace place;
  const std::string road = qv::testing::SourceText("docs/examples/admin-road.txt");
  ASSERT_FALSE(road.empty());
  auto r = Run(road + AdminRoadChecks());
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_FALSE(Has(r.out, "error:")) << r.out;
  EXPECT_FALSE(Has(r.err, "error:")) << r.err;

  // 1. Remove Link asks, and Yes removes the association item and the link
  // both ways.
  EXPECT_TRUE(Has(PrintedAfter(r.out, "click \"Remove Link\""),
                  "Are you sure you want to remove the link from [Analytical Engines] to [Ada Lovelace]?"))
      << r.out;
  EXPECT_EQ(PrintedAfter(r.out, "items", 1), "(no items)\n") << r.out;
  const std::string adaKey = AdminRoadValue(r.out, AdminRoadKeyOf(kAdminRoadAda));
  const std::string companyKey = AdminRoadValue(r.out, AdminRoadKeyOf(kAdminRoadCompany));
  ASSERT_FALSE(adaKey.empty());
  ASSERT_FALSE(companyKey.empty());
  const std::string adaLinks = AdminRoadValue(r.out, AdminRoadLinksOf(kAdminRoadAda));
  const std::string companyLinks = AdminRoadValue(r.out, AdminRoadLinksOf(kAdminRoadCompany));
  EXPECT_FALSE(Has(adaLinks, companyKey)) << adaLinks;
  EXPECT_FALSE(Has(companyLinks, adaKey)) << companyLinks;

  // 2. The forms dialog, its check only logging, and the number logged.
  EXPECT_TRUE(Has(PrintedAfter(r.out, "click \"Verify Custom Fields\""), "(frmForms)")) << r.out;
  EXPECT_TRUE(Has(PrintedAfter(r.out, "click cmdOK"), "issue(s) were logged")) << r.out;

  // The report definition files: one per folder, spaces as "_".
  const std::string definitions = PrintedAfter(r.out, "items", 2);
  EXPECT_TRUE(Has(definitions, "Contacts.ttx")) << definitions;
  EXPECT_TRUE(Has(definitions, "_to_Companies.ttx")) << definitions;
  EXPECT_FALSE(Has(definitions, " to Companies.ttx")) << definitions;

  // Restore Folder Defaults declined: no status window.
  EXPECT_FALSE(Has(PrintedAfter(r.out, "click \"Restore Folder Defaults\""), "(frmStatus)")) << r.out;

  // The language window, cancelled.
  EXPECT_TRUE(Has(PrintedAfter(r.out, "click \"Language Settings\""), "(frmSelectLanguage)")) << r.out;

  // The set's root in the public Favorites, and Send/Receive run.
  const std::string folders = PrintedAfter(r.out, "folders");
  EXPECT_TRUE(Has(folders, "  Favorites (1)\n    Quorvel")) << folders;
  EXPECT_TRUE(Has(PrintedAfter(r.out, "actions"), "SendReceive")) << r.out;

  // 3. The template published to the personal forms library.
  EXPECT_TRUE(Has(PrintedAfter(r.out, "click \"Publish Forms to Personal Forms Library\""),
                  "Publish 1 forms to Personal Forms Library?"))
      << r.out;
}

}  // namespace
}  // namespace qv::host
