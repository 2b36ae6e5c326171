// A folder class's field lists copied between a running client's items:
// which side gives and which takes (new or saved items, a saved contact),
// empty and zero targets, writeIfEmpty, overWrite and checkEntryID, the
// alias of an entry, bad entries, and the fallback to the common contact
// fields.
#include "addin/links/field_list_copy.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "addin/runtime/test_support/fake_folder_class.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "addin/runtime/test_support/store_faces_fixture.h"
#include "platform/automation/error.h"
#include "platform/outlook/constants.h"

namespace qv::links {
namespace {

using runtime::test::FakeObject;
using runtime::test::MakeList;

// Keeps each message for the test to read and answers at once, so no box waits for a user. Tests
// that expect no complaint check that the list is empty.
struct FieldListBoxes : runtime::MessageBoxes {
  std::vector<std::string> prompts;
  std::int32_t Show(const std::string& prompt, std::int32_t, std::string&) override {
    prompts.push_back(prompt);
    return 1;
  }
};

// Every item lies in the folder class `itemClass`; classes by alias from `byAlias`.
struct FieldListClasses : FieldListFolderClasses, inspectors::FolderClassesByAlias {
  // The same class is answered for whichever item is asked about. Nothing stands for an item whose
  // folder has no class.
  Variant itemClass = Variant::Nothing();
  std::map<std::string, Variant> byAlias;
  Variant FolderClassByItem(const Variant&) override { return itemClass; }
  Variant FolderClassByAlias(const std::string& alias, const std::string& second) override {
    EXPECT_EQ(second, "");
    auto it = byAlias.find(alias);
    // An alias that no test has entered answers Nothing, as if there were no such folder class.
    return it == byAlias.end() ? Variant::Nothing() : it->second;
  }
};

// No address resolves.
struct FieldListAddresses : stores::AddressBookAccess {
  Variant ResolveRecipient(const std::string&, bool) override { return Variant::Nothing(); }
  std::string DecodeHexAddress(const std::string&) override { return {}; }
};

// Without associations the result is a plain folder class. With two aliases it stands for a class
// joining two folders, such as Contacts and Companies.
Variant FieldListClass(const std::string& alias, const std::vector<std::string>& associations = {}) {
  std::vector<Variant> list;
  for (const auto& a : associations) list.emplace_back(a);
  auto folderClass = runtime::test::FakeFolderClass::Make();
  folderClass->With("FolderAlias", Variant(alias)).With("Associations", Variant(MakeList("Collection", list)));
  folderClass->With("DefaultField", Variant("FullName"));
  return Variant(folderClass);
}

// A class whose associated (associating) list is switched on with the entries.
Variant FieldListWith(const std::string& list, const std::vector<std::string>& entries, bool on = true) {
  // The alias is the same for each list built here, and it turns up again in the message titles
  // and in the test of an item without a folder class.
  Variant folderClass = FieldListClass("Associations Contacts to Companies", {"Contacts", "Companies"});
  std::vector<Variant> values;
  for (const auto& e : entries) values.emplace_back(e);
  auto* raw = static_cast<FakeObject*>(folderClass.AsObject().get());
  // A list takes two members: the switch, whose name is "Get" and the list's name, and the list
  // itself. For "AssociatedFields" these are GetAssociatedFields and AssociatedFields. An empty
  // list that is switched on is thus a different thing from one switched off.
  raw->With("Get" + list, Variant(on)).With(list, Variant(MakeList("Collection", values)));
  return folderClass;
}

class FieldListCopyTest : public runtime::test::StoreFacesTest {
 protected:
  // Items lie in "Contacts" unless a test says otherwise, so entries starting with "Contacts:"
  // apply to them and those starting with "Companies:" do not.
  void SetUp() override {
    StoreFacesTest::SetUp();
    classes.itemClass = FieldListClass("Contacts");
  }
  // The values are set before the save, so a saved item starts out with them. Whether an item is
  // saved decides in many tests which side gives, so `save` is more than a detail of the setup.
  Variant Item(std::int32_t kind, bool save, const std::vector<std::pair<std::string, Variant>>& values) {
    Variant item(std::static_pointer_cast<Object>(NewItem(kind)));
    for (const auto& [name, value] : values) LetMember(item, name, value);
    if (save) CallMember(item, "Save");
    return item;
  }
  // The name goes in front of the other values. An empty name sets no FullName at all, for tests
  // that want the target contact blank. The list is taken by value, so adding the name does not
  // change the caller's table.
  Variant Contact(const std::string& fullName, bool save, std::vector<std::pair<std::string, Variant>> values = {}) {
    if (!fullName.empty()) values.insert(values.begin(), {"FullName", Variant(fullName)});
    return Item(outlook::olContactItem, save, values);
  }
  static std::string Text(const Variant& item, const std::string& name) { return GetMember(item, name).Text(); }

