// "Process Conflicts" through the dispatcher's chain: only under an Exchange
// set-up and with a selection, after a Yes; each selected item cleaned up in
// turn with its subject in the status line and the bar moving on; Cancel
// while the second is handled leaves the third alone.
#include "addin/commands/process_conflicts_command.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "addin/commands/command_bar_button.h"
#include "addin/commands/tests/ignored_clicks.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/windows/event_loop.h"

namespace qv::commands {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakeWrapper;

// The session: its store location and selection; each clean-up writes down
// the subject, the status line and the bar as they stood.
struct ConflictSession : ConflictServices {
  explicit ConflictSession(dialogs::StatusModuleState& status) : status_(status) {}
  std::string location = "Exch-Online";
  std::vector<Variant> selected;
  std::vector<std::string> resolved;  // "subject|status line|bar value/max"
  std::vector<std::string> topMost;
  std::string StoreLocation() override { return location; }
  std::vector<Variant> SelectedItems() override { return selected; }
  void ResolveConflict(const Variant& item) override {
    // The clean-up returns at once after a Cancel.
    if (status_.bCancelProcess) return;
    auto window = status_.Window();
    resolved.push_back(GetMember(item, "Subject").ToString() + "|" + window->lblStatus()->Caption() + "|" +
                       std::to_string(static_cast<int>(window->pbStatus()->Value())) + "/" +
                       std::to_string(static_cast<int>(window->pbStatus()->Max())));
  }
  void SetWindowTopMost(const std::string& caption) override { topMost.push_back(caption); }

 private:
  dialogs::StatusModuleState& status_;
};

class ConflictsTest : public runtime::test::RuntimeTest {
 protected:
  ConflictsTest() { dispatcher.Register(ChainCommandName::kProcessConflicts, command); }

  void Select(const std::vector<std::string>& subjects) {
    conflicts.selected.clear();
    for (const auto& subject : subjects) {
      auto item = FakeObject::Make("ContactItem");
      item->With("Subject", Variant(subject));
      conflicts.selected.push_back(Variant(ObjectPtr(item)));
    }
  }
  void Click() {
    auto control = FakeObject::Make("CommandBarButton");
    control->With("Tag", Variant("Process Conflicts")).With("Id", Variant::Long(1)).With("Caption", Variant("x"));
    auto owner = FakeWrapper::Make("clsExplorer");
    auto wrapper = std::make_shared<CommandBarButton>(clicks, services, alive);
    wrapper->SetObject(Variant(ObjectPtr(control)));
    wrapper->KeepParent(Variant(ObjectPtr(owner)));
    bool cancel = false;
    ButtonClick click(*wrapper, Variant(ObjectPtr(control)), cancel);
    dispatcher.Dispatch(click);
    EXPECT_FALSE(cancel) << "the client's own action is not touched";
  }

  test::IgnoredClicks clicks;
  NoWrapperServices services;
  std::shared_ptr<int> alive = std::make_shared<int>(0);
  dialogs::StatusModuleState statusModule{tracer, translator, session};
  ConflictSession conflicts{statusModule};
  ProcessConflictsCommand command{tracer, boxes, translator, statusModule, conflicts};
  GeneralDispatcher dispatcher{tracer, boxes};
};

// Outside Exchange, or with nothing selected, nothing is asked; No changes
// nothing; Yes cleans up every item in the selection's order, each shown
// in the status line with the bar counting the ones done, and an item not
// in conflict is handed on like the others (the clean-up leaves it alone).
TEST_F(ConflictsTest, OnlyAnExchangeSetUpWithASelectionIsAskedAndYesHandlesEveryItem) {
  struct Case {
    const char* name;
    const char* location;
    std::vector<std::string> subjects;
    const char* answer;  // nullptr: nothing asked
    std::vector<std::string> resolved;
  };
  const Case cases[] = {
      {"a folder set in a mailbox", "Mailbox-Online", {"Ada"}, nullptr, {}},
      {"a personal folders file", "PST-Offline", {"Ada"}, nullptr, {}},
      {"nothing selected", "Exch-Online", {}, nullptr, {}},
      {"No", "Exch-Offline", {"Ada", "Bea"}, "&No", {}},
      {"three items", "Exch-Online", {"Ada", "Bea", "Cy (not in conflict)"}, "&Yes",
       {"Ada|Process Ada|0/3", "Bea|Process Bea|1/3", "Cy (not in conflict)|Process Cy (not in conflict)|2/3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    conflicts.location = c.location;
    conflicts.resolved.clear();
    Select(c.subjects);
    const auto before = env.User().Boxes().size();
    if (c.answer) env.User().ExpectBox(kConflictsQuestion).Press(c.answer);
    Click();
    env.User().Verify();
    EXPECT_EQ(env.User().Boxes().size() - before, c.answer ? 1u : 0u);
    if (c.answer) {
      EXPECT_EQ(env.User().Boxes().back().request.style, 292);
    }
    EXPECT_EQ(conflicts.resolved, c.resolved);
    EXPECT_FALSE(statusModule.bStatusFormLoaded) << "no status window is left";
    EXPECT_EQ(dispatcher.LastLeavingRow(), 55);
  }
  EXPECT_EQ(conflicts.topMost, (std::vector<std::string>(3, kConflictsCaption)));
}

// The person presses Cancel while the second item is handled: the third is
// not processed, the flag is down again and the window is gone.
TEST_F(ConflictsTest, CancelWhileTheSecondIsHandledLeavesTheThird) {
  Select({"Ada", "Bea", "Cy"});
  bool pressed = false;
  const auto hook = env.Loop().AddPumpHook([&](std::uint64_t) {
    if (pressed || !statusModule.bStatusFormLoaded) return;
    auto window = statusModule.Window();
    if (window->lblStatus()->Caption() != "Process Bea") return;
    pressed = true;
    window->cmdCancel()->UserClick();
  });
  env.User().ExpectBox(kConflictsQuestion).Press("&Yes");
  Click();
  env.Loop().RemovePumpHook(hook);
  env.User().Verify();
  EXPECT_TRUE(pressed);
  EXPECT_EQ(conflicts.resolved, (std::vector<std::string>{"Ada|Process Ada|0/3"}))
      << "the clean-up of the second returns at once, the third is not reached";
  EXPECT_FALSE(statusModule.bCancelProcess);
  EXPECT_FALSE(statusModule.bStatusFormLoaded);
}

}  // namespace
}  // namespace qv::commands
