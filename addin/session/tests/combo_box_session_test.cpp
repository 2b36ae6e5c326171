// The combo boxes of an item window's form in a started session on the
// shipped default folder set: a company's combo box bound to its primary
// contact lists the company's associated contacts on its first drop-down,
// a chosen row stores the contact's EntryID and search key in the company,
// and a double click opens the chosen contact; a folder list takes no
// typing and loads again once an association of the company is written.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "addin/controls/control_events.h"
#include "addin/session/combo_box_services.h"
#include "addin/session/tests/started_session_fixture.h"
#include "platform/automation/collection.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/forms/form_page.h"
#include "platform/forms/list_controls.h"

namespace qv::session {
namespace {

using Rows = std::vector<std::string>;

class ComboBoxSessionTest : public test::StartedSessionTest {
 protected:
  Collection& OpenWrappers() { return connect.Session()->Hub().parts.inspectors.OpenWrappers(); }
  Variant WrapperOf(const Variant& item) { return OpenWrappers().Item(Variant(GetMember(item, "EntryID").ToString())); }
  bool IsOpen(const Variant& item) {
    return ValueOr([&] { return WrapperOf(item).HoldsObject(); }, false);
  }

  // A combo box with the Tag on a page of the item's window.
  std::shared_ptr<forms::ComboBox> ComboOn(const Variant& item, const std::string& tag) {
    const Variant window = GetMember(item, "GetInspector");
    const Variant page = CallMember(GetMember(window, "ModifiedFormPages"), "Add", {Variant("Links")});
    std::dynamic_pointer_cast<forms::FormPage>(page.AsObject())->SetParentObject(window.AsObject());
    const Variant combo =
        CallMember(GetMember(page, "Controls"), "Add", {Variant("Forms.ComboBox.1"), Variant("cboPrimaryContact")});
    LetMember(combo, "Tag", Variant(tag));
    LetMember(combo, "ColumnCount", Variant(2));
    return std::dynamic_pointer_cast<forms::ComboBox>(combo.AsObject());
  }

  // A new wrapper of the session bound as binding binds it.
  Variant Wrap(const Variant& item, const std::shared_ptr<forms::ComboBox>& combo) {
    const Variant wrapper(ObjectPtr(connect.Session()->ComboBoxes().NewComboBox()));
    const Variant itemWrapper = WrapperOf(item);
    Args none;
    Target(wrapper).Set("SetParent", none, item);
    LetMember(wrapper, "ItemID", GetMember(itemWrapper, "ItemID"));
    Target(wrapper).Set("SetObject", none, Variant(ObjectPtr(combo)));
    Target(wrapper).Set("ParentItemClass", none, itemWrapper);
    return wrapper;
  }

  std::string Key(const Variant& item) { return CallMember(clientObject, "GetSearchKey", {item}).ToString(); }
  static Rows Shown(const forms::ComboBox& combo) {
    Rows rows;
    for (long r = 0; r < combo.ListCount(); ++r) rows.push_back(combo.List(r, 0).ToString());
    return rows;
  }
  std::vector<std::string> Prompts() { return env.User().BoxTexts(); }
};

TEST_F(ComboBoxSessionTest, AChosenContactIsStoredInTheCompanyAndOpensOnADoubleClick) {
  const Variant ann = NewItem("Contacts", "FullName", "Ann Lee");
  const Variant bob = NewItem("Contacts", "FullName", "Bob Fry");
  const Variant company = NewItem("Companies", "CompanyName", "Acme");
  for (const Variant& contact : {ann, bob}) CallMember(clientObject, "CreateAssociationItem", {contact, company});
  ASSERT_FALSE(CallMember(company, "Display").IsNothing());

  auto combo = ComboOn(company,
                       "Folder=Associations Contacts to Companies;BoundColumn=qvAssociatingEntity;"
                       "BoundField=qvPrimaryContactSearchKey");
  // The first contact associated is the company's primary contact until one is chosen.
  const std::string primary = UserText(company, "qvPrimaryContactSearchKey");
  const Variant wrapper = Wrap(company, combo);
  EXPECT_EQ(combo->ListCount(), 0) << "binding loads nothing";
  EXPECT_EQ(UserText(company, "qvPrimaryContactSearchKey"), primary) << "binding writes nothing";

  combo->UserDropDown();
  EXPECT_EQ(Shown(*combo), (Rows{"Ann Lee", "Bob Fry"}));
  EXPECT_TRUE(GetMember(wrapper, "ListLoaded").ToBool());
  combo->UserPick(1);
  EXPECT_EQ(UserText(company, "qvPrimaryContactEntryID"), GetMember(bob, "EntryID").ToString());
  EXPECT_EQ(UserText(company, "qvPrimaryContactSearchKey"), Key(bob));

  ASSERT_FALSE(IsOpen(bob));
  combo->UserDblClick();
  EXPECT_FALSE(IsOpen(bob)) << "the contact opens after the delay";
  env.Loop().Advance(controls::kComboOpenInterval);
  EXPECT_TRUE(IsOpen(bob));
  EXPECT_FALSE(IsOpen(ann));
  EXPECT_TRUE(Prompts().empty()) << ::testing::PrintToString(Prompts());
  CallMember(bob, "Close", {Variant::Long(1)});
  // The company the combo box changed asks about its changes as it closes.
  env.User().ExpectBox("Do you want to save changes?").Press("&No");
  CallMember(company, "Close", {Variant::Long(1)});
}

TEST_F(ComboBoxSessionTest, AFolderListLoadsAgainAfterAnAssociationOfItsItemIsWritten) {
  const Variant ann = NewItem("Contacts", "FullName", "Ann Lee");
  const Variant company = NewItem("Companies", "CompanyName", "Acme");
  CallMember(clientObject, "CreateAssociationItem", {ann, company});
  ASSERT_FALSE(CallMember(company, "Display").IsNothing());
  auto combo = ComboOn(company, "Folder:Associations Contacts to Companies;BoundColumn=qvAssociatingEntity");
  const Variant wrapper = Wrap(company, combo);
  auto listener = std::make_shared<controls::ControlEventObject>();
  Args none;
  Target(wrapper).Set("InitializeControlEvent", none, Variant(ObjectPtr(listener)));
  CallMember(GetMember(WrapperOf(company), "ControlEvents"), "Add", {Variant(ObjectPtr(listener))});

  combo->UserDropDown();
  EXPECT_EQ(Shown(*combo), (Rows{"Ann Lee"}));
  combo->UserType("B");
  EXPECT_EQ(combo->Text(), "") << "a folder list takes no typing";

  // Bob's association, written in its own window opened from the company.
  const Variant bob = NewItem("Contacts", "FullName", "Bob Fry");
  const Variant association = CallMember(clientObject, "CreateAssociationItem", {bob, company});
  ASSERT_FALSE(CallMember(association, "Display").IsNothing());
  Target(WrapperOf(association)).Set("Associated", none, company);
  combo->UserDropDown();
  EXPECT_EQ(Shown(*combo), (Rows{"Ann Lee"})) << "loaded once";
  LetMember(association, "Subject", Variant("Bob Fry at Acme"));
  CallMember(association, "Save");
  EXPECT_FALSE(GetMember(wrapper, "ListLoaded").ToBool());
  combo->UserDropDown();
  EXPECT_EQ(Shown(*combo), (Rows{"Ann Lee", "Bob Fry"}));
  EXPECT_TRUE(Prompts().empty()) << ::testing::PrintToString(Prompts());
  CallMember(association, "Close", {Variant::Long(1)});
  CallMember(company, "Close", {Variant::Long(1)});
}

}  // namespace
}  // namespace qv::session
