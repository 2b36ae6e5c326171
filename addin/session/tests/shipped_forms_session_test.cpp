// The shipped contact and company forms opened in a started session on the
// default folder set: the pick lists their Tags name fill at open, the
// contact's categories list its own categories, and each view control shows
// the folder of its alias restricted to the items whose link lists hold the
// open item - those linked appear, others (an entry that only contains the
// key among them) do not.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "addin/session/tests/started_session_fixture.h"
#include "platform/automation/object.h"
#include "platform/outlook/item.h"
#include "platform/outlook/view_control.h"

namespace qv::session {
namespace {

class ShippedFormsSessionTest : public test::StartedSessionTest {
 protected:
  std::string SearchKey(const Variant& item) { return CallMember(clientObject, "GetSearchKey", {item}).Text(); }
  Variant Control(const Variant& item, const std::string& name) {
    return CallMember(clientObject, "GetControlByName", {item, Variant(name)});
  }
  // A pick list of the pick-list folder.
  void PickList(const std::string& name, const std::string& entries) {
    SaveUserText(NewItem("PickLists", "Subject", name), "qvPickValues", entries);
  }
  static std::vector<std::string> Rows(const Variant& list) {
    std::vector<std::string> rows;
    const std::int32_t count = GetMember(list, "ListCount").ToLong();
    for (std::int32_t i = 0; i < count; ++i) rows.push_back(CallMember(list, "List", {Variant::Long(i)}).Text());
    return rows;
  }
  static std::vector<std::string> Listed(const Variant& view, const std::string& field) {
    std::vector<std::string> shown;
    const auto control = std::dynamic_pointer_cast<outlook::ViewControl>(view.AsObject());
    if (!control) return {"(no view control)"};
    for (const auto& item : control->ListedItems()) shown.push_back(GetMember(Variant(ObjectPtr(item)), field).Text());
    return shown;
  }
  std::string FolderPath(const std::string& alias) { return GetMember(Folder(alias), "FolderPath").Text(); }
  void ExpectNoBoxes() {
    EXPECT_TRUE(env.User().BoxTexts().empty()) << ::testing::PrintToString(env.User().BoxTexts());
  }
};

TEST_F(ShippedFormsSessionTest, AnOpenedContactFillsItsListsAndShowsTheAppointmentsLinkedToIt) {
  PickList("Salutation", "Mr.;Mrs.;Dr.");
  PickList("Contact Status", "Active;Inactive");
  const Variant ann = NewItem("Contacts", "FullName", "Ann Lee");
  LetMember(ann, "Categories", Variant("Press,Customer"));
  CallMember(ann, "Save");
  const std::string key = SearchKey(ann);
  ASSERT_FALSE(key.empty());
  const Variant lunch = NewItem("Appointments", "Subject", "Lunch with Ann");
  SaveUserText(lunch, "qvLinks", SearchKey(lunch) + ";" + key + ";");
  const Variant other = NewItem("Appointments", "Subject", "Board meeting");
  SaveUserText(other, "qvLinks", SearchKey(other) + ";OTHER;");

  ASSERT_FALSE(CallMember(ann, "Display").IsNothing());
  // Preloaded and sorted; a list that is not preloaded waits for its drop-down.
  EXPECT_EQ(Rows(Control(ann, "cboSalutation")), (std::vector<std::string>{"Dr.", "Mr.", "Mrs."}));
  EXPECT_EQ(Rows(Control(ann, "cboStatus")), std::vector<std::string>{});
  // The client keeps categories as "Press, Customer"; a pick list keeps the
  // blank after the comma, so the sort puts it first.
  EXPECT_EQ(Rows(Control(ann, "lstCategories")), (std::vector<std::string>{" Customer", "Press"}));

  // The tab control's first page and the view control name the same folder.
  const Variant view = Control(ann, "ovcQVItems");
  EXPECT_EQ(GetMember(view, "Folder").Text(), FolderPath("Appointments"));
  EXPECT_EQ(GetMember(view, "Restriction").Text().rfind("[qvLinks] = \"" + key + ";\"", 0), 0u)
      << GetMember(view, "Restriction").Text();
  EXPECT_TRUE(GetMember(view, "Visible").ToBool());
  EXPECT_EQ(Listed(view, "Subject"), std::vector<std::string>{"Lunch with Ann"});
  ExpectNoBoxes();
  CallMember(ann, "Close", {Variant::Long(1)});
}

TEST_F(ShippedFormsSessionTest, AnOpenedCompanyShowsTheContactsWhoseLinkListsHoldIt) {
  const Variant acme = NewItem("Companies", "CompanyName", "Acme");
  const std::string key = SearchKey(acme);
  ASSERT_FALSE(key.empty());
  // Contacts as their writes leave them: their own key kept in qvSearchKey,
  // their link list in qvLinks.
  auto contact = [&](const std::string& name, const std::string& links) {
    const Variant item = NewItem("Contacts", "FullName", name);
    SaveUserText(item, "qvSearchKey", SearchKey(item));
    SaveUserText(item, "qvLinks", SearchKey(item) + ";" + links);
    return item;
  };
  contact("Bob Stone", key + ";");
  const Variant cid = contact("Cid Moss", "OTHER;");
  // An entry that only ends in the company's key is another item's key.
  contact("Dee Fox", "00" + key + ";");

  ASSERT_FALSE(CallMember(acme, "Display").IsNothing());
  const Variant view = Control(acme, "ovcQVItems");
  EXPECT_EQ(GetMember(view, "Folder").Text(), FolderPath("Contacts"));
  EXPECT_EQ(GetMember(view, "Restriction").Text().rfind("[qvLinks] = \"" + key + ";\"", 0), 0u)
      << GetMember(view, "Restriction").Text();
  EXPECT_EQ(Listed(view, "FullName"), std::vector<std::string>{"Bob Stone"});
  ExpectNoBoxes();

  // A contact linked later shows once the window's view controls are refreshed.
  SaveUserText(cid, "qvLinks", SearchKey(cid) + ";" + key + ";");
  const auto control = std::dynamic_pointer_cast<outlook::ViewControl>(view.AsObject());
  ASSERT_NE(control, nullptr);
  control->ForceUpdate();
  std::vector<std::string> listed = Listed(view, "FullName");
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, (std::vector<std::string>{"Bob Stone", "Cid Moss"}));
  CallMember(acme, "Close", {Variant::Long(1)});
}

TEST_F(ShippedFormsSessionTest, AnOpenedOpportunityTicksTheStagesUpToItsOwn) {
  const Variant deal = NewItem("Opportunities", "Subject", "Big deal");
  SaveUserText(deal, "qvStage", "stage 3");
  ASSERT_FALSE(CallMember(deal, "Display").IsNothing());
  const Variant boxes = CallMember(clientObject, "GetControlsClassByType", {deal, Variant("clsCheckBox")});
  ASSERT_EQ(GetMember(boxes, "Count").ToLong(), 8);
  for (std::int32_t i = 1; i <= 8; ++i) {
    const Variant box = GetMember(CallMember(boxes, "Item", {Variant::Long(i)}), "GetClassItem");
    EXPECT_EQ(GetMember(box, "Tag").Text(), "stage " + std::to_string(i));
    EXPECT_EQ(GetMember(box, "Value").ToBool(), i <= 3) << i;
    EXPECT_EQ(GetMember(box, "Enabled").ToBool(), i > 3) << i;
  }
  ExpectNoBoxes();
  CallMember(deal, "Close", {Variant::Long(1)});
}

}  // namespace
}  // namespace qv::session
