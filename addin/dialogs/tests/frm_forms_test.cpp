// The options dialog of "Verify Custom Fields" on the headless presenter,
// over a folder set whose "System Log" is a list of entries and whose
// verification runs are scripted (each run logs what the test says):
// the opening state with and without a log, the tick rules, a check that
// logs nothing, one that logs three (Yes brings the dialog back with the
// updates ticked), an update run with the second scan taken and declined,
// the publish-only question, the backup folder kept only when its box is
// ticked, and an update run refused to a user who does not own the folders
// while a check stays open.
#include "addin/dialogs/frm_forms.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/forms/headless_presenter.h"
#include "platform/forms/user_actions.h"
#include "platform/windows/message_box.h"
#include "testing/test_environment.h"

namespace qv::dialogs {
namespace {

class FormsDialogFolderSet : public FormsDialogServices {
 public:
  bool hasLog = true;
  std::vector<std::string> log;
  // What each run logs, in order; a run past the list logs nothing.
  std::deque<int> logged;
  std::vector<VerifyRunOptions> runs;
  std::string setting;
  std::vector<std::string> settingWrites;
  std::optional<std::string> refusal;
  int refusalAsked = 0;
  // Whether the dialog was visible while a run went.
  std::vector<bool> shownDuringRun;
  std::function<bool()> dialogVisible;

  bool HasSystemLog() override { return hasLog; }
  std::string SystemLogName() override { return "System Log"; }
  long SystemLogCount() override { return hasLog ? static_cast<long>(log.size()) : 0; }
  bool DeleteFirstLogItem() override {
    if (log.empty()) return false;
    log.erase(log.begin());
    return true;
  }
  void VerifyCustomFields(const VerifyRunOptions& options) override {
    runs.push_back(options);
    if (dialogVisible) shownDuringRun.push_back(dialogVisible());
    const int n = logged.empty() ? 0 : logged.front();
    if (!logged.empty()) logged.pop_front();
    for (int i = 0; i < n; ++i) log.push_back("run " + std::to_string(runs.size()) + " issue " + std::to_string(i));
  }
  std::string FormsFolder() override { return setting; }
  void SetFormsFolder(const std::string& folder) override { settingWrites.push_back(folder); }
  std::optional<std::string> UpdateRefusal() override {
    ++refusalAsked;
    return refusal;
  }
};

// The boxes of the dialog, ticked and enabled, in one line ("x" ticked,
// "-" not; upper case enabled): check only, exclude standard forms, add to
// folder, remove from item, add to item, publish, clear log, backup.
std::string FormsBoxes(frmForms& form) {
  std::string out;
  for (const auto& box : {form.chkCheckOnly(), form.chkIgnoreStdForms(), form.chkAddToFolder(),
                          form.chkRemoveFromItem(), form.chkAddToItem(), form.chkPublishToFolder(), form.chkClearLog(),
                          form.chkBackupForms()}) {
    const char c = box->Checked() ? 'x' : '-';
    out += box->Enabled() ? static_cast<char>(c == 'x' ? 'X' : '_') : c;
  }
  return out;
}

const std::string kNoIssues = "{0} issue(s) were logged to the {System Log} folder.";

class FormsDialogTest : public qv::testing::EnvironmentTest {
 protected:
  forms::HeadlessFormPresenter presenter{&env.Loop()};
  forms::ScopedFormPresenter installPresenter{presenter};
  runtime::test::FakeTranslator translator;
  runtime::test::AnsweringBoxes boxes;
  FormsDialogFolderSet set;
  modFileSystem::FolderPicker picker;
  FormsDialogs dialogs{translator, boxes, picker, set};

  void SetUp() override {
    presenter.SetFailureHandler([](const std::string& message) { ADD_FAILURE() << message; });
    set.dialogVisible = [this] { return dialogs.Current() && dialogs.Current()->Visible(); };
  }

