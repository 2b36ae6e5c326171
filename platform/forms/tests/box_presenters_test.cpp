// The message-box presenters: the console one of the program's line mode and
// the headless one of the tests (on its own, without GoogleTest's handler).
#include <sstream>

#include <gtest/gtest.h>

#include "platform/forms/console_box_presenter.h"
#include "platform/forms/headless_box_presenter.h"
#include "platform/windows/event_loop.h"
#include "platform/windows/message_box.h"
#include "platform/windows/presenter.h"

namespace qv::forms {
namespace {

using win::BoxResult;
namespace mb = win::mb;

// The name becomes part of the GoogleTest name, so it has to be unique and made of letters, digits
// or underscores. The input is all the presenter can read: once its lines are used up, the box
// meets the end of the stream.
struct ConsoleBoxCase {
  const char* name;
  std::string input;
  std::int32_t style;
  BoxResult expected;
};

class ConsoleBoxTest : public ::testing::TestWithParam<ConsoleBoxCase> {};

TEST_P(ConsoleBoxTest, AnswersFromTheNextLine) {
  const ConsoleBoxCase& c = GetParam();
  std::istringstream in(c.input);
  std::ostringstream out;
  // The last argument turns off the echo of answers; the dialog test below passes true and looks
  // for its answer in the output.
  ConsolePresenter console(in, out, false);
  win::MessageBoxRequest box;
  box.text = "Save the changes?";
  box.title = "Quorvel";
  box.style = c.style;
  EXPECT_EQ(console.ShowMessageBox(box), static_cast<std::int32_t>(c.expected));
  EXPECT_NE(out.str().find("[box: Quorvel] Save the changes?"), std::string::npos) << out.str();
}

// Buttons are numbered from 1 in the order they stand in the style: for YesNoCancel, 2 is No and 3
// is Cancel. With YesNo, 9 names no button, so reading goes on to "yes". At the end of input the
// answer is Cancel if the box has it and OK on an OK-only box; a YesNo box has neither and falls
// back to its default button, here the second, No.
INSTANTIATE_TEST_SUITE_P(
    Answers, ConsoleBoxTest,
    ::testing::Values(ConsoleBoxCase{"ByNumber", "2\n", mb::YesNoCancel, BoxResult::No},
                      ConsoleBoxCase{"ByCaptionAnyCase", "cANCEL\n", mb::YesNoCancel, BoxResult::Cancel},
                      ConsoleBoxCase{"EmptyLineIsTheDefault", "\n", mb::YesNo | mb::DefaultButton2, BoxResult::No},
                      ConsoleBoxCase{"NonsenseThenAnAnswer", "maybe\n9\nyes\n", mb::YesNo, BoxResult::Yes},
                      ConsoleBoxCase{"EndOfInputClosesTheBox", "", mb::YesNoCancel, BoxResult::Cancel},
                      ConsoleBoxCase{"EndOfInputOnAnOkBox", "", mb::OKOnly, BoxResult::OK},
                      ConsoleBoxCase{"EndOfInputWhereNoCloseBox", "", mb::YesNo | mb::DefaultButton2, BoxResult::No},
                      ConsoleBoxCase{"ACommentLineIsNoAnswer", "# asked first\nno\n", mb::YesNo, BoxResult::No},
                      ConsoleBoxCase{"ACommentAfterTheAnswer", "Yes    # saves them\n", mb::YesNo, BoxResult::Yes},
                      ConsoleBoxCase{"ANumberWithACommentAfterIt", " 3 # cancels\n", mb::YesNoCancel,
                                     BoxResult::Cancel}),
    [](const ::testing::TestParamInfo<ConsoleBoxCase>& param) { return param.param.name; });

TEST(ConsolePresenterTest, DialogsTakeALineAndCancelAtTheEnd) {
  // The calls below use these lines strictly in order. "=" accepts the offered "Smith", the path
  // answers the file dialog and "cancel" the folder dialog, so the print dialog meets the end of
  // input and also returns no value.
  std::istringstream in("=\n/tmp/report.txt\ncancel\n");
  std::ostringstream out;
  ConsolePresenter console(in, out, true);
  EXPECT_EQ(console.InputBox({"Name?", "Quorvel", "Smith"}), std::optional<std::string>("Smith"));
  auto file = console.ShowFileDialog({});
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(file->files, std::vector<std::string>{"/tmp/report.txt"});
  EXPECT_FALSE(console.BrowseForFolder({"Pick", "", 0}).has_value());
  EXPECT_FALSE(console.ShowPrintDialog({}).has_value()) << "nothing left to read";
  EXPECT_NE(out.str().find("/tmp/report.txt\n"), std::string::npos) << "answers are echoed";
}

TEST(ConsolePresenterTest, ColourFontAndPageSetupTakeALine) {
  // One line goes to each dialog except the second colour dialog, which takes two because "some
  // colour" is refused before 255. Adding or dropping a line shifts every later answer.
  std::istringstream in("#FF8000\nsome colour\n255\nArial, 14, bold\nTimes\n\ncancel\n");
  std::ostringstream out;
  ConsolePresenter console(in, out, false);
  EXPECT_EQ(console.ShowColorDialog({})->color, 0x0080FF) << "#RRGGBB is red first; the value has red low";
  EXPECT_EQ(console.ShowColorDialog({})->color, 255) << "a line that is no colour is asked again";
  win::FontDialogRequest font;
  font.font = {"Tahoma", 80, 400, false, false, false, 0};
  // Sizes are held in tenths of a point, so 14 becomes 140, and "bold" raises the weight from 400
  // to 700.
  EXPECT_EQ(console.ShowFontDialog(font), (win::FontChoice{"Arial", 140, 700, false, false, false, 0}));
  EXPECT_EQ(console.ShowFontDialog(font)->pointSizeTenths, 80) << "the size is kept when not given";
  EXPECT_EQ(console.ShowPageSetupDialog({})->printerName, "") << "an empty line: the default printer";
  EXPECT_FALSE(console.ShowPageSetupDialog({}).has_value());
}

class HeadlessPresenterTest : public ::testing::Test {
 protected:
  // The loop has to be declared before the scope that installs it: members are built in this order
  // and destroyed in reverse, so the loop outlives its installation.
  std::unique_ptr<win::EventLoop> loop = win::EventLoop::WithVirtualClock();
  win::ScopedCurrent<win::EventLoop> installLoop{*loop};
};

TEST_F(HeadlessPresenterTest, WithoutAHandlerFailuresAreKeptAndTheCodeGoesOn) {
  HeadlessPresenter user;
  user.SetFailureHandler(nullptr);
  // The text is a Like pattern, where * stands for any run of characters, so it covers "Delete 3
  // items?".
  user.ExpectBox("Delete*").Press("&Yes");
  EXPECT_EQ(win::ShowMessageBox("Delete 3 items?", mb::YesNo), static_cast<std::int32_t>(BoxResult::Yes));
  // The only expectation was used up by the first box, so this one is recorded as a failure and
  // still gets an answer, OK.
  EXPECT_EQ(win::ShowMessageBox("Surprise", mb::OKCancel), static_cast<std::int32_t>(BoxResult::OK));
  ASSERT_EQ(user.Failures().size(), 1u);
  EXPECT_NE(user.Failures()[0].find("Unexpected message box \"Surprise\""), std::string::npos) << user.Failures()[0];
  user.ExpectInputBox("Never asked*");
  user.Verify();
  ASSERT_EQ(user.Failures().size(), 2u);
  EXPECT_NE(user.Failures()[1].find("was not shown"), std::string::npos) << user.Failures()[1];
}

TEST_F(HeadlessPresenterTest, TheHandlerHearsEachFailure) {
  // The list is declared outside the block because the handler holds it by reference and is called
  // once more while the presenter is being destroyed.
  std::vector<std::string> heard;
  {
    HeadlessPresenter user;
    user.SetFailureHandler([&](const std::string& message) { heard.push_back(message); });
    user.ExpectBox("[").Answer(BoxResult::OK);  // a malformed Like pattern is the script's mistake
    win::ShowMessageBox("Anything", mb::OKOnly);
  }
  // Only the first and last messages are pinned down, so the presenter may report others in
  // between.
  ASSERT_GE(heard.size(), 2u);
  EXPECT_NE(heard[0].find("Bad Like pattern"), std::string::npos) << heard[0];
  EXPECT_NE(heard.back().find("was not shown"), std::string::npos) << "checked when the user goes away";
}

}  // namespace
}  // namespace qv::forms
