// clsProcesses and modWord: finding processes by executable name, ending
// only what this program started (after asking), and the bar "Quorvel" in
// Word's normal template.
#include <algorithm>

#include "addin/runtime/process_list.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "addin/runtime/word_control.h"
#include "platform/automation/error.h"
#include "platform/automation/progid.h"
#include "platform/office/button.h"
#include "platform/office/word.h"
#include "platform/windows/processes.h"

namespace qv::runtime::test {
namespace {

// Only the last part, WINWORD.EXE, counts in look-ups; the folders are there to show that they are
// dropped.
constexpr const char* kWordPath = "C:\\Program Files\\Microsoft Office\\Office11\\WINWORD.EXE";

class ProcessesTest : public RuntimeTest {
 protected:
  // Shared by the test and the objects under test: a process noted here counts as started by this
  // program, and one merely started in the table counts as the user's.
  StartedProcesses started;
  // The machine's process table itself, not a copy, so what the code under test starts or ends
  // shows up here at once.
  win::Processes& table = env.Processes();

  // Starts a process and notes it as this program's own. For kWordPath the noted name is
  // "WINWORD.EXE", the part after the last backslash.
  std::int32_t StartOurs(const std::string& path) {
    const std::int32_t id = table.Start(path);
    const std::size_t cut = path.find_last_of('\\');
    // A path without a backslash gives npos, and npos + 1 wraps to 0, so the whole path is noted.
    started.Note(id, path.substr(cut + 1));
    return id;
  }
};

TEST_F(ProcessesTest, VersionFollowsThePlatformNumber) {
  struct VersionCase {
    std::int32_t platform;
    const char* text;
  };
  for (const VersionCase& c : {VersionCase{1, "Windows 95/98"}, VersionCase{2, "Windows NT/2000"}, VersionCase{3, ""}}) {
    env.Machine().SetPlatformId(c.platform);
    clsProcesses processes(started);
    // Moves the machine to another platform after construction (1 becomes 2, while 2 and 3 become
    // 1), so a number read late would differ from the expected one.
    env.Machine().SetPlatformId(c.platform == 1 ? 2 : 1);
    EXPECT_EQ(processes.VersionNumber(), c.platform) << "read once, when made";
    EXPECT_EQ(processes.VersionString(), c.text);
  }
}

TEST_F(ProcessesTest, LookupIgnoresCaseButNotFolders) {
  // Listed before Word, so a look-up that just takes the first process fails.
  table.Start("C:\\Program Files\\Microsoft Office\\OUTLOOK.EXE");
  const std::int32_t word = table.Start(kWordPath);
  // A second Word with another id: the look-up must return the first of the two.
  table.Start(kWordPath);
  struct LookupCase {
    const char* name;
    bool found;
  };
  // The two platforms list processes in different ways, and the matching must come out the same on
  // both.
  for (std::int32_t platform : {1, 2}) {
    env.Machine().SetPlatformId(platform);
    clsProcesses processes(started);
    // The whole file name has to match apart from case: a name with a folder in front or without
    // ".exe" finds nothing and gives -1.
    for (const LookupCase& c : {LookupCase{"winword.exe", true}, LookupCase{"WINWORD.EXE", true},
                                LookupCase{"WinWord.Exe", true}, LookupCase{"C:\\x\\winword.exe", false},
                                LookupCase{"winword", false}, LookupCase{"excel.exe", false}}) {
      EXPECT_EQ(processes.GetProcessID(c.name), c.found ? word : -1) << c.name << " on platform " << platform;
    }
  }
  clsProcesses processes(started);
  EXPECT_TRUE(processes.ProcessList().empty()) << "no list before the first lookup";
  // The name matches nothing, yet the list is filled with all three processes.
  processes.GetProcessID("none.exe");
  ASSERT_EQ(processes.ProcessList().size(), 3u);
  // The id is padded with blanks to 20 characters before the name: a four-digit id is followed by
  // 16 blanks. Index 1 is the first Word, after Outlook.
  EXPECT_EQ(processes.ProcessList()[1], std::to_string(word) + std::string(20 - std::to_string(word).size(), ' ') +
                                            "WINWORD.EXE")
      << "the list of the last lookup";
}

TEST_F(ProcessesTest, AProcessThatCannotBeOpenedIsFoundOnlyBySnapshot) {
  // The false makes this a process that refuses to be opened, as a system process does.
  const std::int32_t hidden = table.Start("C:\\Windows\\System32\\winlogon.exe", false);
  // On platform 2 a process must be opened to learn its name, so one that refuses stays unknown;
  // platform 1 reads names from a snapshot and needs no such rights.
  env.Machine().SetPlatformId(2);
  EXPECT_EQ(clsProcesses(started).GetProcessID("winlogon.exe"), -1) << "query and read rights refused";
  env.Machine().SetPlatformId(1);
  EXPECT_EQ(clsProcesses(started).GetProcessID("winlogon.exe"), hidden) << "a snapshot lists it";
}

TEST_F(ProcessesTest, AListThatCannotBeBuiltRaisesAndIsKept) {
  table.Start(kWordPath);
  table.SetUnreadable(true);
  clsProcesses processes(started);
  // Caught by hand because the error number is checked too; ADD_FAILURE reports the case where
  // nothing is raised.
  try {
    processes.GetProcessID("winword.exe");
    ADD_FAILURE() << "the failure reaches the caller";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), 7);
  }
  // The error is kept in the object as well as raised, so a caller that passed over it can still
  // ask what went wrong.
  EXPECT_EQ(processes.LastError().number, 7);
  EXPECT_FALSE(processes.LastError().description.empty());
}

