// The control binding of an item window in a started session on the shipped
// default folder set: opening a contact wraps its form's combo boxes for the
// window, keeps its view control, and the form's default status fills a new
// contact but never replaces the status a stored contact holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/session/tests/started_session_fixture.h"
#include "platform/automation/object.h"

namespace qv::session {
namespace {

// Opens contacts in a started session and checks what the session has bound to each window. The
// helpers go through late-bound automation calls: clientObject returns the wrappers of one type or
// a single control by name, and the wrappers lead back to their controls through GetClassItem and
// to their window through ParentItemClass. One test follows those links after Display. The other
// compares the status combo's text with the status expected for a stored and for a new contact.
// Both close the windows they open.
class ControlBindingSessionTest : public test::StartedSessionTest {
 protected:
  std::int32_t BoundCountOf(const Variant& collection) { return GetMember(collection, "Count").ToLong(); }
  Variant Wrappers(const Variant& item, const std::string& type) {
    return CallMember(clientObject, "GetControlsClassByType", {item, Variant(type)});
  }
  std::vector<std::string> BoundNames(const Variant& wrappers) {
    std::vector<std::string> names;
    // Item counts from 1, so the loop runs up to and including Count. Each name is read from the
    // control behind the wrapper, reached through GetClassItem, and the order of the collection is
    // kept, which the callers compare as well.
    for (std::int32_t i = 1; i <= BoundCountOf(wrappers); ++i) {
      names.push_back(
          GetMember(GetMember(CallMember(wrappers, "Item", {Variant(i)}), "GetClassItem"), "Name").ToString());
    }
    return names;
  }
  std::string Status(const Variant& item) {
    const Variant property = CallMember(GetMember(item, "UserProperties"), "Find", {Variant("qvStatus")});
    // A contact without the property gives "(none)", so a failure message tells a missing status
    // from one that is there but empty.
    return property.HoldsObject() ? GetMember(property, "Value").ToString() : std::string("(none)");
  }
  Variant Control(const Variant& item, const std::string& name) {
    return CallMember(clientObject, "GetControlByName", {item, Variant(name)});
  }
};

TEST_F(ControlBindingSessionTest, OpeningAContactBindsItsFormsControlsToItsWindow) {
  const Variant contact = NewItem("Contacts", "FullName", "Ann Lee");
  // Nothing is bound before Display, so the wrappers counted later can only come from opening the
  // window.
  ASSERT_EQ(BoundCountOf(Wrappers(contact, "clsComboBox")), 0);
  ASSERT_FALSE(CallMember(contact, "Display").IsNothing());

  const Variant combos = Wrappers(contact, "clsComboBox");
  EXPECT_EQ(BoundNames(combos), (std::vector<std::string>{"cboSalutation", "cboCompany", "FILEAS", "cboStatus"}));
  const Variant window = CallMember(combos, "Item", {Variant(1)});
  const Variant itemWrapper = GetMember(window, "ParentItemClass");
  ASSERT_TRUE(itemWrapper.HoldsObject());
  // Identity is compared by EntryID: the path runs from the combo's wrapper to its window's
  // wrapper and on to the item, and must end at the contact that was opened.
  EXPECT_EQ(GetMember(GetMember(itemWrapper, "GetClassItem"), "EntryID").ToString(),
            GetMember(contact, "EntryID").ToString());
  EXPECT_EQ(GetMember(window, "ItemID").ToString(), GetMember(itemWrapper, "ItemID").ToString());

  // The other kinds get their own wrappers; a Tag's JOURNAL part marks the
  // notes box.
  const Variant texts = Wrappers(contact, "clsTextBox");
  EXPECT_EQ(BoundNames(texts),
            (std::vector<std::string>{"FullName", "txtEmail", "txtPhone", "txtNotes", "MessageAuthor"}));
  for (std::int32_t i = 1; i <= BoundCountOf(texts); ++i) {
    const Variant text = CallMember(texts, "Item", {Variant(i)});
    const std::string name = GetMember(GetMember(text, "GetClassItem"), "Name").ToString();
    // Checked for each text box, so a flag set on a wrong box fails as well as one missing on
    // txtNotes; the name is printed to show which.
    EXPECT_EQ(GetMember(text, "Journal").ToBool(), name == "txtNotes") << name;
  }
  EXPECT_EQ(BoundNames(Wrappers(contact, "clsCommandButton")),
            (std::vector<std::string>{"cmdLinkCompany", "cmdOpenCompany", "cmdLetter"}));
  EXPECT_EQ(BoundNames(Wrappers(contact, "clsListBox")), std::vector<std::string>{"lstCategories"});

  // The view control is kept as itself beside the wrappers.
  const Variant controls = GetMember(itemWrapper, "Controls");
  bool viewKept = false;
  for (std::int32_t i = 1; i <= BoundCountOf(controls); ++i) {
    const Variant member = CallMember(controls, "Item", {Variant(i)});
    // rfind with position 0 matches only at the start, so this picks members whose type name does
    // not begin with "cls". Each such member overwrites viewKept, so the last one decides.
    if (TypeNameOf(member).rfind("cls", 0) != 0) viewKept = GetMember(member, "Name").ToString() == "ovcQVItems";
  }
  EXPECT_TRUE(viewKept);
  CallMember(contact, "Close", {Variant::Long(1)});
}

TEST_F(ControlBindingSessionTest, TheFormsDefaultStatusFillsANewContactButKeepsAStoredOne) {
  const Variant stored = NewItem("Contacts", "FullName", "Ann Lee");
  CallMember(GetMember(stored, "UserProperties"), "Add", {Variant("qvStatus"), Variant(1)});
  LetMember(CallMember(GetMember(stored, "UserProperties"), "Find", {Variant("qvStatus")}), "Value",
            Variant("Inactive"));
  // The status is saved before Display, so the form meets a contact that already holds "Inactive"
  // when its default would apply.
  CallMember(stored, "Save");
  ASSERT_FALSE(CallMember(stored, "Display").IsNothing());
  EXPECT_EQ(GetMember(Control(stored, "cboStatus"), "Text").ToString(), "Inactive");
  // The combo's text and the item's property are read separately, since a right display alone
  // would not show that the stored value was left as it was.
  EXPECT_EQ(Status(stored), "Inactive") << "opening a contact never changes what it holds";
  CallMember(stored, "Close", {Variant::Long(1)});

  // Added straight through the folder's Items with no status and no Save, so the "Active" expected
  // below has to come from the form.
  const Variant fresh = CallMember(GetMember(Folder("Contacts"), "Items"), "Add", {});
  ASSERT_FALSE(CallMember(fresh, "Display").IsNothing());
  EXPECT_EQ(GetMember(Control(fresh, "cboStatus"), "Text").ToString(), "Active");
  CallMember(fresh, "Close", {Variant::Long(1)});
}

}  // namespace
}  // namespace qv::session
