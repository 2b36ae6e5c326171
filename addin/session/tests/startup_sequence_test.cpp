// The session's one-time start-up, over fakes of the parts it drives: the
// order of its steps, what the user is asked and what each failure leaves.
#include "addin/session/startup_sequence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>

#include "addin/runtime/execution_log.h"
#include "addin/runtime/logging_switches.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/session_state.h"
#include "addin/runtime/status_window.h"
#include "addin/runtime/translator.h"
#include "platform/windows/message_box.h"
#include "platform/windows/settings.h"
#include "testing/test_environment.h"

namespace qv::session {
namespace {

// One message box as it was asked for. The title is copied when the box is shown, so a later
// change to the caller's string does not alter the record.
struct StartupBox {
  std::string prompt;
  std::int32_t buttons;
  std::string title;
};

// Answers boxes from a queue, oldest first, and keeps every box shown so a test can check how many
// there were, in what order and with which text.
class StartupBoxesFake : public runtime::MessageBoxes {
 public:
  std::int32_t Show(const std::string& prompt, std::int32_t buttons, std::string& title) override {
    shown.push_back({prompt, buttons, title});
    // With nothing queued the answer is 1, the Windows result for OK. A test that expects a
    // question must queue its answer before the start: 6 is Yes, 7 is No and 2 is Cancel.
    if (answers.empty()) return 1;
    const std::int32_t answer = answers.front();
    answers.pop_front();
    return answer;
  }
  std::vector<StartupBox> shown;
  std::deque<std::int32_t> answers;
};

// Loaded and visible are kept apart because a hidden window is still loaded: Hide clears only
// `visible`, while Unload clears both. A test can therefore tell a window that was put out of
// sight from one that is gone.
class StartupStatusFake : public runtime::StatusWindow {
 public:
  bool Loaded() override { return loaded; }
  void Hide() override { visible = false; }
  void ShowModeless() override { loaded = visible = true; }
  void SetStatusLine(const std::string& text) override { lines.push_back(text); }
  void SetCaption(const std::string&) override {}
  void SetProgress(int, int) override {}
  void Unload() override {
    loaded = visible = false;
    ++unloads;
  }
  bool loaded = false;
  bool visible = false;
  int unloads = 0;
  std::vector<std::string> lines;
};

// Hands each text back unchanged, so the expected prompts can be written as the plain English
// literals.
class StartupTranslatorFake : public runtime::Translator {
 public:
  std::string Translate(const std::string& text) override { return text; }
};

// Writes down every step it is asked for; a step named in `failing` raises
// (an error of its own source), one in `refusing` answers False.
class StartupPartsFake : public StartupParts {
 public:
  bool HasOutlookBar(const Variant&) override { return Step("HasOutlookBar"); }
  void CreateLanguage() override { Step("CreateLanguage"); }
  // Journals one name whichever component is asked for, so six checks leave six equal entries. It
  // does not go through Step: `failing` and `refusing` have no effect here, and a test names
  // absent components in `missing`.
  bool ComponentLoads(StartupComponent component) override {
    journal.push_back("ComponentLoads");
    return missing.count(component) == 0;
  }
  // Throws exactly the error the test supplies, since the sequence reports different error numbers
  // differently. Step could only raise its fixed 440.
  void CreateCurrentUser() override {
    journal.push_back("CreateCurrentUser");
    if (currentUserError) throw *currentUserError;
  }
  std::string CurrentUserName() override {
    Step("CurrentUserName");
    return userName;
  }
  std::string WindowsUserName() override {
    Step("WindowsUserName");
    return "winuser";
  }
  std::string VersionText() override {
    Step("VersionText");
    return "8.01.0007";
  }
  void GetNamespace() override { Step("GetNamespace"); }
  void CreateSessionObjects() override { Step("CreateSessionObjects"); }
  void RunScript(const std::string& name) override { Step("RunScript " + name); }
  void CreateOpenItemsRecordset() override { Step("CreateOpenItemsRecordset"); }
  // Counted rather than journalled, so the number of message pumps does not become part of the
  // expected step order.
  void DoEvents() override { ++pumps; }
  bool CdoLogon() override { return Step("CdoLogon"); }
  void CdoLogoff() override { Step("CdoLogoff"); }
  bool PropertyPageLoads() override { return Step("PropertyPageLoads"); }
  void VerifyCdo() override { Step("VerifyCdo"); }
  // Leaves no journal entry. The fixed 1.1 is the version that the box for a failed CDO check must
  // quote.
  std::string CdoVersion() override { return "1.1"; }
  void CreateGeneral() override { Step("CreateGeneral"); }
  bool StartFolders() override { return Step("StartFolders"); }
  void LoadRecentItems() override { Step("LoadRecentItems"); }
  void HookNamespace() override { Step("HookNamespace"); }
  void HookInbox() override { Step("HookInbox"); }
  void HookInspectors() override { Step("HookInspectors"); }
  // A window is represented by its caption alone, held as text in a Variant, and CaptionOf reads
  // that text back. Two windows with the same caption cannot be told apart here.
  std::vector<Variant> ExplorerWindows() override {
    Step("ExplorerWindows");
    std::vector<Variant> windows;
    for (const auto& caption : captions) windows.emplace_back(caption);
    return windows;
  }
  std::string CaptionOf(const Variant& explorer) override { return explorer.ToString(); }
  void SetupMainMenuBar(const Variant& explorer, bool isDefault) override {
    // The entry carries the caption and, for the default window, a suffix, as in "SetupMainMenuBar
    // Inbox default". `failing` and Called must be given that whole text to match.
    Step("SetupMainMenuBar " + explorer.ToString() + (isDefault ? " default" : ""));
  }
  void SynchronizeContactsOnStartup() override { Step("SynchronizeContactsOnStartup"); }
  void CloseSession() override { Step("CloseSession"); }