TEST_F(ProcessesTest, KillProcessEndsOnlyWhatThisProgramStarted) {
  const std::int32_t users = table.Start(kWordPath);
  const std::int32_t ours = StartOurs(kWordPath);
  const std::int32_t stubborn = StartOurs(kWordPath);
  // Noted as this program's own, so the request to end it is made, but it fails.
  table.SetRefusesEnd(stubborn, true);
  clsProcesses processes(started);
  struct KillCase {
    const char* what;
    std::int32_t id;
    bool ended;
  };
  // The order matters: "gone already" uses the same id as the case before it, which has just ended
  // that process.
  for (const KillCase& c : {KillCase{"the user's own", users, false}, KillCase{"no such id", 4, false},
                            KillCase{"one it started", ours, true}, KillCase{"gone already", ours, false},
                            KillCase{"one that refuses", stubborn, false}}) {
    EXPECT_EQ(processes.KillProcess(c.id), c.ended) << c.what;
  }
  EXPECT_TRUE(table.Find(users).has_value());
  // Five calls lead to two requests. The user's Word, the unknown id and the process already gone
  // are turned down before Windows is asked.
  ASSERT_EQ(table.EndRequests().size(), 2u) << "Windows was asked only about the processes it started";
  EXPECT_EQ(table.EndRequests()[0].id, ours);
  EXPECT_EQ(table.EndRequests()[1].id, stubborn);
}

// ----- modWord -----

class WordControlTest : public ProcessesTest {
 protected:
  std::shared_ptr<office::WordInstallation> word = std::make_shared<office::WordInstallation>();
  // Must follow word, whose Install it calls. While this is held Word can be created; resetting it
  // makes Word look uninstalled.
  std::unique_ptr<ScopedProgId> installed = word->Install();
  // Stands for the mail client's Application: its CreateObject passes the program id on, so the
  // control gets its Word from the installation above.
  FakePtr outlook = [] {
    auto app = FakeObject::Make("Application");
    app->WithGetter("CreateObject", [](Args& a) { return Variant(CreateObject(a[0].ToString())); });
    return app;
  }();
  // The lambda sets Application before the control receives the session objects. outlook has to be
  // declared earlier, because members are initialised in the order of declaration.
  modWord::WordControl control{[this]() -> SessionObjects& {
                                 objects.Application = Variant(outlook);
                                 return objects;
                               }(),
                               translator, boxes, started, tracer};

