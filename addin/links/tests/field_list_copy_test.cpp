// A folder class's field lists and the common contact fields copied between
// a running client's items: the entry forms, which side gives and which
// takes, empty and zero targets, the alias of an entry, and the fallback to
// the common contact fields.
#include "addin/links/field_list_copy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/runtime/test_support/runtime_test_support.h"
#include "addin/runtime/test_support/store_faces_fixture.h"
#include "platform/outlook/constants.h"

namespace qv::links {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakePtr;
using runtime::test::MakeList;

struct FieldListBoxes : runtime::MessageBoxes {
  std::vector<std::string> prompts;
  std::int32_t Show(const std::string& prompt, std::int32_t, std::string&) override {
    prompts.push_back(prompt);
    return 1;
  }
};

// Every item lies in the folder class `itemClass`; classes by alias from `byAlias`.
struct FieldListClasses : FieldListFolderClasses {
  Variant itemClass = Variant::Nothing();
  std::map<std::string, Variant> byAlias;
  Variant FolderClassByItem(const Variant&) override { return itemClass; }
  Variant FolderClassByAlias(const std::string& alias) override {
    auto it = byAlias.find(alias);
    return it == byAlias.end() ? Variant::Nothing() : it->second;
  }
};

// No address resolves unless the test gives a recipient.
struct FieldListAddresses : stores::AddressBookAccess {
  Variant recipient = Variant::Nothing();
  Variant ResolveRecipient(const std::string&, bool) override { return recipient; }
  std::string DecodeHexAddress(const std::string&) override { return {}; }
};

Variant FieldListClass(const std::string& alias, const std::vector<std::string>& associations = {}) {
  std::vector<Variant> list;
  for (const auto& a : associations) list.emplace_back(a);
  auto folderClass = FakeObject::Make("clsFolder");
  folderClass->With("FolderAlias", Variant(alias)).With("Associations", Variant(MakeList("Collection", list)));
  folderClass->With("DefaultField", Variant("FullName"));
  return Variant(folderClass);
}

// A class whose associated (associating) list is switched on with the entries.
Variant FieldListWith(const std::string& list, const std::vector<std::string>& entries, bool on = true) {
  Variant folderClass = FieldListClass("Associations Contacts to Companies", {"Contacts", "Companies"});
  std::vector<Variant> values;
  for (const auto& e : entries) values.emplace_back(e);
  auto* raw = static_cast<FakeObject*>(folderClass.AsObject().get());
  raw->With("Get" + list, Variant(on)).With(list, Variant(MakeList("Collection", values)));
  return folderClass;
}

class FieldListCopyTest : public runtime::test::StoreFacesTest {
 protected:
  void SetUp() override {
    StoreFacesTest::SetUp();
    classes.itemClass = FieldListClass("Contacts");
  }
  Variant Contact(const std::string& fullName, bool save, const std::vector<std::pair<std::string, Variant>>& values = {}) {
    Variant item(std::static_pointer_cast<Object>(NewItem(outlook::olContactItem)));
    if (!fullName.empty()) LetMember(item, "FullName", Variant(fullName));
    for (const auto& [name, value] : values) LetMember(item, name, value);
    if (save) CallMember(item, "Save");
    return item;
  }
  static std::string Text(const Variant& item, const std::string& name) { return GetMember(item, name).Text(); }

