// The product's start in the program, as a person meets it: the first start
// on an empty profile runs the setup wizard (answered by the script) and makes
// the folder set from the shipped default; the next start goes straight to
// the session; the settings that stop or ask before the start, the logging
// question, a missing component, and the shut-down.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/commands.h"
#include "platform/automation/progid.h"
#include "platform/windows/settings.h"
#include "testing/source_tree.h"
#include "testing/temp_folder.h"

namespace qv::host {
namespace {

// The wizard's road to a new public folder set from the program folder's
// file: the creation, Yes to the permission question, Finish on the file
// and place it proposes, Done.
constexpr const char* kScenarioWizardAnswers =
    "pick lstOptions #2\n"
    "click cmdNext\n"
    "Yes\n"
    "click cmdNext\n"
    "click cmdCancel\n";

// What tells that the session works on the new set.
constexpr const char* kScenarioContactsPath =
    "eval Application.ClientObject.GetFolderByAlias(\"Contacts\").FolderPath\n";
constexpr const char* kScenarioContactsAnswer = "= \\\\Public Folders\\All Public Folders\\Quorvel\\Contacts\n";

class StartupScenario : public ::testing::Test {
 protected:
  struct Result {
    int status = -1;
    std::string out, err;
  };
  std::filesystem::path profile() const { return folder.Path() / "profile"; }
  Result Run(const std::string& script) {
    auto file = folder.Write("run.txt", script);
    std::ostringstream out, err;
    int status = Main({"--profile", profile().string(), "--script", file.string()}, out, err);
    return {status, out.str(), err.str()};
  }
  // A setting of the product in the profile, as a person or an installer
  // leaves it before the start.
  void Setting(const std::string& key, const std::string& value) {
    std::filesystem::create_directories(profile());
    win::Settings(profile()).SaveSetting("Quorvel", "Startup", key, value);
  }
  std::string SettingOf(const std::string& key) {
    return win::Settings(profile()).GetSetting("Quorvel", "Startup", key);
  }
  static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
  static std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
  }
  // Sets the profile up through the wizard.
  void FirstStart() {
    auto r = Run(std::string(kScenarioWizardAnswers) + kScenarioContactsPath + "quit\n");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    ASSERT_TRUE(Has(r.out, kScenarioContactsAnswer)) << r.out << r.err;
  }

