// The explorer's commands one after the other, as a person clicks them on
// the shipped default folder set: Print from the folder view and from an
// item's window, the about window with System Info, Save Views, the recent
// items opened, mailed and cleared, a go-to entry, a new company, the setup
// wizard cancelled, and the exit window at the quit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/tests/item_scenario_fixture.h"
#include "platform/windows/test_support/pdf_reading.h"
#include "testing/source_tree.h"

namespace qv::host {
namespace {

using test::ItemEventScenario;
using test::PrintedAfter;

std::string ExplorerRoad() {
  std::ifstream file(qv::testing::SourcePath("docs/examples/explorer-road.txt"));
  std::stringstream script;
  script << file.rdbuf();
  return script.str();
}

TEST_F(ItemEventScenario, TheExplorerRoadRunsAsAPersonClicksIt) {
  onVirtualClock = true;
  const std::string road = ExplorerRoad();
  ASSERT_FALSE(road.empty());
  auto r = Run(road);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_FALSE(Has(r.out, "error:")) << r.out;

  // Print from the folder view and from her window: one PDF each in the
  // profile's printed folder, carrying her name.
  const auto printed = profile() / "printed";
  for (const char* file : {"1-Ada Lovelace.pdf", "2-Ada Lovelace.pdf"}) {
    ASSERT_TRUE(std::filesystem::exists(printed / file)) << file << "\n" << r.out;
    EXPECT_TRUE(Has(win::test::PdfText((printed / file).string()), "Ada Lovelace")) << file;
  }
  EXPECT_TRUE(Has(PrintedAfter(r.out, "click \"QV Print\"", 1), "printed: " + (printed / "1-Ada Lovelace.pdf").string()))
      << r.out;
  EXPECT_TRUE(Has(PrintedAfter(r.out, "click \"QV Print\"", 2), "printed: " + (printed / "2-Ada Lovelace.pdf").string()))
      << r.out;

  // The about window, its System Info on a machine without that program,
  // and OK closing it.
  EXPECT_TRUE(Has(PrintedAfter(r.out, "click \"QVL About\""), "txtDetails text: \"Version ")) << r.out;
  EXPECT_TRUE(Has(PrintedAfter(r.out, "click cmdSysInfo"), "[box: Quorvel] System Information Is Unavailable At This Time"))
      << r.out;
  EXPECT_TRUE(Has(PrintedAfter(r.out, "click cmdOK"), "(frmAboutQuorvel closed)")) << r.out;

  // Save Views: asked, then the views written to the program folder's Views.
  const std::string views = PrintedAfter(r.out, "click \"Save Views\"");
  EXPECT_TRUE(Has(views, "Save All Custom Quorvel Views to the Views Folder?")) << r.out;
  EXPECT_TRUE(Has(views, "views saved to the")) << r.out;
  std::vector<std::string> written;
  for (const auto& entry : std::filesystem::directory_iterator(profile() / "program" / "Views")) {
    if (entry.path().extension() == ".XML" || entry.path().extension() == ".xml") written.push_back(entry.path().string());
  }
  EXPECT_FALSE(written.empty()) << r.out;

  // The recent items: her window opened, a mail to her linked to her, the
  // list cleared after asking.
  EXPECT_EQ(PrintedAfter(r.out, "choose Recent \"Ada Lovelace\""), "chose Ada Lovelace in Recent\n") << r.out;
  EXPECT_TRUE(Has(PrintedAfter(r.out, "click \"Open Recent\""), "clicked Open Recent")) << r.out;
  EXPECT_EQ(PrintedAfter(r.out, "eval Application.ActiveInspector.CurrentItem.Recipients.Item(1).Address"),
            "= ada@example.com\n")
      << r.out;
  EXPECT_EQ(PrintedAfter(r.out, "eval Application.ActiveInspector.CurrentItem.Links.Item(1).Name"), "= Ada Lovelace\n")
      << r.out;
  EXPECT_TRUE(Has(PrintedAfter(r.out, "click \"Clear Recent\""), "Are you sure you wish to clear all Recent Items?"))
      << r.out;

  // The go-to entry, the new company and the wizard cancelled.
  EXPECT_EQ(PrintedAfter(r.out, "eval Application.ActiveExplorer.CurrentFolder.Name"), "= PickLists\n") << r.out;
  EXPECT_EQ(PrintedAfter(r.out, "eval Application.ActiveInspector.CurrentItem.MessageClass"),
            "= IPM.Contact.QVCompany\n")
      << r.out;
  EXPECT_TRUE(Has(PrintedAfter(r.out, "click \"Folder Setup Wizard\""), "Quorvel Folder Setup Wizard (frmSelectFolder)"))
      << r.out;
  EXPECT_TRUE(Has(PrintedAfter(r.out, "click cmdCancel"), "clicked Folder Setup Wizard")) << r.out;

  // The quit: the exit window shown, and gone with the program.
  const std::string quit = PrintedAfter(r.out, "quit");
  EXPECT_TRUE(Has(quit, "lblStatus label: \"Please wait while Quorvel exits.\"")) << r.out;
  EXPECT_TRUE(Has(quit, "(frmExit closed)")) << r.out;
}

// The recent list stays empty at the next start: Clear Recent stored it.
TEST_F(ItemEventScenario, TheRecentListClearedOnTheExplorerRoadIsEmptyAtTheNextStart) {
  onVirtualClock = true;
  auto r = Run(ExplorerRoad());
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  auto next = Run("choose Recent \"Ada Lovelace\"\nquit\n");
  EXPECT_TRUE(Has(next.out + next.err, "no entry \"Ada Lovelace\"")) << next.out << next.err;
}

}  // namespace
}  // namespace qv::host