  FieldListBoxes shown;
  FieldListClasses classes;
  FieldListAddresses addresses;
  FieldListCopy copy{{classes, fields, fieldServices, addresses, shown, tracer}};
};

TEST(FieldListEntryTest, EachFormNamesItsAliasTargetAndSource) {
  struct EntryCase {
    std::string text;
    bool associating;
    bool ok;
    std::string alias, target, source;
  };
  const std::vector<EntryCase> cases = {
      {"CompanyName", false, true, "", "CompanyName", "CompanyName"},
      {"Phone=BusinessTelephoneNumber", false, true, "", "Phone", "BusinessTelephoneNumber"},
      {"Companies:CompanyName", false, true, "Companies", "CompanyName", "CompanyName"},
      {"Companies:Region=Area", false, true, "Companies", "Region", "Area"},
      {"a:b:c", false, true, "", "a:b:c", "c"},
      {"X=Y=Z", false, true, "", "X", "Y"},
      {"HomeTelephoneNumber=Contacts:BusinessTelephoneNumber", false, true, "", "HomeTelephoneNumber",
       "Contacts:BusinessTelephoneNumber"},
      {"HomeTelephoneNumber=Contacts:BusinessTelephoneNumber", true, true, "Contacts", "HomeTelephoneNumber",
       "BusinessTelephoneNumber"},
      {"Contacts:HomeTelephoneNumber=BusinessTelephoneNumber", true, true, "Contacts", "BusinessTelephoneNumber",
       "BusinessTelephoneNumber"},
      {"T=Contacts:S:extra", true, true, "Contacts", "T", "S"},
      {"", false, false, "", "", ""},
      {"=Source", false, false, "", "", "Source"},
      {"Target=", true, false, "", "Target", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text + (c.associating ? " (associating)" : ""));
    FieldListEntry entry;
    EXPECT_EQ(ParseFieldListEntry(c.text, c.associating, entry), c.ok);
    EXPECT_EQ(entry.alias, c.alias);
    EXPECT_EQ(entry.target, c.target);
    EXPECT_EQ(entry.source, c.source);
  }
}

TEST_F(FieldListCopyTest, AssociatedFieldsFillANewItemFromItsAssociatedItemAndASavedOneGivesBack) {
  struct AssociatedCase {
    const char* what;
    bool on;
    std::vector<std::string> entries;
    bool itemSaved;
    std::string itemDepartment;       // the item's Department before
    std::string associatedDepartment; // the associated item's before
    std::string itemAfter, associatedAfter;
  };
  const std::vector<AssociatedCase> cases = {
      {"switched off", false, {"Department"}, false, "", "Sales", "", "Sales"},
      {"a new item takes", true, {"Department"}, false, "", "Sales", "Sales", "Sales"},
      {"a new item keeps its own", true, {"Department"}, false, "Support", "Sales", "Support", "Sales"},
      {"a saved item gives into an empty field", true, {"Department"}, true, "Support", "", "Support", "Support"},
      {"a saved item keeps the other's value", true, {"Department"}, true, "Support", "Sales", "Support", "Sales"},
      {"an entry of the item's alias", true, {"Contacts:Department"}, false, "", "Sales", "Sales", "Sales"},
      {"an alias in another case", true, {"contacts:Department"}, false, "", "Sales", "", "Sales"},
      {"another alias", true, {"Companies:Department"}, false, "", "Sales", "", "Sales"},
      {"an unsplittable entry ends the list", true, {"=x", "Department"}, false, "", "Sales", "", "Sales"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Variant folderClass = FieldListWith("AssociatedFields", c.entries, c.on);
    Variant associated = Contact("Acme Boss", true, {{"Department", Variant(c.associatedDepartment)}});
    Variant item = Contact("Ann", c.itemSaved, {{"Department", Variant(c.itemDepartment)}});
    copy.WriteAssociatedFields(folderClass, associated, item);
    EXPECT_EQ(Text(item, "Department"), c.itemAfter);
    EXPECT_EQ(Text(associated, "Department"), c.associatedAfter);
  }
  EXPECT_TRUE(shown.prompts.empty());
}

TEST_F(FieldListCopyTest, AnAssociationEntryAppliesOnlyToAnItemOfAnAssociationClass) {
  for (bool association : {false, true}) {
    SCOPED_TRACE(association ? "association class" : "plain class");
    classes.byAlias["Contacts"] = association ? FieldListClass("Contacts", {"Contacts", "Companies"})
                                              : FieldListClass("Contacts");
    Variant folderClass = FieldListWith("AssociatedFields", {"ASSOCIATIONS:Department", "association:JobTitle"});
    Variant associated = Contact("Acme Boss", true, {{"Department", Variant("Sales")}, {"JobTitle", Variant("CEO")}});
    Variant item = Contact("", false);
    copy.WriteAssociatedFields(folderClass, associated, item);
    EXPECT_EQ(Text(item, "Department"), association ? "Sales" : "");
    EXPECT_EQ(Text(item, "JobTitle"), association ? "CEO" : "");
  }
}

TEST_F(FieldListCopyTest, AssociatingFieldsGoFromASavedContactIntoEmptyOrZeroFields) {
  struct AssociatingCase {
    const char* what;
    std::vector<std::string> entries;
    bool associatedSaved;
    bool writeIfEmpty;
    std::string source;        // the associated item's BusinessTelephoneNumber
    std::string itemBefore;    // the item's HomeTelephoneNumber
    std::string itemAfter;
  };
  const std::vector<AssociatingCase> cases = {
      {"into an empty field", {"HomeTelephoneNumber=BusinessTelephoneNumber"}, true, false, "555", "", "555"},
      {"into a 0", {"HomeTelephoneNumber=BusinessTelephoneNumber"}, true, false, "555", "0", "555"},
      {"a 5 is kept", {"HomeTelephoneNumber=BusinessTelephoneNumber"}, true, false, "555", "5", "5"},
      {"the alias on the right", {"HomeTelephoneNumber=Contacts:BusinessTelephoneNumber"}, true, false, "555", "",
       "555"},
      {"an empty source", {"HomeTelephoneNumber=BusinessTelephoneNumber"}, true, false, "", "0", "0"},
      {"an empty source written", {"HomeTelephoneNumber=BusinessTelephoneNumber"}, true, true, "", "0", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Variant folderClass = FieldListWith("AssociatingFields", c.entries);
    Variant associated = Contact("Acme Boss", c.associatedSaved, {{"BusinessTelephoneNumber", Variant(c.source)}});
    Variant item = Contact("Ann", false, {{"HomeTelephoneNumber", Variant(c.itemBefore)}});
    copy.WriteAssociatingFields(folderClass, associated, item, c.writeIfEmpty, true, true);
    EXPECT_EQ(Text(item, "HomeTelephoneNumber"), c.itemAfter);
  }
  EXPECT_TRUE(shown.prompts.empty());
}

TEST_F(FieldListCopyTest, AnAliasOnTheLeftCopiesTheSourceIntoItself) {
  Variant folderClass = FieldListWith("AssociatingFields", {"Contacts:HomeTelephoneNumber=BusinessTelephoneNumber"});
  Variant associated = Contact("Acme Boss", true, {{"BusinessTelephoneNumber", Variant("555")}});
  Variant item = Contact("Ann", false);
  copy.WriteAssociatingFields(folderClass, associated, item, false, true, false);
  EXPECT_EQ(Text(item, "BusinessTelephoneNumber"), "555");
  EXPECT_EQ(Text(item, "HomeTelephoneNumber"), "");
}

TEST_F(FieldListCopyTest, AnUnsavedAssociatedItemTakesTheItemsValuesIntoEmptyFields) {
  Variant folderClass = FieldListWith("AssociatingFields", {"Department", "JobTitle"});
  Variant associated = Contact("New Company", false, {{"JobTitle", Variant("Owner")}});
  Variant item = Contact("Ann", true, {{"Department", Variant("Sales")}, {"JobTitle", Variant("CEO")}});
  copy.WriteAssociatingFields(folderClass, associated, item, false, true, false);
  EXPECT_EQ(Text(associated, "Department"), "Sales");
  EXPECT_EQ(Text(associated, "JobTitle"), "Owner") << "a filled field is kept";
}

TEST_F(FieldListCopyTest, AnEmptyListSwitchedOnCopiesTheCommonContactFields) {
  for (const char* list : {"AssociatedFields", "AssociatingFields"}) {
    SCOPED_TRACE(list);
    Variant folderClass = FieldListWith(list, {});
    Variant associated = Contact("Acme Boss", true,
                                 {{"CompanyName", Variant("Acme")}, {"HomeAddressCity", Variant("Leeds")}});
    Variant item = Contact("", false);
    if (std::string(list) == "AssociatedFields") {
      copy.WriteAssociatedFields(folderClass, associated, item);
    } else {
      copy.WriteAssociatingFields(folderClass, associated, item, false, true, false);
    }
    EXPECT_EQ(Text(item, "CompanyName"), "Acme");
    EXPECT_EQ(Text(item, "HomeAddressCity"), "Leeds") << "all the fields, not the business ones only";
  }
}

TEST_F(FieldListCopyTest, TheCommonContactFieldsFillANewItemAndOnlyTheEmptyFieldsOfASavedOne) {
  struct CommonCase {
    const char* what;
    bool targetSaved;
    bool businessOnly;
    std::string targetFullName;
    std::string targetCity;  // BusinessAddressCity before
    std::string city, home, jobTitle, companies;
  };
  const std::vector<CommonCase> cases = {
      {"a new item, all", false, false, "", "York", "Leeds", "Hull", "CEO", "Acme"},
      {"a saved item keeps its own", true, false, "", "York", "York", "Hull", "CEO", "Acme"},
      {"business only", false, true, "", "", "Leeds", "", "", "Acme"},
      {"a job title only for a target without a name", false, false, "Ann Archer", "", "Leeds", "Hull", "",
       "Acme"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Variant from = Contact("Acme Boss", true,
                           {{"CompanyName", Variant("Acme")},
                            {"BusinessAddressCity", Variant("Leeds")},
                            {"HomeAddressCity", Variant("Hull")},
                            {"JobTitle", Variant("CEO")}});
    Variant to = Contact(c.targetFullName, c.targetSaved, {{"BusinessAddressCity", Variant(c.targetCity)}});
    copy.WriteCommonContactFields(from, to, c.businessOnly);
    EXPECT_EQ(Text(to, "BusinessAddressCity"), c.city);
    EXPECT_EQ(Text(to, "HomeAddressCity"), c.home);
    EXPECT_EQ(Text(to, "JobTitle"), c.jobTitle);
    EXPECT_EQ(Text(to, "Companies"), c.companies);
  }
}

TEST_F(FieldListCopyTest, AnEmailAddressIsCopiedThroughTheSafeItemsAsItResolves) {
  Variant from = Contact("Acme Boss", true, {{"Email1Address", Variant("boss@acme.test")}});
  Variant plain = Contact("", false);
  copy.WriteCommonContactFields(from, plain);
  EXPECT_EQ(Text(plain, "Email1Address"), "boss@acme.test") << "an address that does not resolve is copied as it is";
  EXPECT_GT(calls["safeItem"], 0) << "the guarded fields go through the safe items";

  auto entry = FakeObject::Make("AddressEntry");
  entry->With("Type", Variant("SMTP"));
  auto recipient = FakeObject::Make("Recipient");
  recipient->With("Address", Variant("j.boss@acme.test")).With("AddressEntry", Variant(entry));
  addresses.recipient = Variant(recipient);
  Variant resolved = Contact("", false);
  copy.WriteCommonContactFields(from, resolved);
  EXPECT_EQ(Text(resolved, "Email1Address"), "j.boss@acme.test") << "the resolved recipient's address";
}

TEST_F(FieldListCopyTest, AFolderClassThatCannotBeReadIsReported) {
  auto broken = FakeObject::Make("clsFolder");
  copy.WriteAssociatedFields(Variant(broken), Contact("Acme", true), Contact("Ann", false));
  copy.WriteAssociatingFields(Variant(broken), Contact("Acme", true), Contact("Ann", false), false, true, false);
  ASSERT_EQ(shown.prompts.size(), 2u);
  EXPECT_EQ(shown.prompts[0].rfind("WriteAssociatedFields - clsFolder\n438\t", 0), 0u) << shown.prompts[0];
  EXPECT_EQ(shown.prompts[1].rfind("WriteAssociatingFields - clsFolder\n438\t", 0), 0u) << shown.prompts[1];
}

}  // namespace
}  // namespace qv::links
