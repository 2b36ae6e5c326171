// The import's table dialog on a started session over the shipped default
// folder set, with the repository's Access fixture (one table, "DateTest",
// besides its system tables): the set offers nothing of it until a folder
// class of the alias "DateTest" joins the set; then the dialog lists that
// one table, and OK hands it to the import.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/dialogs/frm_import_tables.h"
#include "addin/session/tests/started_session_fixture.h"
#include "platform/automation/object.h"
#include "platform/forms/headless_presenter.h"
#include "testing/source_tree.h"

namespace qv::session {
namespace {

class ImportTablesSessionTest : public test::StartedSessionTest {
 protected:
  // The rows the dialog lists for the fixture handed to ImportMDB; the
  // dialog is cancelled.
  std::vector<std::string> ListedForTheFixture(std::string* frame = nullptr) {
    forms::HeadlessFormPresenter presenter{&env.Loop()};
    forms::ScopedFormPresenter install{presenter};
    std::vector<std::string> rows;
    presenter.OnForm("frmImportTables")
        .Do([&](forms::WindowForm& form) {
          auto& dialog = dynamic_cast<dialogs::frmImportTables&>(form);
          auto list = dialog.lstTables();
          for (long i = 0; i < list->ListCount(); ++i) rows.push_back(list->List(i).ToString());
          if (frame) *frame = dialog.Frame1()->Caption();
        })
        .Click("cmdCancel");
    const Variant imported = CallMember(
        clientObject, "ImportMDB",
        {Variant(qv::testing::SourcePath("platform/ado/tests/data/DateTestDatabase.mdb")), Variant(""), Variant("")});
    EXPECT_FALSE(imported.ToBool()) << "cancelled: nothing imported";
    presenter.Verify();
    return rows;
  }
};

TEST_F(ImportTablesSessionTest, TheFixturesTableIsOfferedOnlyWhenTheSetHasAFolderOfItsAlias) {
  std::string frame;
  EXPECT_TRUE(ListedForTheFixture(&frame).empty()) << "the default set has no folder \"DateTest\"";
  EXPECT_EQ(frame, "DateTestDatabase.mdb");

  const Variant dateTest = CallMember(clientObject, "NewFolderClass");
  LetMember(dateTest, "FolderAlias", Variant("DateTest"));
  CallMember(CallMember(clientObject, "GetFolders", {Variant(false)}), "Add", {dateTest, Variant("DateTest")});
  EXPECT_EQ(ListedForTheFixture(), std::vector<std::string>{"DateTest"});
}

}  // namespace
}  // namespace qv::session
