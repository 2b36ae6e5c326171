// A text box tagged Action=HYPERLINK in a started session on the shipped
// default folder set: ClientObject's GetCustomActionByTag, as the text box's
// wrapper and the forms' scripts call it, opens the contact linked to the
// open company whose full name the text box shows.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "addin/runtime/test_support/runtime_test_support.h"
#include "addin/session/tests/started_session_fixture.h"
#include "platform/automation/object.h"
#include "platform/forms/form_page.h"
#include "platform/forms/text_controls.h"
#include "platform/automation/try.h"
#include "addin/session/form_wrapper_services.h"

namespace qv::session {
namespace {

// Both tests set up items in a started session, give a control a Tag, trigger its action and then
// check which contact window came up. The company is displayed first, because its open window is
// what gives WrapperOf a wrapper to hand to the control as its parent item. ActiveFullName then
// reads the result back from the active inspector.
class ButtonTagsSessionTest : public test::StartedSessionTest {
 protected:
  // The lookup covers open windows and is keyed by EntryID. For an item that may have no window,
  // call it inside ValueOr, as the button test does.
  Variant WrapperOf(const Variant& item) {
    return connect.Session()->Hub().parts.inspectors.OpenWrappers().Item(
        Variant(GetMember(item, "EntryID").ToString()));
  }
  std::string ActiveFullName() {
    const Variant active = CallMember(Variant(ObjectPtr(client->App())), "ActiveInspector");
    // With no active window the result is an empty string, so a comparison with a name fails
    // plainly instead of raising on CurrentItem.
    if (!active.HoldsObject()) return {};
    return GetMember(GetMember(active, "CurrentItem"), "FullName").Text();
  }
};

TEST_F(ButtonTagsSessionTest, AHyperlinkTextBoxOpensTheLinkedContactItShows) {
  const Variant bob = NewItem("Contacts", "FullName", "Bob Ray");
  const Variant company = NewItem("Companies", "CompanyName", "Acme");
  CallMember(GetMember(company, "Links"), "Add", {bob});
  CallMember(company, "Save");
  ASSERT_FALSE(CallMember(company, "Display").IsNothing());

  auto box = std::make_shared<forms::TextBox>("txtContact");
  box->SetTag("Action=HYPERLINK");
  box->SetText("Bob Ray");
  auto wrapper = runtime::test::FakeWrapper::Make("clsTextBox");
  // The fake stands in for the text box's wrapper, offering the control itself and the company's
  // real wrapper, through which the linked contact can be reached.
  wrapper->With("GetClassItem", Variant(ObjectPtr(box))).With("ParentItemClass", WrapperOf(company));
  const Variant textBox = Variant(ObjectPtr(wrapper));

  EXPECT_TRUE(CallMember(clientObject, "GetCustomActionByTag", {textBox, Variant("MouseUp")}).ToBool());
  EXPECT_EQ(ActiveFullName(), "Bob Ray");

  // Another action is left to the text box itself.
  box->SetTag("Action=URL");
  // Only the tag has changed and the text still names a linked contact, so False here comes from
  // the action alone.
  EXPECT_FALSE(CallMember(clientObject, "GetCustomActionByTag", {textBox, Variant("KeyPress"), Variant(";")}).ToBool());
  EXPECT_TRUE(env.User().BoxTexts().empty()) << ::testing::PrintToString(env.User().BoxTexts());
}

TEST_F(ButtonTagsSessionTest, AButtonOpensTheContactNamedByAnotherControlOfTheForm) {
  // Ann is a decoy: opening just the first contact in the folder would show her name. Neither
  // contact is linked to the company, so this lookup can't rest on links.
  NewItem("Contacts", "FullName", "Ann Lee");
  const Variant bob = NewItem("Contacts", "FullName", "Bob Ray");
  const Variant company = NewItem("Companies", "CompanyName", "Acme");
  ASSERT_FALSE(CallMember(company, "Display").IsNothing());
  const Variant window = GetMember(company, "GetInspector");
  const Variant page = CallMember(GetMember(window, "ModifiedFormPages"), "Add", {Variant("Contact")});
  std::dynamic_pointer_cast<forms::FormPage>(page.AsObject())->SetParentObject(window.AsObject());
  const Variant name = CallMember(GetMember(page, "Controls"), "Add", {Variant("Forms.TextBox.1"), Variant("txtName")});
  LetMember(name, "Text", Variant("Bob Ray"));
  const Variant button =
      CallMember(GetMember(page, "Controls"), "Add", {Variant("Forms.CommandButton.1"), Variant("cmdOpen")});
  // The bracketed part is replaced by the Text of txtName, so the action looks in Contacts for an
  // item whose FullName is "Bob Ray". The spaces around the first equals sign must be tolerated
  // too.
  LetMember(button, "Tag", Variant("Action = Open;Folder=Contacts;Item=[txtName.Text];Filter=FullName"));

  auto wrapper = connect.Session()->FormWrappers().NewCommandButton();
  wrapper->SetParent(company);
  wrapper->SetObject(button);
  wrapper->SetParentItemClass(WrapperOf(company));
  // Bob must have no open window yet, or the check after the click would prove nothing. ValueOr
  // turns a lookup that raises into false.
  ASSERT_FALSE(ValueOr([&] { return WrapperOf(bob).HoldsObject(); }, false));
  std::dynamic_pointer_cast<forms::Control>(button.AsObject())->UserClick();
  EXPECT_TRUE(ValueOr([&] { return WrapperOf(bob).HoldsObject(); }, false)) << "the contact's window is open";
  EXPECT_EQ(ActiveFullName(), "Bob Ray");
  EXPECT_TRUE(env.User().BoxTexts().empty()) << ::testing::PrintToString(env.User().BoxTexts());
}

}  // namespace
}  // namespace qv::session