  FieldListBoxes shown;
  FieldListClasses classes;
  FieldListAddresses addresses;
  // Declared last because it holds references to the members above. `classes` is handed in twice,
  // once for the class of an item and once for the classes by alias.
  FieldListCopy copy{{classes, classes, fields, fieldServices, addresses, shown, tracer}};
};

// The saved state of the item picks the direction. A new item takes from the associated one, and a
// saved item gives to it. Either way only an empty target is filled and an empty value is not
// sent. An entry with a single name, such as "Department", uses that field on both sides.
TEST_F(FieldListCopyTest, AssociatedFieldsFillANewItemFromItsAssociatedItemAndASavedOneGivesBack) {
  struct AssociatedCase {
    const char* what;
    bool on;
    std::vector<std::string> entries;
    bool itemSaved;
    std::string itemDepartment;        // the item's Department before
    std::string associatedDepartment;  // the associated item's before
    std::string itemAfter, associatedAfter;
  };
  // In the fourth case the saved item's "Support" goes into the associated contact's empty
  // Department, so both end with "Support". The fifth differs only in that the target already
  // holds "Sales", and nothing moves. The alias cases show that the alias before the colon is
  // compared with upper and lower case kept apart.
  const std::vector<AssociatedCase> cases = {
      {"switched off", false, {"Department"}, false, "", "Sales", "", "Sales"},
      {"a new item takes", true, {"Department"}, false, "", "Sales", "Sales", "Sales"},
      {"a new item keeps its own", true, {"Department"}, false, "Support", "Sales", "Support", "Sales"},
      {"a saved item gives into an empty field", true, {"Department"}, true, "Support", "", "Support", "Support"},
      {"a saved item keeps the other's value", true, {"Department"}, true, "Support", "Sales", "Support", "Sales"},
      {"a saved item gives nothing empty", true, {"Department"}, true, "", "Sales", "", "Sales"},
      {"an entry of the item's alias", true, {"Contacts:Department"}, false, "", "Sales", "Sales", "Sales"},
      {"an alias in another case", true, {"contacts:Department"}, false, "", "Sales", "", "Sales"},
      {"another alias", true, {"Companies:Department"}, false, "", "Sales", "", "Sales"},
      {"a bad entry is passed over", true, {"=x", "Department"}, false, "", "Sales", "Sales", "Sales"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Variant folderClass = FieldListWith("AssociatedFields", c.entries, c.on);
    Variant associated = Contact("Acme Boss", true, {{"Department", Variant(c.associatedDepartment)}});
    Variant item = Contact("Ann", c.itemSaved, {{"Department", Variant(c.itemDepartment)}});
    // Both sides are read after this call, because a copy in the wrong direction would show only
    // on the side that was meant to give.
    copy.WriteAssociatedFields(folderClass, associated, item);
    EXPECT_EQ(Text(item, "Department"), c.itemAfter);
    EXPECT_EQ(Text(associated, "Department"), c.associatedAfter);
  }
}

TEST_F(FieldListCopyTest, ANewItemsFilledFieldSendsTheAssociatedValueIntoItsOwnEmptyField) {
  // The entry copies Department into JobTitle: a new item holding a job title
  // leaves the associated item's Department to fill its empty JobTitle.
  Variant folderClass = FieldListWith("AssociatedFields", {"JobTitle=Department"});
  // Only Department is set, so the associated contact's own JobTitle starts out empty and can be
  // filled.
  Variant associated = Contact("Acme Boss", true, {{"Department", Variant("Sales")}});
  Variant item = Contact("Ann", false, {{"JobTitle", Variant("CEO")}});
  copy.WriteAssociatedFields(folderClass, associated, item);
  EXPECT_EQ(Text(item, "JobTitle"), "CEO");
  // The value is the associated contact's own Department. The "CEO" of the new item is not sent
  // across, although the two JobTitle fields are the ones that differ.
  EXPECT_EQ(Text(associated, "JobTitle"), "Sales");
}

TEST_F(FieldListCopyTest, AFieldThatCannotBeSetByNameGoesToTheUserPropertyButNeverTheDisplayName) {
  // The first entry names a field that a contact does not have, the second one that could take the
  // display name. Both sources hold a value, "North" and "Acme Boss", so an empty result can only
  // mean that the target was passed over.
  Variant folderClass = FieldListWith("AssociatedFields", {"qvRegion=Department", "Email1DisplayName=FullName"});
  Variant associated = Contact("Acme Boss", true, {{"Department", Variant("North")}});
  Variant item = Contact("", false);
  copy.WriteAssociatedFields(folderClass, associated, item);
  // Read through the field access and not as a member of the item, since the value lies in a user
  // property of that name.
  EXPECT_EQ(fields.FormFieldValue(item, "qvRegion").Text(), "North");
  EXPECT_EQ(fields.FormFieldValue(item, "Email1DisplayName").Text(), "");
  // Neither entry counts as a bad one: the detour to the user property and the skipped display
  // name both happen without a message.
  EXPECT_TRUE(shown.prompts.empty());
}

TEST_F(FieldListCopyTest, AnItemWithoutFolderClassTakesTheAliasOfAClassJoiningTwo) {
  for (bool joins : {true, false}) {
    SCOPED_TRACE(joins ? "the class joins two aliases" : "a plain class");
    // Without a class for its folder the item has no alias of its own. The copy then uses the
    // alias of the folder class it was given, provided that class joins two others.
    classes.itemClass = Variant::Nothing();
    Variant folderClass = FieldListWith("AssociatedFields", {"Associations Contacts to Companies:Department"});
    if (!joins) {
      // Replaces the two associations with an empty list. The alias text stays the same, so only
      // the missing associations can explain why the entry no longer applies.
      static_cast<FakeObject*>(folderClass.AsObject().get())
          ->With("Associations", Variant(MakeList("Collection", {})));
    }
    Variant associated = Contact("Acme Boss", true, {{"Department", Variant("Sales")}});
    Variant item = Contact("", false);
    copy.WriteAssociatedFields(folderClass, associated, item);
    EXPECT_EQ(Text(item, "Department"), joins ? "Sales" : "");
  }
}

// The item's own class is the plain "Contacts" of SetUp in both rounds. What changes is the class
// found under that alias, so this is the one that decides. "ASSOCIATIONS:" and "association:" are
// both understood, which shows that plural and case do not matter for this word.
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

// The associated contact is saved, so it is the giver whatever the state of the item. A target
// that is empty or "0" is filled, and a "5" is replaced only with overWrite. With the EntryID
// check on, overWrite does not reach an item that is already saved. An empty source is written
// only with writeIfEmpty.
TEST_F(FieldListCopyTest, ASavedContactGivesIntoTheItemAsTheFlagsAllow) {
  struct GivingCase {
    const char* what;
    std::vector<std::string> entries;
    bool itemSaved;
    bool writeIfEmpty, checkEntryId, overWrite;
    std::string source;      // the associated contact's BusinessTelephoneNumber
    std::string itemBefore;  // the item's HomeTelephoneNumber
    std::string itemAfter;
  };
  // The target stands left of the equals sign and the source right of it: the item's home number
  // is filled from the associated contact's business number.
  const std::vector<std::string> home = {"HomeTelephoneNumber=BusinessTelephoneNumber"};
  // With an empty source and writeIfEmpty on, a "0" becomes "" because it counts as empty, while a
  // "5" stays until overWrite is added. An alias may stand on either side of the equals sign, and
  // an alias that is not the item's makes the entry not apply.
  const std::vector<GivingCase> cases = {
      {"into an empty field", home, false, false, true, false, "555", "", "555"},
      {"into a 0", home, true, false, true, false, "555", "0", "555"},
      {"a 5 is kept", home, false, false, true, false, "555", "5", "5"},
      {"overwriting a new item", home, false, false, true, true, "555", "5", "555"},
      {"a saved item is overwritten only without the EntryID check", home, true, false, true, true, "555", "5", "5"},
      {"overwriting a saved item", home, true, false, false, true, "555", "5", "555"},
      {"no EntryID check alone overwrites nothing", home, true, false, false, false, "555", "5", "5"},
      {"an empty source", home, false, false, true, false, "", "0", "0"},
      {"an empty source written", home, false, true, true, false, "", "0", ""},
      {"an empty source kept from a filled field", home, false, true, true, false, "", "5", "5"},
      {"an empty source overwriting", home, true, true, false, true, "", "5", ""},
      {"the alias on the right", {"HomeTelephoneNumber=Contacts:BusinessTelephoneNumber"}, false, false, true, false,
       "555", "", "555"},
      {"the alias on the left", {"Contacts:HomeTelephoneNumber=BusinessTelephoneNumber"}, false, false, true, false,
       "555", "", "555"},
      {"another alias on the right", {"HomeTelephoneNumber=Companies:BusinessTelephoneNumber"}, false, false, true,
       false, "555", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Variant folderClass = FieldListWith("AssociatingFields", c.entries);
    // The source can be an empty text, which sets the field to nothing and gives the cases about
    // writeIfEmpty their empty giver.
    Variant associated = Contact("Acme Boss", true, {{"BusinessTelephoneNumber", Variant(c.source)}});
    Variant item = Contact("Ann", c.itemSaved, {{"HomeTelephoneNumber", Variant(c.itemBefore)}});
    copy.WriteAssociatingFields(folderClass, associated, item, c.writeIfEmpty, c.checkEntryId, c.overWrite);
    EXPECT_EQ(Text(item, "HomeTelephoneNumber"), c.itemAfter);
    // The two fields have different names, so a copy that mixed up the sides or wrote to both
    // would leave a trace in one of these two checks.
    EXPECT_EQ(Text(item, "BusinessTelephoneNumber"), "") << "only the target the entry names is written";
    EXPECT_EQ(Text(associated, "HomeTelephoneNumber"), "") << "the giving side is never written";
  }
  EXPECT_TRUE(shown.prompts.empty());
}

// With a task as the associated item the direction turns round: the contact's FullName goes into
// the task's Subject. The EntryID check now looks at the task, so a saved one keeps "Call" even
// with overWrite and a new one does not.
TEST_F(FieldListCopyTest, AnyOtherAssociatedItemTakesTheItemsValuesAsTheFlagsAllow) {
  struct TakingCase {
    const char* what;
    std::int32_t kind;  // of the associated item
    bool associatedSaved;
    bool checkEntryId, overWrite;
    std::string before;  // the associated item's Subject
    std::string after;
  };
  // The "0" case is the one to compare with the test above. There a "0" in the item counted as
  // empty and was filled, while here it is kept.
  const std::vector<TakingCase> cases = {
      {"a saved task, empty", outlook::olTaskItem, true, true, false, "", "Ann"},
      {"a saved task keeps its value", outlook::olTaskItem, true, true, false, "Call", "Call"},
      {"a 0 is no empty field here", outlook::olTaskItem, true, true, false, "0", "0"},
      {"a saved task is overwritten without the EntryID check", outlook::olTaskItem, true, false, true, "Call", "Ann"},
      {"a saved task keeps its value under the EntryID check", outlook::olTaskItem, true, true, true, "Call", "Call"},
      {"a new task is overwritten", outlook::olTaskItem, false, true, true, "Call", "Ann"},
      {"a new task, empty", outlook::olTaskItem, false, true, false, "", "Ann"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Variant folderClass = FieldListWith("AssociatingFields", {"Subject=FullName"});
    Variant associated = Item(c.kind, c.associatedSaved, {{"Subject", Variant(c.before)}});
    Variant item = Contact("Ann", true);
    // writeIfEmpty stays off throughout, as the source is always the name "Ann" and never empty.
    copy.WriteAssociatingFields(folderClass, associated, item, false, c.checkEntryId, c.overWrite);
    EXPECT_EQ(Text(associated, "Subject"), c.after);
    EXPECT_EQ(Text(item, "FullName"), "Ann");
  }
}

// Being a contact is not enough to be the giver. While the associated contact is unsaved it takes
// from the item, and only into fields that are empty.
TEST_F(FieldListCopyTest, AnUnsavedContactTakesTheItemsValuesIntoEmptyFields) {
  Variant folderClass = FieldListWith("AssociatingFields", {"Department", "JobTitle"});
  Variant associated = Contact("New Company", false, {{"JobTitle", Variant("Owner")}});
  // Both fields hold a value on the item, so the kept "Owner" is due to the filled target and not
  // to a lack of something to copy.
  Variant item = Contact("Ann", true, {{"Department", Variant("Sales")}, {"JobTitle", Variant("CEO")}});
  copy.WriteAssociatingFields(folderClass, associated, item, false, true, false);
  EXPECT_EQ(Text(associated, "Department"), "Sales");
  EXPECT_EQ(Text(associated, "JobTitle"), "Owner") << "a filled field is kept";
  EXPECT_EQ(Text(item, "JobTitle"), "CEO");
}

// Three of the five entries are bad: one without a target, one with an alias on both sides and one
// without a source. The good ones stand between them, so each bad entry is followed or preceded by
// one that must still be copied.
TEST_F(FieldListCopyTest, EachBadEntryIsShownOnceAndTheNextEntriesAreCopied) {
  Variant folderClass = FieldListWith("AssociatingFields", {"=Department", "Department", "Companies:JobTitle=Contacts:JobTitle",
                                                            "JobTitle", "Profession="});
  Variant associated = Contact("Acme Boss", true,
                               {{"Department", Variant("Sales")}, {"JobTitle", Variant("CEO")}, {"Profession", Variant("Law")}});
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    // A new item for each round, so that its fields are empty again and the good entries have
    // something to do the second time too.
    Variant item = Contact("Ann", false);
    copy.WriteAssociatingFields(folderClass, associated, item, false, true, false);
    EXPECT_EQ(Text(item, "Department"), "Sales");
    EXPECT_EQ(Text(item, "JobTitle"), "CEO");
    // The giver holds "Law", so the empty field shows that an entry without a source is not read
    // as the same name on both sides.
    EXPECT_EQ(Text(item, "Profession"), "");
  }
  // The copy object remembers what it has shown. The second round meets the same three entries and
  // adds no message, so the count stays at 3 and not 6.
  ASSERT_EQ(shown.prompts.size(), 3u) << "each bad entry once, however often the list is copied";
  // The first line names the method, the folder class and the list. The second holds a number, a
  // tab and the entry in quotes, which is enough to find the entry in the folder class.
  EXPECT_EQ(shown.prompts[0],
            "WriteAssociatingFields - Associations Contacts to Companies AssociatingFields\n5\t"
            "The entry \"=Department\" names no target field; it is passed over.");
  EXPECT_NE(shown.prompts[1].find("\"Companies:JobTitle=Contacts:JobTitle\" names two aliases"), std::string::npos)
      << shown.prompts[1];
  EXPECT_NE(shown.prompts[2].find("\"Profession=\" names no source field"), std::string::npos) << shown.prompts[2];

  // The same text in the other list is another entry.
  Variant associatedList = FieldListWith("AssociatedFields", {"=Department"});
  copy.WriteAssociatedFields(associatedList, associated, Contact("Ann", false));
  // The same text "=Department" was already shown for the other list. The fourth message proves
  // that the list is part of what is remembered.
  ASSERT_EQ(shown.prompts.size(), 4u);
  // rfind with position 0 asks whether the text begins this way, so the wording after the tab is
  // left open.
  EXPECT_EQ(shown.prompts[3].rfind("WriteAssociatedFields - Associations Contacts to Companies AssociatedFields\n5\t", 0),
            0u)
      << shown.prompts[3];
}

// The class's lists are its own texts, so an entry is never unreadable; the
// first entry that cannot be used is shown and the next is still copied.
TEST_F(FieldListCopyTest, AnEntryThatCannotBeUsedIsShownAndTheOthersAreCopied) {
  Variant folderClass = FieldListWith("AssociatingFields", {"Department=", "Department"});
  Variant associated = Contact("Acme Boss", true, {{"Department", Variant("Sales")}});
  Variant item = Contact("Ann", false);
  copy.WriteAssociatingFields(folderClass, associated, item, false, true, false);
  EXPECT_EQ(Text(item, "Department"), "Sales");
  ASSERT_EQ(shown.prompts.size(), 1u);
  EXPECT_NE(shown.prompts[0].find("The entry \"Department=\" names no source field"), std::string::npos)
      << shown.prompts[0];
}

// Runs both methods over an empty list that is switched on. The associated contact is saved and
// the item is new, so the direction is the same in both: from the associated contact into the
// item.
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

// Here the caller names the giver and the saved state plays no part. There is no EntryID check to
// set, so overWrite reaches a saved contact as well. With both flags on, an empty value of the
// giver clears the field. An entry's alias must still match.
TEST_F(FieldListCopyTest, AGiverTheCallerChoosesGivesEvenIntoASavedContact) {
  struct GiveCase {
    const char* what;
    std::vector<std::string> entries;
    bool giverSaved;
    std::string giverValue;  // the giver's CompanyName
    bool writeIfEmpty, overWrite;
    std::string before;  // the saved contact's CompanyName
    std::string after;
  };
  const std::vector<std::string> company = {"CompanyName"};
  // The first case is the one the automatic choice cannot do: an unsaved giver with an empty
  // CompanyName turns the saved contact's "Acme" into "". Taking away either flag leaves "Acme" in
  // place.
  const std::vector<GiveCase> cases = {
      {"a blank giver empties the field the lost item filled", company, false, "", true, true, "Acme", ""},
      {"a saved giver's value replaces it", company, true, "Bolt", true, true, "Acme", "Bolt"},
      {"without overWrite a filled field stays", company, false, "", true, false, "Acme", "Acme"},
      {"without writeIfEmpty an empty value is not written", company, false, "", false, true, "Acme", "Acme"},
      {"an empty field takes the value", company, false, "Bolt", false, false, "", "Bolt"},
      {"an entry of another alias is passed over", {"Companies:CompanyName"}, false, "", true, true, "Acme", "Acme"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Variant folderClass = FieldListWith("AssociatingFields", c.entries);
    Variant giver = Contact("Blank", c.giverSaved, {{"CompanyName", Variant(c.giverValue)}});
    Variant taker = Contact("Ann", true, {{"CompanyName", Variant(c.before)}});
    copy.GiveAssociatingFields(folderClass, giver, taker, c.writeIfEmpty, c.overWrite);
    EXPECT_EQ(Text(taker, "CompanyName"), c.after);
    // Compared with the value from the table, so a giver that started out empty must also end
    // empty.
    EXPECT_EQ(Text(giver, "CompanyName"), c.giverValue) << "the giver is never written";
  }
  // The copy's own choice takes the saved contact for the giver: the blank
  // would change and the contact keep what it had.
  Variant folderClass = FieldListWith("AssociatingFields", company);
  Variant blank = Contact("Blank", false);
  Variant contact = Contact("Ann", true, {{"CompanyName", Variant("Acme")}});
  // The saved contact is passed as the associated item. The flags allow empty values and
  // overwriting, with no EntryID check, so the direction alone decides that "Acme" ends up on both
  // sides.
  copy.WriteAssociatingFields(folderClass, contact, blank, true, false, true);
  EXPECT_EQ(Text(contact, "CompanyName"), "Acme");
  EXPECT_EQ(Text(blank, "CompanyName"), "Acme");
  EXPECT_TRUE(shown.prompts.empty());
}

// The fallback to the common contact fields holds for the chosen giver too, here an unsaved one
// giving to a saved contact.
TEST_F(FieldListCopyTest, AGiverWithAnEmptyListGivesTheCommonContactFields) {
  Variant folderClass = FieldListWith("AssociatingFields", {});
  Variant giver = Contact("Acme Boss", false, {{"CompanyName", Variant("Acme")}});
  Variant taker = Contact("Ann", true);
  copy.GiveAssociatingFields(folderClass, giver, taker, true, true);
  EXPECT_EQ(Text(taker, "CompanyName"), "Acme");
  // The taker "Ann" has another FullName, so an exchange in the wrong direction would be seen
  // here.
  EXPECT_EQ(Text(giver, "FullName"), "Acme Boss");
}

TEST_F(FieldListCopyTest, AFolderClassThatCannotBeReadIsReported) {
  // An object of that name that is no folder class of the add-in.
  auto broken = FakeObject::Make("clsFolder");
  copy.WriteAssociatedFields(Variant(broken), Contact("Acme", true), Contact("Ann", false));
  copy.WriteAssociatingFields(Variant(broken), Contact("Acme", true), Contact("Ann", false), false, true, false);
  // One message for each call, and neither call lets the error out to its caller. Reading the
  // members of the folder class fails before any entry is reached.
  ASSERT_EQ(shown.prompts.size(), 2u);
  // The title shows the object's type name where the other messages show the alias, as this object
  // has no alias to read.
  EXPECT_EQ(shown.prompts[0].rfind("WriteAssociatedFields - clsFolder\n438\t", 0), 0u) << shown.prompts[0];
  EXPECT_EQ(shown.prompts[1].rfind("WriteAssociatingFields - clsFolder\n438\t", 0), 0u) << shown.prompts[1];
}

}  // namespace
}  // namespace qv::links