  // Ids of every Word in the table, whoever started it, in the table's order; tests rely on an
  // earlier Word coming first.
  std::vector<std::int32_t> WordIds() const {
    std::vector<std::int32_t> ids;
    for (const auto& p : table.List()) {
      if (EqualsNoCase(p.name, "WINWORD.EXE")) ids.push_back(p.id);
    }
    return ids;
  }
  std::vector<std::string> SavedBars() const { return office::WordInstallation::SavedBarNames(*word->NormalTemplate()); }
  // Null unless the template holds exactly one bar whose first control is a button, so a duplicate
  // bar also fails the tests that assert on it.
  std::shared_ptr<office::CommandBarButton> SavedButton() const {
    const auto& bars = word->NormalTemplate()->savedBars;
    if (bars.size() != 1 || bars[0]->AllControls().empty()) return nullptr;
    return std::dynamic_pointer_cast<office::CommandBarButton>(bars[0]->AllControls()[0]);
  }
};

TEST_F(WordControlTest, IsWordRunningSeesAnyWordAndCountsAFailedLookupAsRunning) {
  EXPECT_FALSE(control.IsWordRunning());
  table.Start(kWordPath);
  EXPECT_TRUE(control.IsWordRunning());
  table.SetUnreadable(true);
  // Unlike GetProcessID, which raises here, IsWordRunning answers true: when in doubt, a Word is
  // assumed to be there.
  EXPECT_TRUE(control.IsWordRunning());
  table.SetUnreadable(false);
}

TEST_F(WordControlTest, KillWordWithNoWordOfOursAsksNothingAndEndsNothing) {
  EXPECT_TRUE(control.KillWord()) << "no Word running: returns at once";
  const std::int32_t users = table.Start(kWordPath);
  EXPECT_TRUE(control.KillWord()) << "the user's own Word is not this program's to end";
  // With only the user's Word running KillWord reports true but CloseWord false, so the two
  // results are not interchangeable.
  EXPECT_FALSE(control.CloseWord());
  EXPECT_TRUE(table.Find(users).has_value());
  EXPECT_TRUE(table.EndRequests().empty());
  EXPECT_TRUE(env.User().Boxes().empty()) << "nothing to ask";
}

TEST_F(WordControlTest, KillWordAsksBeforeEndingAWordItStarted) {
  struct AskCase {
    win::BoxResult answer;
    bool ended;
  };
  for (const AskCase& c : {AskCase{win::BoxResult::No, false}, AskCase{win::BoxResult::Yes, true}}) {
    const std::int32_t ours = StartOurs(kWordPath);
    env.User().ExpectBox(modWord::kEndWordQuestion).WithTitle("Quorvel").Answer(c.answer);
    // Answering No leaves the process alone and makes KillWord return false.
    EXPECT_EQ(control.KillWord(), c.ended);
    EXPECT_EQ(table.Find(ours).has_value(), !c.ended);
    env.User().Verify();
    // Takes away the Word that survived the No, so the next round again starts with a single one.
    // Exit is the process leaving by itself, not a request to end it.
    if (!c.ended) table.Exit(ours);
  }
}

TEST_F(WordControlTest, KillWordGivesUpOnAWordThatWillNotEnd) {
  const std::int32_t ours = StartOurs(kWordPath);
  table.SetRefusesEnd(ours, true);
  // Only one answer is prepared, although several rounds follow.
  env.User().ExpectBox(modWord::kEndWordQuestion).Answer(win::BoxResult::Yes);
  EXPECT_FALSE(control.KillWord()) << "the loop ends at its limit";
  // Each round makes one request, so the count shows that the loop runs to its limit and no
  // further.
  EXPECT_EQ(table.EndRequests().size(), static_cast<std::size_t>(modWord::kKillWordRounds));
  EXPECT_EQ(env.User().Boxes().size(), 1u) << "asked once, not once a round";
}

TEST_F(WordControlTest, KillOutlookNeverEndsTheMailClient) {
  EXPECT_FALSE(control.KillOutlook()) << "no Outlook.exe at all";
  // Started in the table without being noted, so it is not this program's to end; the result stays
  // false whether or not the client runs.
  const std::int32_t client = table.Start("C:\\Program Files\\Microsoft Office\\Office11\\OUTLOOK.EXE");
  EXPECT_FALSE(control.KillOutlook());
  EXPECT_TRUE(table.Find(client).has_value());
  EXPECT_TRUE(table.EndRequests().empty());
  EXPECT_TRUE(env.User().Boxes().empty());
}

