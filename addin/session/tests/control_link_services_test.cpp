// A form control that stands for another item, in a started session on the
// shipped default folder set: the contact chosen in a search window handed
// back to the control that opened it, and the item a control's Tag or text
// names found in the folder set.
#include <gtest/gtest.h>

#include "addin/session/tests/started_session_fixture.h"

#include <string>

#include "addin/session/addin_session.h"
#include "addin/session/control_link_services.h"
#include "addin/shell/cls_general.h"
#include "platform/automation/object.h"

namespace qv::session {
namespace {

class ShippedControlLinksTest : public test::StartedSessionTest {
 protected:
  // A control of the kind with the Tag on a page of the item's window.
  static Variant Control(const Variant& item, const std::string& kind, const std::string& tag) {
    const Variant page =
        CallMember(GetMember(GetMember(item, "GetInspector"), "ModifiedFormPages"), "Add", {Variant("Linked")});
    const Variant control = CallMember(GetMember(page, "Controls"), "Add", {Variant(kind)});
    LetMember(control, "Tag", Variant(tag));
    return control;
  }
  SessionControlLinks& Links() { return connect.Session()->ControlLinks(); }
  static std::string Id(const Variant& item) {
    return item.HoldsObject() ? GetMember(item, "EntryID").Text() : std::string("<none>");
  }
};

TEST_F(ShippedControlLinksTest, AContactChosenInASearchWindowIsCopiedLinkedAndKeptByItsIdentity) {
  const Variant ann = NewItem("Contacts", "FullName", "Ann Lee");
  const Variant task = NewItem("Tasks", "Subject", "Call Ann");
  const Variant button =
      Control(task, "Forms.CommandButton.1", "ReturnField=FullName;UpdateField=Companies;Link = True;LinkKey=qvContactKey");
  shell::GeneralOf(connect.Session()->Objects())->ActiveFormControl = button;

  EXPECT_TRUE(Links().searchReturn.ReturnValueFromTag(ann, task));
  EXPECT_EQ(GetMember(task, "Companies").Text(), "Ann Lee");
  const Variant links = GetMember(task, "Links");
  ASSERT_EQ(GetMember(links, "Count").ToLong(), 1);
  EXPECT_EQ(Id(GetMember(CallMember(links, "Item", {Variant::Long(1)}), "Item")), Id(ann));
  EXPECT_EQ(UserText(task, "qvContactKey"),
            GetMember(ann, "EntryID").Text() + ";" + GetMember(Folder("Contacts"), "StoreID").Text());
  EXPECT_TRUE(env.User().BoxTexts().empty()) << ::testing::PrintToString(env.User().BoxTexts());
}

TEST_F(ShippedControlLinksTest, ABoundCompanyFieldFindsTheCompanyBySearchKeyInTheCompaniesFolder) {
  const Variant acme = NewItem("Companies", "FullName", "Acme");
  SaveUserText(acme, "qvSearchKey", "KEY-ACME");
  const Variant ann = NewItem("Contacts", "FullName", "Ann Lee");
  SaveUserText(ann, "qvPrimaryCompanySearchKey", "KEY-ACME");

  for (const std::string tag : {"BoundField=qvPrimaryCompanySearchKey", "BoundField=qvPrimaryCompanyEntryID"}) {
    const Variant combo = Control(ann, "Forms.ComboBox.1", tag);
    EXPECT_EQ(Id(Links().linkedItems.GetLinkedItemFromControl(combo, false)), Id(acme)) << tag;
  }
}

TEST_F(ShippedControlLinksTest, AControlsTextFindsTheItemOfThatNameInTheFolderOfItsAlias) {
  const Variant acme = NewItem("Companies", "FullName", "Acme");
  // The client's own search (the session's way here) compares the subject,
  // which a contact carries as its name.
  LetMember(acme, "Subject", Variant(std::string("Acme")));
  CallMember(acme, "Save");
  const Variant ann = NewItem("Contacts", "FullName", "Ann Lee");
  const Variant combo = Control(ann, "Forms.ComboBox.1", "Alias=Companies");
  LetMember(combo, "Text", Variant("Acme"));
  EXPECT_EQ(Id(Links().linkedItems.GetLinkedItemFromControl(combo, false)), Id(acme));
  LetMember(combo, "Text", Variant("Nobody"));
  EXPECT_TRUE(Links().linkedItems.GetLinkedItemFromControl(combo, false).IsNothing());
  EXPECT_TRUE(env.User().BoxTexts().empty()) << ::testing::PrintToString(env.User().BoxTexts());
}

}  // namespace
}  // namespace qv::session
