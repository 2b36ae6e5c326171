// A custom form's user-defined fields: kept in its definition (listed, or
// taken from the controls bound to fields that are no built-in property),
// carried by every new item of the form, and taken from the item a form is
// published from.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/proptags.h"
#include "platform/mapi/propvalue.h"
#include "platform/forms/form_page.h"
#include "platform/outlook/inspector.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/form_definition.h"
#include "platform/outlook/forms_registry.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session.h"
#include "platform/outlook/test_support/client_fixture.h"
#include "platform/outlook/userfields.h"
#include "platform/outlook/userprops.h"

namespace qv::outlook::testing {
namespace {

// The tests follow a form's user-defined fields from XML text to the items that carry them.
// ParseFormDefinition reads the fields into a FormDefinition, which is published either straight
// to the registry or, through an item's FormDescription, into a folder as a hidden message. An
// item added with the form's class then shows the fields, and PropertiesOf lists them for
// comparison. Other tests restart the session on the same profile or write hidden messages by
// hand, to see which definition a lookup finds when the registry alone does not have it.
constexpr const char* kFormFieldsListed = R"(<form messageClass="IPM.Contact.Customer" name="Customer">
  <page name="General"><control kind="TextBox" name="txtStatus" field="qvStatus"/></page>
  <userProperty name="qvStatus" type="1"/>
  <userProperty name="qvScore" type="20"/>
</form>)";

// With no userProperty element the fields must come from the controls. The text covers a built-in
// property, a control nested in a frame, a field bound twice in different case, and a label bound
// to nothing.
constexpr const char* kFormFieldsBound = R"(<form messageClass="IPM.Contact.Customer" name="Customer">
  <page name="General">
    <control kind="TextBox" name="txtCompany" field="CompanyName"/>
    <control kind="ComboBox" name="cboStatus" field="qvStatus"/>
    <control kind="Frame" name="fra"><control kind="CheckBox" name="chkActive" field="qvActive"/></control>
    <control kind="TextBox" name="txtStatusAgain" field="QVSTATUS"/>
    <control kind="Label" name="lbl" caption="unbound"/>
  </page>
</form>)";

class FormFieldsTest : public ClientTest {
 protected:
  // Gives each property as name:type in the order Names has them, for example "qvStatus:1", so one
  // comparison checks names, types and order together.
  std::vector<std::string> PropertiesOf(const std::shared_ptr<Item>& item) {
    std::vector<std::string> out;
    auto props = item->UserProps();
    for (const auto& name : props->Names()) out.push_back(name + ":" + std::to_string(props->Find(name)->Type()));
    return out;
  }
  // Adds the item through the Contacts folder, so a form published in that folder can be found as
  // well as one in the registry. The item is not saved here.
  std::shared_ptr<Item> NewOfClass(const std::string& cls) {
    return ItemsOf(Folder(olFolderContacts))->Add(Variant(cls));
  }
};

TEST_F(FormFieldsTest, ListedFieldsAreReadAndWrittenBack) {
  FormDefinition d = ParseFormDefinition(kFormFieldsListed);
  EXPECT_EQ(d.userProperties, (std::vector<FormUserProperty>{{"qvStatus", 1}, {"qvScore", 20}}));
  // Writing the definition out and parsing it again must give the same list, with the order and
  // the type numbers kept.
  EXPECT_EQ(ParseFormDefinition(WriteFormDefinition(d)).userProperties, d.userProperties);
}

TEST_F(FormFieldsTest, WithoutAListTheBoundControlsThatAreNoBuiltInPropertyGiveTheFields) {
  FormDefinition d = ParseFormDefinition(kFormFieldsBound);
  // CompanyName is left out as built in, and QVSTATUS adds nothing because qvStatus came first.
  // The type follows the control: the combo box gives 1 and the check box inside the frame gives
  // 6.
  EXPECT_EQ(d.userProperties, (std::vector<FormUserProperty>{{"qvStatus", 1}, {"qvActive", 6}}));
}

TEST_F(FormFieldsTest, ABadListIsRefused) {
  // The three lists fail on a blank name, on brackets in a name, and on two names that differ only
  // in case.
  for (const char* bad : {R"(<form messageClass="IPM.Note.X" name="X"><userProperty name=" " type="1"/></form>)",
                          R"(<form messageClass="IPM.Note.X" name="X"><userProperty name="a[1]"/></form>)",
                          R"(<form messageClass="IPM.Note.X" name="X"><userProperty name="A"/><userProperty name="a"/></form>)"}) {
    EXPECT_EQ(ErrorNumberOf([&] { ParseFormDefinition(bad); }), qv::err::InvalidCall) << bad;
  }
}

