// What every control wrapper shares, on a wrapper class of the tests' own:
// the accessor kinds of the shared members, what they keep, whose events
// arrive, and a wrapper let go while its control lives on.
#include "addin/controls/control_wrapper.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "addin/controls/control_events.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/error.h"
#include "platform/forms/button_controls.h"

namespace qv::controls::test {
namespace {

// Keeps only the event names, in order of arrival; the wrapper and the value are dropped.
class CountingBridge : public WrapperEventBridge {
 public:
  void RaiseControlEvent(const Variant&, const std::string& event, const Variant&) override { events.push_back(event); }
  std::vector<std::string> events;
};

// A wrapper that passes every event of its control on and notes item changes.
class PlainWrapper : public ControlWrapper {
 public:
  using ControlWrapper::ControlWrapper;
  std::string TypeName() const override { return "clsPlain"; }
  const MemberTable& Members() const override {
    // Built on the first call and shared by all wrappers of this class, so the table must hold
    // nothing that belongs to a single wrapper.
    static const MemberTable table = [] {
      MemberTable t;
      AddItemID(t);
      AddGetClassItem(t);
      AddParentItemClass(t);
      AddSetObject(t);
      AddSetParent(t);
      AddInitializeControlEvent(t);
      AddJournal(t);
      return t;
    }();
    return table;
  }
  int itemChanges = 0;

 protected:
  void OnControlEvent(std::string_view event, Args&) override { PassOn(std::string(event)); }
  void OnItemChangeEvent(Args&) override { ++itemChanges; }
};

class ControlWrapperTest : public ::testing::Test {
 protected:
  // Declared before the wrapper, which reports to this very object. Members are destroyed in
  // reverse order, so the bridge outlives the wrapper.
  CountingBridge bridge;
  std::shared_ptr<PlainWrapper> wrapper = std::make_shared<PlainWrapper>(bridge);
  // The result holds a share of the wrapper. The tests use it only as a temporary; one kept in a
  // variable would keep the wrapper alive after a reset.
  Variant W() { return Variant(ObjectPtr(wrapper)); }
};

TEST_F(ControlWrapperTest, SharedMembersHaveTheirAccessorKinds) {
  struct Case {
    const char* member;
    bool get;
    bool let;
    bool set;
  };
  // Let assigns a plain value and Set assigns an object. ItemID therefore has get and let, while
  // SetObject can only be set and is read back through GetClassItem.
  const std::vector<Case> cases = {
      {"ItemID", true, true, false},         {"GetClassItem", true, false, false},
      {"ParentItemClass", true, false, true}, {"SetObject", false, false, true},
      {"SetParent", false, false, true},      {"InitializeControlEvent", false, false, true},
      {"Journal", true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.member);
    const Member* m = wrapper->Members().Find(c.member);
    // Stops before the pointer is used if the table lacks the member.
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(static_cast<bool>(m->get), c.get);
    EXPECT_EQ(static_cast<bool>(m->let), c.let);
    EXPECT_EQ(static_cast<bool>(m->set), c.set);
  }
}

TEST_F(ControlWrapperTest, ValuesThatAreNoObjectsAreKeptAsNothing) {
  Args none;
  // Assigning text or a number raises no error here; the member simply ends up as Nothing.
  Target(W()).Set("SetObject", none, Variant("text"));
  Target(W()).Set("SetParent", none, Variant(12));
  Target(W()).Set("ParentItemClass", none, Variant::Nothing());
  EXPECT_TRUE(wrapper->GetClassItem().IsNothing());
  EXPECT_TRUE(wrapper->Item().IsNothing());
  EXPECT_TRUE(GetMember(W(), "ParentItemClass").IsNothing());
  LetMember(W(), "ItemID", Variant(42));
  EXPECT_EQ(GetMember(W(), "ItemID").ToString(), "42");
}

TEST_F(ControlWrapperTest, AWrapperLetGoHearsNothingMoreAndBreaksNothing) {
  // The button and the event object are held by the test itself, so both live on after the wrapper
  // and can still raise events.
  auto button = std::make_shared<forms::CommandButton>("cmdOpen");
  auto events = std::make_shared<ControlEventObject>();
  Args none;
  Target(W()).Set("SetObject", none, Variant(ObjectPtr(button)));
  Target(W()).Set("InitializeControlEvent", none, Variant(ObjectPtr(events)));
  button->UserClick();
  events->ItemChange(Variant(), Variant());
  EXPECT_EQ(bridge.events, (std::vector<std::string>{"MouseDown", "Click", "MouseUp"}));
  EXPECT_EQ(wrapper->itemChanges, 1);
  // Drops the last share of the wrapper. Handlers still connected would now run on a destroyed
  // object.
  wrapper.reset();
  button->UserClick();
  events->ItemChange(Variant(), Variant());
  // One click brings three events, so a second click still heard would make six. The item change
  // count went with the wrapper, so the second ItemChange only has to pass without harm.
  EXPECT_EQ(bridge.events.size(), 3u);
}

}  // namespace
}  // namespace qv::controls::test
