// The common contact fields copied between a running client's contacts:
// every field of the list into a new target, only the empty ones of a saved
// target, the business fields alone, the display field's rule, Outlook's
// empty date, and an e-mail address travelling with its type.
#include "addin/links/common_contact_fields.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "addin/runtime/test_support/fake_folder_class.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "addin/runtime/test_support/store_faces_fixture.h"
#include "platform/outlook/constants.h"

namespace qv::links {
namespace {

using runtime::test::FakeObject;

// Common contact fields are copied between contacts of a test store, with the folder class and the
// address book as doubles. The folder class names the display field, which decides whether some
// fields are copied at all, and the address book may replace an address and its type with those of
// the entry it finds. Whether the target is saved decides between overwriting its fields and
// filling only the empty ones, so helpers set the values first and save last. Many values name the
// side they came from, which shows where each result originated.
struct ContactFieldClasses : FieldListFolderClasses {
  std::string defaultField = "CompanyName";
  Variant FolderClassByItem(const Variant&) override {
    auto folderClass = runtime::test::FakeFolderClass::Make();
    folderClass->With("FolderAlias", Variant("Contacts")).With("DefaultField", Variant(defaultField));
    return Variant(folderClass);
  }
};

// Addresses resolve as the test lists them: to an entry's address and type.
struct ContactFieldAddresses : stores::AddressBookAccess {
  // Keyed by the address as the contact holds it; the pair is the entry's address and then its
  // type.
  std::map<std::string, std::pair<std::string, std::string>> entries;
  Variant ResolveRecipient(const std::string& address, bool) override {
    auto it = entries.find(address);
    // An unlisted address resolves to Nothing, and the copy must then use the source's own address
    // and type.
    if (it == entries.end()) return Variant::Nothing();
    auto entry = FakeObject::Make("AddressEntry");
    entry->With("Type", Variant(it->second.second));
    auto recipient = FakeObject::Make("Recipient");
    recipient->With("Address", Variant(it->second.first)).With("AddressEntry", Variant(entry));
    return Variant(recipient);
  }
  std::string DecodeHexAddress(const std::string&) override { return {}; }
};

bool ContactFieldIsType(const std::string& name) { return name.find("AddressType") != std::string::npos; }

class CommonContactFieldsTest : public runtime::test::StoreFacesTest {
 protected:
  // Values are written in the order given and saved last, so a saved contact already holds them
  // when the copy looks at it.
  Variant Contact(bool save, const std::vector<std::pair<std::string, Variant>>& values = {}) {
    Variant item(std::static_pointer_cast<Object>(NewItem(outlook::olContactItem)));
    for (const auto& [name, value] : values) LetMember(item, name, value);
    if (save) CallMember(item, "Save");
    return item;
  }
  static std::string Text(const Variant& item, const std::string& name) { return GetMember(item, name).Text(); }
  // A distinct value for each text field of the list.
  static std::string ValueFor(const std::string& name, const std::string& side) {
    if (ContactFieldIsType(name)) return side == "source" ? "SMTP" : "EX";
    if (name.find("Email") == 0) return side + "." + name.substr(0, 6) + "@acme.test";
    return side + " " + name;
  }
  // Every field of the list filled, with the values of `side`.
  Variant FullContact(bool save, const std::string& side) {
    std::vector<std::pair<std::string, Variant>> values;
    for (const auto& field : CommonContactFieldList()) {
      // Birthday holds a date and cannot take the text made for the other fields, so the sides
      // differ by day number.
      if (std::string(field.name) == "Birthday") {
        values.emplace_back(field.name, Variant::Date(side == "source" ? 30000.0 : 20000.0));
      } else {
        values.emplace_back(field.name, Variant(ValueFor(field.name, side)));
      }
    }
    return Contact(save, values);
  }