TEST_F(FormFieldsTest, ANewItemOfTheFormCarriesItsFieldsButTheFolderListStaysAsItWas) {
  session->Forms().Publish(ParseFormDefinition(kFormFieldsListed), olPersonalRegistry);
  auto item = NewOfClass("IPM.Contact.Customer");
  EXPECT_EQ(PropertiesOf(item), (std::vector<std::string>{"qvStatus:1", "qvScore:20"}));
  // The item has both fields by now, yet the folder's own list of user fields must still be empty.
  EXPECT_TRUE(FolderUserFields(*Folder(olFolderContacts)).empty());
  EXPECT_TRUE(PropertiesOf(NewOfClass("IPM.Contact")).empty()) << "the standard form has no fields";
}

TEST_F(FormFieldsTest, AFormPublishedFromAnItemHasTheItemsFields) {
  session->Forms().Publish(ParseFormDefinition(kFormFieldsListed), olPersonalRegistry);
  auto item = NewOfClass("IPM.Contact.Customer");
  // The item is made to differ from its form both ways, by one field more and one fewer, so the
  // outcome shows whether the new form took its fields from the item or from the old definition.
  item->UserProps()->Add("qvRegion", olText, false, 0);
  item->UserProps()->Find("qvScore")->Delete();
  Variant description = Target(Variant(ObjectPtr(item))).Get("FormDescription");
  // The form goes to the folder under the class already published as a personal form with qvStatus
  // and qvScore. A new item in Contacts must follow the later one: qvScore is gone and qvRegion
  // has come.
  CallMember(description, "PublishForm", {Variant::Long(olFolderRegistry),
                                          Variant(ObjectPtr(session->WrapFolder(Folder(olFolderContacts))))});
  EXPECT_EQ(PropertiesOf(NewOfClass("IPM.Contact.Customer")), (std::vector<std::string>{"qvStatus:1", "qvRegion:1"}));
}

TEST_F(FormFieldsTest, AFormPublishedToAFolderIsFoundThereByTheNextSession) {
  auto contacts = Folder(olFolderContacts);
  session->Forms().Publish(ParseFormDefinition(kFormFieldsListed), olPersonalRegistry);
  Variant description = Target(Variant(ObjectPtr(NewOfClass("IPM.Contact.Customer")))).Get("FormDescription");
  CallMember(description, "PublishForm",
             {Variant::Long(olFolderRegistry), Variant(ObjectPtr(session->WrapFolder(contacts)))});
  // A description that does not parse is no form.
  auto broken = contacts->CreateMessage(true);
  // This message has the right classes and fails only in its body, which breaks off after "<form".
  broken->Set(mapi::tags::PR_MESSAGE_CLASS, mapi::PropValue::String(kFormsDescriptionClass));
  broken->Set(mapi::tags::PR_FORMS_DESCRIPTION_CLASS, mapi::PropValue::String("IPM.Contact.Broken"));
  broken->Set(mapi::tags::PR_BODY, mapi::PropValue::String("<form"));
  broken->SaveChanges(true);

  // The client starts again on the same profile: its registry is empty.
  session.reset();
  session = Session::Create(fixture.profile, SessionOptions{});
  // This must come before any lookup through Contacts, because a form found in a folder is
  // afterwards kept in the registry.
  ASSERT_FALSE(session->Forms().Find("IPM.Contact.Customer").has_value());
  // The inbox is asked while the registry is still empty, so the missing fields show that the form
  // in Contacts is not used for other folders.
  EXPECT_TRUE(PropertiesOf(ItemsOf(Folder(olFolderInbox))->Add(Variant("IPM.Contact.Customer"))).empty())
      << "another folder does not have the form";
  auto item = NewOfClass("IPM.Contact.Customer");
  EXPECT_EQ(PropertiesOf(item), (std::vector<std::string>{"qvStatus:1", "qvScore:20"}));
  // The earlier personal publication went with the first session, so the form can only have come
  // from the folder.
  EXPECT_EQ(session->Forms().RegistryOf("IPM.Contact.Customer"), olFolderRegistry);
  item->Save();
  // The id is kept as text because the item and its session are both dropped next; it is the only
  // way back to the message.
  const std::string id = item->EntryId();
  item.reset();
  session.reset();
  session = Session::Create(fixture.profile, SessionOptions{});
  // This session has not been asked for the form yet. Displaying the stored item must therefore
  // lead to the form in the folder that holds it.
  auto stored = session->WrapMessage(fixture.profile->OpenMessage(mapi::FromHexId(id)));
  auto pages = stored->Display()->ModifiedFormPages();
  ASSERT_EQ(pages->Pages().size(), 1U) << "the window shows the folder's form";
  EXPECT_NE(pages->Pages()[0]->FindControl("txtStatus"), nullptr);
  // An unreadable description does not stop the item from being made; it simply has no fields, and
  // nothing is kept in the registry for the class.
  EXPECT_TRUE(PropertiesOf(NewOfClass("IPM.Contact.Broken")).empty());
  EXPECT_FALSE(session->Forms().Find("IPM.Contact.Broken").has_value());
}

