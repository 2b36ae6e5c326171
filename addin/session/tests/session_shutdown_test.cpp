/*
 * Checks how the closing of a session runs its steps and what it does with the item windows still
 * open. A recording implementation of the steps is handed to SessionShutdown, and CloseQV is
 * judged by the names left in its log, including when some or all of the steps raise. The window
 * tests use the client fixture with real inspectors: one goes through CloseQV, the other calls
 * CloseItemWindows directly so that its return value can be checked too.
 */
#include "addin/session/session_shutdown.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/automation/error.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/inspector.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session.h"
#include "platform/outlook/test_support/client_fixture.h"
#include "platform/windows/message_box.h"

namespace qv::session {
namespace {

// Records each step as it runs; the steps named in `failing` raise the way
// a step over a missing object does.
class ShutdownStepsLog : public ShutdownSteps {
 public:
  std::vector<std::string> ran;
  std::set<std::string> failing;
  // Stays null in the tests that look at the order alone, so the steps after ItemWindows must
  // still run when there is no window list.
  outlook::Inspectors* windows = nullptr;

  void StopLogging() override { Step("StopLogging"); }
  void RestoreNameParser() override { Step("RestoreNameParser"); }
  void RemoveProductBar() override { Step("RemoveProductBar"); }
  void DropOpenWrappers() override { Step("DropOpenWrappers"); }
  void LogOffCdo() override { Step("LogOffCdo"); }
  void SaveTranslations() override { Step("SaveTranslations"); }
  void ReleaseSessionObjects() override { Step("ReleaseSessionObjects"); }
  void UnhookExplorerEvents() override { Step("UnhookExplorerEvents"); }
  void ReleaseGlobals() override { Step("ReleaseGlobals"); }
  outlook::Inspectors* ItemWindows() override {
    Step("ItemWindows");
    return windows;
  }
  void ReleaseRedemption() override { Step("ReleaseRedemption"); }
  void UnloadStatusWindow() override { Step("UnloadStatusWindow"); }
  void ReleaseNameSpace() override { Step("ReleaseNameSpace"); }

 private:
  void Step(const std::string& name) {
    // Logged before the raise, so a failing step still shows up in the log and failing runs can be
    // compared with the same full order.
    ran.push_back(name);
    if (failing.count(name)) Raise(err::ObjectRequired, name);
  }
};

// Compared as a whole vector, so a missing, repeated or swapped step fails the test.
const std::vector<std::string> kShutdownOrder = {
    "StopLogging",          "RestoreNameParser",    "RemoveProductBar", "DropOpenWrappers", "LogOffCdo",
    "SaveTranslations",     "ReleaseSessionObjects", "UnhookExplorerEvents", "ReleaseGlobals", "ItemWindows",
    "ReleaseRedemption",    "UnloadStatusWindow",   "ReleaseNameSpace"};

TEST(SessionShutdownSteps, RunInOrder) {
  ShutdownStepsLog steps;
  SessionShutdown(steps).CloseQV();
  EXPECT_EQ(steps.ran, kShutdownOrder);
}

// A half-built session: whichever steps find nothing to drop, the rest run.
TEST(SessionShutdownSteps, AFailingStepIsSteppedOver) {
  const std::vector<std::set<std::string>> failingSets = {
      {"StopLogging"},
      {"LogOffCdo", "SaveTranslations", "ReleaseSessionObjects"},
      {"RemoveProductBar", "ItemWindows", "ReleaseNameSpace"},
      std::set<std::string>(kShutdownOrder.begin(), kShutdownOrder.end())};
  for (const auto& failing : failingSets) {
    ShutdownStepsLog steps;
    steps.failing = failing;
    SessionShutdown(steps).CloseQV();
    // The label is the alphabetically first name of the set, not the first one written: the third
    // set reports ItemWindows. A set added here must not be empty.
    EXPECT_EQ(steps.ran, kShutdownOrder) << *failing.begin();
  }
}

class SessionShutdownWindows : public outlook::testing::ClientTest {};

TEST_F(SessionShutdownWindows, SavedWindowsCloseWithoutAQuestion) {
  OpenExplorer();
  for (const char* name : {"First", "Second", "Third"}) SavedContact(name)->Display();
  ASSERT_EQ(session->InspectorList()->Count(), 3);
  ShutdownStepsLog steps;
  steps.windows = session->InspectorList().get();
  SessionShutdown(steps).CloseQV();
  EXPECT_EQ(session->InspectorList()->Count(), 0);
}

struct ShutdownUnsavedCase {
  win::BoxResult answer;
  std::size_t stillOpen;
  // Compared only when no window stays open, so the empty text in the Cancel row is not checked.
  std::string storedTitle;
};

// Three windows, one with unsaved changes: the user is asked about that one
// only, and the answer decides as it does when the client closes it.
TEST_F(SessionShutdownWindows, UnsavedChangesAreAskedAbout) {
  const std::vector<ShutdownUnsavedCase> cases = {
      {win::BoxResult::Yes, 0, "Edited"},
      {win::BoxResult::No, 0, ""},
      {win::BoxResult::Cancel, 1, ""},
  };
  for (const auto& c : cases) {
    Start("11.0");
    OpenExplorer();
    SavedContact("Before")->Display();
    // The edited window is opened between two saved ones, so the single window left after Cancel
    // shows that closing went on past it, from whichever end the list is walked.
    auto edited = SavedContact("Edited one");
    edited->Display();
    SavedContact("After")->Display();
    edited->SetField("JobTitle", "Edited");
    env.User().ExpectBox("Do you want to save changes?").Answer(c.answer);
    EXPECT_EQ(CloseItemWindows(*session->InspectorList()), c.stillOpen);
    EXPECT_EQ(static_cast<std::size_t>(session->InspectorList()->Count()), c.stillOpen);
    if (c.stillOpen) {
      EXPECT_EQ(session->InspectorList()->Item(1)->CurrentItem(), edited);
      EXPECT_EQ(edited->GetField("JobTitle").ToString(), "Edited") << "the kept window keeps its edit";
    } else {
      // Yes keeps the new title, while No must bring the field back to empty on the same item
      // object.
      EXPECT_EQ(edited->GetField("JobTitle").ToString(), c.storedTitle);
    }
  }
}

}  // namespace
}  // namespace qv::session
