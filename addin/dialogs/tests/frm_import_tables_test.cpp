// The table dialog of a database import, over real database files (the
// repository's Access fixture with its one table "DateTest", and the import
// road's SQLite sample): the tables offered under their folders' aliases
// (system tables never asked about), a database handed in listed at the
// first showing only, the button rules of Select All, Clear All and OK, OK
// with the ticked aliases, Cancel and the close box with none, Select MDB
// (its folder kept, the chooser cancelled), a file that cannot be opened,
// and a file whose name holds ";".
#include "addin/dialogs/frm_import_tables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/ado/connection.h"
#include "platform/automation/error.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/forms/headless_presenter.h"
#include "testing/source_tree.h"
#include "testing/test_environment.h"

namespace qv::dialogs {
namespace {

// Runs the table dialog on a headless presenter against two real database files, so the rows come
// from actually reading a file. A test first queues a script of user actions for the form's name
// and then shows the dialog, whose modal showing runs that script and returns. Scripts copy what
// the dialog shows into locals while it is up, and most expectations compare those copies
// afterwards. The services double decides which tables have a folder alias and records the
// dialog's questions, so a second read of a file shows up as extra questions.
const std::string kAccessFixture = qv::testing::SourcePath("platform/ado/tests/data/DateTestDatabase.mdb");
const std::string kSqliteSample = qv::testing::SourcePath("docs/examples/import-road/sample.sqlite");

// Answers from plain members a test may change at any time before a showing, and records the calls
// so that a test can check what the dialog asked for as well as what it shows.
class ImportTablesFolderSet : public ImportTablesServices {
 public:
  // Table name (any case) -> the folder class's alias.
  std::map<std::string, std::string> classes;
  // Holds the names in the order asked, with repeats and with names that have no alias, so its
  // size tells one read of a file from two.
  std::vector<std::string> asked;
  // No value stands for a cancelled chooser.
  std::optional<std::string> picked;
  std::string pickStartedIn;
  // Recording a chosen folder does not change this value, so each showing starts the chooser from
  // the same place.
  std::string folder = "/program";
  std::vector<std::string> folderWrites;

  // Notes the question before searching, so tables without a folder are recorded too. No value
  // means that the table has no folder, and the dialog then leaves it out of the list.
  std::optional<std::string> FolderAliasOfTable(const std::string& table) override {
    asked.push_back(table);
    for (const auto& [name, alias] : classes) {
      // Both sides are lowered, which is why the map is scanned rather than searched by key: the
      // key "contacts" must match the table "Contacts".
      if (vb::LCase(name) == vb::LCase(table)) return alias;
    }
    return std::nullopt;
  }
  std::optional<std::string> ChooseDatabase(const std::string& start) override {
    pickStartedIn = start;
    return picked;
  }
  std::string ImportFolder() override { return folder; }
  void SetImportFolder(const std::string& chosen) override { folderWrites.push_back(chosen); }
};

// What the dialog shows at one moment.
struct ImportTablesView {
  std::vector<std::string> rows;
  std::string frame;
  bool selectAll = false;
  bool clearAll = false;
  bool ok = false;
};

// The member order matters: the presenter must exist before it is installed, and the translator,
// boxes and services before the forms that are built on them. Tests change the services after
// construction and rely on the dialog seeing the change.
class ImportTablesDialogTest : public qv::testing::EnvironmentTest {
 protected:
  forms::HeadlessFormPresenter presenter{&env.Loop()};
  forms::ScopedFormPresenter installPresenter{presenter};
  runtime::test::FakeTranslator translator;
  runtime::test::RecordingBoxes boxes;
  ImportTablesFolderSet services;
  ImportTablesForms forms{translator, boxes, services};

  void SetUp() override {
    // A script step that fails is reported as a failure of the running test, since it happens
    // inside the modal showing and not in the test body.
    presenter.SetFailureHandler([](const std::string& message) { ADD_FAILURE() << message; });
    // The "~" marks text that went through the translator, so "~Import Tables" is a translated
    // caption while a bare file name in the same frame is not.
    translator.translate = [](const std::string& text) { return "~" + text; };
    // The second key is in lower case on purpose of the match: the rows must show the alias
    // "Contacts", not the key.
    services.classes = {{"Companies", "Companies"}, {"contacts", "Contacts"}};
  }

