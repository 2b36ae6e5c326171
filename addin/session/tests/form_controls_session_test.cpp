// The form controls' lookups and events in a started session on the shipped
// default folder set: ClientObject finds the controls of an open company's
// form as a form's script asks, and an association item's write tells the
// window of the company it was opened from.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "addin/controls/control_events.h"
#include "addin/session/tests/started_session_fixture.h"
#include "platform/automation/collection.h"
#include "platform/automation/object.h"

namespace qv::session {
namespace {

class FormControlsSessionTest : public test::StartedSessionTest {
 protected:
  Collection& OpenWrappers() { return connect.Session()->Hub().parts.inspectors.OpenWrappers(); }
  Variant WrapperOf(const Variant& item) {
    return OpenWrappers().Item(Variant(GetMember(item, "EntryID").ToString()));
  }
  std::int32_t CountOf(const Variant& collection) { return GetMember(collection, "Count").ToLong(); }
};

TEST_F(FormControlsSessionTest, ClientObjectFindsTheControlsOfAnOpenCompanysForm) {
  const Variant company = NewItem("Companies", "CompanyName", "Acme");
  ASSERT_FALSE(CallMember(company, "Display").IsNothing());
  const Variant views = CallMember(clientObject, "GetControlsByType", {company, Variant("IOVCtl"), Variant(1)});
  ASSERT_EQ(CountOf(views), 1);
  const Variant view = CallMember(views, "Item", {Variant(1)});
  EXPECT_EQ(GetMember(view, "Name").ToString(), "ovcQVItems");
  EXPECT_EQ(CallMember(clientObject, "GetControlByName", {company, Variant("ovcQVItems")}).AsObject(), view.AsObject());
  EXPECT_EQ(CallMember(clientObject, "GetControlByTag", {company, Variant("alias=contacts")}).AsObject(),
            view.AsObject());
  // The form's tab control "mpgQVItems" has its tab-page wrapper among the
  // open wrapper's Controls.
  EXPECT_EQ(CountOf(CallMember(clientObject, "GetControlsClassByType", {company, Variant("clsMultiPage"), Variant(1)})),
            1);
  EXPECT_EQ(CountOf(CallMember(clientObject, "GetControlsClassByType", {WrapperOf(company), Variant("clsMultiPage")})),
            1);
  CallMember(company, "Close", {Variant::Long(1)});
  EXPECT_EQ(CountOf(CallMember(clientObject, "GetControlsByType", {company, Variant("IOVCtl")})), 1)
      << "the form's pages, whether the window is open or not";
}

TEST_F(FormControlsSessionTest, AnAssociationsWriteTellsTheWindowOfTheCompanyItWasOpenedFrom) {
  const Variant company = NewItem("Companies", "CompanyName", "Acme");
  ASSERT_FALSE(CallMember(company, "Display").IsNothing());
  const Variant companyWindow = WrapperOf(company);
  auto listener = std::make_shared<controls::ControlEventObject>();
  std::vector<std::string> heard;
  Connection sink = listener->Events().On("ItemChangeEvent", [&](Args& a) {
    heard.push_back(GetMember(a[0], "Name").ToString() + "|" + GetMember(a[1], "Name").ToString());
  });
  CallMember(GetMember(companyWindow, "ControlEvents"), "Add", {Variant(ObjectPtr(listener))});

  // The association of a contact and the company, opened in a window whose
  // Associated is the company.
  const Variant contact = NewItem("Contacts", "FullName", "Ann Lee");
  const Variant association = CallMember(clientObject, "CreateAssociationItem", {contact, company});
  ASSERT_TRUE(association.HoldsObject());
  ASSERT_FALSE(CallMember(association, "Display").IsNothing());
  const Variant associationWindow = WrapperOf(association);
  Args none;
  Target(associationWindow).Set("Associated", none, company);
  ASSERT_EQ(GetMember(associationWindow, "Associated").AsObject(), company.AsObject());
  EXPECT_TRUE(heard.empty());
  LetMember(association, "Subject", Variant("Ann Lee at Acme"));
  CallMember(association, "Save");
  EXPECT_EQ(heard, (std::vector<std::string>{"Contacts to Companies|Contacts to Companies"}))
      << "the association folder, as the written item's own alias gives it";
  CallMember(association, "Close", {Variant::Long(1)});
  CallMember(company, "Close", {Variant::Long(1)});
}

}  // namespace
}  // namespace qv::session
