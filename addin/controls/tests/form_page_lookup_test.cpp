// Finding the controls of an item's form on its pages, and the wrappers of
// an open window by their class, as ClientObject and the OPEN button ask.
#include "addin/controls/form_page_lookup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/collection.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/outlook/application.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/item.h"
#include "platform/outlook/test_support/client_fixture.h"
#include "platform/outlook/view_control.h"

namespace qv::controls {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakeWrapper;
using runtime::test::FakePtr;

// The wrapper an open item is found in.
struct PageLookupOpenItems : runtime::OpenItems {
  // Stands in for the list of open windows and knows one item only. Its wrapper starts as Nothing,
  // so the item counts as not open until a test sets one.
  Variant item;
  Variant wrapper = Variant::Nothing();
  // Objects are matched by identity, not by content: only the very item stored here gets the
  // wrapper, and another object, even the wrapper itself, gets Nothing. The flag passed by
  // reference is left as it came.
  Variant WrapperOf(const Variant& asked, bool&) override {
    return asked.AsObject() == item.AsObject() ? wrapper : Variant::Nothing();
  }
};

std::int32_t CountOf(const Variant& collection) { return GetMember(collection, "Count").ToLong(); }
// The index counts from 1, as the Item member of an automation collection does, so MemberOf(all,
// 1) is the first control.
Variant MemberOf(const Variant& collection, std::int32_t i) {
  return CallMember(collection, "Item", {Variant::Long(i)});
}

// Builds a contact whose window has two form pages. "General" holds txtPhone and ovcContacts,
// "Links" holds ovcQVItems and cboCompany. With one view control on each page, a lookup that
// stopped at the first page, or mixed up the page order, would show in the results.
class FormPageLookupTest : public outlook::testing::ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    // Comes before the pages are filled, because two of the controls added below are made from the
    // OVCtl kind.
    outlook::RegisterViewControlKind(session);
    item = Variant(ObjectPtr(NewItem(outlook::olContactItem)));
    // The pages hang off the item's window, so the lookups have to go from item to GetInspector to
    // ModifiedFormPages to each page's Controls. The failure tests below break this path at chosen
    // points.
    const Variant pages = GetMember(GetMember(item, "GetInspector"), "ModifiedFormPages");
    const Variant first = GetMember(CallMember(pages, "Add", {Variant("General")}), "Controls");
    const Variant second = GetMember(CallMember(pages, "Add", {Variant("Links")}), "Controls");
    phone = CallMember(first, "Add", {Variant("Forms.TextBox.1"), Variant("txtPhone")});
    firstView = CallMember(first, "Add", {Variant("OVCtl"), Variant("ovcContacts")});
    secondView = CallMember(second, "Add", {Variant("OVCtl"), Variant("ovcQVItems")});
    combo = CallMember(second, "Add", {Variant("Forms.ComboBox.1"), Variant("cboCompany")});
    // One Tag has a single entry and the other has two, so a match on part of a Tag can be told
    // from a match on the whole of it.
    LetMember(phone, "Tag", Variant("Hyperlink=Yes"));
    LetMember(combo, "Tag", Variant("Alias=Companies;BoundField=qvCompanyEntryID"));
    open.item = item;
  }

  Variant item;
  Variant phone;
  Variant firstView;
  Variant secondView;
  Variant combo;
  runtime::test::RecordingBoxes boxes;
  PageLookupOpenItems open;
};

// The name is cut at its first dot before the search, so "txtPhone.Value" looks for "txtPhone". A
// name that is not there, or no item at all, is answered with Nothing and without a prompt.
TEST_F(FormPageLookupTest, TheOpenButtonsControlIsFoundByItsExactNameBeforeAnyDot) {
  EXPECT_EQ(GetControlFromItem(boxes, item, "cboCompany").AsObject(), combo.AsObject());
  EXPECT_EQ(GetControlFromItem(boxes, item, "txtPhone.Value").AsObject(), phone.AsObject());
  EXPECT_TRUE(GetControlFromItem(boxes, item, "TXTPHONE").IsNothing()) << "the name's letter case counts";
  EXPECT_TRUE(GetControlFromItem(boxes, Variant::Nothing(), "txtPhone").IsNothing());
  EXPECT_TRUE(boxes.prompts.empty());
}

// An item that cannot give its window is a failure and not an empty answer: the result is still
// Nothing, but the user is told once.
TEST_F(FormPageLookupTest, TheOpenButtonsLookupReportsAFailure) {
  auto windowless = FakeObject::Make("ContactItem");  // no GetInspector
  EXPECT_TRUE(GetControlFromItem(boxes, Variant(ObjectPtr(windowless)), "txtPhone").IsNothing());
  ASSERT_EQ(boxes.prompts.size(), 1U);
  // Searching backwards from position 0 can match at the start of the text only, so this checks
  // the prefix and leaves the error text after it open. The same form is used in the tests below.
  EXPECT_EQ(boxes.prompts[0].rfind("GetControlFromItem - ", 0), 0U) << boxes.prompts[0];
}