// A folder's hidden messages, read one by one as the registry once read
// them: the first message of the exact description class, for the item's
// class, whose description parses.
std::optional<FormDefinition> FormDescriptionByWalk(const mapi::Folder& folder, const std::string& messageClass) {
  for (const auto& hidden : folder.Messages(true)) {
    // The two comparisons differ on purpose: the message class must match exactly, while the
    // form's class matches in any case.
    if (hidden->GetString(mapi::tags::PR_MESSAGE_CLASS) != kFormsDescriptionClass ||
        !EqualsNoCase(hidden->GetString(mapi::tags::PR_FORMS_DESCRIPTION_CLASS), messageClass))
      continue;
    std::optional<FormDefinition> def;
    // A body that does not parse leaves def empty, and the walk goes on to the next message
    // instead of ending with an error.
    Try([&] { def = ParseFormDefinition(hidden->GetString(mapi::tags::PR_BODY)); });
    if (def) return def;
  }
  return std::nullopt;
}

TEST_F(FormFieldsTest, AFolderFormAmongOtherHiddenMessagesIsTheOneAWalkOfThemFinds) {
  auto contacts = Folder(olFolderContacts);
  // Saves one hidden message in Contacts. The order of the calls below matters, since the first
  // usable description is the one expected to win.
  auto hidden = [&](const std::string& messageClass, const std::string& formClass, const std::string& body) {
    auto m = contacts->CreateMessage(true);
    m->Set(mapi::tags::PR_MESSAGE_CLASS, mapi::PropValue::String(messageClass));
    if (!formClass.empty()) m->Set(mapi::tags::PR_FORMS_DESCRIPTION_CLASS, mapi::PropValue::String(formClass));
    m->Set(mapi::tags::PR_BODY, mapi::PropValue::String(body));
    m->SaveChanges(true);
  };
  const auto form = [](const std::string& messageClass, const std::string& field) {
    return "<form messageClass=\"" + messageClass + "\" name=\"F\"><userProperty name=\"" + field +
           "\" type=\"1\"/></form>";
  };
  // Other hidden messages, a class only in another case, a description that
  // does not parse, then two that do: the first of them is the form.
  for (int i = 0; i < 5; ++i) hidden("IPM.Microsoft.FolderDesign.NamedView", "IPM.Contact.Walked", "view");
  // This one would parse and has the right form class, but its message class is in lower case, so
  // the exact comparison must pass over it.
  hidden(vb::LCase(kFormsDescriptionClass), "IPM.Contact.Walked", form("IPM.Contact.Walked", "qvLowerClass"));
  hidden(kFormsDescriptionClass, "ipm.contact.walked", "<form");
  // The first description that both matches and parses. Its class is in mixed case, and its field
  // qvFirst marks it as the winner over qvSecond.
  hidden(kFormsDescriptionClass, "ipm.contact.WALKED", form("IPM.Contact.Walked", "qvFirst"));
  hidden(kFormsDescriptionClass, "IPM.Contact.Walked", form("IPM.Contact.Walked", "qvSecond"));
  hidden(kFormsDescriptionClass, "IPM.Contact.Other", form("IPM.Contact.Other", "qvOther"));

  for (const std::string messageClass : {"IPM.Contact.Walked", "IPM.Contact.Other", "IPM.Contact.Missing"}) {
    SCOPED_TRACE(messageClass);
    // The plain walk serves as the yardstick for the registry's lookup. "IPM.Contact.Missing"
    // covers the case in which both must find nothing.
    const std::optional<FormDefinition> walked = FormDescriptionByWalk(*contacts, messageClass);
    const std::optional<FormDefinition> found = session->Forms().FindFor(messageClass, contacts);
    // Fatal on a mismatch, because the block below reads both values after testing only one of
    // them.
    ASSERT_EQ(found.has_value(), walked.has_value());
    if (found) {
      EXPECT_EQ(found->userProperties, walked->userProperties);
    }
  }
  // The same choice seen from outside: a new item carries the field of the first usable
  // description.
  EXPECT_EQ(PropertiesOf(NewOfClass("IPM.Contact.Walked")), (std::vector<std::string>{"qvFirst:1"}));

  // A description saved after a look that found none is found by the next.
  ASSERT_FALSE(session->Forms().FindFor("IPM.Contact.Later", contacts).has_value());
  // The lookup just before found nothing. Had that answer been remembered, this message would stay
  // unseen.
  hidden(kFormsDescriptionClass, "IPM.Contact.Later", form("IPM.Contact.Later", "qvLater"));
  EXPECT_EQ(PropertiesOf(NewOfClass("IPM.Contact.Later")), (std::vector<std::string>{"qvLater:1"}));
}

