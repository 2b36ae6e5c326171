// An item wrapper's own window closes on its error paths: only that window,
// and the user's unsaved changes are asked about, never dropped.
#include "addin/inspectors/own_window_close.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "addin/runtime/execution_log.h"
#include "platform/outlook/application.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/explorer.h"
#include "platform/outlook/inspector.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session.h"
#include "platform/outlook/test_support/client_fixture.h"
#include "platform/windows/message_box.h"

namespace qv::inspectors {
namespace {

class OwnWindowCloseTest : public outlook::testing::ClientTest {
 protected:
  static Variant WindowOf(const std::shared_ptr<outlook::Inspector>& window) {
    return Variant(std::static_pointer_cast<Object>(window));
  }
  modQVL::ExecutionLog tracer;
};

TEST_F(OwnWindowCloseTest, OnlyTheGivenWindowClosesAndUnsavedChangesAreTheUsersToKeepOrDrop) {
  struct OwnWindowCase {
    const char* what;
    bool edited;               // the window holds a change not saved yet
    win::BoxResult answer;     // the user's answer to the client's question
    bool closes;
    const char* storedSubject;  // what the store holds afterwards
  };
  const std::vector<OwnWindowCase> cases = {
      {"nothing unsaved: closes without a question", false, win::BoxResult::Yes, true, "First"},
      {"unsaved, the user keeps the change", true, win::BoxResult::Yes, true, "Changed"},
      {"unsaved, the user drops the change", true, win::BoxResult::No, true, "First"},
      {"unsaved, the user cancels: the window stays with the change", true, win::BoxResult::Cancel, false, "First"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto own = NewItem(outlook::olContactItem);
    own->SetField("FullName", Variant(std::string("First")));
    own->SetField("Subject", Variant(std::string("First")));
    own->Save();
    auto ownWindow = own->Display();
    ASSERT_NE(ownWindow, nullptr);
    // Another item's window opened later is the active one.
    auto other = SavedContact("Other Person");
    auto otherWindow = other->Display();
    ASSERT_NE(otherWindow, nullptr);
    ASSERT_EQ(outlook::ActiveInspector(*session), otherWindow);
    other->SetField("CompanyName", Variant(std::string("Unsaved Ltd")));

    if (c.edited) {
      own->SetField("Subject", Variant(std::string("Changed")));
      env.User().ExpectBox("Do you want to save changes?").Answer(c.answer);
    }
    CloseOwnWindow(tracer, WindowOf(ownWindow));

    EXPECT_EQ(ownWindow->IsOpen(), !c.closes);
    EXPECT_EQ(StoredSubject(own), c.storedSubject);
    if (!c.closes) {
      EXPECT_EQ(own->Subject(), "Changed") << "the change stays in the window";
    }
    EXPECT_TRUE(otherWindow->IsOpen()) << "the active window is another item's and stays";
    EXPECT_EQ(other->GetField("CompanyName").ToString(), "Unsaved Ltd") << "its edits are untouched";
    if (ownWindow->IsOpen()) own->Close(outlook::olDiscard);
    other->Close(outlook::olDiscard);
  }
}

TEST_F(OwnWindowCloseTest, NoWindowOrAWindowAlreadyClosedIsLeftAlone) {
  CloseOwnWindow(tracer, Variant::Nothing());
  auto item = SavedContact("Closed Before");
  auto window = item->Display();
  ASSERT_NE(window, nullptr);
  item->SetField("CompanyName", Variant(std::string("Kept")));
  item->Close(outlook::olSave);
  ASSERT_FALSE(window->IsOpen());
  // No question is asked (an unexpected box fails the test) and nothing
  // raises.
  CloseOwnWindow(tracer, WindowOf(window));
  EXPECT_FALSE(window->IsOpen());
  EXPECT_EQ(item->GetField("CompanyName").ToString(), "Kept");
}

}  // namespace
}  // namespace qv::inspectors
