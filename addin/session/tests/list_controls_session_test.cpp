// Pick lists and folder lists as ClientObject's FillPickList and
// FillPickListFromFolder reach them in a started session on the shipped
// default folder set: a pick list of the "PickLists" folder found by the
// key-field search, and the contacts associated with a company listed from
// the association folder "Associations Contacts to Companies"; and a
// company window's combo box tagged "Restriction=CurrentView", which lists
// the company's associations found by the key-field search.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/session/combo_box_services.h"
#include "addin/session/tests/started_session_fixture.h"
#include "platform/automation/collection.h"
#include "platform/forms/list_controls.h"
#include "platform/automation/object.h"
#include "platform/forms/form_page.h"
#include "platform/outlook/constants.h"

namespace qv::session {
namespace {

using ListRows = std::vector<std::string>;

class ListControlsSessionTest : public test::StartedSessionTest {
 protected:
  // A combo box with the Tag on a page of the item's window.
  Variant ListOn(const Variant& item, const std::string& tag) {
    const Variant window = GetMember(item, "GetInspector");
    const Variant page = CallMember(GetMember(window, "ModifiedFormPages"), "Add", {Variant("Lists")});
    std::dynamic_pointer_cast<forms::FormPage>(page.AsObject())->SetParentObject(window.AsObject());
    const Variant combo = CallMember(GetMember(page, "Controls"), "Add", {Variant("Forms.ComboBox.1"), Variant("cboList")});
    LetMember(combo, "Tag", Variant(tag));
    return combo;
  }

  // ClientObject.FillPickListFromFolder as a script calls it; the data
  // column comes back.
  std::string FillFromFolder(const Variant& control, const std::string& alias, const std::string& bound,
                             const std::string& restrict) {
    Args args{control, Variant(alias), Variant(bound), Variant(true), Variant(restrict), Variant("unchanged")};
    Target(clientObject).Call("FillPickListFromFolder", args);
    return args[5].ToString();
  }

  static ListRows Column(const Variant& control, std::int32_t column) {
    ListRows rows;
    for (std::int32_t r = 0; r < GetMember(control, "ListCount").ToLong(); ++r) {
      const Variant v = GetMember(control, "Column", {Variant(column), Variant(r)});
      rows.push_back(v.IsNull() || v.IsEmpty() ? std::string() : v.ToString());
    }
    return rows;
  }

  std::vector<std::string> Prompts() { return env.User().BoxTexts(); }