  // Compares whole entries, so "RunScript" alone finds nothing while "RunScript
  // Quorvel_Startup.vbs" does. A step that threw or refused counts as called too.
  bool Called(const std::string& step) const {
    return std::find(journal.begin(), journal.end(), step) != journal.end();
  }

  std::vector<std::string> journal;
  std::set<std::string> failing;
  // Matters only for steps that return a bool. The void steps ignore what Step returns, so naming
  // one here changes nothing.
  std::set<std::string> refusing;
  std::set<StartupComponent> missing;
  std::optional<AutomationError> currentUserError;
  std::string userName = "Jane Doe";
  std::vector<std::string> captions{"Inbox - Microsoft Outlook"};
  int pumps = 0;

 private:
  // Journals first and only then fails or refuses, so the attempt stays visible in the journal. A
  // name in both sets throws. For CreateGeneral the error is number 440, source "Fake
  // CreateGeneral" and description "CreateGeneral failed", which lets a test recognise all three
  // in a reported prompt.
  bool Step(const std::string& step) {
    journal.push_back(step);
    if (failing.count(step)) throw AutomationError(440, "Fake " + step, step + " failed");
    return refusing.count(step) == 0;
  }
};

// Holds one sequence wired to fakes, for tests that need a single start. Tests that loop over
// cases build a sequence of their own per case, because one sequence remembers that a start was
// attempted.
class StartupSequenceTest : public qv::testing::EnvironmentTest {
 protected:
  // The default caption equals the one in the fake's window list. The starting window is therefore
  // found again there, and by its caption it is not given a second toolbar.
  StartupOutcome Start(const std::string& caption = "Inbox - Microsoft Outlook") {
    return sequence.NewExplorer(Variant(caption));
  }
  std::string Setting(const char* key) { return env.Settings().GetSetting("Quorvel", "Startup", key); }
  void SetSetting(const char* key, const std::string& value) {
    env.Settings().SaveSetting("Quorvel", "Startup", key, value);
  }

