// The console presenter, driven through a pipe as the program's terminal
// would drive it, for one dialog; and its popup menus.
#include <gtest/gtest.h>
#include <unistd.h>

#include <ext/stdio_filebuf.h>

#include <sstream>

#include "platform/forms/button_controls.h"
#include "platform/forms/console_presenter.h"
#include "platform/forms/popup_menu.h"
#include "platform/forms/text_controls.h"
#include "platform/forms/user_actions.h"
#include "platform/forms/window_form.h"
#include "platform/windows/desktop.h"
#include "platform/windows/event_loop.h"
#include "platform/windows/window_registry.h"

namespace qv::forms {
namespace {

// The alias translation dialog's shape: four texts, Apply enabled while they
// make a valid pair, Close as the default and cancel button.
class AliasDialog : public WindowForm {
 public:
  AliasDialog() : WindowForm("frmTranslate") {}
  std::vector<std::string> applied;

 protected:
  void Design() override {
    wiring_.clear();
    SetCaption("Translate Folder Alias Names");
    for (const char* n : {"txtSourcePlural", "txtSourceSingular", "txtTargetPlural", "txtTargetSingular"}) {
      auto t = Add<TextBox>(n);
      wiring_.push_back(t->Events().On("Change", [this](Args&) { Validate(); }));
    }
    auto apply = Add<CommandButton>("cmdApply");
    apply->SetCaption("&Apply");
    apply->SetEnabled(false);
    auto close = Add<CommandButton>("cmdClose");
    close->SetCaption("Cl&ose");
    close->SetDefault(true);
    close->SetCancel(true);
    wiring_.push_back(apply->Events().On("Click", [this](Args&) {
      applied.push_back(Text("txtSourcePlural") + "->" + Text("txtTargetPlural"));
      for (const char* n : {"txtSourcePlural", "txtSourceSingular", "txtTargetPlural", "txtTargetSingular"}) {
        Ctl<TextBox>(n)->SetText("");
      }
    }));
    wiring_.push_back(close->Events().On("Click", [this](Args&) { Unload(); }));
  }