  ContactFieldClasses classes;
  ContactFieldAddresses addresses;
  CommonContactFields copy{{classes, fieldServices, addresses, tracer}};
};

TEST_F(CommonContactFieldsTest, TheListHoldsFiftyTwoFieldsElevenOfThemBusinessFields) {
  std::set<std::string> names;
  std::vector<std::string> business;
  for (const auto& field : CommonContactFieldList()) {
    // The names go into a set, so a field listed twice would bring the count below 52.
    names.insert(field.name);
    if (field.business) business.push_back(field.name);
  }
  EXPECT_EQ(names.size(), 52u);
  EXPECT_EQ(business, (std::vector<std::string>{"CompanyName", "BusinessAddressStreet", "BusinessAddressCity",
                                                "BusinessAddressState", "BusinessAddressCountry",
                                                "BusinessAddressPostalCode", "BusinessAddressPostOfficeBox",
                                                "BusinessTelephoneNumber", "BusinessFaxNumber",
                                                "Business2TelephoneNumber", "BusinessHomePage"}));
}

TEST_F(CommonContactFieldsTest, ANewTargetTakesEveryFieldASavedOneKeepsWhatItHolds) {
  struct WholeCase {
    const char* what;
    bool targetSaved;
    bool businessOnly;
  };
  for (const WholeCase& c : {WholeCase{"a new target, all", false, false}, WholeCase{"a saved target", true, false},
                             WholeCase{"a new target, business only", false, true}}) {
    SCOPED_TRACE(c.what);
    const Variant from = FullContact(true, "source");
    const Variant to = FullContact(c.targetSaved, "target");
    LetMember(to, "FullName", Variant(std::string()));  // a "...Title" field goes only where no name is
    copy.WriteCommonContactFields(from, to, c.businessOnly);
    for (const auto& field : CommonContactFieldList()) {
      const std::string name = field.name;
      SCOPED_TRACE(name);
      // The target starts with every listed field filled. A saved one therefore takes nothing, and
      // a new one takes everything or, with businessOnly, just the business fields.
      const bool copied = !c.targetSaved && (field.business || !c.businessOnly);
      if (name == "Birthday") {
        EXPECT_EQ(GetMember(to, name).ToDouble(), copied ? 30000.0 : 20000.0);
      } else {
        EXPECT_EQ(Text(to, name), ValueFor(name, copied ? "source" : "target"));
      }
    }
    // Companies follows CompanyName: it is filled when the company is copied and stays empty when
    // the saved target keeps its own company.
    EXPECT_EQ(Text(to, "Companies"), c.targetSaved ? "" : "source CompanyName");
  }
}

TEST_F(CommonContactFieldsTest, ASavedTargetFillsOnlyItsEmptyFields) {
  const Variant from = FullContact(true, "source");
  // Two fields are filled before saving and must survive; the others are empty and open to the
  // source.
  const Variant to = Contact(true, {{"BusinessAddressCity", Variant("York")}, {"HomeTelephoneNumber", Variant("1")}});
  copy.WriteCommonContactFields(from, to, false);
  EXPECT_EQ(Text(to, "BusinessAddressCity"), "York");
  EXPECT_EQ(Text(to, "HomeTelephoneNumber"), "1");
  EXPECT_EQ(Text(to, "BusinessAddressStreet"), "source BusinessAddressStreet");
  EXPECT_EQ(Text(to, "ReferredBy"), "source ReferredBy");
  EXPECT_EQ(Text(to, "CompanyName"), "source CompanyName");
  EXPECT_EQ(Text(to, "Companies"), "source CompanyName");
  EXPECT_GT(calls["safeItem"], 0) << "the guarded fields go through the safe items";
}

TEST_F(CommonContactFieldsTest, TitlesFollowTheDisplayFieldAndTheTargetsName) {
  struct TitleCase {
    const char* what;
    std::string defaultField;
    std::string targetFullName;
    std::string title, initials, jobTitle;
  };
  // Title needs both a display field other than FullName and a target without a name; Initials
  // depends only on the display field, and JobTitle only on the target's name. The lower-case
  // "fullname" shows that the display field is matched in any case.
  const std::vector<TitleCase> cases = {
      {"shown by company, no name", "CompanyName", "", "Dr", "AB", "CEO"},
      {"shown by company, a name", "CompanyName", "Ann Lee", "", "AB", ""},
      {"shown by FullName", "fullname", "", "", "", "CEO"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The folder class double reads this at each lookup, so a row can change it without building a
    // new copier.
    classes.defaultField = c.defaultField;
    const Variant from = Contact(true, {{"Title", Variant("Dr")}, {"Initials", Variant("AB")}, {"JobTitle", Variant("CEO")}});
    const Variant to = Contact(false, {{"FullName", Variant(c.targetFullName)}});
    copy.WriteCommonContactFields(from, to, false);
    EXPECT_EQ(Text(to, "Title"), c.title);
    EXPECT_EQ(Text(to, "Initials"), c.initials);
    EXPECT_EQ(Text(to, "JobTitle"), c.jobTitle);
  }
}

TEST_F(CommonContactFieldsTest, OutlooksEmptyDateIsNoValue) {
  // 949998 is the day number of 1 January 4501, which Outlook uses for no date. The target is new,
  // so a real date would have replaced its 30000; Spouse shows that the copying still went on.
  const Variant from = Contact(true, {{"Birthday", Variant::Date(949998.0)}, {"Spouse", Variant("Bo")}});
  const Variant to = Contact(false, {{"Birthday", Variant::Date(30000.0)}});
  copy.WriteCommonContactFields(from, to, false);
  EXPECT_EQ(GetMember(to, "Birthday").ToDouble(), 30000.0);
  EXPECT_EQ(Text(to, "Spouse"), "Bo");
}

TEST_F(CommonContactFieldsTest, AnAddressIsWrittenWithItsOwnType) {
  struct AddressCase {
    const char* what;
    bool targetSaved;
    std::string fromAddress, fromType;
    std::string toAddress, toType;  // before
    std::string address, type;      // after
  };
  // One entry turns an Internet address into an Exchange one, the other a bare name into an
  // Internet address. The addresses under acme.test that are not listed here stay unresolved.
  addresses.entries["boss@acme.test"] = {"/o=Acme/cn=boss", "EX"};
  addresses.entries["ann"] = {"ann@acme.test", "SMTP"};
  const std::vector<AddressCase> cases = {
      {"a new target, unresolved", false, "new@acme.test", "SMTP", "old@acme.test", "EX", "new@acme.test", "SMTP"},
      {"a new target, an Exchange entry", false, "boss@acme.test", "SMTP", "", "", "/o=Acme/cn=boss", "EX"},
      {"a saved target, an Exchange entry", true, "boss@acme.test", "SMTP", "", "", "/o=Acme/cn=boss", "EX"},
      {"a resolved Internet entry", true, "ann", "", "", "", "ann@acme.test", "SMTP"},
      {"a saved target's stale type", true, "new@acme.test", "SMTP", "", "EX", "new@acme.test", "SMTP"},
      {"a saved target keeps its address and type", true, "new@acme.test", "EX", "keep@acme.test", "SMTP",
       "keep@acme.test", "SMTP"},
      {"no source address: the type stays", false, "", "SMTP", "keep@acme.test", "EX", "keep@acme.test", "EX"},
      {"a source without type", false, "new@acme.test", "", "old@acme.test", "EX", "new@acme.test", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Variant from = Contact(true, {{"Email1AddressType", Variant(c.fromType)}, {"Email1Address", Variant(c.fromAddress)}});
    // The type is written again after the address, so that the row's type stands whatever writing
    // the address did to it.
    LetMember(from, "Email1AddressType", Variant(c.fromType));
    const Variant to = Contact(false, {{"Email1AddressType", Variant(c.toType)}, {"Email1Address", Variant(c.toAddress)}});
    LetMember(to, "Email1AddressType", Variant(c.toType));
    // Saving waits until the type has been rewritten; the contact is therefore created unsaved
    // even for the rows with a saved target.
    if (c.targetSaved) CallMember(to, "Save");
    copy.WriteCommonContactFields(from, to, false);
    EXPECT_EQ(Text(to, "Email1Address"), c.address);
    EXPECT_EQ(Text(to, "Email1AddressType"), c.type);
  }
}

TEST_F(CommonContactFieldsTest, TheSecondAndThirdAddressesKeepTheirTypesToo) {
  // The second address has a type to travel with it, while the third slot has a type but no
  // address.
  const Variant from = Contact(true, {{"Email2Address", Variant("two@acme.test")}, {"Email3AddressType", Variant("X400")}});
  LetMember(from, "Email2AddressType", Variant("SMTP"));
  const Variant to = Contact(true, {{"Email3Address", Variant("three@acme.test")}});
  LetMember(to, "Email2AddressType", Variant("EX"));
  LetMember(to, "Email3AddressType", Variant("SMTP"));
  CallMember(to, "Save");
  copy.WriteCommonContactFields(from, to, false);
  EXPECT_EQ(Text(to, "Email2Address"), "two@acme.test");
  // The saved target's "EX" is replaced because its empty address was filled, and the type goes
  // with the address.
  EXPECT_EQ(Text(to, "Email2AddressType"), "SMTP");
  EXPECT_EQ(Text(to, "Email3Address"), "three@acme.test");
  EXPECT_EQ(Text(to, "Email3AddressType"), "SMTP") << "a type without its address is not copied";
}

TEST_F(CommonContactFieldsTest, TheMailingAddressFollowsAndAnObjectLackingFieldsIsPassedOver) {
  auto company = FakeObject::Make("Company");
  // The source has just these two members, so reading any other field of the list must be passed
  // over without ending the copy.
  company->With("CompanyName", Variant("Acme")).With("SelectedMailingAddress", Variant::Long(2));
  const Variant to = Contact(false);
  copy.WriteCommonContactFields(Variant(company), to, false);
  EXPECT_EQ(Text(to, "CompanyName"), "Acme");
  // Companies is filled from the company name here as well, although the source has no such
  // member.
  EXPECT_EQ(Text(to, "Companies"), "Acme");
  EXPECT_EQ(GetMember(to, "SelectedMailingAddress").ToLong(), 2);
  EXPECT_EQ(Text(to, "BusinessAddressCity"), "");

  // Nothing on either side must neither raise an error nor change the target filled above.
  copy.WriteCommonContactFields(Variant::Nothing(), to, false);
  copy.WriteCommonContactFields(Variant(company), Variant::Nothing(), true);
  EXPECT_EQ(Text(to, "CompanyName"), "Acme");
}

}  // namespace
}  // namespace qv::links