  // Shows a new dialog for the file, as the import does; the aliases chosen.
  std::vector<std::string> Show(const std::string& database, std::string* after = nullptr) {
    // The database is set before the showing because the first showing is what lists it. The
    // result and the path are read from the same form object afterwards, which still answers after
    // Cancel.
    auto form = forms.Make();
    form->SetDatabase(database);
    form->Show(true);
    if (after) *after = form->Database();
    return form->Tables();
  }

  // Reads the factory's current form, so it belongs inside a script step, while the dialog is up
  // and before a button ends it.
  ImportTablesView Seen() {
    ImportTablesView v;
    auto form = forms.Current();
    auto list = form->lstTables();
    for (long i = 0; i < list->ListCount(); ++i) v.rows.push_back(list->List(i).ToString());
    v.frame = form->Frame1()->Caption();
    v.selectAll = form->cmdSelectAll()->Enabled();
    v.clearAll = form->cmdClearAll()->Enabled();
    v.ok = form->cmdOK()->Enabled();
    return v;
  }
};

// Both cases read the same file and must ask about the same single table; only the alias answer
// differs, so the empty list of the second case comes from the folder set and not from the file.
TEST_F(ImportTablesDialogTest, TheAccessFixtureOffersItsTableOnlyWhereTheSetHasItsFolder) {
  const struct {
    const char* what;
    std::map<std::string, std::string> classes;
    std::vector<std::string> rows;
  } cases[] = {
      {"a folder of the alias DateTest", {{"DateTest", "DateTest"}}, {"DateTest"}},
      {"the default set: no such folder", {{"Companies", "Companies"}, {"Contacts", "Contacts"}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    services.classes = c.classes;
    // The services are shared by the cases, and the check below expects exactly one question per
    // showing.
    services.asked.clear();
    ImportTablesView view;
    std::string caption;
    presenter.OnForm("frmImportTables")
        .Do([&](forms::WindowForm& f) {
          view = Seen();
          caption = f.Caption();
        })
        .Click("cmdCancel");
    std::string after;
    EXPECT_TRUE(Show(kAccessFixture, &after).empty());
    EXPECT_EQ(caption, "~Import Access Data");
    EXPECT_EQ(view.rows, c.rows);
    EXPECT_EQ(view.frame, "DateTestDatabase.mdb") << "the frame names the file once it is read";
    EXPECT_EQ(services.asked, std::vector<std::string>{"DateTest"}) << "system tables are never offered";
    EXPECT_EQ(after, kAccessFixture);
    // Holds in both cases, so a file that was read leaves Select All enabled even with no rows,
    // unlike the dialog without a database in the next test.
    EXPECT_TRUE(view.selectAll);
    EXPECT_FALSE(view.clearAll);
    EXPECT_FALSE(view.ok) << "nothing ticked, nothing to import";
  }
}

TEST_F(ImportTablesDialogTest, ADatabaseHandedInIsListedAtTheFirstShowingOnly) {
  std::vector<std::string> rows;
  std::string tag;
  std::size_t askedAtFirst = 0;
  presenter.OnForm("frmImportTables").Do([&](forms::WindowForm& f) {
    rows = Seen().rows;
    tag = f.Tag();
    askedAtFirst = services.asked.size();
    // Shown again (another window was in front): not read a second time.
    f.Hide();
  });
  // The form is kept here instead of going through the fixture's Show, which makes a new one each
  // time and could not show the same form twice.
  auto form = forms.Make();
  form->SetDatabase(kSqliteSample);
  form->Show(true);
  presenter.OnForm("frmImportTables").Click("cmdCancel");
  form->Show(true);
  EXPECT_EQ(rows, (std::vector<std::string>{"Companies", "Contacts"}));
  EXPECT_EQ(tag, kImportTablesLoadedTag);
  // Three tables are asked about but two rows appear: the third has no alias in the folder set.
  EXPECT_EQ(askedAtFirst, 3u);
  // A second read would have asked three more times and made this 6.
  EXPECT_EQ(services.asked.size(), 3u);

  // Nothing handed in: an empty list, only Select MDB and Cancel to press.
  ImportTablesView empty;
  presenter.OnForm("frmImportTables").Do([&](forms::WindowForm&) { empty = Seen(); }).Click("cmdCancel");
  EXPECT_TRUE(Show("").empty());
  EXPECT_TRUE(empty.rows.empty());
  EXPECT_EQ(empty.frame, "~Import Tables");
  EXPECT_FALSE(empty.selectAll || empty.clearAll || empty.ok);
  EXPECT_TRUE(forms.Current()->cmdBrowse()->Enabled());
}

// The steps build on each other. With two rows, Select All is enabled while fewer than 2 are
// ticked, Clear All and OK while at least 1 is. The ticks run 1, 2, 0, 2, 1, and the last step
// leaves only Contacts, which is what OK must return.
TEST_F(ImportTablesDialogTest, TheButtonsFollowTheTicksAndOkGivesTheTickedAliasesInTheListsOrder) {
  struct Step {
    const char* what;
    std::function<void(forms::HeadlessFormPresenter::FormScript&)> act;
    bool selectAll, clearAll, ok;
  };
  const Step steps[] = {
      {"one ticked", [](auto& s) { s.Check("lstTables", "Contacts"); }, true, true, true},
      {"both ticked", [](auto& s) { s.Check("lstTables", "Companies"); }, false, true, true},
      {"Clear All", [](auto& s) { s.Click("cmdClearAll"); }, true, false, false},
      {"Select All", [](auto& s) { s.Click("cmdSelectAll"); }, false, true, true},
      {"one unticked", [](auto& s) { s.Check("lstTables", "Companies", false); }, true, true, true},
  };
  auto script = presenter.OnForm("frmImportTables");
  for (const Step& step : steps) {
    step.act(script);
    // The step's values are copied because this closure runs during the showing, after the loop
    // and its variable are gone.
    script.Do([&, what = step.what, sa = step.selectAll, ca = step.clearAll, ok = step.ok](forms::WindowForm&) {
      const ImportTablesView v = Seen();
      EXPECT_EQ(v.selectAll, sa) << what;
      EXPECT_EQ(v.clearAll, ca) << what;
      EXPECT_EQ(v.ok, ok) << what;
    });
  }
  script.Click("cmdOK");
  EXPECT_EQ(Show(kSqliteSample), std::vector<std::string>{"Contacts"});
}

TEST_F(ImportTablesDialogTest, OkCancelAndTheCloseBox) {
  presenter.OnForm("frmImportTables").Click("cmdSelectAll").Click("cmdOK");
  EXPECT_EQ(Show(kSqliteSample), (std::vector<std::string>{"Companies", "Contacts"}));
  EXPECT_TRUE(forms.Current()->Loaded()) << "OK hides the form for the caller to read";

  // A row is ticked before leaving, so the empty result proves that Cancel drops the ticks; the
  // close box is checked the same way.
  presenter.OnForm("frmImportTables").Check("lstTables", "Contacts").Click("cmdCancel");
  EXPECT_TRUE(Show(kSqliteSample).empty());
  EXPECT_FALSE(forms.Current()->Loaded());
  presenter.OnForm("frmImportTables").Check("lstTables", "Contacts").Close();
  EXPECT_TRUE(Show(kSqliteSample).empty());
}

TEST_F(ImportTablesDialogTest, SelectMdbListsTheChosenFileAndKeepsItsFolderAndCancelChangesNothing) {
  // Without this alias the fixture's only table would not be listed, and a successful choice would
  // look like an empty file.
  services.classes["DateTest"] = "DateTest";
  const struct {
    const char* what;
    std::optional<std::string> picked;
    std::string database;
    std::vector<std::string> rows;
    std::vector<std::string> folderWrites;
  } cases[] = {
      {"another file", kAccessFixture, kAccessFixture, {"DateTest"},
       {std::filesystem::path(kAccessFixture).parent_path().string()}},
      {"the chooser cancelled", std::nullopt, kSqliteSample, {"Companies", "Contacts"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    services.picked = c.picked;
    services.folderWrites.clear();
    std::vector<std::string> rows;
    // The rows are read after Browse, so they show the newly chosen file in the first case and the
    // untouched sample in the second.
    presenter.OnForm("frmImportTables").Click("cmdBrowse").Do([&](forms::WindowForm&) { rows = Seen().rows; }).Click(
        "cmdCancel");
    std::string after;
    Show(kSqliteSample, &after);
    EXPECT_EQ(services.pickStartedIn, "/program");
    EXPECT_EQ(after, c.database);
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(services.folderWrites, c.folderWrites);
  }
}

TEST_F(ImportTablesDialogTest, AFileThatCannotBeOpenedIsNamedInABoxAndLeavesTheListAsItWas) {
  const std::string damaged = (env.TempDir() / "damaged.mdb").string();
  std::filesystem::create_directories(env.TempDir());
  {
    // The inner block closes the stream, so the bytes are on disk before the dialog tries to open
    // the file.
    std::ofstream out(damaged, std::ios::binary);
    out << "no database at all";
  }
  services.picked = damaged;
  ImportTablesView view;
  // Starts with a text the dialog would not give, so the empty value expected below proves that
  // the script step ran.
  std::string database = "unchanged";
  presenter.OnForm("frmImportTables")
      .Click("cmdBrowse")
      .Do([&](forms::WindowForm&) {
        view = Seen();
        database = forms.Current()->Database();
      })
      .Click("cmdCancel");
  Show(kSqliteSample);
  ASSERT_EQ(boxes.prompts.size(), 1u);
  // Searching backwards from position 0 tests for a prefix; the rest of the message is left open.
  EXPECT_EQ(boxes.prompts[0].rfind("The database cannot be opened: {", 0), 0u) << boxes.prompts[0];
  EXPECT_EQ(view.rows, (std::vector<std::string>{"Companies", "Contacts"}));
  // The rows stay but the path does not: after the failed open the form names neither the damaged
  // file nor the sample.
  EXPECT_EQ(database, "");
  EXPECT_FALSE(view.ok);
}

// A path is written into the connection string as a quoted value: a file
// whose name holds ";" opens, and cannot add options of its own; the same
// path written bare is refused by the platform.
TEST_F(ImportTablesDialogTest, AFileWithASemicolonInItsNameOpensBecauseItsPathIsQuoted) {
  std::filesystem::create_directories(env.TempDir());
  // Unquoted, this name would split at each ";" and its middle part would read as a Provider
  // option.
  const std::string odd = (env.TempDir() / "Date;Provider=SQLite;Test.mdb").string();
  std::filesystem::copy_file(kAccessFixture, odd);
  services.classes["DateTest"] = "DateTest";
  ImportTablesView view;
  presenter.OnForm("frmImportTables").Do([&](forms::WindowForm&) { view = Seen(); }).Click("cmdCancel");
  std::string after;
  Show(odd, &after);
  EXPECT_TRUE(boxes.prompts.empty()) << boxes.prompts.front();
  EXPECT_EQ(view.rows, std::vector<std::string>{"DateTest"});
  EXPECT_EQ(view.frame, "Date;Provider=SQLite;Test.mdb");
  EXPECT_EQ(after, odd);

  AutomationError bare(0, "", "");
  auto connection = ado::Connection::Create();
  EXPECT_FALSE(Try([&] { connection->Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + odd); }, &bare));
  // The cast makes the comparison unsigned: the code has its top bit set and would be negative as
  // a signed 32-bit number.
  EXPECT_EQ(static_cast<std::uint32_t>(bare.Number()), 0x80040E73u);
}

}  // namespace
}  // namespace qv::dialogs
