// The administrator's entries of the explorer menu through the dispatcher's
// chain: the publishing rows with their targets (the personal row also
// takes the main menu's "Publish Forms to ..."), the saved defaults'
// restore and save behind their warning and the owner right, the reports'
// definition files with their two questions, and the language window.
#include "addin/commands/folder_admin_commands.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "addin/commands/command_bar_button.h"
#include "addin/commands/tests/ignored_clicks.h"
#include "addin/runtime/test_support/runtime_test_support.h"

namespace qv::commands {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakeWrapper;

// The session's side: each call written down, with the status window's
// caption and state at the moment of a restore.
struct AdminServiceFake : FolderAdminService {
  explicit AdminServiceFake(runtime::test::FakeStatusWindow& window) : status(window) {}
  runtime::test::FakeStatusWindow& status;
  std::optional<std::string> refusal;
  std::vector<std::string> calls;
  void PublishForms(const std::string& target) override { calls.push_back("publish " + target); }
  std::optional<std::string> OwnerRefusal() override {
    calls.push_back("owner check");
    return refusal;
  }
  void RestoreFolderDefaults() override {
    calls.push_back("restore (window " + std::string(status.visible ? "shown" : "hidden") + ", caption " +
                    status.caption + ", line " + status.line + ")");
  }
  void SaveFolderDefaults() override { calls.push_back("save"); }
  void CreateFieldDefinitionFiles(bool replaceSpaces) override {
    calls.push_back(replaceSpaces ? "definitions with _" : "definitions as named");
  }
  void ShowLanguageSettings() override { calls.push_back("language window"); }
};

class FolderAdminTest : public runtime::test::RuntimeTest {
 protected:
  FolderAdminTest() {
    using Name = ChainCommandName;
    dispatcher.Register(Name::kPublishToFolder, publishToFolder);
    dispatcher.Register(Name::kPublishToPersonal, publishToPersonal);
    dispatcher.Register(Name::kPublishToOrganization, publishToOrganization);
    dispatcher.Register(Name::kRestoreFolderDefaults, restoreDefaults);
    dispatcher.Register(Name::kSaveFolderDefaults, saveDefaults);
    dispatcher.Register(Name::kCreateTtx, reportDefinitions);
    dispatcher.Register(Name::kLanguageSettings, languageSettings);
  }

  // A click on the explorer menu's entry with that Tag.
  void Click(const std::string& tag) {
    auto control = FakeObject::Make("CommandBarButton");
    control->With("Tag", Variant(tag)).With("Id", Variant::Long(1)).With("Caption", Variant("Entry"));
    auto owner = FakeWrapper::Make("clsExplorer");
    auto wrapper = std::make_shared<CommandBarButton>(clicks, services, alive);
    wrapper->SetObject(Variant(ObjectPtr(control)));
    wrapper->KeepParent(Variant(ObjectPtr(owner)));
    bool cancel = false;
    ButtonClick click(*wrapper, Variant(ObjectPtr(control)), cancel);
    dispatcher.Dispatch(click);
    EXPECT_FALSE(cancel) << "no command of the menu cancels the client's own action";
  }
  bool StatusShown() const {
    for (const std::string& call : status.calls) {
      if (call == "show" || call.rfind("caption", 0) == 0) return true;
    }
    return false;
  }