// The limit is a count of controls, and zero or less means no limit. The type is compared as a
// whole name in any letter case, so "iovctl" finds the view controls while "OVCtl", only a part of
// "IOVCtl", finds none.
TEST_F(FormPageLookupTest, ControlsOfATypeComeInPageOrderUpToTheNumberAsked) {
  const Variant all = client::GetControlsByType(boxes, item, "IOVCtl", 0);
  ASSERT_EQ(CountOf(all), 2);
  EXPECT_EQ(MemberOf(all, 1).AsObject(), firstView.AsObject());
  EXPECT_EQ(MemberOf(all, 2).AsObject(), secondView.AsObject());
  // With a limit of 1 the view control of the second page is left out, which also shows that the
  // pages are gone through in order.
  const Variant one = client::GetControlsByType(boxes, item, "iovctl", 1);
  ASSERT_EQ(CountOf(one), 1);
  EXPECT_EQ(MemberOf(one, 1).AsObject(), firstView.AsObject());
  EXPECT_EQ(CountOf(client::GetControlsByType(boxes, item, "IOVCtl", -1)), 2) << "a negative limit is none";
  EXPECT_EQ(CountOf(client::GetControlsByType(boxes, item, "TextBox", 0)), 1) << "the control's own type";
  EXPECT_EQ(CountOf(client::GetControlsByType(boxes, item, "OVCtl", 0)), 0) << "whole names only";
  EXPECT_TRUE(client::GetControlsByType(boxes, Variant::Nothing(), "IOVCtl", 0).IsNothing());
  EXPECT_TRUE(boxes.prompts.empty());
}

// The last argument chooses the comparison. With true the text may stand anywhere in the Tag, and
// only the Tag is lower-cased, so callers must pass lower case: "companies" is found in
// "Alias=Companies;BoundField=qvCompanyEntryID" but "Companies" is not. With false the whole Tag
// must equal the text, in any letter case.
TEST_F(FormPageLookupTest, AControlByTagIsLikeTheTextAsGivenOrEqualToItInAnyCase) {
  EXPECT_EQ(client::GetControlByTag(boxes, item, "companies", true).AsObject(), combo.AsObject());
  EXPECT_TRUE(client::GetControlByTag(boxes, item, "Companies", true).IsNothing()) << "the text is not lower-cased";
  EXPECT_TRUE(client::GetControlByTag(boxes, item, "companies", false).IsNothing()) << "the whole Tag";
  EXPECT_EQ(client::GetControlByTag(boxes, item, "HYPERLINK=YES", false).AsObject(), phone.AsObject());
  EXPECT_TRUE(client::GetControlByTag(boxes, Variant::Nothing(), "companies", true).IsNothing());
  EXPECT_TRUE(boxes.prompts.empty());
}

// The wanted control is on the second page, so the first page's failure to find that name must
// neither end the search nor be shown to the user.
TEST_F(FormPageLookupTest, AControlByNameIsThePagesOwnAnswer) {
  EXPECT_EQ(client::GetControlByName(boxes, item, "ovcQVItems").AsObject(), secondView.AsObject());
  EXPECT_TRUE(client::GetControlByName(boxes, item, "cmdAssociatingEntity").IsNothing());
  EXPECT_TRUE(boxes.prompts.empty()) << "a page without the control is passed over";
  EXPECT_TRUE(client::GetControlByName(boxes, Variant::Nothing(), "ovcQVItems").IsNothing());
}

