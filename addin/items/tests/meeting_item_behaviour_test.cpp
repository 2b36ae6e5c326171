// The meeting request's own road: whose request refreshes the public copy of
// its appointment, a request without one, and the close with its error path.
#include "addin/items/meeting_item_behaviour.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "addin/items/item_wrapper.h"
#include "addin/items/item_wrappers.h"
#include "addin/items/tests/road_handlers.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/error.h"
#include "platform/outlook/application.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/explorer.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/inspector.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session.h"
#include "platform/outlook/test_support/client_fixture.h"

namespace qv::items {
namespace {

using runtime::test::FakeObject;

// The names the road compares, as the neighbours would read them; an
// unreadable name raises.
struct MeetingNamesFake : MeetingItemNeighbours {
  // The four names agree by default, so a case breaks one comparison by changing one name. An
  // empty optional stands for a user who cannot be read, and makes CurrentUserName raise.
  std::optional<std::string> user = std::string("Ann Example");
  bool storeFound = true;
  std::string storeUser = "Ann Example";
  std::string sentRepresenting = "Ann Example";
  std::string owner = "Ann Example";
  // Filled by CurrentUserName and InfoStoreOf alone; StoreOwnerName leaves its trace in
  // ownerStoreIds, and the other two name questions leave none.
  std::vector<std::string> asked;
  std::vector<std::string> ownerStoreIds;
  std::vector<Variant> synced;

  std::string CurrentUserName() override {
    asked.push_back("CurrentUserName");
    // The question is noted before the raise, so a failed read still shows in asked.
    if (!user) Raise(429, "Redemption", "no current user");
    return *user;
  }
  Variant InfoStoreOf(const Variant&) override {
    asked.push_back("InfoStoreOf");
    // The store is a bare object, which is enough because StoreUserName answers from its field
    // without looking at its argument.
    return storeFound ? Variant(std::static_pointer_cast<Object>(FakeObject::Make("InfoStore"))) : Variant::Nothing();
  }
  std::string StoreUserName(const Variant&) override { return storeUser; }
  std::string SentRepresentingName(const Variant&) override { return sentRepresenting; }
  std::string StoreOwnerName(const std::string& storeId) override {
    ownerStoreIds.push_back(storeId);
    return owner;
  }
  void SyncPublicCopy(const Variant& appointment) override { synced.push_back(appointment); }
};

// Opens requests in the client fixture's session with a clsMeetingItem wrapper bound to the
// window, and answers the behaviour's questions from names.
class MeetingBehaviourTest : public outlook::testing::ClientTest {
 protected:
  outlook::ItemPtr NewRequest(const std::string& subject) {
    auto request = ItemsOf(Folder(outlook::olFolderInbox))->Add(Variant(std::string("IPM.Schedule.Meeting.Request")));
    request->SetField("Subject", Variant(subject));
    request->Save();
    return request;
  }
  // The request's window opens with its wrapper, as the routing makes it.
  std::shared_ptr<outlook::Inspector> OpenRequest(const outlook::ItemPtr& request) {
    // The handler runs while Display is still at work, so the wrapper is bound in time to take
    // part in the window's opening.
    hook_ = session->InspectorList()->Events().On("NewInspector", [this](Args& a) {
      wrapper = factory.NewItemWrapper("clsMeetingItem");
      LetMember(wrapper, "ItemID", Variant(std::string("ID1")));
      Target(wrapper).Set("SetMeetingItem", a[0]);
    });
    auto window = request->Display();
    // Without the disconnect, the next window shown, such as the contact's in the failed close
    // test, would get a meeting wrapper too and replace the one under test.
    hook_.Disconnect();
    return window;
  }
  // Valid only after OpenRequest has filled wrapper, which starts as Nothing.
  ItemWrapper& Wrapper() { return static_cast<ItemWrapper&>(Target(wrapper)); }

  // Members are constructed in the order of declaration, and several are built from ones above
  // them: behaviour from names, classes from behaviour, neighbours from handlers, tracer and
  // classes, and factory from neighbours. Keep that order when adding one.
  test::ClassBehaviourHandlers handlers;
  modQVL::ExecutionLog tracer;
  MeetingNamesFake names;
  MeetingItemBehaviour behaviour{names};
  ItemClassBehaviours classes{{"clsMeetingItem", &behaviour}};
  ItemWrapperNeighbours neighbours{handlers, handlers, handlers, handlers, handlers, handlers, tracer, classes};
  ItemWrappers factory{neighbours};
  Variant wrapper = Variant::Nothing();