TEST_F(FormFieldsTest, TheSharedDefinitionIsWhatACopyOfTheRegistrysWouldBe) {
  auto contacts = Folder(olFolderContacts);
  const auto form = [](const std::string& messageClass, const std::string& field) {
    return "<form messageClass=\"" + messageClass + "\" name=\"F\"><userProperty name=\"" + field +
           "\" type=\"1\"/></form>";
  };
  auto& forms = session->Forms();
  // Checks that the two forms of lookup agree, whether or not they find anything: first with the
  // folder, then in the registry alone. It is called again after each change to the registry.
  const auto same = [&](const std::string& messageClass) {
    SCOPED_TRACE(messageClass);
    const std::optional<FormDefinition> copy = forms.FindFor(messageClass, contacts);
    const std::shared_ptr<const FormDefinition> shared = forms.SharedFor(messageClass, contacts);
    ASSERT_EQ(copy.has_value(), shared != nullptr);
    if (copy) {
      EXPECT_EQ(copy->messageClass, shared->messageClass);
      EXPECT_EQ(copy->userProperties, shared->userProperties);
    }
    EXPECT_EQ(forms.Shared(messageClass) != nullptr, forms.Find(messageClass).has_value());
  };
  for (const std::string messageClass : {"IPM.Contact", "IPM.Contact.Nowhere"}) same(messageClass);

  forms.Publish(ParseFormDefinition(form("IPM.Contact.Shared", "qvBefore")), olPersonalRegistry);
  // Asked for in another case than it was published, and held across the next publication.
  const std::shared_ptr<const FormDefinition> held = forms.Shared("ipm.contact.SHARED");
  ASSERT_NE(held, nullptr);
  same("IPM.Contact.Shared");
  // Publishing the class again replaces what the registry answers, never
  // what an earlier caller holds.
  forms.Publish(ParseFormDefinition(form("IPM.Contact.Shared", "qvAfter")), olPersonalRegistry);
  // The held pointer keeps the old definition alive and unchanged, so publishing must put a new
  // object in the registry and not write into the shared one.
  EXPECT_EQ(held->userProperties.at(0).name, "qvBefore");
  ASSERT_NE(forms.Shared("IPM.Contact.Shared"), nullptr);
  EXPECT_EQ(forms.Shared("IPM.Contact.Shared")->userProperties.at(0).name, "qvAfter");
  same("IPM.Contact.Shared");

  // A folder's description whose text names another class: the caller gets
  // the description found, kept under the class its text names.
  auto hidden = contacts->CreateMessage(true);
  hidden->Set(mapi::tags::PR_MESSAGE_CLASS, mapi::PropValue::String(kFormsDescriptionClass));
  // The property says Asked while the body says Named, so the lookup goes by the property and the
  // result is kept by the body.
  hidden->Set(mapi::tags::PR_FORMS_DESCRIPTION_CLASS, mapi::PropValue::String("IPM.Contact.Asked"));
  hidden->Set(mapi::tags::PR_BODY, mapi::PropValue::String(form("IPM.Contact.Named", "qvNamed")));
  hidden->SaveChanges(true);
  const std::shared_ptr<const FormDefinition> asked = forms.SharedFor("IPM.Contact.Asked", contacts);
  ASSERT_NE(asked, nullptr);
  EXPECT_EQ(asked->messageClass, "IPM.Contact.Named");
  // The pointers are compared, not the contents: the registry must hold the very object the caller
  // was given.
  EXPECT_EQ(forms.Shared("IPM.Contact.Named"), asked);
  EXPECT_EQ(forms.RegistryOf("IPM.Contact.Named"), olFolderRegistry);
  // Asked has to be found through the folder again, as the registry keeps the definition under
  // Named; both ways of asking must still agree for either class.
  same("IPM.Contact.Asked");
  same("IPM.Contact.Named");
}

}  // namespace
}  // namespace qv::outlook::testing
