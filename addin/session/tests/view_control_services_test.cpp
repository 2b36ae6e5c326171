// The view controls of an item window's form in a started session on the
// shipped default folder set: a contact's view control shows the folder of
// its alias restricted to the contacts that link it, and an item that is no
// contact lists the items of its link list.
#include <gtest/gtest.h>

#include "addin/session/tests/started_session_fixture.h"

#include <memory>
#include <string>
#include <vector>

#include "addin/session/addin_session.h"
#include "addin/session/hub_services.h"
#include "addin/session/item_handler_services.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/collection.h"
#include "platform/automation/object.h"
#include "platform/outlook/item.h"
#include "platform/outlook/view_control.h"

namespace qv::session {
namespace {

// Builds items and view controls through automation calls, as a form would, but loads the control
// by calling the session's item handler directly.
class ShippedViewControlsTest : public test::StartedSessionTest {
 protected:
  // Adds the user property, sets the value on the property object that Add returns, and saves last
  // so that the item is stored with both.
  static void SetText(const Variant& item, const std::string& name, const std::string& value) {
    const Variant property = CallMember(GetMember(item, "UserProperties"), "Add", {Variant(name), Variant::Long(1)});
    LetMember(property, "Value", Variant(value));
    CallMember(item, "Save");
  }
  // A view control with the Tag on a page of its own of the item's window.
  static Variant ViewControl(const Variant& item, const std::string& tag) {
    const Variant page =
        CallMember(GetMember(GetMember(item, "GetInspector"), "ModifiedFormPages"), "Add", {Variant("Linked")});
    const Variant control = CallMember(GetMember(page, "Controls"), "Add", {Variant("OVCtl"), Variant("ovcLinked")});
    // The Tag carries the alias, as in "Alias=Contacts", and has to be set before Load, which
    // takes the folder from it.
    LetMember(control, "Tag", Variant(tag));
    return control;
  }
  // Gives the names in the control's own order, so comparing with a vector checks order and number
  // too. It reads FullName and therefore suits lists of contacts.
  static std::vector<std::string> Listed(const Variant& control) {
    std::vector<std::string> names;
    for (const auto& item : std::dynamic_pointer_cast<outlook::ViewControl>(control.AsObject())->ListedItems()) {
      names.push_back(GetMember(Variant(ObjectPtr(item)), "FullName").Text());
    }
    return names;
  }
  std::string SearchKey(const Variant& item) { return CallMember(clientObject, "GetSearchKey", {item}).Text(); }
  void Load(const Variant& item, const Variant& control) {
    connect.Session()->ItemHandlers().controls.LoadViewControl(item, control);
  }
};

TEST_F(ShippedViewControlsTest, AContactsViewControlListsTheContactsThatLinkIt) {
  const Variant ann = NewItem("Contacts", "FullName", "Ann Lee");
  const std::string key = SearchKey(ann);
  ASSERT_FALSE(key.empty());
  const Variant bob = NewItem("Contacts", "FullName", "Bob Stone");
  // qvLinks is a list of search keys, each closed by ";". Bob's holds his own key and then Ann's,
  // so Ann's has to be found as the second entry.
  SetText(bob, "qvLinks", SearchKey(bob) + ";" + key + ";");
  const Variant cid = NewItem("Contacts", "FullName", "Cid Moss");
  // Cid has a list as well, but without Ann's key. He would show up if the restriction only asked
  // for a filled qvLinks.
  SetText(cid, "qvLinks", SearchKey(cid) + ";OTHER;");

  const Variant control = ViewControl(ann, "Alias=Contacts");
  Load(ann, control);
  EXPECT_EQ(GetMember(control, "Folder").Text(), GetMember(Folder("Contacts"), "FolderPath").Text());
  // The key is compared together with its closing ";". Bob's whole value is longer than that, yet
  // he is listed: the comparison matches one entry of the list, not the full text.
  EXPECT_EQ(GetMember(control, "Restriction").Text(), "[qvLinks] = \"" + key + ";\"");
  EXPECT_EQ(Listed(control), std::vector<std::string>{"Bob Stone"});
  EXPECT_TRUE(env.User().BoxTexts().empty()) << ::testing::PrintToString(env.User().BoxTexts());
}

// A task is restricted by several keys: its own first, then that of each linked item, joined with
// OR. With Ann as the only link that makes two terms.
TEST_F(ShippedViewControlsTest, ATaskListsTheItemsOfItsLinkList) {
  const Variant ann = NewItem("Contacts", "FullName", "Ann Lee");
  const Variant task = NewItem("Tasks", "Subject", "Call Ann");
  CallMember(GetMember(task, "Links"), "Add", {ann});
  CallMember(task, "Save");

  const Variant control = ViewControl(task, "Alias=Contacts");
  Load(task, control);
  EXPECT_EQ(GetMember(control, "Restriction").Text(),
            "[qvLinks] = \"" + SearchKey(task) + ";\" OR [qvLinks] = \"" + SearchKey(ann) + ";\"");
  EXPECT_TRUE(GetMember(control, "Visible").ToBool());
  EXPECT_TRUE(env.User().BoxTexts().empty()) << ::testing::PrintToString(env.User().BoxTexts());
}

// The control's own Tag names Tasks while the current tab page names Contacts. The folder expected
// at the end is Contacts, so the page's Tag has to win.
TEST_F(ShippedViewControlsTest, AnOpenTasksViewControlTakesTheFolderOfItsTabControlsCurrentPage) {
  const Variant ann = NewItem("Contacts", "FullName", "Ann Lee");
  // The restriction for this case compares qvSearchKey, so Ann must carry her key in that
  // property. Bob gets none and must stay out of the list.
  SetText(ann, "qvSearchKey", SearchKey(ann));
  NewItem("Contacts", "FullName", "Bob Stone");
  const Variant task = NewItem("Tasks", "Subject", "Call Ann");
  CallMember(GetMember(task, "Links"), "Add", {ann});
  CallMember(task, "Save");
  // Opening the task's window is what gives it a wrapper among the open ones, which the tab
  // control is attached to below.
  CallMember(task, "Display");
  Collection& open = connect.Session()->Hub().parts.inspectors.OpenWrappers();
  ASSERT_GT(open.Count(), 0);
  // The collection counts from 1, so Count is the last wrapper, the one of the window just opened.
  const Variant wrapper = CallMember(Variant(ObjectPtr(open.shared_from_this())), "Item", {Variant::Long(open.Count())});

  // The window's tab control, on its current page "Contacts", kept by the
  // item wrapper as its clsMultiPage.
  const Variant control = ViewControl(task, "Alias=Tasks");
  // Goes through the control's Parent to put the tab control on the same form page as the view
  // control.
  const Variant tabs = CallMember(GetMember(GetMember(control, "Parent"), "Controls"), "Add",
                                  {Variant("Forms.MultiPage.1"), Variant("mpgTabs")});
  const Variant pages = GetMember(tabs, "Pages");
  CallMember(pages, "Add", {Variant("pgTasks")});
  LetMember(CallMember(pages, "Add", {Variant("pgContacts")}), "Tag", Variant("Alias=Contacts"));
  // Value counts pages from 0, so Count - 1 selects the page added last, "pgContacts", whatever
  // pages the control had at the start.
  LetMember(tabs, "Value", Variant::Long(GetMember(pages, "Count").ToLong() - 1));
  auto multiPage = runtime::test::FakeWrapper::Make("clsMultiPage");
  multiPage->With("GetClassItem", tabs);
  // Must come before Load, which finds the tab control through the wrapper's Controls.
  CallMember(GetMember(wrapper, "Controls"), "Add", {Variant(ObjectPtr(multiPage))});

  Load(task, control);
  EXPECT_EQ(GetMember(control, "Folder").Text(), GetMember(Folder("Contacts"), "FolderPath").Text());
  // qvSearchKey holds a single key and no list, so the comparison here has no closing ";", unlike
  // the one on qvLinks.
  EXPECT_EQ(GetMember(control, "Restriction").Text(), "[qvSearchKey] = \"" + SearchKey(ann) + "\"");
  EXPECT_EQ(Listed(control), std::vector<std::string>{"Ann Lee"});
  EXPECT_TRUE(env.User().BoxTexts().empty()) << ::testing::PrintToString(env.User().BoxTexts());
}

}  // namespace
}  // namespace qv::session