TEST_F(WordControlTest, AddWordToolbarTwiceLeavesOneLabelledBar) {
  // Only the button's label is translated. The bar's name and the button's Tag must keep their
  // fixed texts, since the second run has to find the same bar again.
  translator.translate = [](const std::string& text) { return text == "Quorvel Links" ? "Liens Quorvel" : text; };
  control.AddWordToolbar();
  control.AddWordToolbar();
  EXPECT_EQ(SavedBars(), std::vector<std::string>{"Quorvel"});
  // One save for each run, including the one that only re-labels.
  EXPECT_EQ(word->NormalTemplate()->saves, 2);
  const auto& bar = word->NormalTemplate()->savedBars.at(0);
  EXPECT_TRUE(bar->Visible());
  EXPECT_EQ(bar->Position(), 1);
  ASSERT_EQ(bar->AllControls().size(), 1u) << "the second run re-labels the first control";
  auto button = SavedButton();
  ASSERT_TRUE(button);
  EXPECT_EQ(button->Caption(), "Liens Quorvel");
  EXPECT_EQ(button->Tag(), "QV Link to");
  EXPECT_EQ(button->Style(), 3);
  EXPECT_TRUE(button->Visible());
  EXPECT_TRUE(WordIds().empty()) << "each run quits its Word";
  EXPECT_TRUE(control.IsWordToolbarPresent());
  // Takes the bar out of the saved template, so the next check, which starts Word anew, no longer
  // finds it.
  control.RemoveWordToolbar();
  EXPECT_TRUE(SavedBars().empty());
  EXPECT_FALSE(control.IsWordToolbarPresent());
  EXPECT_TRUE(env.User().Boxes().empty()) << "the Words it started had quit: nothing to ask";
}

TEST_F(WordControlTest, ABarWithoutControlsIsStillShownAndSaved) {
  // A bar of the right name that has lost its button.
  auto empty = std::make_shared<office::CommandBar>("Quorvel", false, 0, 1, false);
  word->NormalTemplate()->savedBars.push_back(empty);
  control.AddWordToolbar();
  ASSERT_EQ(SavedBars(), std::vector<std::string>{"Quorvel"});
  // The missing button is not put back: a bar that exists is only shown and saved.
  EXPECT_TRUE(word->NormalTemplate()->savedBars[0]->AllControls().empty());
  EXPECT_TRUE(word->NormalTemplate()->savedBars[0]->Visible());
  EXPECT_EQ(word->NormalTemplate()->saves, 1);
}

TEST_F(WordControlTest, TheButtonFaceComesFromTheProgramFolderThroughTheClipboard) {
  env.Clipboard().SetText("the user's text");
  control.AddWordToolbar();
  ASSERT_TRUE(SavedButton());
  EXPECT_FALSE(SavedButton()->FacePicture().has_value()) << "no QVabout.bmp: the face is left alone";
  // The same count of formats as the text alone gives, so nothing was added to or taken from the
  // clipboard.
  EXPECT_EQ(env.Clipboard().Formats().size(), 3u) << "and the clipboard is not touched";

  // The start of a bitmap file, 26 bytes long: the width begins at offset 18 and the height at
  // offset 22, low byte first. Setting these two bytes gives 16 by 15, the size checked below.
  std::string bitmap = "BM" + std::string(24, '\0');
  bitmap[18] = 16;
  bitmap[22] = 15;
  env.WriteProgramFile("QVabout.bmp", bitmap);
  // The bar exists by now, so this also shows that the face is set on a button left by an earlier
  // run.
  control.AddWordToolbar();
  ASSERT_TRUE(SavedButton());
  ASSERT_TRUE(SavedButton()->FacePicture().has_value());
  EXPECT_EQ(SavedButton()->FacePicture()->width, 16);
  EXPECT_EQ(SavedButton()->FacePicture()->height, 15);
  EXPECT_EQ(env.Clipboard().GetText(), "the user's text") << "the user's clipboard is put back";
  // The picture travelled through the clipboard and must not stay there beside the restored text.
  EXPECT_FALSE(env.Clipboard().GetPicture().has_value());
}