  StartupPartsFake parts;
  StartupBoxesFake boxes;
  StartupStatusFake status;
  StartupTranslatorFake translator;
  modQVL::ExecutionLog tracer;
  runtime::SessionObjects objects{Variant::Nothing()};
  runtime::SessionState state;
  modQVL::LoggingSwitches logging{objects, boxes, translator, tracer};
  // Works in both directions: a test sets such a flag to act as a pressed cancel, and the sequence
  // raises it itself when a start ends in an error.
  bool cancelFlag = false;
  // Filled through the callback given to the sequence, separately from `status.lines`, which
  // records only what is set on the status window directly.
  std::vector<std::string> statusTexts;
  // Must stay below the members its initializer names. Members are built in declaration order and
  // destroyed in reverse, so the fakes exist before the sequence and outlive it.
  StartupSequence sequence{StartupNeighbours{parts, boxes, status,
                                             [this](const std::string& text) { statusTexts.push_back(text); },
                                             cancelFlag, logging, objects, state}};
};

TEST_F(StartupSequenceTest, AFullStartRunsEveryStepInOrderAndRunsOnce) {
  EXPECT_EQ(Start(), StartupOutcome::Started);
  const std::vector<std::string> expected{"HasOutlookBar",
                                          "CreateLanguage",
                                          "ComponentLoads",
                                          "ComponentLoads",
                                          "ComponentLoads",
                                          "ComponentLoads",
                                          "ComponentLoads",
                                          "ComponentLoads",
                                          "CreateCurrentUser",
                                          "VersionText",
                                          "GetNamespace",
                                          "CreateSessionObjects",
                                          "RunScript Quorvel_Startup.vbs",
                                          "CreateOpenItemsRecordset",
                                          "CurrentUserName",
                                          "CdoLogon",
                                          "PropertyPageLoads",
                                          "VerifyCdo",
                                          "CreateGeneral",
                                          "StartFolders",
                                          "LoadRecentItems",
                                          "HookNamespace",
                                          "HookInbox",
                                          "SetupMainMenuBar Inbox - Microsoft Outlook default",
                                          "ExplorerWindows",
                                          "SynchronizeContactsOnStartup",
                                          "HookInspectors",
                                          "RunScript Quorvel_StartupComplete.vbs"};
  // The whole journal is compared, so an added, missing or moved step fails the test. A deliberate
  // change to the start order has to be made in the list above too.
  EXPECT_EQ(parts.journal, expected);
  EXPECT_TRUE(objects.SessionStarted);
  EXPECT_TRUE(sequence.StartAttempted());
  EXPECT_TRUE(sequence.OutlookBarPane());
  EXPECT_TRUE(sequence.PropertyPageAvailable());
  EXPECT_TRUE(sequence.VerifyNonQuorvelFolders());
  EXPECT_EQ(state.VersionText, "8.01.0007");
  EXPECT_EQ(sequence.UserName(), "Jane Doe");
  EXPECT_EQ(statusTexts, (std::vector<std::string>{"Logging on to MAPI Profile for User {Jane Doe}...",
                                                   "Verifying Outlook CDO Version...",
                                                   "Verifying Quorvel Folder Location...",
                                                   "Loading Recent Items List... ",
                                                   "Setting up Quorvel Toolbar... "}));
  EXPECT_FALSE(status.loaded) << "the status window goes when the start is done";
  EXPECT_TRUE(boxes.shown.empty());

  // The journal is emptied so that any step of the second call would show. The status window is
  // put up again because the first start already unloaded it, and without that the unload on the
  // repeated call could not be seen.
  parts.journal.clear();
  status.ShowModeless();
  EXPECT_EQ(Start(), StartupOutcome::AlreadyAttempted);
  EXPECT_TRUE(parts.journal.empty()) << "a second window starts nothing";
  EXPECT_FALSE(status.loaded) << "only the status window still up is unloaded";
}

// No and Prompt are matched without regard to case, and a value that is neither, such as "Later",
// starts like Yes. After every case the setting reads "Yes", so a No or Prompt is used up by the
// start that read it.
TEST_F(StartupSequenceTest, TheRunSettingHoldsForOneStart) {
  struct RunCase {
    const char* run;
    std::int32_t answer;  // to the start prompt; 0 when none is expected
    StartupOutcome outcome;
  };
  for (const RunCase& c : {RunCase{"No", 0, StartupOutcome::Declined}, RunCase{"nO", 0, StartupOutcome::Declined},
                           RunCase{"Prompt", 7, StartupOutcome::Declined},
                           RunCase{"PROMPT", 6, StartupOutcome::Started}, RunCase{"Yes", 0, StartupOutcome::Started},
                           RunCase{"Later", 0, StartupOutcome::Started}}) {
    SCOPED_TRACE(c.run);
    // Parts, boxes, objects and the cancel flag are new for each case. A journal, a box count or a
    // started flag left by the case before would otherwise decide the checks below.
    StartupPartsFake runParts;
    StartupBoxesFake runBoxes;
    runtime::SessionObjects runObjects{Variant::Nothing()};
    bool runCancel = false;
    modQVL::LoggingSwitches runLogging{runObjects, runBoxes, translator, tracer};
    StartupSequence run{StartupNeighbours{runParts, runBoxes, status, [](const std::string&) {}, runCancel,
                                          runLogging, runObjects, state}};
    SetSetting("Run", c.run);
    // For a case with 0 nothing is queued. Should a box appear all the same, it gets the default
    // answer and the count below catches it.
    if (c.answer) runBoxes.answers.push_back(c.answer);
    EXPECT_EQ(run.NewExplorer(Variant("Inbox")), c.outcome);
    EXPECT_EQ(Setting("Run"), "Yes");
    EXPECT_TRUE(run.StartAttempted()) << "a declined start is not tried again";
    // An ASSERT because shown[0] is read next. It leaves the whole test function, so the remaining
    // cases do not run after a failure here.
    ASSERT_EQ(runBoxes.shown.size(), c.answer ? 1u : 0u);
    if (c.answer) {
      EXPECT_EQ(runBoxes.shown[0].prompt, kStartPrompt);
      EXPECT_EQ(runBoxes.shown[0].buttons, win::mb::YesNo | win::mb::Question);
    }
    EXPECT_EQ(runParts.Called("CreateSessionObjects"), c.outcome == StartupOutcome::Started);
    EXPECT_EQ(runObjects.SessionStarted, c.outcome == StartupOutcome::Started);
  }
}

// Yes (6) starts with logging on, No (7) starts without it, and Cancel (2) gives up the start
// altogether. In all three cases the setting is back to "False" afterwards, so the question
// belongs to one start only.
TEST_F(StartupSequenceTest, TheLoggingQuestionDecidesTheSessionsLog) {
  struct LoggingCase {
    std::int32_t answer;
    StartupOutcome outcome;
    bool logging;
  };
  for (const LoggingCase& c : {LoggingCase{6, StartupOutcome::Started, true},
                               LoggingCase{7, StartupOutcome::Started, false},
                               LoggingCase{2, StartupOutcome::LoggingCancelled, false}}) {
    SCOPED_TRACE(c.answer);
    StartupPartsFake logParts;
    StartupBoxesFake logBoxes;
    runtime::SessionObjects logObjects{Variant::Nothing()};
    // Each case needs its own log object: LoggingOn, set by the Yes case, would otherwise still be
    // on when the No case is checked.
    modQVL::ExecutionLog logTracer;
    bool logCancel = false;
    modQVL::LoggingSwitches logSwitches{logObjects, logBoxes, translator, logTracer};
    StartupSequence run{StartupNeighbours{logParts, logBoxes, status, [](const std::string&) {}, logCancel,
                                          logSwitches, logObjects, state}};
    SetSetting("Logging", "True");
    // Written again for each case, since the Yes case deletes it. Whether the file still exists
    // after the start then shows if the old log was discarded: gone for 6, kept for 7 and 2.
    const auto log = env.WriteProgramFile("Quorvel.log", "earlier session\n");
    logBoxes.answers.push_back(c.answer);
    EXPECT_EQ(run.NewExplorer(Variant("Inbox")), c.outcome);
    EXPECT_EQ(Setting("Logging"), "False");
    ASSERT_EQ(logBoxes.shown.size(), 1u);
    EXPECT_EQ(logBoxes.shown[0].buttons, win::mb::YesNoCancel | win::mb::Question);
    EXPECT_EQ(logTracer.LoggingOn, c.logging);
    EXPECT_EQ(std::filesystem::exists(log), !c.logging) << "a logged session starts a fresh log";
    EXPECT_EQ(logParts.Called("CreateSessionObjects"), c.outcome == StartupOutcome::Started);
    // Clears the file that the No and Cancel cases leave. After the Yes case it is already gone,
    // which std::filesystem::remove reports by returning false rather than as an error.
    std::filesystem::remove(log);
  }
}

TEST_F(StartupSequenceTest, TheMarkerFileLogsWithoutAQuestion) {
  // The file is empty because its presence is what counts, not its content. The Logging setting is
  // not touched in this test, so the marker alone turns logging on, and the old log is dropped as
  // it is after a Yes.
  env.WriteProgramFile("logging.txt", "");
  const auto log = env.WriteProgramFile("Quorvel.log", "earlier session\n");
  EXPECT_EQ(Start(), StartupOutcome::Started);
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_TRUE(tracer.LoggingOn);
  EXPECT_TRUE(tracer.IndentLog);
  EXPECT_FALSE(std::filesystem::exists(log));
}

TEST_F(StartupSequenceTest, EveryMissingComponentIsReportedAndNothingStarts) {
  parts.missing = {StartupComponent::Cdo, StartupComponent::Forms};
  EXPECT_EQ(Start(), StartupOutcome::MissingComponent);
  // The CDO box comes before the Forms box because that is the order in which the sequence checks
  // them. The order in which the test lists them has no influence, as `missing` is a set.
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[0].prompt,
            "The required file CDO.dll could not be loaded! This file is required in order for Quorvel to function "
            "correctly.");
  EXPECT_EQ(boxes.shown[1].prompt,
            "The required Microsoft Forms Object Library could not be loaded! This file is required in order for "
            "Quorvel to function correctly.");
  for (const auto& box : boxes.shown) {
    EXPECT_EQ(box.buttons, win::mb::Exclamation);
    EXPECT_EQ(box.title, "Quorvel");
  }
  // All six checks run although two fail, so the user learns of every absent component in one go
  // instead of one per start.
  EXPECT_EQ(std::count(parts.journal.begin(), parts.journal.end(), "ComponentLoads"), 6);
  EXPECT_FALSE(parts.Called("CreateCurrentUser"));
  EXPECT_FALSE(sequence.StartAttempted()) << "the next window tries again";
  EXPECT_FALSE(parts.Called("CloseSession")) << "nothing to close";
}

// Error 429 gets a prompt of its own, the description followed by kRedemptionMissing, with the
// critical icon. Another number gets the general form of source, number and description: 70 gives
// "Redemption\n70\tPermission denied" with a plain OK button.
TEST_F(StartupSequenceTest, ACurrentUserThatCannotBeMadeIsReported) {
  struct UserCase {
    std::int32_t number;
    std::string prompt;
    std::int32_t buttons;
  };
  for (const UserCase& c :
       {UserCase{429, std::string("ActiveX component can't create object") + kRedemptionMissing, win::mb::Critical},
        UserCase{70, "Redemption\n70\tPermission denied", win::mb::OKOnly}}) {
    StartupPartsFake userParts;
    StartupBoxesFake userBoxes;
    bool userCancel = false;
    StartupSequence run{StartupNeighbours{userParts, userBoxes, status, [](const std::string&) {}, userCancel,
                                          logging, objects, state}};
    userParts.currentUserError =
        AutomationError(c.number, "Redemption",
                        c.number == 429 ? "ActiveX component can't create object" : "Permission denied");
    EXPECT_EQ(run.NewExplorer(Variant("Inbox")), StartupOutcome::NoCurrentUser);
    ASSERT_EQ(userBoxes.shown.size(), 1u);
    EXPECT_EQ(userBoxes.shown[0].prompt, c.prompt);
    EXPECT_EQ(userBoxes.shown[0].buttons, c.buttons);
    // As with a missing component, the start does not count as attempted when the current user
    // cannot be made, unlike a failure from the CDO logon onwards.
    EXPECT_FALSE(run.StartAttempted());
    EXPECT_FALSE(userParts.Called("GetNamespace"));
  }
}

TEST_F(StartupSequenceTest, AFailedCdoLogonClosesTheSessionAndIsNotRetried) {
  // Refusing makes the logon return False instead of throwing. That path ends in Closed and runs
  // CloseSession, and it shows no difference between a first and a later window except that the
  // later one is turned away.
  parts.refusing = {"CdoLogon"};
  EXPECT_EQ(Start(), StartupOutcome::Closed);
  EXPECT_TRUE(parts.Called("CloseSession"));
  EXPECT_FALSE(parts.Called("CreateGeneral"));
  EXPECT_FALSE(objects.SessionStarted);
  parts.journal.clear();
  // The logon would now succeed, so the AlreadyAttempted result below comes from the remembered
  // attempt and not from a second refusal.
  parts.refusing.clear();
  EXPECT_EQ(Start(), StartupOutcome::AlreadyAttempted);
  EXPECT_TRUE(parts.journal.empty());
}

TEST_F(StartupSequenceTest, AFailedCdoCheckNamesTheInstalledVersion) {
  // The check throws, yet the outcome is Closed rather than Failed, and the box shows the CDO text
  // with the installed version instead of the error's own description.
  parts.failing = {"VerifyCdo"};
  EXPECT_EQ(Start(), StartupOutcome::Closed);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].prompt,
            "Error Loading CDO Library!\n\nThe version of CDO installed is 1.1. Please ensure that CDO Version 1.21 "
            "is installed. The CDO install libraries are available on your Outlook/Office CD or by re-installing "
            "Quorvel.");
  EXPECT_TRUE(parts.Called("CloseSession"));
  EXPECT_FALSE(parts.Called("CreateGeneral"));
  EXPECT_FALSE(status.loaded);
}

