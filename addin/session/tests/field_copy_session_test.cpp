// ClientObject's field copying as a form's script reaches it in a started
// session on the shipped default folder set: a new contact made from a
// company takes the company's fields (the contacts' associating list), a
// saved contact whose company changes takes the new company's values only
// when the call asks to overwrite a saved item, and a company made from a
// contact takes its business fields.
#include <gtest/gtest.h>

#include "addin/session/tests/started_session_fixture.h"

#include <string>
#include <vector>

#include "platform/automation/object.h"

namespace qv::session {
namespace {

class FieldCopySessionTest : public test::StartedSessionTest {
 protected:
  Variant ClassOf(const std::string& alias) {
    return CallMember(clientObject, "GetFolderClassByAlias", {Variant(alias)});
  }
  // Adds an item to the folder without saving it, so it has no EntryID yet. The copying calls
  // treat such an item differently from a saved one.
  Variant Unsaved(const std::string& alias) { return CallMember(GetMember(Folder(alias), "Items"), "Add", {}); }
  // Makes a saved company. HomeAddressCity is filled as a decoy: a copy that ignored the field
  // lists would carry "Home of Acme" into the contact.
  Variant Company(const std::string& name, const std::string& city, const std::string& phone) {
    Variant company = NewItem("Companies", "CompanyName", name);
    LetMember(company, "BusinessAddressCity", Variant(city));
    LetMember(company, "BusinessTelephoneNumber", Variant(phone));
    LetMember(company, "HomeAddressCity", Variant("Home of " + name));
    CallMember(company, "Save");
    return company;
  }
  static std::string Text(const Variant& item, const std::string& name) { return GetMember(item, name).Text(); }
};

TEST_F(FieldCopySessionTest, ANewContactTakesItsCompanysFieldsFromTheContactsList) {
  const Variant company = Company("Acme", "Leeds", "0113");
  // The contact has to stay unsaved: in the next test a saved contact keeps its values unless the
  // call overwrites.
  const Variant contact = Unsaved("Contacts");
  // As the common open handler asks it for a contact made from the company.
  CallMember(clientObject, "WriteAssociatingFields",
             {ClassOf("Contacts"), contact, company, Variant(false), Variant(true), Variant(false)});
  EXPECT_EQ(Text(contact, "CompanyName"), "Acme");
  EXPECT_EQ(Text(contact, "BusinessAddressCity"), "Leeds");
  EXPECT_EQ(Text(contact, "BusinessTelephoneNumber"), "0113");
  EXPECT_EQ(Text(contact, "HomeAddressCity"), "") << "not in the contacts' list";
  EXPECT_TRUE(env.User().BoxTexts().empty()) << ::testing::PrintToString(env.User().BoxTexts());
}

TEST_F(FieldCopySessionTest, ASavedContactTakesItsNewCompanysValuesOnlyWhenAskedToOverwrite) {
  // One row per set of flags. `city` and `phone` are what the contact should hold afterwards,
  // starting from "Leeds" and "0113".
  struct ChangeCase {
    const char* what;
    std::vector<Variant> flags;  // bWriteIfEmpty, bCheckEntryID, bOverWrite; none: the defaults
    std::string city, phone;
  };
  const std::vector<ChangeCase> cases = {
      {"the defaults keep what the contact holds", {}, "Leeds", "0113"},
      {"overwriting under the EntryID check keeps it too", {Variant(true), Variant(true), Variant(true)}, "Leeds",
       "0113"},
      {"the property-change copy replaces and empties",
       {Variant(true), Variant(false), Variant(true)},
       "York",
       ""},
  };
  // Each row makes its own contact and company, so values copied by one row cannot reach the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Variant contact = NewItem("Contacts", "FullName", "Ann Lee");
    LetMember(contact, "BusinessAddressCity", Variant("Leeds"));
    LetMember(contact, "BusinessTelephoneNumber", Variant("0113"));
    CallMember(contact, "Save");
    // The new company has a city but an empty phone, which separates replacing from emptying. In
    // the last row "York" replaces "Leeds", and the empty phone wipes "0113" because bWriteIfEmpty
    // is true.
    const Variant newCompany = Company("Bolt", "York", "");
    std::vector<Variant> args = {ClassOf("Contacts"), newCompany, contact};
    // With no flags the call carries just the class and the two items, so the method's own
    // defaults apply.
    args.insert(args.end(), c.flags.begin(), c.flags.end());
    CallMember(clientObject, "WriteAssociatingFields", args);
    EXPECT_EQ(Text(contact, "BusinessAddressCity"), c.city);
    EXPECT_EQ(Text(contact, "BusinessTelephoneNumber"), c.phone);
  }
}

TEST_F(FieldCopySessionTest, TheCompaniesAssociatedListFillsANewContactAndASavedOneGivesBack) {
  // The companies' associated list: the business street, city, postal code
  // and country.
  const Variant company = Company("Acme", "Leeds", "0113");
  // Company() sets no street, so it is added here and the company saved again.
  LetMember(company, "BusinessAddressStreet", Variant("1 Mill Lane"));
  CallMember(company, "Save");
  const Variant contact = Unsaved("Contacts");
  // Gives the contact a street of its own before the copy. Of the listed fields, the empty city is
  // then filled with "Leeds" while the street stays "2 Own Road".
  LetMember(contact, "BusinessAddressStreet", Variant("2 Own Road"));
  CallMember(clientObject, "WriteAssociatedFields", {ClassOf("Companies"), company, contact});
  EXPECT_EQ(Text(contact, "BusinessAddressCity"), "Leeds");
  EXPECT_EQ(Text(contact, "BusinessAddressStreet"), "2 Own Road") << "a new contact keeps what it holds";
  EXPECT_EQ(Text(contact, "BusinessTelephoneNumber"), "") << "not in the companies' list";

  // The company's city is empty and its country was never set, so there is room for values coming
  // from the contact.
  const Variant bare = Company("Bolt", "", "");
  const Variant saved = NewItem("Contacts", "FullName", "Ann Lee");
  LetMember(saved, "BusinessAddressCity", Variant("York"));
  LetMember(saved, "BusinessAddressCountry", Variant("UK"));
  CallMember(saved, "Save");
  // The same call with the items in the same order as above, but the contact is saved now and the
  // values flow the other way: "York" and "UK" go from the contact into the company.
  CallMember(clientObject, "WriteAssociatedFields", {ClassOf("Companies"), bare, saved});
  EXPECT_EQ(Text(bare, "BusinessAddressCity"), "York") << "a saved contact gives into the company's empty field";
  EXPECT_EQ(Text(bare, "BusinessAddressCountry"), "UK");
  EXPECT_TRUE(env.User().BoxTexts().empty()) << ::testing::PrintToString(env.User().BoxTexts());
}

TEST_F(FieldCopySessionTest, ACompanyMadeFromAContactTakesItsBusinessFields) {
  const Variant contact = NewItem("Contacts", "FullName", "Ann Lee");
  LetMember(contact, "CompanyName", Variant("Acme"));
  LetMember(contact, "BusinessAddressCity", Variant("Leeds"));
  LetMember(contact, "HomeAddressCity", Variant("Hull"));
  LetMember(contact, "Email1Address", Variant("ann@acme.test"));
  CallMember(contact, "Save");
  const Variant company = Unsaved("Companies");
  // With the third argument true only business data crosses: the home city and the e-mail address
  // stay behind, although the contact holds both.
  CallMember(clientObject, "WriteCommonContactFields", {contact, company, Variant(true)});
  EXPECT_EQ(Text(company, "CompanyName"), "Acme");
  // The contact's company name fills two fields of the new company, CompanyName and Companies.
  EXPECT_EQ(Text(company, "Companies"), "Acme");
  EXPECT_EQ(Text(company, "BusinessAddressCity"), "Leeds");
  EXPECT_EQ(Text(company, "HomeAddressCity"), "");
  EXPECT_EQ(Text(company, "Email1Address"), "");

  const Variant copy = Unsaved("Contacts");
  // Without the third argument the personal fields cross as well, which suits a contact copied
  // into another contact.
  CallMember(clientObject, "WriteCommonContactFields", {contact, copy});
  EXPECT_EQ(Text(copy, "HomeAddressCity"), "Hull");
  EXPECT_EQ(Text(copy, "Email1Address"), "ann@acme.test");
  // The test never sets the address type itself; it is expected on the copy together with the
  // address.
  EXPECT_EQ(Text(copy, "Email1AddressType"), "SMTP");
}

}  // namespace
}  // namespace qv::session
