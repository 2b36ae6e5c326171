// ClientObject.CreateAssociationItem: the arguments as scripts pass them.
#include "addin/links/client_association_items.h"

#include <gtest/gtest.h>

#include <optional>

#include "addin/links/test_support/links_session_fixture.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/try.h"

namespace qv::links::test {
namespace {

// A script's call of CreateAssociationItem, made by name on the session's global object, must
// arrive at the association service as one filled-in request. The recording double notes that
// request, puts a preset wrapper into the caller's request and returns a preset answer, so a test
// can check both what went in and what comes back. Each test hands its members to the session
// before it calls.
struct RecordedAssociationItems : inspectors::AssociationItems {
  std::optional<inspectors::AssociationItemRequest> asked;
  Variant answer = Variant::Nothing();
  Variant handedBack = Variant::Nothing();
  Variant CreateAssociationItem(inspectors::AssociationItemRequest& request) override {
    // The copy is taken before the wrapper is replaced, so the noted request keeps the caller's
    // own wrapper. Until a call arrives, asked stays empty.
    asked = request;
    request.wrapper = handedBack;
    return answer;
  }
};

using ClientAssociationItemsTest = LinksSessionTest;

TEST_F(ClientAssociationItemsTest, TheOptionalArgumentsTakeTheirDefaults) {
  RecordedAssociationItems items;
  ClientAssociationItems members(items);
  HandMembers(members);
  const Variant a(ObjectPtr(runtime::test::FakeObject::Make("ContactItem")));
  const Variant b(ObjectPtr(runtime::test::FakeObject::Make("ContactItem")));
  items.answer = Variant(ObjectPtr(runtime::test::FakeObject::Make("ContactItem")));

  // Only the two items are passed, so the other six request fields must come from the defaults.
  const Variant r = CallMember(Variant(global), "CreateAssociationItem", {a, b});

  EXPECT_EQ(r.AsObject(), items.answer.AsObject());
  ASSERT_TRUE(items.asked);
  EXPECT_EQ(items.asked->associating.AsObject(), a.AsObject());
  EXPECT_EQ(items.asked->associated.AsObject(), b.AsObject());
  EXPECT_TRUE(items.asked->existing.IsNothing());
  EXPECT_TRUE(items.asked->saveAssociation);
  EXPECT_TRUE(items.asked->updateIfExists);
  EXPECT_TRUE(items.asked->wrapper.IsNothing());
  EXPECT_FALSE(items.asked->checkOnly);
  EXPECT_TRUE(items.asked->writeKeyField);
}

TEST_F(ClientAssociationItemsTest, TheWrapperArgumentReceivesWhatTheCallLeavesThere) {
  RecordedAssociationItems items;
  ClientAssociationItems members(items);
  HandMembers(members);
  const Variant a(ObjectPtr(runtime::test::FakeObject::Make("ContactItem")));
  const Variant given(ObjectPtr(runtime::test::FakeObject::Make("ContactItem")));
  items.handedBack = Variant(ObjectPtr(runtime::test::FakeWrapper::Make("clsAssociations")));
  // Each Boolean is the opposite of its default, so an argument that is dropped shows up as a
  // wrong value.
  Args args = {a, a, given, Variant(false), Variant(false), Variant::Nothing(), Variant(true), Variant(false)};

  // The argument list itself is passed, because the wrapper is written back into its sixth place
  // and read from there afterwards.
  global->Call("CreateAssociationItem", args);

  ASSERT_TRUE(items.asked);
  EXPECT_EQ(items.asked->existing.AsObject(), given.AsObject());
  EXPECT_FALSE(items.asked->saveAssociation);
  EXPECT_FALSE(items.asked->updateIfExists);
  EXPECT_TRUE(items.asked->checkOnly);
  EXPECT_FALSE(items.asked->writeKeyField);
  EXPECT_EQ(args[5].AsObject(), items.handedBack.AsObject());
}

TEST_F(ClientAssociationItemsTest, TheMemberLeavesWithTheSession) {
  RecordedAssociationItems items;
  {
    // The members are destroyed at the end of this block, before the session ends, while the
    // recorder outlives them and can show that the late call never reached it.
    ClientAssociationItems members(items);
    HandMembers(members);
  }
  clientSession.End();
  EXPECT_EQ(ErrorNumberOf([&] {
              CallMember(Variant(global), "CreateAssociationItem", {Variant::Nothing(), Variant::Nothing()});
            }),
            err::ObjectNotSet);
  EXPECT_FALSE(items.asked);
}

}  // namespace
}  // namespace qv::links::test