  // The open item's wrapper, and a combo-box wrapper of the session bound to
  // the control as the binding binds it.
  Variant WrapperOf(const Variant& item) {
    return connect.Session()->Hub().parts.inspectors.OpenWrappers().Item(Variant(GetMember(item, "EntryID").ToString()));
  }
  Variant Wrap(const Variant& item, const Variant& combo) {
    const Variant wrapper(ObjectPtr(connect.Session()->ComboBoxes().NewComboBox()));
    const Variant itemWrapper = WrapperOf(item);
    Args none;
    Target(wrapper).Set("SetParent", none, item);
    LetMember(wrapper, "ItemID", GetMember(itemWrapper, "ItemID"));
    Target(wrapper).Set("SetObject", none, combo);
    Target(wrapper).Set("ParentItemClass", none, itemWrapper);
    return wrapper;
  }
};

TEST_F(ListControlsSessionTest, ACompanysCurrentViewListsItsAssociatedContactsThroughTheKeyFieldSearch) {
  const Variant ann = NewItem("Contacts", "FullName", "Ann Lee");
  const Variant bob = NewItem("Contacts", "FullName", "Bob Fry");
  const Variant company = NewItem("Companies", "CompanyName", "Acme");
  const Variant other = NewItem("Companies", "CompanyName", "Other");
  for (const Variant& contact : {ann, bob}) CallMember(clientObject, "CreateAssociationItem", {contact, company});
  CallMember(clientObject, "CreateAssociationItem", {bob, other});
  ASSERT_FALSE(CallMember(company, "Display").IsNothing());

  const Variant combo =
      ListOn(company, "Folder=Associations Contacts to Companies;Restriction=CurrentView;BoundColumn=qvAssociatingEntity");
  LetMember(combo, "ColumnCount", Variant(2));
  const Variant wrapper = Wrap(company, combo);
  std::dynamic_pointer_cast<forms::ComboBox>(combo.AsObject())->UserDropDown();

  const auto key = [&](const Variant& item) { return CallMember(clientObject, "GetSearchKey", {item}).ToString(); };
  EXPECT_EQ(Column(combo, 0), (ListRows{"Ann Lee", "Bob Fry"}));
  EXPECT_EQ(Column(combo, 1), (ListRows{key(ann), key(bob)}));
  EXPECT_EQ(Column(combo, 2),
            (ListRows{GetMember(ann, "EntryID").ToString(), GetMember(bob, "EntryID").ToString()}));
  EXPECT_TRUE(Prompts().empty()) << ::testing::PrintToString(Prompts());
  CallMember(company, "Close", {Variant::Long(1)});
}

TEST_F(ListControlsSessionTest, APickListOfThePickListFolderFillsACombo) {
  const Variant pickList = CallMember(GetMember(Folder("PickLists"), "Items"), "Add", {});
  LetMember(pickList, "Subject", Variant("Countries"));
  LetMember(CallMember(GetMember(pickList, "UserProperties"), "Add", {Variant("qvPickValues"), Variant(outlook::olText)}),
            "Value", Variant("Germany=DE;France=FR;Greece=GR"));
  CallMember(pickList, "Save");

  const Variant contact = NewItem("Contacts", "FullName", "Ann Lee");
  Variant combo = ListOn(contact, "");
  LetMember(combo, "ColumnCount", Variant(2));
  CallMember(clientObject, "FillPickList", {combo, Variant("Countries"), Variant(true), Variant("G")});
  EXPECT_EQ(Column(combo, 0), (ListRows{"Germany", "Greece"}));
  EXPECT_EQ(Column(combo, 1), (ListRows{"DE", "GR"}));
  EXPECT_TRUE(Prompts().empty()) << ::testing::PrintToString(Prompts());
}

TEST_F(ListControlsSessionTest, ACompanyListsItsAssociatedContactsWithTheirKeys) {
  const Variant ann = NewItem("Contacts", "FullName", "Ann Lee");
  const Variant bob = NewItem("Contacts", "FullName", "Bob Fry");
  const Variant company = NewItem("Companies", "CompanyName", "Acme");
  const Variant other = NewItem("Companies", "CompanyName", "Other");
  for (const Variant& contact : {ann, bob}) CallMember(clientObject, "CreateAssociationItem", {contact, company});
  CallMember(clientObject, "CreateAssociationItem", {bob, other});

  const auto key = [&](const Variant& item) { return CallMember(clientObject, "GetSearchKey", {item}).ToString(); };
  Variant combo = ListOn(company, "");
  LetMember(combo, "ColumnCount", Variant(2));
  // The filter is the form's own text, passed to the client's Restrict.
  EXPECT_EQ(FillFromFolder(combo, "Associations Contacts to Companies", "qvAssociatingEntity",
                           "[qvAssociatedSearchKey] = '" + key(company) + "'"),
            "qvAssociatingSearchKey");
  EXPECT_EQ(Column(combo, 0), (ListRows{"Ann Lee", "Bob Fry"}));
  EXPECT_EQ(Column(combo, 1), (ListRows{key(ann), key(bob)}));
  EXPECT_EQ(Column(combo, 2),
            (ListRows{GetMember(ann, "EntryID").ToString(), GetMember(bob, "EntryID").ToString()}));
  EXPECT_EQ(GetMember(combo, "ColumnCount").ToLong(), 3);
  EXPECT_TRUE(Prompts().empty()) << ::testing::PrintToString(Prompts());

  // By subject, each row keeps its association item's EntryID.
  Variant byName = ListOn(other, "");
  LetMember(byName, "ColumnCount", Variant(2));
  EXPECT_EQ(FillFromFolder(byName, "Companies", "CompanyName", ""), "");
  EXPECT_EQ(Column(byName, 0), (ListRows{"Acme", "Other"}));
  EXPECT_EQ(Column(byName, 1),
            (ListRows{GetMember(company, "EntryID").ToString(), GetMember(other, "EntryID").ToString()}));
}

}  // namespace
}  // namespace qv::session