// Two causes lead to the same outcome, NotStarted: a raised cancel flag and a StartFolders that
// answers False. Both come after CreateGeneral, and both close the session and unload the status
// window.
TEST_F(StartupSequenceTest, ACancelOrAFailedFolderStartClosesTheSession) {
  for (bool cancel : {true, false}) {
    SCOPED_TRACE(cancel);
    StartupPartsFake cancelParts;
    StartupStatusFake cancelStatus;
    runtime::SessionObjects cancelObjects{Variant::Nothing()};
    bool flag = false;
    StartupSequence run{StartupNeighbours{cancelParts, boxes, cancelStatus, [](const std::string&) {}, flag,
                                          logging, cancelObjects, state}};
    if (cancel) {
      // Raised before the start begins, yet CreateGeneral still runs: the flag takes effect
      // between that step and StartFolders.
      flag = true;  // pressed while the root folder was reopened
    } else {
      cancelParts.refusing = {"StartFolders"};
    }
    EXPECT_EQ(run.NewExplorer(Variant("Inbox")), StartupOutcome::NotStarted);
    EXPECT_TRUE(cancelParts.Called("CreateGeneral"));
    EXPECT_EQ(cancelParts.Called("StartFolders"), !cancel) << "a cancel starts no session folders";
    EXPECT_TRUE(cancelParts.Called("CloseSession"));
    EXPECT_FALSE(cancelParts.Called("HookInspectors"));
    EXPECT_FALSE(cancelStatus.loaded);
    EXPECT_FALSE(cancelObjects.SessionStarted);
  }
}