 private:
  std::string Text(const char* n) { return Ctl<TextBox>(n)->Text(); }
  void Validate() {
    std::string sp = Text("txtSourcePlural"), ss = Text("txtSourceSingular");
    std::string tp = Text("txtTargetPlural"), ts = Text("txtTargetSingular");
    bool ok = !sp.empty() && !ss.empty() && !tp.empty() && !ts.empty() && ts != tp && ss != ts && sp != tp;
    Ctl<CommandButton>("cmdApply")->SetEnabled(ok);
  }
  std::vector<Connection> wiring_;
};

// Feeds `input` through a real pipe and runs the dialog modally on the console presenter.
std::string RunThroughPipe(AliasDialog& dialog, const std::string& input) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  EXPECT_EQ(write(fds[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
  close(fds[1]);
  __gnu_cxx::stdio_filebuf<char> buffer(fds[0], std::ios::in);
  std::istream in(&buffer);
  std::ostringstream out;
  ConsoleFormPresenter console(in, out);
  ScopedFormPresenter scope(console);
  dialog.Show(true);
  return out.str();
}

class ConsoleTest : public ::testing::Test {
 protected:
  win::EventLoop loop;
  win::ScopedCurrent<win::EventLoop> loopScope{loop};
  win::WindowRegistry& windows = loop.GetDesktop().Windows();
  std::shared_ptr<AliasDialog> dialog = std::make_shared<AliasDialog>();
};

TEST_F(ConsoleTest, APersonFillsTheDialogAppliesAndClosesIt) {
  std::string out = RunThroughPipe(*dialog,
                                   "fill txtSourcePlural Companies\n"
                                   "fill txtSourceSingular Company\n"
                                   "fill txtTargetPlural \"Firmen und Co\"\n"
                                   "click cmdApply\n"  // not yet: one text is missing
                                   "fill txtTargetSingular Firma\n"
                                   "click cmdApply\n"
                                   "click cmdClose\n"
                                   "show\n");  // never read: the dialog is gone
  EXPECT_EQ(dialog->applied, std::vector<std::string>{"Companies->Firmen und Co"});
  EXPECT_FALSE(dialog->Loaded());
  // The first screen, as the person sees it.
  EXPECT_NE(out.find("== Translate Folder Alias Names (frmTranslate) ==\n"), std::string::npos);
  EXPECT_NE(out.find("  cmdApply button: \"&Apply\" (disabled)\n"), std::string::npos);
  EXPECT_NE(out.find("  cmdClose button: \"Cl&ose\" (default) (cancel)\n"), std::string::npos);
  EXPECT_NE(out.find("  txtTargetPlural text: \"Firmen und Co\"\n"), std::string::npos);
  EXPECT_NE(out.find("error: cmdApply is disabled or hidden"), std::string::npos);
  // After Apply the texts were emptied and Apply disabled again.
  auto afterApply = out.rfind("== Translate Folder Alias Names");
  EXPECT_NE(out.find("  txtSourcePlural text: \"\"\n", afterApply), std::string::npos);
  EXPECT_EQ(out.find("end of input"), std::string::npos);
}

TEST_F(ConsoleTest, BadCommandsAreExplainedAndChangeNothing) {
  std::string out = RunThroughPipe(*dialog,
                                   "frobnicate\n"
                                   "fill txtSourcePlural\n"
                                   "pick txtSourcePlural x\n"
                                   "fill nosuch x\n"
                                   "key - F13\n"
                                   "help\n"
                                   "\n"
                                   "key - Esc\n");
  EXPECT_NE(out.find("error: unknown command \"frobnicate\""), std::string::npos);
  EXPECT_NE(out.find("error: usage: fill <control> <text>"), std::string::npos);
  EXPECT_NE(out.find("error: txtSourcePlural has no entries to pick"), std::string::npos);
  EXPECT_NE(out.find("error: no control nosuch"), std::string::npos);
  EXPECT_NE(out.find("error: no key named \"F13\""), std::string::npos);
  EXPECT_NE(out.find("fill <control> <text>      replace the text of a box"), std::string::npos);
  EXPECT_FALSE(dialog->Loaded());  // Esc pressed Close
  EXPECT_TRUE(dialog->applied.empty());
}

TEST_F(ConsoleTest, TheEndOfTheInputClosesTheDialog) {
  std::string out = RunThroughPipe(*dialog, "fill txtSourcePlural Companies\n");
  EXPECT_NE(out.find("(end of input: closing frmTranslate)"), std::string::npos);
  EXPECT_FALSE(dialog->Loaded());
}

// The session's quit typed into a window closes it, as its close box does;
// it is no failed command.
TEST_F(ConsoleTest, QuitClosesTheWindow) {
  const std::string out = RunThroughPipe(*dialog, "quit\nfill txtSourcePlural Contacts\n");
  EXPECT_FALSE(dialog->Visible());
  EXPECT_NE(out.find("(closing frmTranslate)"), std::string::npos) << out;
  EXPECT_EQ(out.find("error:"), std::string::npos) << out;
  EXPECT_TRUE(dialog->applied.empty());
}

TEST(ConsoleComments, ACommentIsAWholeLineOrAHashStandingAloneOutsideQuotes) {
  const struct {
    const char* line;
    const char* kept;
  } cases[] = {
      {"# a comment", ""},
      {"   # indented", ""},
      {"click cmdNext   # asks first", "click cmdNext"},
      {"pick lstOptions #2", "pick lstOptions #2"},
      {"pick lstOptions #2        # \"Create\"", "pick lstOptions #2"},
      {"fill txtName \"a # b\"", "fill txtName \"a # b\""},
      {"fill txtName a#b", "fill txtName a#b"},
      {"click cmdNext #", "click cmdNext"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(WithoutComment(c.line), c.kept) << c.line;
}

// From a script: each line the window reads is echoed after its prompt,
// comments are passed over, and a failed command goes to the error stream
// and is remembered.
TEST_F(ConsoleTest, AScriptsLinesAreEchoedAndItsFailuresGoToTheErrorStream) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const std::string input =
      "# the source\nfill txtSourcePlural Contacts   # plural\nbogus\nfill txtSourceSingular Contact\nclick cmdClose\n";
  ASSERT_EQ(write(fds[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
  close(fds[1]);
  __gnu_cxx::stdio_filebuf<char> buffer(fds[0], std::ios::in);
  std::istream in(&buffer);
  std::ostringstream out, err;
  ConsoleFormPresenter console(in, out, err, true);
  ScopedFormPresenter scope(console);
  dialog->Show(true);
  EXPECT_TRUE(console.Failed());
  EXPECT_EQ(err.str(), "error: unknown command \"bogus\" (help lists the commands)\n");
  for (const char* echoed : {"> # the source\n", "> fill txtSourcePlural Contacts   # plural\n", "> bogus\n",
                             "> click cmdClose\n"}) {
    EXPECT_NE(out.str().find(echoed), std::string::npos) << echoed << " in:\n" << out.str();
  }
  EXPECT_EQ(out.str().find("error:"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("txtSourcePlural text: \"Contacts\""), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("txtSourceSingular text: \"Contact\""), std::string::npos) << out.str();
}

// A modeless window takes, of the program's lines, the actions on its own
// controls while it is shown; other lines, and every line once it is
// hidden, stay the program's.
TEST_F(ConsoleTest, AModelessWindowTakesTheActionsOnItsOwnControls) {
  std::istringstream in;
  std::ostringstream out, err;
  ConsoleFormPresenter console(in, out, err, true);
  ScopedFormPresenter scope(console);
  EXPECT_FALSE(console.TakeModelessLine("fill txtSourcePlural Contacts")) << "no window shown";
  dialog->Show(false);
  EXPECT_NE(out.str().find("== Translate Folder Alias Names (frmTranslate) =="), std::string::npos);
  const struct {
    const char* line;
    bool taken;
  } lines[] = {
      {"fill txtSourcePlural Contacts   # plural", true},
      {"click Save", false},       // no such control: the program's
      {"quit", false},             // the program's own command
      {"2", false},                // a bare number names no control
      {"click cmdApply", true},    // its control, refused: disabled
      {"click Close", true},       // by caption
      {"fill txtSourcePlural Companies", false},  // hidden now
  };
  for (const auto& l : lines) EXPECT_EQ(console.TakeModelessLine(l.line), l.taken) << l.line;
  EXPECT_FALSE(dialog->Loaded());
  EXPECT_TRUE(console.Failed());
  EXPECT_EQ(err.str(), "error: cmdApply is disabled or hidden\n");
  EXPECT_NE(out.str().find("txtSourcePlural text: \"Contacts\""), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("(frmTranslate closed)"), std::string::npos) << out.str();
}

TEST(ConsoleMenus, AMenuIsAnsweredByNumberOrTextAndAnEmptyLineDismissesIt) {
  auto menu = PopupMenu::Create();
  menu->Append({.id = 10, .text = "&Reply"});
  menu->Append({.id = 11, .text = "&Forward", .enabled = false});
  auto sub = PopupMenu::Create();
  sub->Append({.id = 20, .text = "To &Contact"});
  menu->Append({.id = 12, .text = "&Link", .submenu = sub});
  struct Case {
    const char* input;
    int result;
  } table[] = {{"1\n", 10}, {"reply\n", 10}, {"2\n9\n\n", 0}, {"link\n1\n", 20}, {"\n", 0}, {"", 0}};
  for (auto& c : table) {
    std::istringstream in(c.input);
    std::ostringstream out;
    ConsoleFormPresenter console(in, out);
    ScopedFormPresenter scope(console);
    EXPECT_EQ(menu->Track(0, 0), c.result) << c.input;
    EXPECT_NE(out.str().find("#2 Forward (disabled)"), std::string::npos);
  }
}

}  // namespace
}  // namespace qv::forms
