// The folder language check as the session wires it, before the folder
// model, the links and the command bars are built: every neighbour that is
// not there is passed over, and the user's choice is still stored.
#include <gtest/gtest.h>

#include "addin/parameters/folder_language.h"
#include "addin/parameters/folder_language_table.h"
#include "addin/parameters/frm_select_language.h"
#include "addin/session/ol2000_connect.h"
#include "platform/ado/fields.h"
#include "platform/forms/headless_presenter.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/outlook/addins.h"
#include "platform/outlook/application.h"
#include "platform/outlook/session.h"
#include "testing/test_environment.h"

namespace qv::session {
namespace {

class SessionFolderLanguageTest : public qv::testing::EnvironmentTest {
 protected:
  void SetUp() override {
    forms.SetFailureHandler([](const std::string& message) { ADD_FAILURE() << message; });
    store = mapi::testing::StoreBuilder().Build();
    client = outlook::Session::Create(store.profile);
    connect.OnConnection(Variant(ObjectPtr(client->App())), outlook::kConnectStartup, Variant::Nothing(), custom);
    ASSERT_NE(connect.Session(), nullptr);
  }
  void TearDown() override {
    connect.OnDisconnection(outlook::kDisconnectUserClosed, custom);
    client.reset();
  }

  forms::HeadlessFormPresenter forms{&env.Loop()};
  forms::ScopedFormPresenter installForms{forms};
  mapi::testing::StoreFixture store;
  outlook::SessionPtr client;
  OL2000Connect connect;
  Variant custom;
};

TEST_F(SessionFolderLanguageTest, CheckAndChooserPassOverWhatIsNotBuiltAndStoreTheChoice) {
  modLanguage::FolderLanguage& folderLanguage = connect.Session()->FolderLanguage();
  folderLanguage.Language().CreateGlobalLanguage();
  const std::string current = folderLanguage.Language().CurrentLanguage();

  // No root marker (no folder set is open) and no user address yet: the row
  // is stored under empty ones, and no question is asked.
  EXPECT_EQ(folderLanguage.CheckFolderLanguage(Variant::Nothing()), current);
  auto rs = ado::Recordset::OpenXml(modLanguage::FolderLanguagesFilePath().string());
  ASSERT_EQ(rs->RecordCount(), 1);
  EXPECT_EQ(rs->Field(Variant("UserSMTPAddress")).Value().ToString(), "");
  EXPECT_EQ(rs->Field(Variant("FolderID")).Value().ToString(), "");
  EXPECT_EQ(rs->Field(Variant("Language")).Value().ToString(), current);

  // The chooser applies a language although the bars and stores it would
  // rebuild are not there.
  {
    auto italian = ado::Recordset::Create();
    for (const char* field : {"Native", "NativeText", "Default", "DefaultText"}) {
      italian->Fields().Append(field, ado::adVarChar, 20);
    }
    italian->Open();
    std::filesystem::remove(env.ProgramFolder() / "italiano.xml");
    italian->Save(Variant((env.ProgramFolder() / "italiano.xml").string()));
  }
  forms.OnForm("frmSelectLanguage").Pick("cboLanguages", "italiano").Click("cmdApply").Click("cmdClose");
  folderLanguage.ShowLanguageChooser();
  EXPECT_EQ(folderLanguage.Language().CurrentLanguage(), "italiano");
  rs = ado::Recordset::OpenXml(modLanguage::FolderLanguagesFilePath().string());
  ASSERT_EQ(rs->RecordCount(), 1);
  EXPECT_EQ(rs->Field(Variant("Language")).Value().ToString(), "italiano");
}

}  // namespace
}  // namespace qv::session