 private:
  Connection hook_;
};

TEST_F(MeetingBehaviourTest, OnlyTheCurrentUsersOwnRequestRefreshesThePublicCopyOfItsAppointment) {
  // With a store found, one differing name or an unreadable user is enough to stop the refresh.
  // Without a store the refresh goes ahead even though every other name is Bob Other's, and even
  // when the user cannot be read.
  const struct {
    const char* what;
    bool userReadable;
    bool storeFound;
    const char* storeUser;
    const char* sentRepresenting;
    const char* owner;
    bool refreshed;
  } cases[] = {
      {"the user's own request", true, true, "Ann Example", "Ann Example", "Ann Example", true},
      {"opened from another user's mailbox", true, true, "Bob Other", "Ann Example", "Ann Example", false},
      {"sent on behalf of someone else", true, true, "Ann Example", "Bob Other", "Ann Example", false},
      {"its appointment in another user's mailbox", true, true, "Ann Example", "Ann Example", "Bob Other", false},
      {"a name that differs only in letter case", true, true, "ann example", "Ann Example", "Ann Example", false},
      {"the current user's name cannot be read", false, true, "Ann Example", "Ann Example", "Ann Example", false},
      {"the request's store cannot be found", true, false, "Bob Other", "Bob Other", "Bob Other", true},
      {"no store and no readable user", false, false, "Bob Other", "Bob Other", "Bob Other", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Assigning over names resets the answers and the recorded calls but keeps the object itself,
    // which behaviour was built with.
    names = MeetingNamesFake{};
    if (!c.userReadable) names.user.reset();
    names.storeFound = c.storeFound;
    names.storeUser = c.storeUser;
    names.sentRepresenting = c.sentRepresenting;
    names.owner = c.owner;
    handlers.calls.clear();
    auto request = NewRequest("Budget review");
    ASSERT_EQ(request->TypeName(), "MeetingItem");

    auto window = OpenRequest(request);
    ASSERT_NE(window, nullptr) << "the request is shown";
    EXPECT_TRUE(window->Shown());
    // The size is asserted, not just expected, because front() below needs an element.
    ASSERT_EQ(names.synced.size(), c.refreshed ? 1U : 0U);
    if (c.refreshed) {
      const Variant appointment = names.synced.front();
      EXPECT_EQ(Target(appointment).TypeName(), "AppointmentItem");
      EXPECT_EQ(GetMember(appointment, "Subject").ToString(), "Budget review") << "the request's own appointment";
    }
    // The owner is asked only once the earlier comparisons have passed, which is so for the first
    // case and for the appointment in another user's mailbox. The comparison here is exact, so
    // "ann example" counts as a mismatch.
    if (c.storeFound && c.userReadable && std::string(c.storeUser) == "Ann Example" &&
        std::string(c.sentRepresenting) == "Ann Example") {
      ASSERT_EQ(names.ownerStoreIds.size(), 1U) << "the owner of the appointment's store is asked last";
      EXPECT_FALSE(names.ownerStoreIds.front().empty());
    } else {
      EXPECT_TRUE(names.ownerStoreIds.empty()) << "an earlier test decided";
    }
    // No command bar, window wrapper, form controls or shared opening.
    EXPECT_TRUE(handlers.calls.empty());
    request->Close(outlook::olDiscard);
  }
}

TEST_F(MeetingBehaviourTest, ARequestWithoutAnAppointmentIsShownAndNothingElseHappens) {
  // Request and window are fakes here, so the test decides what GetAssociatedAppointment returns
  // and can count the calls of Display.
  auto request = FakeObject::Make("MeetingItem");
  int shown = 0;
  request->WithGetter("Display", [&](Args&) {
    ++shown;
    return Variant();
  });
  request->WithGetter("GetAssociatedAppointment", [](Args& a) {
    EXPECT_FALSE(a.at(0).ToBool()) << "not added to the calendar";
    return Variant::Nothing();
  });
  auto window = FakeObject::Make("Inspector");
  window->With("CurrentItem", Variant(std::static_pointer_cast<Object>(request)));
  // The wrapper is made from its kind directly and bound to the fake window, whose CurrentItem
  // leads to the request; no client window opens.
  auto made = ItemWrapper::Create(*FindItemWrapperKind("clsMeetingItem"), neighbours);
  made->Bind(Variant(std::static_pointer_cast<Object>(window)));
  // The single argument is the Open event's cancel flag, and it must still be False after the
  // handler.
  Args args{Variant(false)};
  EXPECT_TRUE(behaviour.HandleEvent(*made, "Open", args));
  EXPECT_FALSE(args[0].ToBool()) << "never cancelled";
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(names.asked.empty()) << "no ownership test without an appointment";
  EXPECT_TRUE(names.synced.empty());
}

TEST_F(MeetingBehaviourTest, TheCloseEndsTheWrapperAndLetsGoOfTheRequest) {
  auto request = NewRequest("Weekly");
  ASSERT_NE(OpenRequest(request), nullptr);
  // Dropping what the opening recorded lets the comparison below prove that the close made exactly
  // one call.
  handlers.calls.clear();
  request->Close(outlook::olDiscard);
  EXPECT_EQ(handlers.calls, std::vector<std::string>{"CloseItem"});
  // The fixture's own reference keeps the wrapper alive after the window has gone, so its released
  // item can still be looked at.
  EXPECT_TRUE(Wrapper().Item().IsNothing());
  EXPECT_TRUE(handlers.boxes.empty());
}

TEST_F(MeetingBehaviourTest, AFailedCloseIsReportedAndClosesOnlyTheRequestsOwnWindow) {
  auto request = NewRequest("Planning");
  auto requestWindow = OpenRequest(request);
  ASSERT_NE(requestWindow, nullptr);
  // Another item's window is the active one, with changes not saved.
  auto other = SavedContact("Other Person");
  auto otherWindow = other->Display();
  ASSERT_NE(otherWindow, nullptr);
  other->SetField("CompanyName", Variant(std::string("Unsaved Ltd")));
  // The test proves something only if the contact's window is the active one: an error path that
  // closed the active window would then hit the wrong item.
  ASSERT_EQ(outlook::ActiveInspector(*session), otherWindow);
  // Makes the handler's CloseItem fail, which sends the close down its error path.
  handlers.raising.insert("CloseItem");

  requestWindow->Close(outlook::olDiscard);

  ASSERT_EQ(handlers.boxes.size(), 1U);
  EXPECT_EQ(handlers.boxes.front(), "CloseItem\n5\tthe handler failed") << "source, number and description";
  EXPECT_FALSE(requestWindow->IsOpen());
  EXPECT_TRUE(otherWindow->IsOpen()) << "the active window is another item's";
  EXPECT_EQ(other->GetField("CompanyName").ToString(), "Unsaved Ltd") << "its changes are kept";
  EXPECT_TRUE(Wrapper().Item().IsNothing()) << "the wrapper lets go all the same";
  other->Close(outlook::olDiscard);
}

}  // namespace
}  // namespace qv::items