  qv::testing::TempFolder folder{"startup-scenario"};
};

TEST_F(StartupScenario, TheFirstStartRunsTheWizardWhichMakesTheDefaultSetAndTheNextGoesStraightToTheSession) {
  auto first = Run(std::string(kScenarioWizardAnswers) + kScenarioContactsPath + "folders\nquit\n");
  EXPECT_EQ(first.status, 0) << first.out << first.err;
  EXPECT_TRUE(Has(first.out, "Quorvel is unable to find a valid set of folders.")) << first.out;
  EXPECT_TRUE(Has(first.out, "Create a new set of Quorvel Public Folders")) << first.out;
  EXPECT_TRUE(Has(first.out, "Closing PST File...")) << "the wizard's log of the copy:\n" << first.out;
  EXPECT_TRUE(Has(first.out, kScenarioContactsAnswer)) << first.out << first.err;
  EXPECT_TRUE(Has(first.out, "  All Public Folders (0)\n    Quorvel (")) << "the set lies in All Public Folders:\n"
                                                                          << first.out;
  EXPECT_EQ(Count(first.out, " Users ("), 1U) << "the file is detached again: one set in the profile";
  EXPECT_FALSE(SettingOf("RootFolder").empty()) << "the root is remembered by the profile";

  auto second = Run(std::string(kScenarioContactsPath) + "quit\n");
  EXPECT_EQ(second.status, 0) << second.out << second.err;
  EXPECT_FALSE(Has(second.out, "frmSelectFolder")) << "no wizard:\n" << second.out;
  EXPECT_TRUE(Has(second.out, kScenarioContactsAnswer)) << second.out << second.err;
}

TEST_F(StartupScenario, CancellingTheWizardStartsNoSessionAndTheNextStartAsksAgain) {
  auto r = Run("click cmdCancel\n" + std::string(kScenarioContactsPath) + "quit\n");
  EXPECT_TRUE(Has(r.out, "frmSelectFolder")) << r.out;
  EXPECT_FALSE(Has(r.out, kScenarioContactsAnswer)) << r.out;
  EXPECT_TRUE(SettingOf("RootFolder").empty());
  auto again = Run(std::string(kScenarioWizardAnswers) + kScenarioContactsPath + "quit\n");
  EXPECT_TRUE(Has(again.out, kScenarioContactsAnswer)) << again.out << again.err;
}

TEST_F(StartupScenario, RunNoDeclinesThisStartOnlyAndPromptAsksFirst) {
  Setting("Run", "No");
  auto declined = Run(std::string(kScenarioContactsPath) + "quit\n");
  EXPECT_FALSE(Has(declined.out, "frmSelectFolder")) << "nothing of the product starts:\n" << declined.out;
  EXPECT_FALSE(Has(declined.out, kScenarioContactsAnswer)) << declined.out;
  EXPECT_EQ(SettingOf("Run"), "Yes") << "the next start runs again";
  FirstStart();

  const struct {
    const char* answer;
    bool starts;
  } cases[] = {{"No", false}, {"Yes", true}};
  for (const auto& c : cases) {
    Setting("Run", "Prompt");
    auto r = Run(std::string(c.answer) + "\n" + kScenarioContactsPath + "quit\n");
    EXPECT_TRUE(Has(r.out, "Do you wish to start Quorvel now?\n  1 Yes\n  2 No\n? " + std::string(c.answer)))
        << r.out;
    EXPECT_EQ(Has(r.out, kScenarioContactsAnswer), c.starts) << c.answer << ":\n" << r.out << r.err;
    EXPECT_EQ(SettingOf("Run"), "Yes");
  }
}

TEST_F(StartupScenario, TheLoggingSettingAsksWhetherToLogThisSession) {
  FirstStart();
  const auto log = profile() / "program" / "Quorvel.log";
  const struct {
    const char* answer;
    bool logs, starts;
  } cases[] = {{"Yes", true, true}, {"No", false, true}, {"Cancel", false, false}};
  for (const auto& c : cases) {
    std::filesystem::remove(log);
    Setting("Logging", "True");
    auto r = Run(std::string(c.answer) + "\n" + kScenarioContactsPath + "quit\n");
    EXPECT_TRUE(Has(r.out, "Program execution logging has been activated.")) << r.out;
    EXPECT_EQ(SettingOf("Logging"), "False") << c.answer << ": asked once, not at the next start";
    EXPECT_EQ(std::filesystem::exists(log) && std::filesystem::file_size(log) > 0, c.logs) << c.answer;
    EXPECT_EQ(Has(r.out, kScenarioContactsAnswer), c.starts) << c.answer << ":\n" << r.out << r.err;
  }
  // The marker file of the program folder logs without asking.
  std::ofstream(profile() / "program" / "logging.txt") << "";
  auto marked = Run(std::string(kScenarioContactsPath) + "quit\n");
  EXPECT_FALSE(Has(marked.out, "Program execution logging has been activated.")) << marked.out;
  EXPECT_TRUE(std::filesystem::exists(log) && std::filesystem::file_size(log) > 0);
  EXPECT_TRUE(Has(marked.out, kScenarioContactsAnswer)) << marked.out;
}

TEST_F(StartupScenario, AMissingComponentIsNamedAndNothingStarts) {
  FirstStart();
  RegisterComponents();
  {
    ScopedProgId missing("ADODB.Recordset", nullptr);
    auto r = Run("OK\n" + std::string(kScenarioContactsPath) + "quit\n");
    EXPECT_TRUE(Has(r.out, "The required ActiveX Data Objects Library could not be loaded! This file is required in "
                           "order for Quorvel to function correctly."))
        << r.out;
    EXPECT_FALSE(Has(r.out, kScenarioContactsAnswer)) << r.out;
  }
  auto again = Run(std::string(kScenarioContactsPath) + "quit\n");
  EXPECT_TRUE(Has(again.out, kScenarioContactsAnswer)) << "with the component back it starts:\n" << again.out;
}

TEST_F(StartupScenario, QuittingAsksForTheUnsavedItemsOfTheSessionAndKeepsWhatIsSaved) {
  FirstStart();
  // Notes have no item wrapper of the product: the client asks for them.
  auto r = Run("folder Notes\n"
               "new\n"
               "set Subject \"Ann Kept\"\n"
               "new\n"
               "set Subject \"Bob Dropped\"\n"
               "quit\n"
               "No\n"
               "Yes\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(Count(r.out, "Do you want to save changes?"), 2U) << r.out;
  auto after = Run("folder Notes\nitems\n" + std::string(kScenarioContactsPath) + "quit\n");
  EXPECT_TRUE(Has(after.out, "Ann Kept")) << after.out;
  EXPECT_FALSE(Has(after.out, "Bob Dropped")) << after.out;
  EXPECT_TRUE(Has(after.out, kScenarioContactsAnswer)) << "the next start goes on as before:\n" << after.out;
}

TEST_F(StartupScenario, QuittingAsksForTheOpenContactsOfTheFolderSetTooAndTheAnswerStands) {
  FirstStart();
  const std::string contacts = "folder \"\\\\Public Folders\\All Public Folders\\Quorvel\\Contacts\"\n";
  // A contact window's close leaves changes not yet saved to the client's
  // question: what the user answers No to is not stored.
  auto r = Run(contacts +
               "new\n"
               "set FullName \"Ann Kept\"\n"
               "new\n"
               "set FullName \"Bob Dropped\"\n"
               "quit\n"
               "No\n"
               "Yes\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(Count(r.out, "Do you want to save changes?"), 2U) << r.out;
  auto after = Run(contacts + "items\nquit\n");
  EXPECT_TRUE(Has(after.out, "Ann Kept")) << after.out;
  EXPECT_FALSE(Has(after.out, "Bob Dropped")) << after.out;
}

// The wizard answered as a person reads it: a bare number chooses the
// option (as a box takes a button's number), the buttons by their captions.
TEST_F(StartupScenario, TheWizardTakesABareNumberForItsOptionAndButtonsByTheirCaptions) {
  auto first = Run(std::string("2\n"
                               "click \"Next >\"\n"
                               "Yes\n"
                               "click Finish\n"
                               "click Done\n") +
                   kScenarioContactsPath + "quit\n");
  EXPECT_EQ(first.status, 0) << first.out << first.err;
  EXPECT_TRUE(first.err.empty()) << first.err;
  EXPECT_TRUE(Has(first.out, kScenarioContactsAnswer)) << first.out;
  // Where the wizard shows no list, a number is refused in its terms.
  std::filesystem::remove_all(profile());
  auto refused = Run("2\nclick \"Next >\"\nYes\n3\nclick cmdCancel\nclick cmdCancel\nquit\n");
  EXPECT_EQ(refused.status, 1) << refused.out << refused.err;
  EXPECT_TRUE(Has(refused.err, "error: no list here to choose entry 3 from")) << refused.err;
}

// The first start as the manual shows it (docs/host.md), comments and all,
// runs as a script; a command a window reads that fails is an error of the
// session as any other: on standard error, and the exit status is 1.
TEST_F(StartupScenario, TheManualsFirstStartRunsAsAScriptAndAWindowsFailedCommandFailsTheSession) {
  std::ifstream manual(qv::testing::SourcePath("docs/host.md"));
  std::string block, line;
  bool inBlock = false;
  while (std::getline(manual, line)) {
    if (!inBlock && line.rfind("  pick lstOptions #2", 0) == 0) inBlock = true;
    if (!inBlock) continue;
    if (line == "  ```") break;
    block += line.substr(std::min<std::size_t>(2, line.size())) + "\n";
  }
  ASSERT_TRUE(Has(block, "# \"Create a new set of Quorvel Public Folders\"\n")) << block;
  auto first = Run(block + kScenarioContactsPath + "quit\n");
  EXPECT_EQ(first.status, 0) << first.out << first.err;
  EXPECT_TRUE(first.err.empty()) << first.err;
  EXPECT_TRUE(Has(first.out, kScenarioContactsAnswer)) << first.out;
  // The lines the wizard read are echoed like the session's own.
  EXPECT_TRUE(Has(first.out, "> click cmdNext             # asks for the permission\n")) << first.out;

  struct WindowCommandRow {
    const char* what;
    std::string script;
    std::string error;
  };
  const std::vector<WindowCommandRow> rows = {
      {"a command the wizard does not know", "bogus\nclick cmdCancel\nquit\n", "error: unknown command \"bogus\""},
      {"an entry the wizard does not have", "pick lstOptions #9\nclick cmdCancel\nquit\n",
       "error: lstOptions has no entry \"#9\""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    std::filesystem::remove_all(profile());
    auto r = Run(row.script);
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_TRUE(Has(r.err, row.error)) << r.err;
    EXPECT_FALSE(Has(r.out, "error:")) << r.out;
  }
}

}  // namespace
}  // namespace qv::host