  test::IgnoredClicks clicks;
  NoWrapperServices services;
  std::shared_ptr<int> alive = std::make_shared<int>(0);
  AdminServiceFake admin{status};
  FolderAdminParts parts{tracer, boxes, status, translator, admin};
  PublishFormsCommand publishToFolder{parts, kPublishTargetFolder};
  PublishFormsCommand publishToPersonal{parts, kPublishTargetPersonal};
  PublishFormsCommand publishToOrganization{parts, kPublishTargetOrganization};
  FolderDefaultsCommand restoreDefaults{parts, true};
  FolderDefaultsCommand saveDefaults{parts, false};
  ReportDefinitionsCommand reportDefinitions{parts};
  LanguageSettingsCommand languageSettings{parts};
  GeneralDispatcher dispatcher{tracer, boxes};
};

// The three entries of the menu's Publish popup as the menu tags them, and
// the patterns' edges; the publishing asks the user itself.
TEST_F(FolderAdminTest, ThePublishRowsNameTheirTarget) {
  struct Case {
    const char* tag;
    std::vector<std::string> calls;
    int row;  // the row that left the chain, 0 when none did
  };
  const Case cases[] = {
      {"Publish Form to Folder", {"publish folder"}, 34},
      {"Publish Forms to Personal Forms Library", {"publish personal"}, 35},
      {"Publish Form to Personal Forms Library", {"publish personal"}, 35},
      {"Publish Form to Organizational Library", {"publish organization"}, 36},
      {"PUBLISH FORM TO folder now", {"publish folder"}, 34},
      {"Publish Forms to Folder", {}, 0},
      {"Publish Forms to Organizational Library", {}, 0},
      {"Publish Formsto Personal", {}, 0},
      {"My Publish Form to Folder", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    admin.calls.clear();
    Click(c.tag);
    EXPECT_EQ(admin.calls, c.calls);
    EXPECT_EQ(dispatcher.LastLeavingRow(), c.row);
  }
}

TEST_F(FolderAdminTest, TheSavedDefaultsAreRestoredOrSavedOnlyAfterYes) {
  struct Case {
    const char* tag;
    const char* question;
    const char* answer;
    std::vector<std::string> calls;
    bool statusShown;
    int row;
  };
  const std::string restored = "restore (window shown, caption Restore Folder Defaults, line Reading Folder Defaults...)";
  const Case cases[] = {
      {"Restore Folder Defaults", kRestoreDefaultsQuestion, "&No", {"owner check"}, false, 38},
      {"Restore Folder Defaults", kRestoreDefaultsQuestion, "&Yes", {"owner check", restored}, true, 38},
      {"restore folder DEFAULTS", kRestoreDefaultsQuestion, "&Yes", {"owner check", restored}, true, 38},
      {"Save Folder Defaults", kSaveDefaultsQuestion, "&No", {"owner check"}, false, 39},
      {"Save Folder Defaults", kSaveDefaultsQuestion, "&Yes", {"owner check", "save"}, false, 39},
      {"Save Folder Defaults of the set", kSaveDefaultsQuestion, "&Yes", {"owner check", "save"}, false, 39},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + " " + c.answer);
    admin.calls.clear();
    status = {};
    env.User().ExpectBox(c.question).Press(c.answer);
    Click(c.tag);
    env.User().Verify();
    EXPECT_EQ(admin.calls, c.calls);
    EXPECT_EQ(StatusShown(), c.statusShown);
    EXPECT_FALSE(status.loaded) << "the window is gone when the command ends";
    EXPECT_EQ(dispatcher.LastLeavingRow(), c.row);
  }
}

// Made safe: the defaults every user of the set reads are changed only by a
// user who owns every folder; anyone else is told which one he does not
// own, and is neither asked nor has anything written.
TEST_F(FolderAdminTest, AUserWhoDoesNotOwnEveryFolderIsRefusedAndNothingIsChanged) {
  admin.refusal = "You are not an owner of the folder {Contacts}.";
  for (const char* tag : {"Restore Folder Defaults", "Save Folder Defaults"}) {
    SCOPED_TRACE(tag);
    admin.calls.clear();
    status = {};
    env.User().ExpectBox("You are not an owner of the folder {Contacts}.").Press("OK");
    Click(tag);
    env.User().Verify();
    EXPECT_EQ(admin.calls, std::vector<std::string>{"owner check"});
    EXPECT_FALSE(StatusShown());
  }
}

TEST_F(FolderAdminTest, TheReportDefinitionsAskTwiceAndTheSecondAnswerChoosesTheNames) {
  struct Case {
    const char* tag;
    std::vector<const char*> answers;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"Create TTX", {"&No"}, {}},
      {"Create TTX", {"&Yes", "&No"}, {"definitions as named"}},
      {"Create TTX", {"&Yes", "&Yes"}, {"definitions with _"}},
      {"create ttx", {"&Yes", "&Yes"}, {"definitions with _"}},
      // Equality, not a pattern: nothing asked.
      {"Create TTX files", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag + std::string(" ") + std::to_string(c.answers.size()));
    admin.calls.clear();
    const char* questions[] = {kReportDefinitionsQuestion, kReplaceSpacesQuestion};
    for (std::size_t i = 0; i < c.answers.size(); ++i) env.User().ExpectBox(questions[i]).Press(c.answers[i]);
    Click(c.tag);
    env.User().Verify();
    EXPECT_EQ(admin.calls, c.calls);
  }
}

TEST_F(FolderAdminTest, LanguageSettingsShowsTheLanguageWindow) {
  Click("LANGUAGE SETTINGS");
  EXPECT_EQ(admin.calls, std::vector<std::string>{"language window"});
  EXPECT_EQ(dispatcher.LastLeavingRow(), 54);
  admin.calls.clear();
  Click("Language Settings for me");
  EXPECT_TRUE(admin.calls.empty());
}

}  // namespace
}  // namespace qv::commands
