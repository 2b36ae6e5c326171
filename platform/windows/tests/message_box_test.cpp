/*
 * Checks how a style number and custom captions become buttons, a default and a close result, and
 * how ShowMessageBox takes a request to the installed presenter and brings its answer back. The
 * fixture installs an event loop and a presenter that records each request together with the
 * foreground window at that moment, while the box is still up. After the call, the tests compare
 * those notes with the window registry, where the box must be gone. The remaining tests cover
 * dialogs with no presenter installed and the splitting of file dialog filters.
 */
#include "platform/windows/message_box.h"

#include <gtest/gtest.h>

#include "platform/windows/desktop.h"
#include "platform/windows/event_loop.h"
#include "platform/windows/presenter.h"
#include "platform/windows/window_registry.h"

namespace qv::win {
namespace {

// One style with the captions the caller passes and what must come of them. The results stand in
// button order, and closeResult is the answer when the box is closed without pressing a button.
struct ButtonCase {
  std::int32_t style;
  std::vector<std::string> captions;
  std::vector<std::string> expected;  // captions as shown
  std::vector<BoxResult> results;
  BoxResult defaultResult;
  BoxResult closeResult;
};

TEST(MessageBoxButtonsTest, StylesGiveTheWindowsButtons) {
  using R = BoxResult;
  // Closing answers Cancel where the box has that button and OK where OK is the only one.
  // Abort/Retry/Ignore and Yes/No have no button that closing could stand for, so they give None.
  const std::vector<ButtonCase> cases = {
      {mb::OKOnly, {}, {"OK"}, {R::OK}, R::OK, R::OK},
      {mb::OKCancel | mb::DefaultButton2, {}, {"OK", "Cancel"}, {R::OK, R::Cancel}, R::Cancel, R::Cancel},
      {mb::AbortRetryIgnore, {}, {"&Abort", "&Retry", "&Ignore"}, {R::Abort, R::Retry, R::Ignore}, R::Abort, R::None},
      {mb::YesNoCancel | mb::Question | mb::DefaultButton3, {}, {"&Yes", "&No", "Cancel"},
       {R::Yes, R::No, R::Cancel}, R::Cancel, R::Cancel},
      {mb::YesNo | mb::Critical, {}, {"&Yes", "&No"}, {R::Yes, R::No}, R::Yes, R::None},
      {mb::RetryCancel, {}, {"&Retry", "Cancel"}, {R::Retry, R::Cancel}, R::Retry, R::Cancel},
      // A default button the box does not have falls back to the first.
      {mb::YesNo | mb::DefaultButton3, {}, {"&Yes", "&No"}, {R::Yes, R::No}, R::Yes, R::None},
      // The mail-timer box: two empty captions keep Yes and No, Cancel is renamed and still answers 2.
      {4643, {"", "", "&Snooze"}, {"&Yes", "&No", "&Snooze"}, {R::Yes, R::No, R::Cancel}, R::Cancel, R::Cancel},
      // The contact import box: all three renamed; extra captions stay unused.
      {35, {"Selected", "ALL", "Cancel", "extra"}, {"Selected", "ALL", "Cancel"}, {R::Yes, R::No, R::Cancel},
       R::Yes, R::Cancel},
  };
  for (const auto& c : cases) {
    MessageBoxRequest request{"text", "title", c.style, c.captions, 0};
    const auto buttons = ButtonsOf(request);
    std::vector<std::string> captions;
    std::vector<BoxResult> results;
    // Captions and results are compared as separate lists, because a renamed button must keep its
    // place and its result.
    for (const auto& b : buttons) {
      captions.push_back(b.caption);
      results.push_back(b.result);
    }
    SCOPED_TRACE("style " + std::to_string(c.style));
    EXPECT_EQ(captions, c.expected);
    EXPECT_EQ(results, c.results);
    EXPECT_EQ(DefaultResult(request), c.defaultResult);
    EXPECT_EQ(CloseResult(request), c.closeResult);
  }
}

TEST(MessageBoxButtonsTest, AccessKeysStripped) {
  EXPECT_EQ(StripAccessKey("&Snooze"), "Snooze");
  // A doubled "&" stands for one real ampersand and stays as such; a single one only marks the
  // access key and is dropped.
  EXPECT_EQ(StripAccessKey("Save && Close"), "Save & Close");
  EXPECT_EQ(StripAccessKey("OK"), "OK");
}

// Records what it was asked and answers a fixed code.
class RecordingPresenter : public NullPresenter {
 public:
  // 6 is the code Windows gives for Yes.
  std::int32_t answer = 6;
  std::vector<MessageBoxRequest> asked;
  WindowHandle foregroundWhileUp = 0;
  std::string foregroundClass;
  std::string foregroundCaption;
  // Runs inside the free function ShowMessageBox. Class and caption must be read here, since the
  // handle no longer names a window once that call returns.
  std::int32_t ShowMessageBox(const MessageBoxRequest& request) override {
    asked.push_back(request);
    foregroundWhileUp = CurrentWindows().Foreground();
    foregroundClass = CurrentWindows().ClassName(foregroundWhileUp);
    foregroundCaption = CurrentWindows().Caption(foregroundWhileUp);
    return answer;
  }
};

class ShowMessageBoxTest : public ::testing::Test {
 protected:
  EventLoop loop;
  ScopedCurrent<EventLoop> installLoop{loop};
  // A reference into loop, so loop has to be declared first and outlive it. The presenter likewise
  // comes before the object that installs it.
  WindowRegistry& windows = loop.GetDesktop().Windows();
  RecordingPresenter presenter;
  ScopedPresenter installPresenter{presenter};
};

TEST_F(ShowMessageBoxTest, GoesThroughThePresenterAsADialogWindow) {
  // Some other window must hold the foreground beforehand, otherwise giving it back could not be
  // seen.
  const WindowHandle explorer = windows.Create("rctrl_renwnd32", "Inbox - Outlook");
  windows.SetForeground(explorer);
  EXPECT_EQ(ShowMessageBox("Link these items now?", mb::YesNoCancel, "Quorvel"), 6);
  ASSERT_EQ(presenter.asked.size(), 1u);
  EXPECT_EQ(presenter.asked[0].text, "Link these items now?");
  EXPECT_EQ(presenter.asked[0].title, "Quorvel");
  EXPECT_EQ(presenter.foregroundClass, kDialogClass);
  EXPECT_EQ(presenter.foregroundCaption, "Quorvel");
  EXPECT_EQ(windows.FindWindow(std::nullopt, "Quorvel"), 0) << "the box is gone";
  // Gone afterwards, and the foreground is given back.
  EXPECT_FALSE(windows.IsWindow(presenter.foregroundWhileUp));
  EXPECT_EQ(windows.Foreground(), explorer);
}

TEST_F(ShowMessageBoxTest, ObserversHearShowingAndClosed) {
  std::vector<std::string> heard;
  auto c = BoxEvents().Connect("", [&](std::string_view event, Args& args) {
    // The first argument is the box text. BoxClosed also carries the answer as its fourth
    // argument, which adds the ":2"; BoxShowing has no fourth argument.
    heard.push_back(std::string(event) + ":" + args[0].ToString() +
                    (args.size() > 3 ? ":" + args[3].ToString() : std::string()));
  });
  presenter.answer = 2;
  ShowMessageBox("Stop?", mb::OKCancel, "Quorvel");
  EXPECT_EQ(heard, (std::vector<std::string>{"BoxShowing:Stop?", "BoxClosed:Stop?:2"}));
}

TEST_F(ShowMessageBoxTest, UnknownButtonStyleShowsNothing) {
  // 7 is not one of the button sets, so the call returns 0 before the presenter is asked.
  EXPECT_EQ(ShowMessageBox("x", 7, "t"), 0);
  EXPECT_TRUE(presenter.asked.empty());
}

TEST(NullPresenterTest, NoUserMeansNoBoxAndCancelledDialogs) {
  EventLoop loop;
  ScopedCurrent<EventLoop> installLoop(loop);
  WindowRegistry& windows = loop.GetDesktop().Windows();
  // No presenter is installed here. Even a box with just an OK button answers 0, not OK, so
  // callers can tell that nobody saw it.
  EXPECT_EQ(ShowMessageBox("x", mb::OKOnly, "t"), 0);
  // An empty optional means cancelled; the default text is not handed back as if the user had
  // accepted it.
  EXPECT_FALSE(InputBox({"prompt", "title", "default"}).has_value());
  EXPECT_FALSE(BrowseForFolder({"Select A Directory", "/tmp", 0}).has_value());
  EXPECT_FALSE(ShowPrintDialog({}).has_value());
  EXPECT_TRUE(windows.TopLevel().empty());
}

TEST(FileDialogRequestTest, FilterPairs) {
  FileDialogRequest r;
  // Descriptions and patterns alternate between the bars, so four pieces make two pairs. A
  // description without a pattern makes none.
  r.filter = "Access Database (*.MDB)|*.MDB|All Files (*.*)|*.*";
  const auto f = r.Filters();
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0], (std::pair<std::string, std::string>{"Access Database (*.MDB)", "*.MDB"}));
  EXPECT_EQ(f[1].second, "*.*");
  r.filter = "Lonely description";
  EXPECT_TRUE(r.Filters().empty());
}

}  // namespace
}  // namespace qv::win
