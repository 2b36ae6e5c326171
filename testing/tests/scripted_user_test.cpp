#include "testing/scripted_user.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/windows/desktop.h"
#include "platform/windows/event_loop.h"
#include "platform/windows/message_box.h"
#include "platform/windows/window_registry.h"

namespace qv::testing {
namespace {

using win::BoxResult;
namespace mb = win::mb;

class ScriptedUserTest : public ::testing::Test {
 protected:
  std::unique_ptr<win::EventLoop> loop = win::EventLoop::WithVirtualClock();
  win::ScopedCurrent<win::EventLoop> installLoop{*loop};
  win::WindowRegistry& windows = loop->GetDesktop().Windows();
};

struct AnswerCase {
  const char* name;
  std::function<void(ScriptedUser::Expect)> script;
  std::int32_t style;
  std::vector<std::string> captions;
  std::int32_t expected;
};

TEST_F(ScriptedUserTest, AnswersAsScripted) {
  const std::vector<AnswerCase> cases = {
      {"answer code", [](auto e) { e.Answer(BoxResult::No); }, mb::YesNoCancel, {}, 7},
      {"press caption", [](auto e) { e.Press("retry"); }, mb::AbortRetryIgnore, {}, 4},
      {"press renamed button", [](auto e) { e.Press("Snooze"); }, 4643, {"", "", "&Snooze"}, 2},
      {"press default", [](auto e) { e.PressDefault(); }, mb::YesNoCancel | mb::DefaultButton2, {}, 7},
      {"close gives cancel", [](auto e) { e.Close(); }, mb::YesNoCancel, {}, 2},
      {"close OK-only box", [](auto e) { e.Close(); }, mb::OKOnly, {}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedUser user;
    c.script(user.ExpectBox("Link*now?"));
    win::MessageBoxRequest request{"Link these items now?", "Quorvel", c.style, c.captions, 0};
    EXPECT_EQ(win::ShowMessageBox(request), c.expected);
    ASSERT_EQ(user.Boxes().size(), 1u);
    EXPECT_TRUE(user.Boxes()[0].expected);
  }
}

TEST_F(ScriptedUserTest, MatchesByPatternSubstringAndTitle) {
  ScriptedUser user;
  user.ExpectBoxContaining("{Contacts}").Answer(BoxResult::Ignore);
  user.ExpectBox("*").WithTitle("Other*").Answer(BoxResult::OK);
  user.ExpectBox("Save changes?").Answer(BoxResult::Yes);
  EXPECT_EQ(win::ShowMessageBox("Save changes?", mb::YesNo, "Quorvel"), 6);
  EXPECT_EQ(win::ShowMessageBox("The required folder {Contacts} cannot be found!", mb::AbortRetryIgnore, "Quorvel"), 5);
  EXPECT_EQ(win::ShowMessageBox("anything", mb::OKCancel, "Other title"), 1);
  EXPECT_EQ(user.BoxTexts().size(), 3u);
}

TEST_F(ScriptedUserTest, TimesAndAlways) {
  ScriptedUser user;
  user.ExpectBox("Retry?").Times(2).Answer(BoxResult::Retry);
  user.ExpectBox("Tick").Always().Answer(BoxResult::OK);
  EXPECT_EQ(win::ShowMessageBox("Retry?", mb::RetryCancel), 4);
  EXPECT_EQ(win::ShowMessageBox("Retry?", mb::RetryCancel), 4);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(win::ShowMessageBox("Tick", mb::OKOnly), 1);
}

TEST_F(ScriptedUserTest, UnexpectedBoxFailsTheTestAndPressesTheDefault) {
  ScriptedUser user;
  std::int32_t result = 0;
  EXPECT_NONFATAL_FAILURE(result = win::ShowMessageBox("Delete everything?", mb::YesNo | mb::DefaultButton2, "Q"),
                          "Unexpected message box \"Delete everything?\"");
  EXPECT_EQ(result, 7);
  ASSERT_EQ(user.Boxes().size(), 1u);
  EXPECT_FALSE(user.Boxes()[0].expected);
}

TEST_F(ScriptedUserTest, ExhaustedExpectationDoesNotMatchAgain) {
  ScriptedUser user;
  user.ExpectBox("Once").Answer(BoxResult::Cancel);
  EXPECT_EQ(win::ShowMessageBox("Once", mb::OKCancel), 2);
  EXPECT_NONFATAL_FAILURE(win::ShowMessageBox("Once", mb::OKCancel), "Unexpected message box \"Once\"");
}

TEST_F(ScriptedUserTest, UnmetExpectationFailsWhenTheUserGoesAway) {
  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedUser user;
        user.ExpectBox("Never shown*").Answer(BoxResult::OK);
      },
      "Expected message box like \"Never shown*\" was not shown");
}

TEST_F(ScriptedUserTest, AnswerTheBoxDoesNotHaveFails) {
  ScriptedUser user;
  user.ExpectBox("x").Answer(BoxResult::Yes);
  user.ExpectBox("y").Press("Maybe");
  user.ExpectBox("z").Close();
  std::int32_t r1 = 0, r2 = 0, r3 = 0;
  EXPECT_NONFATAL_FAILURE(r1 = win::ShowMessageBox("x", mb::OKCancel), "has no such button");
  EXPECT_NONFATAL_FAILURE(r2 = win::ShowMessageBox("y", mb::YesNo | mb::DefaultButton2), "has no such button");
  EXPECT_NONFATAL_FAILURE(r3 = win::ShowMessageBox("z", mb::YesNo), "cannot be closed");
  EXPECT_EQ(r1, 1);
  EXPECT_EQ(r2, 7);
  EXPECT_EQ(r3, 6);
}

TEST_F(ScriptedUserTest, WhileUpRunsWithTheBoxShowing) {
  ScriptedUser user;
  int ticks = 0;
  loop->SetTimer(1000, [&](win::EventLoop::TimerId) { ++ticks; });
  bool boxWasUp = false;
  user.ExpectBox("Wait").WhileUp([&] {
        boxWasUp = windows.FindWindow(win::kDialogClass, "Quorvel") != 0;
        loop->Advance(3000);  // timers run inside the box's modal loop
      })
      .Answer(BoxResult::OK);
  win::ShowMessageBox("Wait", mb::OKOnly, "Quorvel");
  EXPECT_TRUE(boxWasUp);
  EXPECT_EQ(ticks, 3);
}

TEST_F(ScriptedUserTest, DialogsAnsweredFromTheScript) {
  ScriptedUser user;
  user.ExpectInputBox("Name?").Enter("Smith");
  user.ExpectInputBox("Other?").Cancel();
  user.ExpectFileDialog("Select Database File").Choose({"/data/x.mdb"});
  user.ExpectFolderPicker("Select A Directory").ChooseFolder("/home/u/out");
  win::PrintDialogResult printer;
  printer.printerName = "Laser 2";
  user.ExpectPrintDialog().ChoosePrinter(printer);

  EXPECT_EQ(win::InputBox({"Name?", "Quorvel", ""}), "Smith");
  EXPECT_FALSE(win::InputBox({"Other?", "Quorvel", "x"}).has_value());
  win::FileDialogRequest open;
  open.title = "Select Database File";
  open.filter = "Access Database (*.MDB)|*.MDB";
  auto chosen = win::ShowFileDialog(open);
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(chosen->files, std::vector<std::string>{"/data/x.mdb"});
  EXPECT_EQ(win::BrowseForFolder({"Select A Directory", "/home/u", 0}), "/home/u/out");
  auto printed = win::ShowPrintDialog({});
  ASSERT_TRUE(printed.has_value());
  EXPECT_EQ(printed->printerName, "Laser 2");
}

TEST_F(ScriptedUserTest, AnswersColourFontAndPageSetupDialogs) {
  ScriptedUser user;
  std::array<std::int32_t, 16> mine{};
  mine[3] = 0x00FF00;
  user.ExpectColorDialog().ChooseColor(0x0000FF);
  user.ExpectColorDialog().ChooseColor(0xFF0000, mine);
  user.ExpectColorDialog().Cancel();
  win::FontChoice arial{"Arial", 140, 700, true, false, false, 0};
  user.ExpectFontDialog().ChooseFont(arial);
  win::PageSetupResult page;
  page.orientation = 2;
  user.ExpectPageSetupDialog().ChoosePageSetup(page);
  user.ExpectFileDialog().Choose({"/data/x.mdb"}).TickReadOnly();

  win::ColorDialogRequest color;
  color.customColors[0] = 7;
  auto first = win::ShowColorDialog(color);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->color, 0x0000FF);
  EXPECT_EQ(first->customColors[0], 7) << "custom colours unchanged unless the script says";
  EXPECT_EQ(win::ShowColorDialog(color)->customColors, mine);
  EXPECT_FALSE(win::ShowColorDialog(color).has_value());
  EXPECT_EQ(win::ShowFontDialog({}), arial);
  EXPECT_EQ(win::ShowPageSetupDialog({})->orientation, 2);
  EXPECT_TRUE(win::ShowFileDialog({})->readOnly);
}

