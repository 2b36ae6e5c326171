// The table dialog of a database import: the tables of the file it was
// opened with, OK with the ticked aliases, Cancel and the close box with
// none, another file picked with Browse (its folder kept for the next
// time), and a file that cannot be read named in the dialog.
#include "addin/dialogs/frm_import_tables.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/error.h"
#include "platform/forms/headless_presenter.h"
#include "testing/test_environment.h"

namespace qv::dialogs {
namespace {

class ImportTablesServicesFake : public ImportTablesServices {
 public:
  std::map<std::string, std::vector<std::string>> files;
  std::vector<std::string> listed;
  std::optional<std::string> picked;
  std::string pickStartedIn;
  std::string folder = "/program";
  std::vector<std::string> folderWrites;

  std::vector<std::string> ListTables(const std::string& database) override {
    listed.push_back(database);
    auto found = files.find(database);
    if (found == files.end()) Raise(-2147467259, "Microsoft JET Database Engine", "The database is damaged.");
    return found->second;
  }
  std::optional<std::string> ChooseDatabase(const std::string& start) override {
    pickStartedIn = start;
    return picked;
  }
  std::string ImportFolder() override { return folder; }
  void SetImportFolder(const std::string& chosen) override { folderWrites.push_back(chosen); }
};

class ImportTablesDialogTest : public qv::testing::EnvironmentTest {
 protected:
  forms::HeadlessFormPresenter presenter{&env.Loop()};
  forms::ScopedFormPresenter installPresenter{presenter};
  runtime::test::FakeTranslator translator;
  ImportTablesServicesFake services;
  ImportTablesForms forms{translator, services};

  void SetUp() override {
    presenter.SetFailureHandler([](const std::string& message) { ADD_FAILURE() << message; });
    translator.translate = [](const std::string& text) { return "~" + text; };
    services.files["/data/crm.mdb"] = {"Companies", "Contacts", "Associations Contacts to Companies"};
    services.files["/data/other.sqlite"] = {"Tasks"};
    services.files["/data/empty.sqlite"] = {};
  }

  // Shows a new dialog for the file, as the import does; the aliases chosen.
  std::vector<std::string> Show(const std::string& database, std::string* after = nullptr) {
    auto form = forms.Make();
    form->SetDatabase(database);
    form->Show(true);
    if (after) *after = form->Database();
    return form->Tables();
  }

  std::vector<std::string> Listed() {
    std::vector<std::string> rows;
    auto list = forms.Current()->lstTables();
    for (long i = 0; i < list->ListCount(); ++i) rows.push_back(list->List(i).ToString());
    return rows;
  }
};

TEST_F(ImportTablesDialogTest, OkGivesTheTickedTablesInTheListsOrder) {
  std::vector<std::string> rows;
  bool okBefore = true;
  bool okAfter = false;
  std::string caption;
  presenter.OnForm("frmImportTables")
      .Do([&](forms::WindowForm& f) {
        rows = Listed();
        okBefore = forms.Current()->cmdOK()->Enabled();
        caption = f.Caption();
      })
      .Check("lstTables", "Contacts")
      .Check("lstTables", "Companies")
      .Do([&](forms::WindowForm&) { okAfter = forms.Current()->cmdOK()->Enabled(); })
      .Click("cmdOK");
  const auto chosen = Show("/data/crm.mdb");
  EXPECT_EQ(caption, "~Import Access Data");
  EXPECT_EQ(rows, services.files["/data/crm.mdb"]);
  EXPECT_FALSE(okBefore) << "nothing ticked, nothing to import";
  EXPECT_TRUE(okAfter);
  EXPECT_EQ(chosen, (std::vector<std::string>{"Companies", "Contacts"}));
}

TEST_F(ImportTablesDialogTest, CancelAndTheCloseBoxChooseNothing) {
  presenter.OnForm("frmImportTables").Check("lstTables", "Contacts").Click("cmdCancel");
  EXPECT_TRUE(Show("/data/crm.mdb").empty());
  EXPECT_FALSE(forms.Current()->Loaded());
  presenter.OnForm("frmImportTables").Check("lstTables", "Contacts").Close();
  EXPECT_TRUE(Show("/data/crm.mdb").empty());
}

TEST_F(ImportTablesDialogTest, BrowsePicksAnotherFileAndKeepsItsFolder) {
  const struct {
    const char* what;
    std::optional<std::string> picked;
    std::string database;
    std::vector<std::string> rows;
    std::vector<std::string> folderWrites;
  } cases[] = {
      {"another file", std::string("/data/other.sqlite"), "/data/other.sqlite", {"Tasks"}, {"/data"}},
      {"the picker cancelled", std::nullopt, "/data/crm.mdb", services.files["/data/crm.mdb"], {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    services.picked = c.picked;
    services.folderWrites.clear();
    std::vector<std::string> rows;
    presenter.OnForm("frmImportTables").Click("cmdBrowse").Do([&](forms::WindowForm&) { rows = Listed(); }).Click(
        "cmdCancel");
    std::string after;
    Show("/data/crm.mdb", &after);
    EXPECT_EQ(services.pickStartedIn, "/program");
    EXPECT_EQ(after, c.database);
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(services.folderWrites, c.folderWrites);
  }
}

TEST_F(ImportTablesDialogTest, AFileThatCannotBeReadOrHoldsNoTableSaysSo) {
  const struct {
    const char* database;
    const char* message;
  } cases[] = {
      {"/data/broken.mdb", "~The database cannot be read: {The database is damaged.}"},
      {"/data/empty.sqlite", "~The database holds no table of a folder."},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.database);
    std::string message;
    bool ok = true;
    long rows = -1;
    presenter.OnForm("frmImportTables")
        .Do([&](forms::WindowForm&) {
          message = forms.Current()->lblMessage()->Caption();
          ok = forms.Current()->cmdOK()->Enabled();
          rows = forms.Current()->lstTables()->ListCount();
        })
        .Click("cmdCancel");
    EXPECT_TRUE(Show(c.database).empty());
    EXPECT_EQ(message, c.message);
    EXPECT_FALSE(ok);
    EXPECT_EQ(rows, 0);
  }
}

}  // namespace
}  // namespace qv::dialogs
