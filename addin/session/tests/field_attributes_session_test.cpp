// A folder class's field attributes in the running session: the shipped
// default folder set with an attribute list given to the "Contacts" class,
// a contact opened in its window, changed and saved.
#include <gtest/gtest.h>

#include "addin/session/tests/started_session_fixture.h"

#include <string>

#include "addin/inspectors/event_manager_modes.h"
#include "addin/inspectors/inspector_wrapper_neighbours.h"
#include "addin/session/addin_session.h"
#include "platform/automation/object.h"
#include "platform/outlook/constants.h"

namespace qv::session {
namespace {

class FieldAttributesSessionTest : public test::StartedSessionTest {
 protected:
  // Replaces the class's whole attribute list, so a test states the complete list in one call.
  void GiveContactsAttributes(std::vector<Variant> entries) {
    const Variant contacts = CallMember(clientObject, "GetFolderClassByAlias", {Variant("Contacts")});
    Args none;
    Target(contacts).Set("FieldAttributes", none, Variant::MakeArray(std::move(entries)));
  }
  // Looks the wrapper up among the session's inspector windows, so the item has to be displayed
  // first.
  Variant WrapperOf(const Variant& item) {
    const auto& windows = connect.Session()->InspectorWindows();
    bool entryIdOnly = false;
    return windows.inspectors.GetItemClassFromItem(item, entryIdOnly, windows.identity);
  }
  static std::string Field(const Variant& item, const char* name) { return GetMember(item, name).Text(); }
};

TEST_F(FieldAttributesSessionTest, AContactTakesItsClassesAttributesWhenItChangesAndWhenItIsSaved) {
  // The method entry names ParentAndDefault: the contact has no associated
  // item, so it writes nothing, and the entries after it still apply.
  GiveContactsAttributes({Variant("Department=CompanyName"), Variant("FileAs=[ParentAndDefault]"),
                          Variant("JobTitle={Customer}")});
  // The entries come back as one text with a semicolon after each, the last one included.
  EXPECT_EQ(CallMember(clientObject, "GetFieldAttributes", {Variant("Contacts")}).ToString(),
            "Department=CompanyName;FileAs=[ParentAndDefault];JobTitle={Customer};");

  const Variant ann = NewItem("Contacts", "FullName", "Ann Lee");
  CallMember(ann, "Display");
  const Variant wrapper = WrapperOf(ann);
  ASSERT_TRUE(wrapper.HoldsObject());

  // Only "Department=CompanyName" names the changed property, so it alone runs now; the constant
  // for JobTitle waits for the save.
  LetMember(ann, "CompanyName", Variant("Globex"));
  EXPECT_EQ(Field(ann, "Department"), "Globex") << "the entry that mentions the changed property";
  EXPECT_EQ(Field(ann, "JobTitle"), "") << "not the others";

  LetMember(wrapper, "EventManager", Variant(inspectors::event_manager::kNoAttributes));
  // Leaves Department on "Globex" while CompanyName is "Initech". That gap lets the check after
  // the save show that the save itself applied the attributes.
  LetMember(ann, "CompanyName", Variant("Initech"));
  EXPECT_EQ(Field(ann, "Department"), "Globex") << "no attributes while the wrapper says so";
  // The mode has to be lifted before the save, which is expected to apply the list again.
  LetMember(wrapper, "EventManager", Variant(std::string()));

  // Saving runs the whole list and not just the entries for a changed property: Department catches
  // up with "Initech" and JobTitle gets its constant "Customer".
  CallMember(ann, "Save");
  EXPECT_EQ(Field(ann, "Department"), "Initech");
  EXPECT_EQ(Field(ann, "JobTitle"), "Customer");
  EXPECT_EQ(Field(ann, "FileAs"), "Lee, Ann") << "the method wrote nothing";

  // Fetched again by EntryID, to show that the values were in place before the item was written
  // and not set on the open contact afterwards.
  const Variant stored = CallMember(clientObject, "GetItemFromID", {GetMember(ann, "EntryID")});
  EXPECT_EQ(Field(stored, "Department"), "Initech") << "saved with the item";
  EXPECT_EQ(Field(stored, "JobTitle"), "Customer");
  EXPECT_TRUE(env.User().BoxTexts().empty()) << ::testing::PrintToString(env.User().BoxTexts());
  CallMember(GetMember(ann, "GetInspector"), "Close", {Variant::Long(outlook::olDiscard)});
}

// Each entry changes JobTitle, which is itself a property change. If that change applied the list
// again, "Buyer" and "Seller" would replace each other without end, so reaching the line after
// Save is part of the check. The later entry wins.
TEST_F(FieldAttributesSessionTest, TwoAttributesGivingOneFieldDifferentValuesEndWhenTheContactIsSaved) {
  GiveContactsAttributes({Variant("JobTitle={Buyer}"), Variant("JobTitle={Seller}")});
  const Variant bea = NewItem("Contacts", "FullName", "Bea Loop");
  CallMember(bea, "Display");
  LetMember(bea, "Department", Variant("Sales"));
  CallMember(bea, "Save");
  EXPECT_EQ(Field(bea, "JobTitle"), "Seller") << "each in turn, the property-change handling writing it no more";
  CallMember(GetMember(bea, "GetInspector"), "Close", {Variant::Long(outlook::olDiscard)});
}

}  // namespace
}  // namespace qv::session