TEST_F(ScriptedUserTest, UnexpectedDialogIsCancelledAndFails) {
  ScriptedUser user;
  std::optional<std::string> folder = "unchanged";
  EXPECT_NONFATAL_FAILURE(folder = win::BrowseForFolder({"Pick", "", 0}), "Unexpected folder picker \"Pick\"");
  EXPECT_FALSE(folder.has_value());
}

TEST_F(ScriptedUserTest, ActsAtTheGivenPump) {
  ScriptedUser user;
  std::vector<std::uint64_t> pressedAt;
  loop->DoEvents();  // pump 1 already happened: counting starts from now
  user.AtPump(2, [&] { pressedAt.push_back(loop->PumpCount()); });
  user.AtPump(1, [&] { pressedAt.push_back(loop->PumpCount()); });
  for (int i = 0; i < 4; ++i) loop->DoEvents();
  EXPECT_EQ(pressedAt, (std::vector<std::uint64_t>{2, 3}));
}

TEST_F(ScriptedUserTest, ActionForAPumpThatNeverComesFails) {
  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedUser user;
        user.AtPump(5, [] {});
        loop->DoEvents();
      },
      "never ran");
  // The hook went with the user: later passes run nothing of it.
  EXPECT_TRUE(loop->DoEvents());
}

TEST_F(ScriptedUserTest, InstallsAndRestoresThePresenter) {
  win::Presenter* before = &win::CurrentPresenter();
  {
    ScriptedUser user;
    EXPECT_EQ(&win::CurrentPresenter(), &user);
  }
  EXPECT_EQ(&win::CurrentPresenter(), before);
}

}  // namespace
}  // namespace qv::testing
