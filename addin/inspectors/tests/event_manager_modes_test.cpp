// The item wrappers' EventManager modes: which modes make the shared
// property-change handling stand back, and the scope that sets a mode for
// one piece of work and puts the earlier one back however that work ends.
#include "addin/inspectors/event_manager_modes.h"

#include <gtest/gtest.h>

#include <string>

#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/error.h"
#include "platform/automation/try.h"

namespace qv::inspectors {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakeWrapper;

TEST(EventManagerModes, TheSharedPropertyChangeHandlingStandsBackForTheModesThatSaySo) {
  const struct {
    const char* mode;
    const char* field;
    bool standsBack;
  } cases[] = {
      {"", "FullName", false},
      {"Send", "FullName", true},
      {"SEND", "FullName", true},
      {"Save And Close", "FullName", true},
      {"close", "FullName", true},
      {"Discard", "FullName", false},
      {"No PropertyChange", "FullName", true},
      {"log links only", "FullName", true},
      {"log links only", "Links", false},
      {"Log Links Only", "links", false},
      {"NO ATTRIBUTES", "FullName", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EventManagerStandsBack(c.mode, c.field), c.standsBack) << c.mode << " / " << c.field;
  }
}

TEST(EventManagerModes, AModeLikeCloseInAnyCaseIsAClosingOne) {
  EXPECT_TRUE(EventManagerIsClosing("Save And Close"));
  EXPECT_TRUE(EventManagerIsClosing("CLOSE"));
  EXPECT_FALSE(EventManagerIsClosing("Send"));
  EXPECT_FALSE(EventManagerIsClosing(""));
}

TEST(EventManagerScope, TheEarlierModeComesBackOnEveryWayOut) {
  const struct {
    const char* name;
    const char* earlier;
    bool workFails;
  } cases[] = {
      {"work done, no mode before", "", false},
      {"work done, a mode before", "Save And Close", false},
      {"work failed, no mode before", "", true},
      {"work failed, a mode before", "no propertychange", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto wrapper = FakeWrapper::Make("clsMailItem");
    wrapper->With("EventManager", Variant(std::string(c.earlier)));
    std::string during;
    auto raised = CaughtError([&] {
      EventManagerScope scope(Variant(ObjectPtr(wrapper)), event_manager::kSend);
      EXPECT_TRUE(scope.Set());
      EXPECT_EQ(scope.Earlier(), c.earlier);
      during = wrapper->Value("EventManager").ToString();
      if (c.workFails) Raise(5, "LinkUsers", "the work failed");
    });
    EXPECT_EQ(raised.has_value(), c.workFails);
    EXPECT_EQ(during, "Send");
    EXPECT_EQ(wrapper->Value("EventManager").ToString(), c.earlier);
  }
}

TEST(EventManagerScope, AnEarlyRestoreIsTheOnlyOne) {
  auto wrapper = FakeWrapper::Make("clsTaskItem");
  wrapper->With("EventManager", Variant(std::string("Close")));
  {
    EventManagerScope scope(Variant(ObjectPtr(wrapper)), event_manager::kNoPropertyChange);
    scope.Restore();
    EXPECT_EQ(wrapper->Value("EventManager").ToString(), "Close");
    // A mode set after the restore is the caller's own and stays.
    wrapper->With("EventManager", Variant(std::string("Send")));
  }
  EXPECT_EQ(wrapper->Value("EventManager").ToString(), "Send");
}

TEST(EventManagerScope, AWrapperWithoutTheModeOrWithoutAWrapperIsLeftAlone) {
  auto meeting = FakeWrapper::Make("clsMeetingItem");
  meeting->With("Alias", Variant(std::string("Appointments")));
  EventManagerScope none(Variant::Nothing(), event_manager::kSend);
  EXPECT_FALSE(none.Set());
  {
    EventManagerScope scope(Variant(ObjectPtr(meeting)), event_manager::kSend);
    EXPECT_FALSE(scope.Set());
  }
  EXPECT_FALSE(meeting->Has("EventManager"));
  // A mode that cannot be read is not replaced: it could not be put back.
  auto unreadable = FakeWrapper::Make("clsContactItem");
  unreadable->WithGetter("EventManager", [](Args&) -> Variant { Raise(5, "clsContactItem", "cannot be read"); });
  EventManagerScope scope(Variant(ObjectPtr(unreadable)), event_manager::kSend);
  EXPECT_FALSE(scope.Set());
}

}  // namespace
}  // namespace qv::inspectors
