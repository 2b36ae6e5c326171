// The explorer menu's small commands through the dispatcher's chain, each
// on its row's Tag in any case: Save Views and Restore Views with their
// questions, the about window, the help file or else the user's guide
// page, and the Word toolbar's Install and Un-Install, which turn the entry
// only when Word's normal template agrees afterwards.
#include "addin/commands/explorer_menu_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "addin/commands/command_bar_button.h"
#include "addin/commands/tests/ignored_clicks.h"
#include "addin/runtime/test_support/runtime_test_support.h"

namespace qv::commands {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakeWrapper;

struct MenuViews : ViewFileService {
  std::string folder = "/program/Views";
  bool files = true;
  std::vector<std::string> calls;
  std::string ViewsFolder() override { return folder; }
  bool HasViewFiles(const std::string& f) override {
    calls.push_back("HasViewFiles " + f);
    return files;
  }
  void SaveViews() override { calls.push_back("SaveViews"); }
  void RestoreViews(const std::string& f, bool overwrite) override {
    calls.push_back("RestoreViews " + f + (overwrite ? " overwrite" : " keep"));
  }
};

struct MenuAbout : AboutWindowService {
  int shown = 0;
  void ShowAbout() override { ++shown; }
};

// Word's normal template: the bar is there or not; a Word that cannot be
// started changes nothing.
struct MenuWord : WordToolbarService {
  bool present = false;
  bool starts = true;
  std::vector<std::string> calls;
  void AddWordToolbar() override {
    calls.push_back("Add");
    if (starts) present = true;
  }
  void RemoveWordToolbar() override {
    calls.push_back("Remove");
    if (starts) present = false;
  }
  bool IsWordToolbarPresent() override { return present; }
};

class ExplorerMenuTest : public runtime::test::RuntimeTest {
 protected:
  ExplorerMenuTest() {
    using Name = ChainCommandName;
    dispatcher.Register(Name::kSaveViews, saveViews);
    dispatcher.Register(Name::kRestoreViews, restoreViews);
    dispatcher.Register(Name::kAbout, aboutCommand);
    dispatcher.Register(Name::kHelp, help);
    dispatcher.Register(Name::kInstallWordToolbar, installWord);
    dispatcher.Register(Name::kUninstallWordToolbar, uninstallWord);
  }

  // A click on the explorer menu's entry with that Tag; the entry as the
  // click left it.
  std::shared_ptr<FakeObject> Click(const std::string& tag, const std::string& caption = "Entry") {
    auto control = FakeObject::Make("CommandBarButton");
    control->With("Tag", Variant(tag)).With("Id", Variant::Long(1)).With("Caption", Variant(caption));
    control->With("ToolTipText", Variant(caption));
    auto owner = FakeWrapper::Make("clsExplorer");
    auto wrapper = std::make_shared<CommandBarButton>(clicks, services, alive);
    wrapper->SetObject(Variant(ObjectPtr(control)));
    wrapper->KeepParent(Variant(ObjectPtr(owner)));
    bool cancel = false;
    ButtonClick click(*wrapper, Variant(ObjectPtr(control)), cancel);
    dispatcher.Dispatch(click);
    EXPECT_FALSE(cancel) << "no command of the menu cancels the client's own action";
    return control;
  }
  static std::string TagOf(const std::shared_ptr<FakeObject>& entry) { return entry->Value("Tag").ToString(); }

