// The program-wide message box: translation and title, the status window kept
// out of the way, the Word-edited mail window, button captions with their
// list kept between calls, the activity state, and the status line.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "addin/runtime/extended_msg_box.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/show_message.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/windows/message_box.h"
#include "platform/windows/presenter.h"

namespace qv::runtime::test {
namespace {

using win::BoxResult;
namespace mb = win::mb;

// Tests script the user's answer with ExpectBox, call the product box and then look at the
// recorded request. The status window, activity state and caption list of the base fixture show
// the side effects.
class ShowMessageTest : public RuntimeTest {
 protected:
  std::map<std::string, std::string> table = {
      {"Save changes?", "Enregistrer les modifications ?"},
      {"Import", "Importer"},
      {"Busy", "Occupé"},
  };

  void SetUp() override {
    // The table is searched at the time of the call, so a test may still change it after SetUp. A
    // text it lacks comes back unchanged.
    translator.translate = [this](const std::string& text) {
      auto it = table.find(text);
      return it == table.end() ? text : it->second;
    };
  }
  // Counts the boxes of the whole test, so it suits a test that shows a single one.
  const win::MessageBoxRequest& OnlyBox() {
    EXPECT_EQ(env.User().Boxes().size(), 1u);
    return env.User().Boxes().back().request;
  }
};

// The title is passed both ways: an empty one is replaced by the default, in the box and in the
// caller's variable.
TEST_F(ShowMessageTest, PromptIsTranslatedAndTitleDefaultsToTheProductTitle) {
  struct Case {
    std::string title;
    std::string shownTitle;
  };
  // A title given is used as it stands, even when the table knows it.
  for (const Case& c : {Case{"", "Quorvel"}, Case{"Import", "Import"}, Case{"Quorvel", "Quorvel"}}) {
    SCOPED_TRACE(c.title);
    // The expectation names the translated prompt, because that is what reaches the user.
    env.User().ExpectBox("Enregistrer les modifications ?").WithTitle(c.shownTitle).Answer(BoxResult::No);
    // A copy, since ShowMessage may write to it.
    std::string title = c.title;
    // 7 is the Windows number of the No button.
    EXPECT_EQ(boxes.ShowMessage("Save changes?", mb::YesNo | mb::Question, title), 7);
    EXPECT_EQ(title, c.shownTitle);  // the caller's variable receives the default title
    EXPECT_EQ(env.User().Boxes().back().request.style, mb::YesNo | mb::Question);
    env.User().Verify();
  }
}

// A translation that raises a run-time error leaves the prompt as it is; a
// fault of the program itself is nobody's step to skip and reaches the caller.
TEST_F(ShowMessageTest, AFailingTranslationKeepsThePromptButAProgramFaultGoesOn) {
  // Raise throws the run-time error that ShowMessage absorbs; the box then appears with the
  // English prompt and its answer counts as usual.
  translator.translate = [](const std::string&) -> std::string { Raise(err::InvalidCall); };
  env.User().ExpectBox("Save changes?").Answer(BoxResult::Yes);
  std::string title;
  EXPECT_EQ(boxes.ShowMessage("Save changes?", mb::YesNo, title), 6);
  env.User().Verify();

  translator.translate = [](const std::string&) -> std::string { throw std::logic_error("bug"); };
  // A std::logic_error must get through unchanged, before a box is shown.
  EXPECT_THROW(boxes.ShowMessage("Save changes?", mb::YesNo, title), std::logic_error);
  EXPECT_EQ(env.User().Boxes().size(), 1u);  // no box for the failed call
}

// The scripted user reports a box without an expectation as a test failure.
// EXPECT_NONFATAL_FAILURE catches that failure and requires its message to contain the prompt.
TEST_F(ShowMessageTest, AnUnexpectedBoxFailsTheTest) {
  std::string title;
  // Starts at a number no button has, so the 1 below proves that the call returned an answer.
  std::int32_t result = -1;
  EXPECT_NONFATAL_FAILURE(result = boxes.ShowMessage("Nobody expects this box", mb::OKCancel, title),
                          "Nobody expects this box");
  EXPECT_EQ(result, 1);  // answered with its default button, so the code goes on
}

// Whether the window is hidden and shown again depends on its being loaded, not on its being
// visible; that is why a loaded but hidden window ends up visible.
TEST_F(ShowMessageTest, StatusWindowStepsAsideWhileTheBoxIsUp) {
  struct Case {
    const char* name;
    bool loaded;
    bool visible;
    std::vector<std::string> calls;
    bool visibleAfter;
  };
  const std::vector<Case> cases = {
      {"shown", true, true, {"hide", "show"}, true},
      {"loaded but hidden: shown afterwards", true, false, {"hide", "show"}, true},
      {"not loaded: left alone", false, false, {}, false},
  };
  // Without its entry the prompt stays English, so the expectation below can name it directly.
  table.erase("Save changes?");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new fake also empties the list of recorded calls from the case before.
    status = FakeStatusWindow{};
    status.loaded = c.loaded;
    status.visible = c.visible;
    // Starts as true so that a callback that did not run fails the check below.
    bool visibleWhileUp = true;
    env.User().ExpectBox("Save changes?").WhileUp([&] { visibleWhileUp = status.visible; }).Answer(1);
    std::string title;
    boxes.ShowMessage("Save changes?", mb::OKOnly, title);
    EXPECT_FALSE(visibleWhileUp);
    EXPECT_EQ(status.calls, c.calls);
    EXPECT_EQ(status.visible, c.visibleAfter);
    env.User().Verify();
  }
}

// The state is replaced for the time of the box and then put back as it was.
TEST_F(ShowMessageTest, ActivityStateReadsMessageBoxWhileUpAndComesBack) {
  session.ActivityState = Variant("VC Open");
  Variant whileUp;
  env.User().ExpectBox("*").WhileUp([&] { whileUp = session.ActivityState; }).Answer(1);
  std::string title;
  boxes.ShowMessage("Done", mb::OKOnly, title);
  EXPECT_EQ(whileUp.Text(), "MessageBox");
  EXPECT_EQ(session.ActivityState.Text(), "VC Open");

  // An Empty state has to come back as Empty, not as an empty text.
  session.ActivityState = Variant();
  env.User().ExpectBox("*").Answer(1);
  boxes.ShowMessage("Done", mb::OKOnly, title);
  EXPECT_TRUE(session.ActivityState.IsEmpty());
}

// Both ways of failing, an unknown button style and no one to show the box, must still run the
// steps that follow a box: the window returns and the activity state is restored.
TEST_F(ShowMessageTest, ABoxThatCannotBeShownAnswersZeroAndPutsEverythingBack) {
  session.ActivityState = Variant("Kill Next");
  status.loaded = status.visible = true;
  std::string title;
  // A button style the platform does not know shows nothing.
  EXPECT_EQ(boxes.ShowMessage("Odd buttons", 7, title), 0);
  {
    win::NullPresenter nobody;
    // Replaces the scripted user until the end of this block.
    win::ScopedPresenter scope(nobody);
    EXPECT_EQ(boxes.ShowMessage("No user", mb::OKOnly, title), 0);
  }
  EXPECT_EQ(session.ActivityState.Text(), "Kill Next");
  // Two pairs, one per call, show that the window was brought back after each failure.
  EXPECT_EQ(status.calls, (std::vector<std::string>{"hide", "show", "hide", "show"}));
  EXPECT_TRUE(status.visible);
  EXPECT_TRUE(env.User().Boxes().empty());
}

// ----- the Word-edited mail window ------------------------------------------------

struct WordMailCase {
  const char* name;
  std::string version;
  bool inspector;
  std::string messageClass;
  bool wordMail;
  // True when the version is recent enough, an item window is open, its message class is a mail
  // note and the item is edited in Word. Each false row breaks one of these.
  bool handled;
};

// A handled box gets two more style bits, and the mail window is activated once before and once
// after it. IPM.Note.SMIME qualifies as well, so the class is not compared whole, but case counts.
TEST_F(ShowMessageTest, WordEditedMailWindowMakesTheBoxSystemModalAndIsActivatedAround) {
  const std::vector<WordMailCase> cases = {
      {"Outlook 2003, Word mail", "11.0.0.5608", true, "IPM.Note", true, true},
      {"Outlook 2007, signed Word mail", "12.0", true, "IPM.Note.SMIME", true, true},
      {"Outlook 2000 never", "9.0.0.2711", true, "IPM.Note", true, false},
      {"not edited in Word", "11.0", true, "IPM.Note", false, false},
      {"a contact window", "11.0", true, "IPM.Contact", true, false},
      {"class compared exactly", "11.0", true, "ipm.note", true, false},
      {"no item window", "11.0", false, "", false, false},
  };
  for (const WordMailCase& c : cases) {
    SCOPED_TRACE(c.name);
    int activations = 0;
    auto item = FakeObject::Make("MailItem");
    item->With("MessageClass", Variant(c.messageClass));
    auto inspector = FakeObject::Make("Inspector");
    // The code under test goes from the application to the active inspector, and from there to the
    // item for its message class.
    inspector->With("CurrentItem", Variant(ObjectPtr(item)))
        .With("IsWordMail", Variant(c.wordMail))
        .WithGetter("Activate", [&](Args&) {
          ++activations;
          return Variant();
        });
    auto application = FakeObject::Make("Application");
    // Without a window the member exists and gives Nothing; leaving it out would raise an error,
    // which is tested separately.
    application->With("Version", Variant(c.version))
        .With("ActiveInspector", c.inspector ? Variant(ObjectPtr(inspector)) : Variant::Nothing());
    objects.Application = Variant(ObjectPtr(application));

    // Neither 0 nor 1, so a callback that did not run cannot pass for a result.
    int activationsWhileUp = -1;
    env.User().ExpectBox("Send now?").WhileUp([&] { activationsWhileUp = activations; }).Answer(BoxResult::Yes);
    std::string title;
    EXPECT_EQ(boxes.ShowMessage("Send now?", mb::YesNo, title), 6);
    // For a handled box this is 4 for the buttons, 4096 for system modal and 65536 for the
    // foreground, together 69636.
    const std::int32_t expectedStyle = mb::YesNo | (c.handled ? mb::SystemModal | mb::SetForeground : 0);
    EXPECT_EQ(env.User().Boxes().back().request.style, expectedStyle);
    // One activation has happened when the box is up; the second follows its answer.
    EXPECT_EQ(activationsWhileUp, c.handled ? 1 : 0);
    EXPECT_EQ(activations, c.handled ? 2 : 0);
    env.User().Verify();
  }
}

// Each case fails one step later than the one before: no application, no version, no inspector.
// The question must still be asked, with its style unchanged.
TEST_F(ShowMessageTest, MailClientThatCannotBeAskedLeavesTheBoxAsItIs) {
  struct Case {
    const char* name;
    Variant application;
  };
  auto noVersion = FakeObject::Make("Application");  // reading Version raises 438
  auto failingInspector = FakeObject::Make("Application");
  // Version 11.0 is needed to pass the version check and get as far as the inspector.
  failingInspector->With("Version", Variant("11.0")).WithGetter("ActiveInspector", [](Args&) -> Variant {
    Raise(err::E_FAIL, "test");
  });
  const std::vector<Case> cases = {
      {"no mail client", Variant::Nothing()},
      {"Version cannot be read", Variant(ObjectPtr(noVersion))},
      {"ActiveInspector raises", Variant(ObjectPtr(failingInspector))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    objects.Application = c.application;
    env.User().ExpectBox("Go on?").Answer(BoxResult::OK);
    std::string title;
    EXPECT_EQ(boxes.ShowMessage("Go on?", mb::OKCancel, title), 1);
    EXPECT_EQ(env.User().Boxes().back().request.style, mb::OKCancel);
    env.User().Verify();
  }
}

// ----- button captions -------------------------------------------------------------

TEST_F(ShowMessageTest, SnoozeRenamesOnlyTheThirdButtonAndStillAnswersCancel) {
  const std::string prompt = "There are Mail Item(s) waiting to be processed by Quorvel. Link these items now?";
  const std::int32_t style = mb::YesNoCancel | mb::Question | mb::DefaultButton3 | mb::SystemModal;
  // 3 for the buttons, 32 for the icon, 512 for the third button as default and 4096 for system
  // modal.
  ASSERT_EQ(style, 4643);
  env.User().ExpectBox(prompt).Press("&Snooze");
  std::string title;
  // An empty caption keeps the button's own. The answer is 2, the number of Cancel, since a
  // caption changes the text and not the meaning.
  EXPECT_EQ(boxes.ShowMessage(prompt, style, title, {"", "", "&Snooze"}), 2);
  const auto buttons = win::ButtonsOf(OnlyBox());
  ASSERT_EQ(buttons.size(), 3u);
  EXPECT_EQ(buttons[0].caption, "&Yes");
  EXPECT_EQ(buttons[1].caption, "&No");
  EXPECT_EQ(buttons[2].caption, "&Snooze");
  // The two empty entries were used up along with the third.
  EXPECT_EQ(captions.entries, (std::vector<std::string>{"__", "__", "__"}));
}

// Going through the buttons, each takes the first entry that is not yet marked with two
// underscores and marks it; when none is left, it gets an empty caption. With Extra behind two
// marked entries and two buttons, the first gets Extra and the second nothing.
TEST_F(ShowMessageTest, TakingCaptionsMarksEachEntryUsedOncePerButton) {
  struct Case {
    const char* name;
    std::vector<std::string> list;
    std::size_t buttons;
    std::vector<std::string> applied;
    std::vector<std::string> listAfter;
  };
  const std::vector<Case> cases = {
      {"one per button", {"Selected", "ALL", "Cancel"}, 3, {"Selected", "ALL", "Cancel"}, {"__", "__", "__"}},
      {"more captions than buttons", {"&Abort", "&Ignore", "Extra"}, 2, {"&Abort", "&Ignore"}, {"__", "__", "Extra"}},
      {"leftovers serve first", {"__", "__", "Extra"}, 2, {"Extra", ""}, {"__", "__", "__"}},
      {"an empty entry keeps the button's own", {"", "Later"}, 2, {"", "Later"}, {"__", "__"}},
      {"all used", {"__", "__"}, 1, {""}, {"__", "__"}},
      {"no list", {}, 2, {"", ""}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The function marks entries in the list it is given, so it works on a copy of the case.
    std::vector<std::string> list = c.list;
    EXPECT_EQ(mExtendedMsgBox::TakeButtonCaptions(list, c.buttons), c.applied);
    EXPECT_EQ(list, c.listAfter);
  }
}

// After the first call the list is two marks and Later. The second call uses up Later, the third
// finds nothing and shows OK, and the fourth brings a new list.
TEST_F(ShowMessageTest, CaptionListIsKeptBetweenCallsUntilACallBringsNewOnes) {
  std::string title;
  env.User().ExpectBox("First").Press("&Abort");
  // The renamed first button still answers 6 for Yes.
  EXPECT_EQ(boxes.ShowMessage("First", mb::YesNo | mb::Critical, title, {"&Abort", "&Ignore", "Later"}), 6);
  // A box without captions takes what the last call left over.
  env.User().ExpectBox("Second").Press("Later");
  EXPECT_EQ(boxes.ShowMessage("Second", mb::OKOnly, title), 1);
  env.User().ExpectBox("Third").Press("OK");
  EXPECT_EQ(boxes.ShowMessage("Third", mb::OKOnly, title), 1);
  // A call with captions replaces the list.
  env.User().ExpectBox("Fourth").Press("ALL");
  EXPECT_EQ(boxes.ShowMessage("Fourth", mb::YesNoCancel, title, {"Selected", "ALL", "Cancel"}), 7);

  // From here on this name hides the fixture's message box object, so the ShowMessage calls have
  // to come first.
  const auto& boxes = env.User().Boxes();
  ASSERT_EQ(boxes.size(), 4u);
  // A box has two buttons here, so the third caption was not handed over.
  EXPECT_EQ(boxes[0].request.buttonCaptions, (std::vector<std::string>{"&Abort", "&Ignore"}));
  EXPECT_EQ(boxes[1].request.buttonCaptions, (std::vector<std::string>{"Later"}));
  EXPECT_EQ(win::ButtonsOf(boxes[2].request)[0].caption, "OK");
  EXPECT_EQ(captions.entries, (std::vector<std::string>{"__", "__", "__"}));
}

// The new list is stored but no entry is marked, so the next box without captions would take One.
TEST_F(ShowMessageTest, ABoxThatShowsNothingLeavesTheCaptionListAlone) {
  std::string title;
  EXPECT_EQ(boxes.ShowMessage("Odd", 9, title, {"One", "Two"}), 0);
  EXPECT_EQ(captions.entries, (std::vector<std::string>{"One", "Two"}));
}

// ----- the standard error report and the default hook ------------------------------

TEST_F(ShowMessageTest, StandardErrorReportGoesThroughTheProductBox) {
  struct Case {
    AutomationError error;
    std::string text;
  };
  // The report is the procedure, a dash, the source, then a new line with number, tab and
  // description. An empty source leaves the dash in place, and 0x80040107 is printed as the signed
  // number -2147221241.
  const std::vector<Case> cases = {
      {AutomationError(13, "modQVL", "Type mismatch"), "ReplaceAll - modQVL\n13\tType mismatch"},
      {AutomationError(static_cast<std::int32_t>(0x80040107), "", "The operation failed."),
       "ReplaceAll - \n-2147221241\tThe operation failed."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(StandardErrorText("ReplaceAll", c.error), c.text);
    status = FakeStatusWindow{};
    status.loaded = status.visible = true;
    bool visibleWhileUp = true;
    env.User().ExpectBox(c.text).WithTitle("Quorvel").WhileUp([&] { visibleWhileUp = status.visible; }).Answer(1);
    // The report goes through ShowMessage, so it gets the product title and moves the status
    // window aside like other boxes.
    ShowStandardError(boxes, "ReplaceAll", c.error);
    EXPECT_EQ(env.User().Boxes().back().request.style, mb::OKOnly);
    EXPECT_FALSE(visibleWhileUp);
    EXPECT_TRUE(status.visible);
    env.User().Verify();
  }
}

// Code that knows only the MessageBoxes interface must get the same translation, title and
// restored state.
TEST_F(ShowMessageTest, TheRuntimesViewOfTheBoxIsTheProductBox) {
  MessageBoxes& view = boxes;
  env.User().ExpectBox("Enregistrer les modifications ?").WithTitle("Quorvel").Answer(BoxResult::Yes);
  std::string title;
  EXPECT_EQ(view.Show("Save changes?", mb::YesNo, title), 6);
  EXPECT_EQ(title, "Quorvel");
  EXPECT_EQ(session.ActivityState.Text(), "");
  env.User().ExpectBox("Enregistrer les modifications ?").WithTitle("Quorvel").Answer(BoxResult::No);
  // This form takes no title from the caller, and the default one is shown.
  EXPECT_EQ(ShowMessage(view, "Save changes?", mb::YesNo), 7);
  env.User().Verify();
}

// ----- the status line -------------------------------------------------------------

TEST_F(ShowMessageTest, StatusTextIsTranslatedAndLoadsTheWindowWithoutShowingIt) {
  // The first text is in the table; the second is not and is passed on as it is.
  modLanguage::SetStatusText(status, translator, "Busy");
  modLanguage::SetStatusText(status, translator, "Synchronizing {Contacts}...");
  EXPECT_EQ(status.calls, (std::vector<std::string>{"line Occupé", "line Synchronizing {Contacts}..."}));
  EXPECT_TRUE(status.loaded);
  EXPECT_FALSE(status.visible);
}

// A status window that cannot take the line loses it; the caller goes on.
class BrokenStatusWindow : public FakeStatusWindow {
 public:
  // Raises before the base class could load the window or record the line.
  void SetStatusLine(const std::string&) override { Raise(err::ObjectNotSet, "frmStatus"); }
};

// The line can be lost in two places, at the window or at the translation, and in both the error
// stops inside SetStatusText.
TEST_F(ShowMessageTest, AStatusLineThatCannotBeSetGoesNowhere) {
  BrokenStatusWindow broken;
  modLanguage::SetStatusText(broken, translator, "Busy");  // never raises
  EXPECT_FALSE(broken.Loaded());
  translator.translate = [](const std::string&) -> std::string { Raise(err::E_FAIL, "test"); };
  modLanguage::SetStatusText(status, translator, "Busy");  // never raises
  // A failed translation drops the line altogether, whereas ShowMessage falls back to the
  // untranslated text.
  EXPECT_TRUE(status.calls.empty());
}

}  // namespace
}  // namespace qv::runtime::test