// Failures are reported while a lookup opens and passed over afterwards.
TEST_F(FormPageLookupTest, OnlyTheOpeningStepsReportAFailure) {
  auto windowless = Variant(ObjectPtr(FakeObject::Make("ContactItem")));
  EXPECT_TRUE(client::GetControlByName(boxes, windowless, "ovcQVItems").IsNothing());
  // This lookup still answers a collection after the failure, an empty one, so its caller can
  // count it. The two lookups for a single control answer Nothing.
  EXPECT_EQ(CountOf(client::GetControlsByType(boxes, windowless, "IOVCtl", 0)), 0);
  EXPECT_TRUE(client::GetControlByTag(boxes, windowless, "companies", true).IsNothing());
  // One prompt for each of the three calls, in the order they were made, each opening with the
  // name of the lookup that failed.
  ASSERT_EQ(boxes.prompts.size(), 3U);
  EXPECT_EQ(boxes.prompts[0].rfind("GetControlByName - ", 0), 0U) << boxes.prompts[0];
  EXPECT_EQ(boxes.prompts[1].rfind("GetControlsByType - ", 0), 0U) << boxes.prompts[1];
  EXPECT_EQ(boxes.prompts[2].rfind("GetControlByTag - ", 0), 0U) << boxes.prompts[2];

  // A control whose Tag cannot be read after the first one was: passed over.
  boxes.prompts.clear();
  // The three controls stand in this order on purpose. The first is read and does not match, the
  // second raises when its Tag is read, and the third matches because "Companies list" lower-cased
  // contains "companies". It is only reached if the error in the middle is passed over.
  auto tagged = FakeObject::Make("TextBox");
  tagged->With("Tag", Variant("other"));
  auto broken = FakeObject::Make("TextBox");  // no Tag, no Object
  auto found = FakeObject::Make("TextBox");
  found->With("Tag", Variant("Companies list"));
  auto pageControls = Collection::Create();
  for (const auto& c : {tagged, broken, found}) pageControls->Add(Variant(ObjectPtr(c)));
  auto page = FakeObject::Make("Page");
  page->With("Controls", Variant(ObjectPtr(pageControls)));
  auto pages = Collection::Create();
  pages->Add(Variant(ObjectPtr(page)));
  auto window = FakeObject::Make("Inspector");
  window->With("ModifiedFormPages", Variant(ObjectPtr(pages)));
  auto fakeItem = FakeObject::Make("ContactItem");
  fakeItem->With("GetInspector", Variant(ObjectPtr(window)));
  EXPECT_EQ(client::GetControlByTag(boxes, Variant(ObjectPtr(fakeItem)), "companies", true).AsObject(),
            ObjectPtr(found));
  EXPECT_TRUE(boxes.prompts.empty());
}

TEST_F(FormPageLookupTest, WrappersOfAClassComeFromTheOpenWrapperOrTheWrapperGiven) {
  // Two wrappers share a class and a third has another, which lets the test check the class
  // filter, the limit and the order separately.
  auto multiPage = FakeWrapper::Make("clsMultiPage");
  auto comboWrapper = FakeWrapper::Make("clsComboBox");
  auto secondMultiPage = FakeWrapper::Make("clsMultiPage");
  auto held = Collection::Create();
  for (const auto& w : {comboWrapper, multiPage, secondMultiPage}) held->Add(Variant(ObjectPtr(w)));
  auto wrapper = FakeWrapper::Make("clsContactItem");
  wrapper->With("Controls", Variant(ObjectPtr(held)));

  // Not open: an empty Collection.
  EXPECT_EQ(CountOf(client::GetControlsClassByType(boxes, open, item, "clsMultiPage", 1)), 0);
  open.wrapper = Variant(ObjectPtr(wrapper));
  // The class is compared in any letter case, and the limit of 1 keeps the first match in the
  // order of Controls, multiPage.
  const Variant one = client::GetControlsClassByType(boxes, open, item, "CLSMULTIPAGE", 1);
  ASSERT_EQ(CountOf(one), 1);
  EXPECT_EQ(MemberOf(one, 1).AsObject(), ObjectPtr(multiPage));
  // The list of open items answers Nothing for a wrapper, so a count of 2 means that the Controls
  // of the wrapper passed in were read directly.
  EXPECT_EQ(CountOf(client::GetControlsClassByType(boxes, open, Variant(ObjectPtr(wrapper)), "clsMultiPage", 0)), 2)
      << "the wrapper given itself";
  EXPECT_EQ(CountOf(client::GetControlsClassByType(boxes, open, item, "clsMulti", 0)), 0) << "whole names only";
  open.wrapper = Variant(ObjectPtr(FakeWrapper::Make("clsMailItem")));  // keeps no Controls
  EXPECT_EQ(CountOf(client::GetControlsClassByType(boxes, open, item, "clsMultiPage", 0)), 0);
  EXPECT_EQ(CountOf(client::GetControlsClassByType(boxes, open, Variant::Nothing(), "clsMultiPage", 0)), 0);
  EXPECT_TRUE(boxes.prompts.empty());

  // A Controls collection that fails while it is read: reported, with what
  // was gathered by then.
  auto failing = FakeObject::Make("Collection");
  failing->With("Count", Variant::Long(2));
  // Item 1 is handed out and item 2 raises, so the failure comes after one wrapper has already
  // been gathered.
  failing->WithGetter("Item", [&](Args& a) {
    if (a[0].ToLong() == 2) Raise(err::SubscriptOutOfRange, "Collection");
    return Variant(ObjectPtr(multiPage));
  });
  wrapper->With("Controls", Variant(ObjectPtr(failing)));
  // The count of 1 is the wrapper gathered before item 2 failed: an error during the reading is
  // reported but does not throw away the partial result.
  EXPECT_EQ(CountOf(client::GetControlsClassByType(boxes, open, Variant(ObjectPtr(wrapper)), "clsMultiPage", 0)), 1);
  ASSERT_EQ(boxes.prompts.size(), 1U);
  EXPECT_EQ(boxes.prompts[0].rfind("GetControlsClassByType - ", 0), 0U) << boxes.prompts[0];
}

}  // namespace
}  // namespace qv::controls