  test::IgnoredClicks clicks;
  NoWrapperServices services;
  std::shared_ptr<int> alive = std::make_shared<int>(0);
  MenuViews views;
  MenuAbout about;
  MenuWord word;
  ExplorerMenuParts parts{tracer, boxes, status, translator, views, about, word};
  SaveViewsCommand saveViews{parts};
  RestoreViewsCommand restoreViews{parts};
  AboutCommand aboutCommand{parts};
  HelpCommand help;
  WordToolbarCommand installWord{parts, true};
  WordToolbarCommand uninstallWord{parts, false};
  GeneralDispatcher dispatcher{tracer, boxes};
};

// The rows are patterns on the Tag in any case; each command leaves the
// chain.
TEST_F(ExplorerMenuTest, SaveViewsAsksAndWritesOnlyAfterYes) {
  struct Case {
    const char* tag;
    const char* answer;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"Save Views", "&Yes", {"SaveViews"}},
      {"Save Views", "&No", {}},
      {"my SAVE VIEWS now", "&Yes", {"SaveViews"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + " " + c.answer);
    views.calls.clear();
    env.User().ExpectBox(kSaveViewsQuestion).Press(c.answer);
    Click(c.tag);
    env.User().Verify();
    EXPECT_EQ(views.calls, c.calls);
    EXPECT_EQ(dispatcher.LastLeavingRow(), 24);
  }
}

TEST_F(ExplorerMenuTest, RestoreViewsNamesAnEmptyFolderAndAsksTwiceOtherwise) {
  struct Case {
    const char* name;
    bool files;
    std::vector<const char*> answers;  // to the two questions, in order
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"no view files", false, {}, {"HasViewFiles /program/Views"}},
      {"Yes, then Yes", true, {"&Yes", "&Yes"}, {"HasViewFiles /program/Views", "RestoreViews /program/Views overwrite"}},
      {"Yes, then No", true, {"&Yes", "&No"}, {"HasViewFiles /program/Views", "RestoreViews /program/Views keep"}},
      {"No", true, {"&No"}, {"HasViewFiles /program/Views"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    views.calls.clear();
    views.files = c.files;
    if (!c.files) {
      // The folder in braces: the translation leaves it as it is.
      env.User().ExpectBox("No Custom Quorvel Views were found in the folder {/program/Views}").Answer(1);
    }
    if (!c.answers.empty()) env.User().ExpectBox(kRestoreViewsQuestion).Press(c.answers[0]);
    if (c.answers.size() > 1) env.User().ExpectBox(kUpdateViewsQuestion).Press(c.answers[1]);
    Click("Restore Views");
    env.User().Verify();
    EXPECT_EQ(views.calls, c.calls);
    EXPECT_EQ(dispatcher.LastLeavingRow(), 25);
  }
}

TEST_F(ExplorerMenuTest, AboutShowsTheWindow) {
  Click("QVL About");
  Click("xx qvl ABOUT");
  EXPECT_EQ(about.shown, 2);
  EXPECT_EQ(dispatcher.LastLeavingRow(), 27);
}

// The help file of the program folder; where the shell answers that it is
// missing, the guide page shipped beside it.
TEST_F(ExplorerMenuTest, HelpOpensTheHelpFileElseTheGuidePage) {
  struct Case {
    const char* name;
    bool helpFile;
    bool guidePage;
    std::vector<std::pair<std::string, std::int32_t>> requests;  // file name, result
  };
  const Case cases[] = {
      {"the help file", true, true, {{kHelpFile, win::Shell::kSuccess}}},
      {"only the guide page", false, true,
       {{kHelpFile, win::Shell::kFileNotFound}, {kHelpPage, win::Shell::kSuccess}}},
      {"neither", false, false, {{kHelpFile, win::Shell::kFileNotFound}, {kHelpPage, win::Shell::kFileNotFound}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(env.ProgramFolder() / kHelpFile);
    std::filesystem::remove(env.ProgramFolder() / kHelpPage);
    if (c.helpFile) env.WriteProgramFile(kHelpFile, "ITSF");
    if (c.guidePage) env.WriteProgramFile(kHelpPage, "<html></html>");
    env.Shell().ClearRequests();
    Click("QVL Help");
    std::vector<std::pair<std::string, std::int32_t>> seen;
    for (const auto& r : env.Shell().Requests()) {
      EXPECT_EQ(r.verb, "open");
      EXPECT_EQ(r.directory, env.ProgramFolder().string());
      EXPECT_EQ(r.showCommand, 1);
      seen.emplace_back(std::filesystem::path(r.file).filename().string(), r.result);
    }
    EXPECT_EQ(seen, c.requests);
    EXPECT_EQ(dispatcher.LastLeavingRow(), 31);
  }
}

// Install, then Un-Install on the entry the first click turned; Cancel
// changes nothing.
TEST_F(ExplorerMenuTest, TheWordToolbarEntryTurnsAfterEachDoneCommand) {
  env.User().ExpectBox(kCloseWordFirst).Press("Cancel");
  auto entry = Click(kInstallWordTag, kInstallWordEntry);
  env.User().Verify();
  EXPECT_TRUE(word.calls.empty()) << "Cancel: Word is left alone";
  EXPECT_EQ(TagOf(entry), kInstallWordTag);

  env.User().ExpectBox(kCloseWordFirst).Press("OK");
  env.User().ExpectBox(kWordToolbarInstalled).Answer(1);
  entry = Click(kInstallWordTag, kInstallWordEntry);
  env.User().Verify();
  EXPECT_EQ(word.calls, std::vector<std::string>{"Add"});
  EXPECT_TRUE(word.present);
  EXPECT_EQ(TagOf(entry), kUninstallWordTag);
  EXPECT_EQ(entry->Value("Caption").ToString(), kUninstallWordEntry);
  EXPECT_EQ(entry->Value("ToolTipText").ToString(), kUninstallWordEntry);
  EXPECT_EQ(status.caption, "Quorvel Toolbar");
  EXPECT_EQ(status.line, kInstallingWordToolbar);
  EXPECT_FALSE(status.loaded) << "the status window is unloaded before the message";

  // The Tag the command wrote, mixed case, is the next click's.
  env.User().ExpectBox(kCloseWordFirst).Press("OK");
  env.User().ExpectBox(kWordToolbarRemoved).Answer(1);
  Click(TagOf(entry), kUninstallWordEntry);
  env.User().Verify();
  EXPECT_FALSE(word.present);
  EXPECT_EQ(status.line, kRemovingWordToolbar);
  EXPECT_EQ(dispatcher.LastLeavingRow(), 51);
}

// Word that cannot be started does nothing: the user is told so and the
// entry keeps offering the same command.
TEST_F(ExplorerMenuTest, WhenTheTemplateDoesNotAgreeTheEntryStaysAndTheUserIsTold) {
  struct Case {
    bool install;
    const char* failure;
  };
  const Case cases[] = {{true, kWordToolbarNotInstalled}, {false, kWordToolbarNotRemoved}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.install ? "install" : "remove");
    word.starts = false;
    word.present = !c.install;
    env.User().ExpectBox(kCloseWordFirst).Press("OK");
    env.User().ExpectBox(c.failure).Answer(1);
    const char* tag = c.install ? kInstallWordTag : kUninstallWordTag;
    auto entry = Click(tag, c.install ? kInstallWordEntry : kUninstallWordEntry);
    env.User().Verify();
    EXPECT_EQ(TagOf(entry), tag);
    EXPECT_EQ(entry->Value("Caption").ToString(), c.install ? kInstallWordEntry : kUninstallWordEntry);
    for (const auto& box : env.User().BoxTexts()) {
      EXPECT_NE(box, c.install ? kWordToolbarInstalled : kWordToolbarRemoved);
    }
  }
}

}  // namespace
}  // namespace qv::commands
