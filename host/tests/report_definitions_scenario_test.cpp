// An item's history, a folder's ripple setting and the reports' field
// definition file in the program, on the shipped default folder set, as the
// example script docs/examples/history-road.txt walks them: Bea's mail,
// journal entry, task and appointment are the rows of her history, each
// tagged with its folder; RippleFields("Contacts") reads the parameter
// "Ripple Contacts Fields"; CreateFieldDefinitionFiles("Contacts") leaves
// "Contacts.ttx" in Report Definitions, its attachment one line for each of
// the folder's columns.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/tests/item_scenario_fixture.h"
#include "testing/source_tree.h"

namespace qv::host {
namespace {

using test::ItemEventScenario;
using test::RoadScriptPlace;

constexpr const char* kHistoryRoadBea =
    "Application.ClientObject.GetFolderByAlias(\"Contacts\").Items.Find(\"[FullName] = 'Bea Link'\")";

std::string HistoryOf(const std::string& folders, const std::string& tail) {
  return "eval Application.ClientObject.GetItemHistory(" + std::string(kHistoryRoadBea) +
         (folders.empty() ? std::string() : ", \"" + folders + "\"") + ")" + tail;
}

TEST_F(ItemEventScenario, TheExampleHistoryRoadGivesHistoryRippleFieldsAndTheDefinitionFile) {
  onVirtualClock = true;
  RoadScriptPlace place;
  std::string road = qv::testing::SourceText("docs/examples/history-road.txt");
  ASSERT_FALSE(road.empty());
  // The definition item's attachment saved where the test reads it.
  const std::filesystem::path saved = folder.Path() / "saved-definition.ttx";
  const std::string quit = "\nquit\n";
  ASSERT_EQ(road.rfind(quit), road.size() - quit.size());
  road.replace(road.size() - quit.size(), quit.size(),
               "\nopen 1\neval Application.ActiveInspector.CurrentItem.Attachments.Item(1).SaveAsFile(\"" +
                   saved.string() + "\")\nclose discard\nquit\n");
  auto r = Run(road);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_FALSE(Has(r.out, "error:")) << r.out;
  EXPECT_FALSE(Has(r.err, "error:")) << r.err;

  // The history: the four linked items, each folder's alone, each row
  // tagged with its folder.
  EXPECT_EQ(test::PrintedAfter(r.out, HistoryOf("", ".RecordCount")), "= 4\n") << r.out;
  const std::string first = test::PrintedAfter(r.out, HistoryOf("", ".Fields(\"[Folder Alias]\").Value"));
  const std::vector<std::string> aliases = {"= Journals\n", "= E-Mail\n", "= Tasks\n", "= Appointments\n"};
  EXPECT_NE(std::find(aliases.begin(), aliases.end(), first), aliases.end()) << first;
  const struct {
    const char* folders;
    const char* subject;
  } rows[] = {{"Journals", "= Called Bea\n"}, {"E-Mail", "= Order 42\n"}, {"Tasks", "= Send Bea the offer\n"}};
  for (const auto& row : rows) {
    EXPECT_EQ(test::PrintedAfter(r.out, HistoryOf(row.folders, ".Fields(\"Subject\").Value")), row.subject)
        << row.folders;
  }
  EXPECT_EQ(test::PrintedAfter(r.out, HistoryOf("Appointments; Tasks", ".Fields(\"[Folder Alias]\").Value")),
            "= Appointments\n");
  EXPECT_TRUE(InOrder(r.trace, {"ClientObject RippleFields Initialize", "ClientObject RippleFields Terminate"}));

  // The ripple setting as written in the parameter.
  EXPECT_EQ(test::PrintedAfter(r.out, "eval Application.ClientObject.RippleFields(\"Contacts\").Count"), "= 2\n");
  EXPECT_EQ(test::PrintedAfter(r.out, "eval Application.ClientObject.RippleFields(\"Contacts\").Item(2)"),
            "= BusinessTelephoneNumber\n");
  EXPECT_EQ(test::PrintedAfter(r.out, "eval Application.ClientObject.RippleFields(\"Contacts\", False).Item(1)"),
            "= CompanyName\n");

  // The definition item and its file: one line for each column of the
  // contacts' field recordset.
  EXPECT_EQ(test::PrintedAfter(r.out, "items", 1), "1. DocumentItem  Contacts.ttx\n") << r.out;
  EXPECT_EQ(test::PrintedAfter(r.out, "eval Application.ActiveInspector.CurrentItem.Attachments.Count"), "= 1\n");
  const std::string columns = test::PrintedAfter(
      r.out,
      "eval Application.ClientObject.FolderFieldsToRS(Application.ClientObject.GetFolderByAlias(\"Contacts\"))."
      "Fields.Count");
  ASSERT_EQ(columns.rfind("= ", 0), 0u) << columns;
  const int count = std::stoi(columns.substr(2));
  EXPECT_GT(count, 0);
  std::ifstream file(saved, std::ios::binary);
  ASSERT_TRUE(file.good()) << saved;
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  ASSERT_EQ(static_cast<int>(lines.size()), count);
  bool sawFullName = false;
  for (const std::string& line : lines) {
    // "<name>\t<type word>\t<length>\r"
    ASSERT_EQ(std::count(line.begin(), line.end(), '\t'), 2) << line;
    EXPECT_EQ(line.back(), '\r') << line;
    sawFullName = sawFullName || line.rfind("FullName\t", 0) == 0;
  }
  EXPECT_TRUE(sawFullName) << lines.front();
}

}  // namespace
}  // namespace qv::host
