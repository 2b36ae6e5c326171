// The explorer menu's about, views and help commands, the Word toolbar's
// entry and the exit window in the program, on the shipped default folder
// set: the about window with its System Info on a machine that names no
// information program, the set's views saved to the program folder, the
// user's guide page the Help command opens, the toolbar installed in Word's
// normal template and taken out again under client 12.0 with Word on the
// machine, and the window that asks to wait while the program quits.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/commands.h"
#include "host/tests/item_scenario_fixture.h"

namespace qv::host {
namespace {

using test::ItemEventScenario;
using test::PrintedAfter;

class AboutViewsExitScenario : public ItemEventScenario {
 protected:
  // The script with more options of the program's.
  Result RunWith(const std::vector<std::string>& options, const std::string& script) {
    auto file = folder.Write("menu-run.txt", script);
    std::ostringstream out, err;
    std::vector<std::string> args{"--profile", profile().string(), "--script", file.string()};
    args.insert(args.end(), options.begin(), options.end());
    Result r;
    r.status = Main(args, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
  }
  std::filesystem::path ProgramFile(const std::string& name) const { return profile() / "program" / name; }
};

TEST_F(AboutViewsExitScenario, AboutViewsHelpAndTheExitWindow) {
  auto r = Run(
      "click \"QVL About\"\n"
      "click cmdSysInfo\n"
      "OK\n"
      "click cmdOK\n"
      "click \"Save Views\"\n"
      "Yes\n"
      "OK\n"
      "click \"QVL Help\"\n"
      "quit\n");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_FALSE(Has(r.err, "error")) << r.err;

  const std::string about = PrintedAfter(r.out, "click \"QVL About\"");
  EXPECT_TRUE(Has(about, "== About Quorvel (frmAboutQuorvel) ==")) << about;
  EXPECT_TRUE(Has(about, "txtDetails text: \"Version 0.01.0000\"")) << about;
  const std::string sysInfo = PrintedAfter(r.out, "click cmdSysInfo");
  EXPECT_TRUE(Has(sysInfo, "System Information Is Unavailable At This Time")) << sysInfo;
  EXPECT_TRUE(Has(PrintedAfter(r.out, "click cmdOK"), "(frmAboutQuorvel closed)"));

  // The set's custom views, one file each, in the program folder's Views.
  const std::string saved = PrintedAfter(r.out, "click \"Save Views\"");
  EXPECT_TRUE(Has(saved, "Save All Custom Quorvel Views to the Views Folder?")) << saved;
  std::size_t viewFiles = 0;
  for (const auto& entry : std::filesystem::directory_iterator(ProgramFile("Views"))) {
    viewFiles += entry.path().extension() == ".XML" ? 1 : 0;
  }
  EXPECT_GT(viewFiles, 0u);
  EXPECT_TRUE(std::filesystem::exists(ProgramFile("Views") / "Contacts_Save_0_View_Quorvel.XML"));

  // No help file: the guide page made from the documentation.
  const std::string guide = ProgramFile("Quorvel_Users_Guide.html").string();
  EXPECT_EQ(PrintedAfter(r.out, "click \"QVL Help\""), "The user's guide: " + guide + "\nclicked \n");
  std::ifstream page(guide);
  std::stringstream text;
  text << page.rdbuf();
  EXPECT_TRUE(Has(text.str(), "<h1>The program: <code>quorvel</code></h1>")) << "the page holds docs/host.md";

  // The exit window comes with the default window's close and goes with
  // the client's quit.
  const std::string quit = PrintedAfter(r.out, "quit");
  const auto shown = quit.find("== Quorvel (frmExit) ==\n  Image1 image\n  lblStatus label: \"Please wait while Quorvel exits.\"");
  const auto gone = quit.find("(frmExit closed)");
  ASSERT_NE(shown, std::string::npos) << quit;
  ASSERT_NE(gone, std::string::npos) << quit;
  EXPECT_LT(shown, gone);
}

// Views answered No write nothing; Restore Views finds what Save wrote.
TEST_F(AboutViewsExitScenario, ViewsAnsweredNoWriteNothingAndRestoreFindsTheSavedOnes) {
  auto r = Run(
      "click \"Save Views\"\n"
      "No\n"
      "click \"Restore Views\"\n"
      "OK\n"
      "click \"Save Views\"\n"
      "Yes\n"
      "OK\n"
      "click \"Restore Views\"\n"
      "Yes\n"
      "No\n"
      "OK\n"
      "quit\n");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const std::string none = PrintedAfter(r.out, "click \"Restore Views\"", 1);
  EXPECT_TRUE(Has(none, "No Custom Quorvel Views were found in the folder " + ProgramFile("Views").string())) << none;
  const std::string restored = PrintedAfter(r.out, "click \"Restore Views\"", 2);
  EXPECT_TRUE(Has(restored, "Are you sure you wish to Restore All Custom Quorvel Views?")) << restored;
  EXPECT_TRUE(Has(restored, "Do you wish to update existing views?")) << restored;
}

// Word on the machine and client 12.0: the entry installs the bar in the
// normal template, then reads "Un-Install ..." and takes it out again.
// Without Word, or under client 11.0, the menu offers neither.
TEST_F(AboutViewsExitScenario, TheWordToolbarIsInstalledAndRemovedFromTheMenu) {
  auto r = RunWith({"--client-version", "12.0", "--word"},
                   "click \"Install Quorvel Toolbar for Word\"\n"
                   "OK\n"
                   "OK\n"
                   "click \"Un-Install Quorvel Toolbar for Word\"\n"
                   "OK\n"
                   "OK\n"
                   "quit\n");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const std::string install = PrintedAfter(r.out, "click \"Install Quorvel Toolbar for Word\"");
  EXPECT_TRUE(Has(install, "Before continuing, please Save and Close all Microsoft Word Documents")) << install;
  EXPECT_TRUE(Has(install, "lblStatus label: \"Installing Quorvel Toolbar for Word...\"")) << install;
  EXPECT_TRUE(Has(install, "Quorvel Toolbar for Word Installed")) << install;
  const std::string remove = PrintedAfter(r.out, "click \"Un-Install Quorvel Toolbar for Word\"");
  EXPECT_TRUE(Has(remove, "Quorvel Toolbar for Word Un-Installed")) << remove;

  for (const auto& options : {std::vector<std::string>{"--client-version", "12.0"},
                              std::vector<std::string>{"--client-version", "11.0", "--word"}}) {
    SCOPED_TRACE(options.back());
    auto without = RunWith(options, "click \"Install Quorvel Toolbar for Word\"\nquit\n");
    EXPECT_EQ(without.status, 1) << "no such entry: the click fails";
    EXPECT_FALSE(Has(without.out, "Before continuing")) << without.out;
  }
}

}  // namespace
}  // namespace qv::host