  frmForms& Open() {
    dialogs.ShowModeless();
    return *dialogs.Current();
  }
  // A person's action on the dialog ("untick chkCheckOnly", "click cmdOK").
  void Act(const std::string& line) {
    forms::UserAction action;
    std::string error;
    ASSERT_TRUE(forms::ParseUserAction(line, action, error)) << error;
    auto form = dialogs.Current();
    ASSERT_TRUE(form && form->Visible()) << line << ": the dialog is not shown";
    EXPECT_EQ(forms::ApplyUserAction(*form, form.get(), action), "") << line;
  }
  bool Shown() { return dialogs.Current() && dialogs.Current()->Loaded() && dialogs.Current()->Visible(); }
};

TEST_F(FormsDialogTest, TheOpeningStateFollowsTheSystemLog) {
  const struct {
    const char* what;
    bool hasLog;
    std::size_t entries;
    const char* boxes;
    bool ok;
  } cases[] = {
      {"an empty log", true, 0, "XX------", true},
      {"a log holding entries: offered to clear", true, 2, "XX----X-", true},
      {"no System Log: nothing can run", false, 0, "xX------", false},
  };
  translator.translate = [](const std::string& text) { return "~" + text; };
  set.setting = "/backups/forms";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    set.hasLog = c.hasLog;
    set.log.assign(c.entries, "stale");
    frmForms& form = Open();
    EXPECT_EQ(FormsBoxes(form), c.boxes);
    EXPECT_EQ(form.cmdOK()->Enabled(), c.ok);
    EXPECT_TRUE(form.cmdCancel()->Enabled());
    EXPECT_EQ(form.Caption(), "~Verify Custom Fields");
    EXPECT_EQ(form.chkCheckOnly()->Caption(), "~Check Only?");
    EXPECT_EQ(form.Label3()->Caption(), std::string("~") + kVerifyFieldsDetails);
    EXPECT_EQ(form.txtFileSystem()->Text(), "/backups/forms") << "the backup folder comes from the setting";
    EXPECT_FALSE(form.txtFileSystem()->Visible());
    EXPECT_FALSE(form.cmdFileSystem()->Visible());
    Act("click cmdCancel");
    EXPECT_FALSE(form.Loaded()) << "Cancel unloads it";
  }
  EXPECT_TRUE(set.runs.empty());
}

TEST_F(FormsDialogTest, TheTickRules) {
  frmForms& form = Open();
  const struct {
    const char* action;
    const char* boxes;
  } steps[] = {
      {"untick chkCheckOnly", "_X____-_"},
      {"tick chkRemoveFromItem", "_X_X__-_"},
      {"tick chkBackupForms", "_X_X__-X"},
      {"tick chkCheckOnly", "XX-x---x"},  // disabled, the ticks kept
      {"untick chkCheckOnly", "_X_X__-X"},
      {"tick chkAddToFolder", "_XX-__-X"},  // Remove Fields from Item? unticked and off
      {"untick chkAddToFolder", "_X____-X"},
  };
  for (const auto& s : steps) {
    Act(s.action);
    EXPECT_EQ(FormsBoxes(form), s.boxes) << s.action;
  }
  // The backup folder's controls follow its box.
  EXPECT_TRUE(form.txtFileSystem()->Enabled());
  Act("untick chkBackupForms");
  EXPECT_FALSE(form.txtFileSystem()->Enabled());
  EXPECT_FALSE(form.cmdFileSystem()->Enabled());
}

TEST_F(FormsDialogTest, ACheckThatLogsNothingEmptiesTheLogAndReportsNone) {
  for (const bool clear : {true, false}) {
    SCOPED_TRACE(clear ? "the log cleared first" : "the log not cleared first");
    set.log = {"stale 1", "stale 2"};
    set.runs.clear();
    set.shownDuringRun.clear();
    boxes.prompts.clear();
    Open();
    if (!clear) Act("untick chkClearLog");
    Act("click cmdOK");
    ASSERT_EQ(set.runs.size(), 1u);
    EXPECT_EQ(set.runs[0], (VerifyRunOptions{true, true, false, false, false, false, ""}));
    EXPECT_EQ(set.shownDuringRun, std::vector<bool>{false}) << "out of the way while the run goes";
    EXPECT_TRUE(set.log.empty()) << "only stale entries were left";
    EXPECT_EQ(boxes.prompts, std::vector<std::string>{kNoIssues});
    EXPECT_FALSE(dialogs.Current()->Loaded());
    EXPECT_EQ(set.refusalAsked, 0) << "a check is open to everyone";
  }
}

TEST_F(FormsDialogTest, ACheckThatLogsThreeAsksToReturnAndYesBringsTheUpdatesBack) {
  const std::string question =
      "{3} issue(s) were logged to the {System Log} folder. Return to Verify Custom Fields?";
  for (const std::int32_t answer : {win::answer::Yes, win::answer::No}) {
    SCOPED_TRACE(answer == win::answer::Yes ? "Yes" : "No");
    set.log.clear();
    set.logged = {3};
    boxes.prompts.clear();
    boxes.answers = {answer};
    frmForms& form = Open();
    Act("click cmdOK");
    EXPECT_EQ(boxes.prompts, std::vector<std::string>{question});
    EXPECT_EQ(set.log.size(), 3u) << "what the check found stays in the log";
    if (answer == win::answer::Yes) {
      ASSERT_TRUE(Shown());
      EXPECT_EQ(FormsBoxes(form), "_XX-XX-_");
      Act("click cmdCancel");
    } else {
      EXPECT_FALSE(form.Loaded());
    }
  }
}

TEST_F(FormsDialogTest, AnUpdateRunWithTheSecondScanTakenOrDeclined) {
  const struct {
    const char* what;
    std::int32_t secondScan;
    std::deque<int> logged;
    std::vector<std::string> prompts;
    std::size_t logAfter;
    std::size_t runs;
  } cases[] = {
      {"taken, nothing left: the log starts empty", win::answer::Yes, {2, 0}, {kSecondScanQuestion, kNoIssues}, 0, 2},
      // Declining keeps what the update run logged and counts it.
      {"declined", win::answer::No, {2}, {kSecondScanQuestion, "{2} issue(s) were logged to the {System Log} folder."}, 2, 1},
      {"the update logged nothing: no second scan", win::answer::Yes, {0}, {kNoIssues}, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    set.log.clear();
    set.runs.clear();
    set.logged = c.logged;
    boxes.prompts.clear();
    boxes.answers = {c.secondScan};
    Open();
    Act("untick chkCheckOnly");
    Act("tick chkAddToItem");
    Act("tick chkAddToFolder");
    Act("click cmdOK");
    EXPECT_EQ(boxes.prompts, c.prompts);
    EXPECT_EQ(set.log.size(), c.logAfter);
    ASSERT_EQ(set.runs.size(), c.runs);
    EXPECT_EQ(set.runs[0], (VerifyRunOptions{false, true, true, true, false, false, ""}));
    // The second scan: every update flag off, so it only logs.
    if (c.runs == 2) {
      EXPECT_EQ(set.runs[1], (VerifyRunOptions{false, true, false, false, false, false, ""}));
    }
    EXPECT_FALSE(dialogs.Current()->Loaded());
    EXPECT_GT(set.refusalAsked, 0) << "an update run asks for the owner right";
  }
}

TEST_F(FormsDialogTest, TheBackupFolderIsKeptOnlyWhenItsBoxIsTicked) {
  set.setting = "/backups/forms";
  const struct {
    const char* what;
    bool backup;
    std::vector<std::string> writes;
    std::string runFolder;
    std::string question;
  } cases[] = {
      {"ticked", true, {"/backups/forms"}, "/backups/forms",
       std::string(kPublishAndSaveQuestion) + "/backups/forms only?"},
      {"not ticked", false, {}, "", kPublishOnlyQuestion},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    set.runs.clear();
    set.settingWrites.clear();
    boxes.prompts.clear();
    boxes.answers = {win::answer::Yes};
    Open();
    Act("untick chkCheckOnly");
    Act("tick chkPublishToFolder");
    if (c.backup) Act("tick chkBackupForms");
    Act("click cmdOK");
    EXPECT_EQ(set.settingWrites, c.writes);
    EXPECT_EQ(boxes.prompts, std::vector<std::string>{c.question}) << "publishing only, no summary";
    ASSERT_EQ(set.runs.size(), 1u);
    EXPECT_EQ(set.runs[0], (VerifyRunOptions{false, true, false, false, true, false, c.runFolder}));
    EXPECT_FALSE(dialogs.Current()->Loaded());
  }
  // The question declined: nothing runs and the dialog stays.
  set.runs.clear();
  boxes.answers = {win::answer::No};
  Open();
  Act("untick chkCheckOnly");
  Act("click cmdOK");
  EXPECT_TRUE(set.runs.empty());
  EXPECT_TRUE(Shown());
}

TEST_F(FormsDialogTest, AnUpdateRunIsRefusedToAUserWhoDoesNotOwnTheFolders) {
  set.refusal = "You are not an owner of the folder {Contacts}.";
  set.setting = "/backups/forms";
  set.log = {"stale"};
  Open();
  Act("untick chkCheckOnly");
  Act("tick chkAddToFolder");
  Act("tick chkBackupForms");
  Act("click cmdOK");
  EXPECT_EQ(boxes.prompts, std::vector<std::string>{"You are not an owner of the folder {Contacts}."});
  EXPECT_TRUE(set.runs.empty());
  EXPECT_EQ(set.log, std::vector<std::string>{"stale"}) << "the log was not cleared";
  EXPECT_TRUE(set.settingWrites.empty());
  EXPECT_TRUE(Shown()) << "the user may tick Check Only? and run a check";

  // A check stays open to the same user.
  boxes.prompts.clear();
  Act("tick chkCheckOnly");
  Act("click cmdOK");
  EXPECT_EQ(set.runs.size(), 1u);
  EXPECT_EQ(boxes.prompts, std::vector<std::string>{kNoIssues});
}

TEST_F(FormsDialogTest, AClickWhileTheDialogIsShownBringsTheSameOneForward) {
  Open();
  auto first = dialogs.Current();
  Act("untick chkCheckOnly");
  dialogs.ShowModeless();
  EXPECT_EQ(dialogs.Current(), first);
  EXPECT_FALSE(first->chkCheckOnly()->Checked()) << "the user's ticks stay";
  Act("click cmdCancel");
  dialogs.ShowModeless();
  EXPECT_NE(dialogs.Current(), first);
  EXPECT_TRUE(dialogs.Current()->chkCheckOnly()->Checked());
}

}  // namespace
}  // namespace qv::dialogs