TEST_F(WordControlTest, WithoutANormalTemplateWordIsStartedAndQuitOnly) {
  word->Templates().clear();
  // The only template left is not the normal one, so there is nowhere to put the bar, and this one
  // must stay unsaved.
  word->AddTemplate("Letter.dot");
  control.AddWordToolbar();
  EXPECT_EQ(word->ApplicationsStarted(), 1);
  EXPECT_TRUE(WordIds().empty());
  EXPECT_EQ(word->Templates()[0]->saves, 0);
  EXPECT_FALSE(control.IsWordToolbarPresent());
}

// A name that raises when read counts as a match, so the search stops at that template and puts
// the bar there. Letter.dot comes first but has a readable name, so it is passed over.
TEST_F(WordControlTest, ATemplateWhoseNameCannotBeReadIsTaken) {
  word->Templates().clear();
  word->AddTemplate("Letter.dot");
  auto damaged = word->AddTemplate("Broken.dot");
  damaged->nameUnreadable = true;
  control.AddWordToolbar();
  EXPECT_EQ(damaged->saves, 1);
  EXPECT_EQ(word->Templates()[0]->saves, 0);
}

TEST_F(WordControlTest, AddWordToolbarLeavesTheUsersWordRunning) {
  const std::int32_t users = table.Start(kWordPath);
  control.AddWordToolbar();
  EXPECT_EQ(SavedBars(), std::vector<std::string>{"Quorvel"});
  // The control starts a second Word for the work and quits that one; only the user's id remains.
  EXPECT_EQ(WordIds(), std::vector<std::int32_t>{users});
  EXPECT_TRUE(table.EndRequests().empty());
}

TEST_F(WordControlTest, IsWordToolbarPresentEndsALeftoverWordOnlyWhenNoneRanBefore) {
  // A Word told to quit now stays in the process table, which leaves something for the control to
  // clean up.
  word->SetHangsOnQuit(true);
  const std::int32_t users = table.Start(kWordPath);
  EXPECT_FALSE(control.IsWordToolbarPresent());
  // The leftover Word is this program's own, yet it stays and no question is asked, because a Word
  // was already running before the check.
  ASSERT_EQ(WordIds().size(), 2u) << "Word ran before: nothing is ended";
  EXPECT_EQ(WordIds()[0], users);
  table.Exit(users);
  // With the user's Word gone, the leftover is now first in the list. Both must go, or the second
  // half would again find a Word running beforehand.
  table.Exit(WordIds()[0]);

  env.User().ExpectBox(modWord::kEndWordQuestion).Answer(win::BoxResult::Yes);
  // Still false, because the template has no bar; the result says nothing about the Word that was
  // ended.
  EXPECT_FALSE(control.IsWordToolbarPresent());
  EXPECT_TRUE(WordIds().empty()) << "the Word it started and could not quit is ended once the user agrees";
}

TEST_F(WordControlTest, IsWordInstalledStartsAndQuitsWord) {
  EXPECT_TRUE(control.IsWordInstalled());
  EXPECT_TRUE(WordIds().empty());
  // From here on Word cannot be created, so each call below has to cope with that failure without
  // raising it.
  installed.reset();
  EXPECT_FALSE(control.IsWordInstalled());
  EXPECT_FALSE(control.IsWordToolbarPresent());
  control.AddWordToolbar();  // passes over every step
  // The one start is from the first IsWordInstalled; the later calls never got as far as a running
  // Word.
  EXPECT_EQ(word->ApplicationsStarted(), 1);
}

TEST_F(WordControlTest, TheProceduresTraceUnderModWord) {
  tracer.LoggingOn = true;
  control.IsWordInstalled();
  const auto lines = LogLines();
  auto traced = [&](const std::string& step) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
      // The length is checked before the comparison: for a line shorter than the step the
      // subtraction would wrap, and compare would throw out_of_range. The step has to be the end
      // of the line, not just occur in it.
      return line.find("modWord") != std::string::npos && line.find("IsWordInstalled") != std::string::npos &&
             line.size() >= step.size() && line.compare(line.size() - step.size(), step.size(), step) == 0;
    });
  };
  EXPECT_TRUE(traced("Initialize"));
  EXPECT_TRUE(traced("Terminate"));
  tracer.LoggingOn = false;
}

}  // namespace
}  // namespace qv::runtime::test
