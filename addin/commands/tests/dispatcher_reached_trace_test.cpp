// The log tells which command of the chain a click reached: the command's
// row and name around its run, inside the dispatcher's entry and exit; a
// row whose command is not registered, and a Tag no row matches, leave no
// such line.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "addin/commands/command_bar_button.h"
#include "addin/commands/tests/ignored_clicks.h"
#include "addin/commands/dispatcher.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/error.h"

namespace qv::commands {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakeWrapper;
using C = ChainCommandName;

struct ReachedTraceCommand : ChainCommand {
  void Run(DispatchClick&) override {
    if (raises) Raise(err::ObjectNotSet, "modCommandBar", "gone meanwhile");
  }
  bool raises = false;
};

class DispatcherReachedTraceTest : public runtime::test::RuntimeTest {
 protected:
  DispatcherReachedTraceTest() { tracer.LoggingOn = true; }

  // The log's lines of the click on a button with that Tag: the
  // dispatcher's and the reached command's only.
  std::vector<std::string> Click(const std::string& tag) {
    const std::size_t before = LogLines().size();
    auto control = FakeObject::Make("CommandBarButton");
    control->With("Tag", Variant(tag)).With("Id", Variant::Long(1)).With("Caption", Variant("Cap"));
    auto owner = FakeWrapper::Make("clsExplorer");
    auto wrapper = std::make_shared<CommandBarButton>(clicks, services, alive);
    wrapper->SetObject(Variant(ObjectPtr(control)));
    wrapper->KeepParent(Variant(ObjectPtr(owner)));
    bool cancel = false;
    ButtonClick click(*wrapper, Variant(ObjectPtr(control)), cancel);
    dispatcher.Dispatch(click);
    const auto lines = LogLines();
    std::vector<std::string> ours;
    for (std::size_t i = before; i < lines.size(); ++i) {
      if (Shows(lines[i], "modCommandBar") || Shows(lines[i], kReachedCommandModule)) ours.push_back(lines[i]);
    }
    return ours;
  }

  static bool Shows(const std::string& line, const std::string& part) { return line.find(part) != std::string::npos; }

  test::IgnoredClicks clicks;
  NoWrapperServices services;
  std::shared_ptr<int> alive = std::make_shared<int>(0);
  runtime::test::RecordingBoxes boxes;
  GeneralDispatcher dispatcher{tracer, boxes};
  ReachedTraceCommand verify, favorites, language;
};

TEST_F(DispatcherReachedTraceTest, TheReachedCommandIsTracedInsideTheClicksEntryAndExit) {
  dispatcher.Register(C::kVerifyCustomFields, verify);
  const auto lines = Click("Verify Custom Fields");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_TRUE(Shows(lines[0], "modCommandBar") && Shows(lines[0], "Initialize")) << lines[0];
  EXPECT_TRUE(Shows(lines[1], kReachedCommandModule) && Shows(lines[1], "row 40 Verify Custom Fields") &&
              Shows(lines[1], "Initialize"))
      << lines[1];
  EXPECT_TRUE(Shows(lines[2], "row 40 Verify Custom Fields") && Shows(lines[2], "Terminate")) << lines[2];
  EXPECT_TRUE(Shows(lines[3], "modCommandBar") && Shows(lines[3], "Terminate")) << lines[3];
}

// A command that goes on by rule is traced, and so is the one after it; a
// command that raises still has its exit traced.
TEST_F(DispatcherReachedTraceTest, EveryCommandTheChainRunsIsTracedEvenWhenItRaises) {
  dispatcher.Register(C::kParametersLanguage, language);
  dispatcher.Register(C::kSetupFavorites, favorites);
  favorites.raises = true;
  const auto goesOn = Click("Parameters Language: German");
  int reached = 0;
  for (const auto& line : goesOn) reached += Shows(line, "row 1 Parameters Language") ? 1 : 0;
  EXPECT_EQ(reached, 2) << "entry and exit";

  const auto raised = Click("Setup Favorites");
  ASSERT_EQ(raised.size(), 4u);
  EXPECT_TRUE(Shows(raised[2], "row 30 Setup Favorites") && Shows(raised[2], "Terminate")) << raised[2];
  EXPECT_TRUE(boxes.prompts.empty());
}

TEST_F(DispatcherReachedTraceTest, NoCommandReachedLeavesOnlyTheEntryAndExit) {
  for (const char* tag : {"Del Icon", "Process Conflicts", ""}) {
    const auto lines = Click(tag);
    EXPECT_EQ(lines.size(), 2u) << "\"" << tag << "\"";
    for (const auto& line : lines) EXPECT_FALSE(Shows(line, kReachedCommandModule)) << line;
  }
}

TEST_F(DispatcherReachedTraceTest, EveryCommandHasItsOwnName) {
  std::set<std::string> names;
  for (std::size_t i = 0; i < static_cast<std::size_t>(C::kCount); ++i) {
    const std::string name(ChainCommandLabel(static_cast<C>(i)));
    EXPECT_FALSE(name.empty()) << i;
    EXPECT_TRUE(names.insert(name).second) << name;
  }
  EXPECT_EQ(ChainCommandLabel(C::kProcessConflicts), "Process Conflicts");
  EXPECT_EQ(ChainCommandLabel(C::kCount), "");
}

}  // namespace
}  // namespace qv::commands