// A thrown error takes another way out than a refused step. It is shown as source, number and
// description, the cancel flag is raised and CDO is logged off, but CloseSession is not called.
TEST_F(StartupSequenceTest, AnErrorBeforeTheSessionRunsIsReportedAndEndsTheStart) {
  parts.failing = {"CreateGeneral"};
  EXPECT_EQ(Start(), StartupOutcome::Failed);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].prompt, "Fake CreateGeneral\n440\tCreateGeneral failed");
  EXPECT_EQ(boxes.shown[0].title, "Quorvel");
  EXPECT_TRUE(cancelFlag);
  EXPECT_TRUE(parts.Called("CdoLogoff"));
  EXPECT_FALSE(parts.Called("StartFolders"));
  EXPECT_FALSE(parts.Called("CloseSession"));
  // Checks `visible` and not `loaded`, so hiding the window is enough to pass.
  EXPECT_FALSE(status.visible);
}

TEST_F(StartupSequenceTest, FailuresAfterTheFolderStartLeaveOnlyTheirPartMissing) {
  // The toolbar entry must match the journal text to the letter, which is why the window list and
  // the start below both use the short caption "Inbox". With the default caption this step would
  // not fail at all.
  parts.failing = {"LoadRecentItems", "HookInbox", "SetupMainMenuBar Inbox default", "SynchronizeContactsOnStartup"};
  parts.captions = {"Inbox"};
  EXPECT_EQ(Start("Inbox"), StartupOutcome::Started);
  EXPECT_TRUE(objects.SessionStarted);
  EXPECT_TRUE(parts.Called("HookInspectors"));
  EXPECT_TRUE(parts.Called("RunScript Quorvel_StartupComplete.vbs"));
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(StartupSequenceTest, OtherWindowsWithAnotherCaptionGetTheirToolbars) {
  // The second "Inbox" is skipped along with the first, since windows are compared by caption with
  // the one that started the session. That leaves the default toolbar for Inbox, then Calendar and
  // Contacts in list order.
  parts.captions = {"Inbox", "Calendar", "Inbox", "Contacts"};
  EXPECT_EQ(Start("Inbox"), StartupOutcome::Started);
  std::vector<std::string> bars;
  for (const auto& step : parts.journal)
    if (step.rfind("SetupMainMenuBar", 0) == 0) bars.push_back(step);
  EXPECT_EQ(bars, (std::vector<std::string>{"SetupMainMenuBar Inbox default", "SetupMainMenuBar Calendar",
                                            "SetupMainMenuBar Contacts"}));
}

// A name in the form of an Exchange address, or "UNKNOWN", is replaced by the Windows logon name.
// The first status text already shows "winuser", so the replacement happens before the logon is
// announced.
TEST_F(StartupSequenceTest, AnAddressBookNameGivesWayToTheWindowsLogonName) {
  for (const char* name : {"/o=Org/ou=Site/cn=Recipients/cn=jane", "UNKNOWN"}) {
    StartupPartsFake nameParts;
    nameParts.userName = name;
    bool nameCancel = false;
    std::vector<std::string> texts;
    StartupSequence run{StartupNeighbours{nameParts, boxes, status,
                                          [&texts](const std::string& text) { texts.push_back(text); }, nameCancel,
                                          logging, objects, state}};
    EXPECT_EQ(run.NewExplorer(Variant("Inbox")), StartupOutcome::Started);
    EXPECT_EQ(run.UserName(), "winuser");
    // Stops the test before texts[0] is read from an empty list.
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0], "Logging on to MAPI Profile for User {winuser}...");
  }
}

}  // namespace
}  // namespace qv::session
