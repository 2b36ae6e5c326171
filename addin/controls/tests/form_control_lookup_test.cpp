// Finding a control of an item window's form by its name.
#include "addin/controls/form_control_lookup.h"

#include <gtest/gtest.h>

#include <string>

#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/collection.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/outlook/application.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/item.h"
#include "platform/outlook/test_support/client_fixture.h"

namespace qv::controls {
namespace {

class FormControlLookupTest : public outlook::testing::ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    item = Variant(ObjectPtr(NewItem(outlook::olContactItem)));
    window = GetMember(item, "GetInspector");
    const Variant pages = GetMember(window, "ModifiedFormPages");
    const Variant first = CallMember(pages, "Add", {Variant("Association")});
    const Variant second = CallMember(pages, "Add", {Variant("Details")});
    associating = CallMember(GetMember(first, "Controls"), "Add", {Variant("Forms.CommandButton.1"), Variant("cmdAssociatingEntity")});
    const Variant frame = CallMember(GetMember(second, "Controls"), "Add", {Variant("Forms.Frame.1"), Variant("fraSides")});
    inner = CallMember(GetMember(frame, "Controls"), "Add", {Variant("Forms.CommandButton.1"), Variant("cmdAssociatedEntity")});
    wrapper->With("GetClassItem", item);
  }

  Variant item;
  Variant window;
  Variant associating;
  Variant inner;
  runtime::test::FakePtr wrapper = runtime::test::FakeObject::Make("clsAssociations");
};

TEST_F(FormControlLookupTest, FindsTheControlOnAnyPageThroughTheWrapperTheItemOrTheWindow) {
  for (const Variant& owner : {Variant(ObjectPtr(wrapper)), item, window}) {
    EXPECT_EQ(GetControlByName(owner, "cmdAssociatingEntity").AsObject(), associating.AsObject());
    // Inside a frame of the second page, in another letter case.
    EXPECT_EQ(GetControlByName(owner, "CMDASSOCIATEDENTITY").AsObject(), inner.AsObject());
    EXPECT_TRUE(GetControlByName(owner, "cmdMissing").IsNothing());
  }
}

TEST_F(FormControlLookupTest, NothingWithoutAnOwnerOrPages) {
  EXPECT_TRUE(GetControlByName(Variant::Nothing(), "cmdAssociatingEntity").IsNothing());
  EXPECT_TRUE(GetControlByName(item, "").IsNothing());
  auto unbound = runtime::test::FakeObject::Make("clsContactItem");  // no item yet
  EXPECT_TRUE(GetControlByName(Variant(ObjectPtr(unbound)), "cmdAssociatingEntity").IsNothing());
}

TEST_F(FormControlLookupTest, FindsTheFirstControlWhoseTagHoldsOrIsTheText) {
  LetMember(associating, "Tag", Variant("Alias=Contacts;BoundColumn=FullName"));
  LetMember(inner, "Tag", Variant("Associations Contacts to Companies"));
  for (const Variant& owner : {Variant(ObjectPtr(wrapper)), item, window}) {
    EXPECT_EQ(GetControlByTag(owner, "alias=contacts", true).AsObject(), associating.AsObject());
    EXPECT_EQ(GetControlByTag(owner, "contacts to companies", true).AsObject(), inner.AsObject()) << "in a frame";
    EXPECT_TRUE(GetControlByTag(owner, "contacts to companies", false).IsNothing()) << "not the whole tag";
    EXPECT_EQ(GetControlByTag(owner, "ASSOCIATIONS CONTACTS TO COMPANIES", false).AsObject(), inner.AsObject());
    EXPECT_TRUE(GetControlByTag(owner, "opportunities", true).IsNothing());
  }
  EXPECT_TRUE(GetControlByTag(Variant::Nothing(), "contacts", true).IsNothing());
}

TEST_F(FormControlLookupTest, FindsTheControlWrapperByTheExactTagAndTheStartOfItsTypeName) {
  LetMember(associating, "Tag", Variant("Companies"));
  LetMember(inner, "Tag", Variant("Companies"));
  auto list = runtime::test::FakeObject::Make("clsListBox");
  list->With("GetClassItem", inner);
  auto button = runtime::test::FakeObject::Make("clsCommandButton");
  button->With("GetClassItem", associating);
  auto controls = Collection::Create();
  controls->Add(Variant(ObjectPtr(button)));
  controls->Add(Variant(ObjectPtr(list)));
  const Variant held(std::static_pointer_cast<Object>(controls));

  EXPECT_EQ(GetControlClassByTagAndType(held, "Companies", "").AsObject(), button);
  EXPECT_EQ(GetControlClassByTagAndType(held, "Companies", "clsList").AsObject(), list);
  EXPECT_TRUE(GetControlClassByTagAndType(held, "companies", "").IsNothing()) << "the tag as it is";
  EXPECT_TRUE(GetControlClassByTagAndType(held, "Contacts", "").IsNothing());
  EXPECT_TRUE(GetControlClassByTagAndType(Variant::Nothing(), "Companies", "").IsNothing());
}

}  // namespace
}  // namespace qv::controls
