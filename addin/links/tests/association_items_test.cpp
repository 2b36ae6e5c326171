// ClientObject.CreateAssociationItem over client items of a real store:
// the association item of a contact and a company, the search for an
// existing one, the rights of the association folder, the keys written on
// the joined items and the operation marker.
#include "addin/links/association_items.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "addin/links/tests/association_items_fixture.h"
#include "addin/runtime/entry_ids.h"
#include "platform/outlook/constants.h"

namespace qv::links::test {
namespace {

using AssociationItemsCreateTest = AssociationItemsTest;

// Base case for the rest: a person and a firm go in by the order of the folder's class, Contacts
// then Companies. The contact is named by its full name and the company by its company name, so
// "Ann Lee" and "Acme" give "Ann Lee to Acme".
TEST_F(AssociationItemsCreateTest, AContactAndACompanyAreJoinedByANewAssociationItem) {
  const Variant contact = NewContact(contacts, "Ann Lee");
  const Variant company = NewContact(companies, "", "Acme");

  const Variant r = Create(contact, company);

  ASSERT_TRUE(r.HoldsObject());
  EXPECT_EQ(ItemCount(associationFolder), 1);
  // Outlook gives an item its EntryID when it is first saved, so a filled EntryID is the proof
  // that the new association reached the store.
  EXPECT_FALSE(runtime::StoredEntryID(r).empty()) << "saved by the rebuild of its link fields";
  EXPECT_EQ(GetMember(r, "FileAs").ToString(), "Ann Lee to Acme");
  EXPECT_EQ(Text(r, kAssociatingEntityField), "Ann Lee");
  EXPECT_EQ(Text(r, kAssociatedEntityField), "Acme");
  EXPECT_EQ(Text(r, kAssociatingEntryIdField), runtime::StoredEntryID(contact));
  EXPECT_EQ(Text(r, kAssociatedEntryIdField), runtime::StoredEntryID(company));
  EXPECT_EQ(Text(r, kAssociatingSearchKeyField), identity.SearchKey(contact));
  EXPECT_EQ(Text(r, kAssociatedSearchKeyField), identity.SearchKey(company));
  // The order counts here: the associating side's EntryID comes first, then the associated side's.
  EXPECT_EQ(records.LinkedEntryIDs(r),
            (std::vector<std::string>{runtime::StoredEntryID(contact), runtime::StoredEntryID(company)}));
  // The list opens with the association's own search key, followed by the two sides, and a
  // semicolon closes each key, the last one too. Code that splits this field has to expect the
  // trailing separator.
  EXPECT_EQ(Text(r, kLinkListField),
            identity.SearchKey(r) + ";" + identity.SearchKey(contact) + ";" + identity.SearchKey(company) + ";");
  // Comparing the whole vector also shows that the defaults were asked exactly once for this
  // association.
  EXPECT_EQ(defaults.aliases, std::vector<std::string>{"Associations Contacts to Companies"});
  // Two contacts: each links the other and the association.
  EXPECT_EQ(records.LinkedEntryIDs(contact),
            (std::vector<std::string>{runtime::StoredEntryID(company), runtime::StoredEntryID(r)}));
  EXPECT_EQ(records.LinkedEntryIDs(company),
            (std::vector<std::string>{runtime::StoredEntryID(contact), runtime::StoredEntryID(r)}));
  // Writing the cross-links changes both contacts, so the call has to save them again; otherwise
  // Saved would be false here and the links would exist only in memory.
  EXPECT_TRUE(GetMember(contact, "Saved").ToBool());
  EXPECT_TRUE(GetMember(company, "Saved").ToBool());
}

TEST_F(AssociationItemsCreateTest, TheMarkerHoldsFastLinkMeanwhileAndWhatItHeldBeforeAfterwards) {
  const Variant contact = NewContact(contacts, "Ann Lee");
  const Variant company = NewContact(companies, "", "Acme");
  std::string seen;
  defaults.answer = true;
  // Looks at the marker from inside the call: the defaults are asked while the association is
  // being made, so the text copied here is what other code would see at that moment. Answering
  // true lets the call run on to its normal end. Both pointers must be set before the first call,
  // since the override dereferences them unchecked.
  struct MarkerSpy : AssociationItemDefaults {
    runtime::SessionState* state = nullptr;
    std::string* seen = nullptr;
    bool AssociationDefaults(const Variant&, const std::string&, const Variant&, bool) override {
      *seen = state->ActivityState.Text();
      return true;
    }
  } spy;
  spy.state = &state;
  spy.seen = &seen;
  // A second creator over the fixture's own collaborators, with the spy as the source of the
  // defaults. It shares the fixture's state object, which is why the marker can be set and read
  // through state around each call. The collaborators are matched by position, so a new one has to
  // be added here in the same place.
  AssociationItemCreation spied{{folderModel, folderModel, storeFolders, spy, messages, controls, rebuild, attributes,
                                 settings, records, linking, entryIds, ancestry, fieldLists, history, wrappers, fields,
                                 identity, parts.boxes, state, tracer}};
  // Two starting values tell restoring from resetting: a call that merely cleared the marker at
  // its end would pass the empty round and fail the "ImportMDB" one.
  for (const char* before : {"ImportMDB", ""}) {
    state.ActivityState = Variant(before);
    // The request is filled by hand because the call goes to the spied creator and not through the
    // Create helper.
    request.associating = contact;
    request.associated = company;
    spied.CreateAssociationItem(request);
    EXPECT_EQ(seen, kFastLinkMode);
    EXPECT_EQ(state.ActivityState.Text(), before) << "an enclosing import keeps its marker";
  }
  // The path that returns early, for want of an associated item, must leave the marker as it was
  // too; otherwise an import would lose its marker at the first incomplete pair.
  state.ActivityState = Variant("ImportMDB");
  EXPECT_FALSE(Create(contact, Variant::Nothing()).HoldsObject());
  EXPECT_EQ(state.ActivityState.Text(), "ImportMDB") << "also when the call ends at once";
}

// The missing side is noticed before anything else happens: no item is added, the contact gets no
// link, and the defaults are not even asked.
TEST_F(AssociationItemsCreateTest, WithoutTheAssociatedItemNothingIsWritten) {
  const Variant contact = NewContact(contacts, "Ann Lee");

  EXPECT_FALSE(Create(contact, Variant::Nothing()).HoldsObject());

  EXPECT_EQ(ItemCount(associationFolder), 0);
  EXPECT_TRUE(records.LinkedEntryIDs(contact).empty());
  EXPECT_TRUE(defaults.aliases.empty());
}

// The arguments come in reversed, company first. The class is "Contacts to Companies", so the call
// swaps them, and the keys and the composed name both follow the swapped order.
TEST_F(AssociationItemsCreateTest, TheFirstAliasOfTheClassIsTheAssociatingSide) {
  const Variant contact = NewContact(contacts, "Ann Lee");
  const Variant company = NewContact(companies, "", "Acme");

  const Variant r = Create(company, contact);

  ASSERT_TRUE(r.HoldsObject());
  EXPECT_EQ(Text(r, kAssociatingEntryIdField), runtime::StoredEntryID(contact));
  EXPECT_EQ(Text(r, kAssociatedEntryIdField), runtime::StoredEntryID(company));
  EXPECT_EQ(GetMember(r, "FileAs").ToString(), "Ann Lee to Acme");
}

// When both sides have the same alias the class can't tell them apart, so the caller's order
// decides. Bob is passed first although he was created second and sorts after Ann, so neither
// creation order nor name order could give this result.
TEST_F(AssociationItemsCreateTest, TwoItemsOfTheSameAliasKeepTheirRoles) {
  const Variant contactsToContacts = MakeFolder("Contacts to Contacts", outlook::olFolderContacts, "Contact Pairs");
  MakePairClass("Contacts", "Contacts", contactsToContacts);
  const Variant ann = NewContact(contacts, "Ann Lee");
  const Variant bob = NewContact(contacts, "Bob Builder");

  const Variant r = Create(bob, ann);

  ASSERT_TRUE(r.HoldsObject());
  EXPECT_EQ(ItemCount(contactsToContacts), 1);
  EXPECT_EQ(Text(r, kAssociatingEntryIdField), runtime::StoredEntryID(bob));
  EXPECT_EQ(Text(r, kAssociatedEntryIdField), runtime::StoredEntryID(ann));
}

// Turning duplicates off would normally start a search, and GetAssociatingFields would normally
// copy fields. Both are switched on here so that their absence can only come from the window's
// item being used.
TEST_F(AssociationItemsCreateTest, TheAssociationWindowsOwnItemIsFilledWithoutSearch) {
  const Variant contact = NewContact(contacts, "Ann Lee");
  const Variant company = NewContact(companies, "", "Acme");
  // Items.Add makes an item that is not in the store until it is saved, so the folder count of 1
  // further down comes from the call saving it.
  const Variant own = CallMember(GetMember(associationFolder, "Items"), "Add", {Variant("IPM.Contact")});
  auto window = runtime::test::FakeWrapper::Make("clsAssociations");
  window->With("Alias", Variant("Associations Contacts to Companies")).With("GetClassItem", own);
  pairClass->With("GetAssociatingFields", Variant(true));
  settings.allowDuplicates = false;
  request.wrapper = Variant(ObjectPtr(window));

  const Variant r = Create(contact, company);

  // Compares the object pointers, which is stricter than comparing EntryIDs: the window must go on
  // showing the very object that was filled.
  EXPECT_EQ(r.AsObject(), own.AsObject());
  EXPECT_EQ(ItemCount(associationFolder), 1) << "the window's item, saved";
  EXPECT_EQ(Text(own, kAssociatingEntryIdField), runtime::StoredEntryID(contact));
  EXPECT_TRUE(fieldLists.calls.empty()) << "nothing copied into the window's item";
}

// Each message carries only the EntryID of its item. The two lookups, one for each side, turn them
// into client items before any field is read, so the stored keys are the same as if the items had
// been passed directly.
TEST_F(AssociationItemsCreateTest, CdoMessagesStandForTheirClientItems) {
  const Variant contact = NewContact(contacts, "Ann Lee");
  const Variant company = NewContact(companies, "", "Acme");

  const Variant r = Create(CdoMessage(runtime::StoredEntryID(contact)), CdoMessage(runtime::StoredEntryID(company)));

  ASSERT_TRUE(r.HoldsObject());
  EXPECT_EQ(messages.calls, 2);
  EXPECT_EQ(Text(r, kAssociatingEntryIdField), runtime::StoredEntryID(contact));
  EXPECT_EQ(Text(r, kAssociatedEntryIdField), runtime::StoredEntryID(company));
}

// The search for an existing association, by its settings.
struct DuplicateCase {
  const char* name;
  bool allowDuplicates;
  bool checkOnly;
  bool updateIfExists;
  // Items in the association folder after the second call, and whether the
  // second call answers the first association.
  int items;
  bool answersFirst;
  // The second call refreshes the found association's names.
  bool refreshed;
};

// GoogleTest finds this by argument-dependent lookup and then prints the name of a failing case
// instead of its raw bytes. It has to stay in the namespace of the struct.
void PrintTo(const DuplicateCase& c, std::ostream* os) { *os << c.name; }

class AssociationDuplicateTest : public AssociationItemsTest, public ::testing::WithParamInterface<DuplicateCase> {};

// Makes an association, renames the contact, then asks for the same pair again under the settings
// of the case. The folder count, the EntryID and the stored name together tell whether the second
// call created, refreshed or merely found.
TEST_P(AssociationDuplicateTest, ASecondCallForThePairCreatesFindsOrLeavesTheAssociation) {
  const DuplicateCase& c = GetParam();
  const Variant contact = NewContact(contacts, "Ann Lee");
  const Variant company = NewContact(companies, "", "Acme");
  const Variant first = Create(contact, company);
  ASSERT_TRUE(first.HoldsObject());
  // The new name is the tracer: the association holds "Ann Lee" from the first call, so "Ann
  // Lee-Smith" can appear in it only if the names were written again.
  LetMember(contact, "FullName", Variant("Ann Lee-Smith"));
  CallMember(contact, "Save");

  // Set only after the first call. With checkOnly already on, that call would have created nothing
  // to find.
  settings.allowDuplicates = c.allowDuplicates;
  request.checkOnly = c.checkOnly;
  request.updateIfExists = c.updateIfExists;
  // The pair stored the other way round is found as well.
  const Variant second = Create(company, contact);

  ASSERT_TRUE(second.HoldsObject());
  EXPECT_EQ(ItemCount(associationFolder), c.items);
  EXPECT_EQ(runtime::StoredEntryID(second) == runtime::StoredEntryID(first), c.answersFirst);
  // The || binds before the ?:, so the new name is expected when the association was refreshed or
  // is a new one. "duplicates allowed" gets it as a new item, "no duplicates: refreshed" by the
  // update, and the other two rows keep "Ann Lee".
  EXPECT_EQ(Text(second, kAssociatingEntityField), c.refreshed || !c.answersFirst ? "Ann Lee-Smith" : "Ann Lee");
  // The caller's request is the object the call works on, so any temporary change to its flags
  // would leak into the next call made with it.
  EXPECT_EQ(request.checkOnly, c.checkOnly) << "never changed by the call";
  EXPECT_EQ(request.updateIfExists, c.updateIfExists) << "never changed by the call";
}

// The last row shows that checkOnly outranks the other two: duplicates are allowed, yet the
// existing association is searched for and answered, and although updateIfExists is true its names
// stay as they were.
INSTANTIATE_TEST_SUITE_P(
    Settings, AssociationDuplicateTest,
    ::testing::Values(DuplicateCase{"duplicates allowed", true, false, true, 2, false, false},
                      DuplicateCase{"no duplicates: refreshed", false, false, true, 1, true, true},
                      DuplicateCase{"no duplicates, no update", false, false, false, 1, true, false},
                      DuplicateCase{"check only", true, true, true, 1, true, false}),
    [](const ::testing::TestParamInfo<DuplicateCase>& param_info) {
      std::string name;
      // GoogleTest accepts only letters, digits and underscores in these names, so "no duplicates:
      // refreshed" becomes "no_duplicates__refreshed". The cast is needed because isalnum is
      // undefined for negative char values. Two names that differ only in punctuation would
      // collide, and the names must be unique.
      for (const char ch : std::string(param_info.param.name)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return name;
    });

// With no association to find, a check answers Nothing, so callers can use it as a plain question
// without leaving an item or a link behind.
TEST_F(AssociationItemsCreateTest, ACheckThatFindsNothingCreatesNothing) {
  const Variant contact = NewContact(contacts, "Ann Lee");
  const Variant company = NewContact(companies, "", "Acme");
  request.checkOnly = true;

  EXPECT_FALSE(Create(contact, company).HoldsObject());

  EXPECT_EQ(ItemCount(associationFolder), 0);
  EXPECT_TRUE(records.LinkedEntryIDs(contact).empty());
}

TEST_F(AssociationItemsCreateTest, AFolderThatRefusesNewItemsGetsNoneAndNothingIsLinked) {
  const Variant contact = NewContact(contacts, "Ann Lee");
  const Variant company = NewContact(companies, "", "Acme");
  folderModel.canCreate = false;

  EXPECT_FALSE(Create(contact, company).HoldsObject());

  // Asserted before the element is read. The right is asked for once, and for the association
  // folder, not for the folders of the two contacts.
  ASSERT_EQ(folderModel.createAsked.size(), 1u);
  EXPECT_EQ(runtime::StoredEntryID(folderModel.createAsked[0]), runtime::StoredEntryID(associationFolder));
  EXPECT_EQ(ItemCount(associationFolder), 0);
  EXPECT_TRUE(records.LinkedEntryIDs(contact).empty());
  EXPECT_TRUE(records.LinkedEntryIDs(company).empty());
}

// An object comes back even though the defaults refused, so a caller can't take a returned object
// as proof that the pair was joined. The item is unsaved, has no keys, and the contact has no link
// to it.
TEST_F(AssociationItemsCreateTest, DefaultsThatRefuseEndTheCallWithTheNewItemUnfilled) {
  const Variant contact = NewContact(contacts, "Ann Lee");
  const Variant company = NewContact(companies, "", "Acme");
  defaults.answer = false;

  const Variant r = Create(contact, company);

  ASSERT_TRUE(r.HoldsObject());
  EXPECT_TRUE(runtime::StoredEntryID(r).empty()) << "not saved";
  EXPECT_EQ(Text(r, kAssociatingEntryIdField), "");
  EXPECT_TRUE(records.LinkedEntryIDs(contact).empty());
}

// The keys of both sides are written into the association all the same, but it has no EntryID
// until someone saves it, and the contacts are neither linked nor saved.
TEST_F(AssociationItemsCreateTest, WithoutSavingTheAssociationStaysNewAndTheContactsAreNotCrossLinked) {
  const Variant contact = NewContact(contacts, "Ann Lee");
  const Variant company = NewContact(companies, "", "Acme");
  request.saveAssociation = false;

  const Variant r = Create(contact, company);

  ASSERT_TRUE(r.HoldsObject());
  EXPECT_TRUE(runtime::StoredEntryID(r).empty());
  EXPECT_EQ(Text(r, kAssociatingEntryIdField), runtime::StoredEntryID(contact));
  EXPECT_TRUE(records.LinkedEntryIDs(contact).empty());
  EXPECT_EQ(saves.saves, 0);
}

TEST_F(AssociationItemsCreateTest, AnAssociationItemGivenIsFilledWithoutSearchOrCopiedFields) {
  const Variant contact = NewContact(contacts, "Ann Lee");
  const Variant company = NewContact(companies, "", "Acme");
  // Both field lists are switched on so that the empty record of copies below is due to the given
  // item, not to the class.
  pairClass->With("GetAssociatingFields", Variant(true)).With("GetAssociatedFields", Variant(true));
  const Variant given = CallMember(GetMember(associationFolder, "Items"), "Add", {Variant("IPM.Contact")});
  request.existing = given;

  const Variant r = Create(contact, company);

  EXPECT_EQ(r.AsObject(), given.AsObject());
  EXPECT_EQ(Text(r, kAssociatedEntryIdField), runtime::StoredEntryID(company));
  EXPECT_TRUE(fieldLists.calls.empty()) << "no fields are copied into a given association";
  EXPECT_TRUE(attributes.applied.empty()) << "nor are its folder's field attributes applied";
  EXPECT_EQ(ItemCount(associationFolder), 1);
}

// The same switches as for a given association, but here the item is made by the call, so both
// lists are copied, the associating side's first.
TEST_F(AssociationItemsCreateTest, AnAssociationMadeHereTakesTheFieldListsItsClassSwitchesOn) {
  const Variant contact = NewContact(contacts, "Ann Lee");
  const Variant company = NewContact(companies, "", "Acme");
  pairClass->With("GetAssociatingFields", Variant(true)).With("GetAssociatedFields", Variant(true));

  Create(contact, company);

  EXPECT_EQ(fieldLists.calls, (std::vector<std::string>{"associating", "associated"}));
  EXPECT_EQ(attributes.applied, (std::vector<std::string>{"Ann Lee to Acme|"}))
      << "all its folder's field attributes, once it has its names";
}

// The defaults leave the contact fields to the filling only where the
// filling copies both sides' from scratch into a new association item: a
// field list copies differently a second time, and a given association
// takes no fields from the filling.
TEST_F(AssociationItemsCreateTest, TheDefaultsLeaveTheDefaultFieldsOnlyToAFillingThatCopiesBothSides) {
  struct Case {
    const char* name;
    bool associating;
    bool associated;
    std::vector<std::string> associatedList;
    bool given;
    bool defaultFieldsAsked;
  };
  // Only the first row answers false, meaning the defaults leave the fields alone. Each other row
  // breaks one condition: a list of associated fields, a side that is not copied, or an item given
  // by the caller.
  const Case cases[] = {
      {"both sides, no lists", true, true, {}, false, false},
      {"both sides, a list of associated fields", true, true, {"CompanyName"}, false, true},
      {"the associating side only", true, false, {}, false, true},
      {"the associated side only", false, true, {}, false, true},
      {"a given association", true, true, {}, true, true},
  };
  // All rows share one fixture, so each round sets all three class values again and uses a fresh
  // pair, which no association from an earlier round joins.
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const Variant contact = NewContact(contacts, "Ann Lee");
    const Variant company = NewContact(companies, "", "Acme");
    pairClass->With("GetAssociatingFields", Variant(test.associating))
        .With("GetAssociatedFields", Variant(test.associated))
        .With("AssociatedFields", Aliases(test.associatedList));
    // Drops the existing item and any wrapper left over from the previous round; otherwise a given
    // association would carry over into later rows.
    request = {};
    if (test.given) request.existing = CallMember(GetMember(associationFolder, "Items"), "Add", {Variant("IPM.Contact")});
    defaults.defaultFields.clear();

    ASSERT_TRUE(Create(contact, company).HoldsObject());

    // A one-element vector: the defaults were asked once, with this flag.
    EXPECT_EQ(defaults.defaultFields, std::vector<bool>{test.defaultFieldsAsked});
  }
}

// The company class names a property that the item lacks, so the company has no name. The composed
// name needs both sides and stays empty, while the contact's own name and all that rests on keys
// are still written.
TEST_F(AssociationItemsCreateTest, AnEntityWithoutItsNamingFieldLeavesTheNamesAndWritesTheKeys) {
  const Variant contact = NewContact(contacts, "Ann Lee");
  const Variant company = NewContact(companies, "", "Acme");
  companiesClass->With("DefaultField", Variant("NoSuchProperty"));

  const Variant r = Create(contact, company);

  ASSERT_TRUE(r.HoldsObject());
  EXPECT_EQ(GetMember(r, "FileAs").ToString(), "");
  EXPECT_EQ(Text(r, kAssociatingEntityField), "Ann Lee");
  // Asks whether the field exists, since reading an empty text would not tell a field that was
  // never created from one written empty.
  EXPECT_FALSE(modQVL::FormFieldExists(tracer, r, kAssociatedEntityField));
  EXPECT_EQ(Text(r, kAssociatedEntryIdField), runtime::StoredEntryID(company));
}

TEST_F(AssociationItemsCreateTest, UnderTheClient2000TheSubjectNamesTheNewAssociationToo) {
  const Variant contact = NewContact(contacts, "Ann Lee");
  const Variant company = NewContact(companies, "", "Acme");
  // The version "9.0" is Outlook 2000. The second round needs an association of its own, because
  // the first one already has the name in its Subject.
  for (const char* version : {"9.0", "11.0"}) {
    settings.version = version;
    const Variant r = Create(contact, company);
    EXPECT_EQ(GetMember(r, "Subject").ToString(), std::string(version) == "9.0" ? "Ann Lee to Acme" : "") << version;
  }
}

// The primary key the association folder gives the receiving item.
struct PrimaryKeyCase {
  const char* name;
  bool associatingPrimary;
  const char* associatingKey;
  bool associatedPrimary;
  const char* associatedKey;
  // The item that receives the key: 'A' (contact), 'B' (company) or none.
  char receiver;
  // The key field and its search-key twin expected on the receiver.
  const char* keyField;
  const char* searchKeyField;
};

void PrintTo(const PrimaryKeyCase& c, std::ostream* os) { *os << c.name; }

class AssociationPrimaryKeyTest : public AssociationItemsTest, public ::testing::WithParamInterface<PrimaryKeyCase> {};

TEST_P(AssociationPrimaryKeyTest, TheReceivingItemTakesTheOtherSidesKeys) {
  const PrimaryKeyCase& c = GetParam();
  pairClass->With("AssociatingKeyIsPrimary", Variant(c.associatingPrimary))
      .With("AssociatingKeyField", Variant(c.associatingKey))
      .With("AssociatedKeyIsPrimary", Variant(c.associatedPrimary))
      .With("AssociatedKeyField", Variant(c.associatedKey));
  const Variant contact = NewContact(contacts, "Ann Lee");
  const Variant company = NewContact(companies, "", "Acme");
  // Both items carry the key properties, empty.
  for (const Variant& item : {contact, company}) {
    for (const char* name : {c.keyField, c.searchKeyField}) {
      if (*name) fields.WriteUserProperty(item, name, Variant(""));
    }
    CallMember(item, "Save");
  }

  Create(contact, company);

  const Variant receiver = c.receiver == 'A' ? contact : company;
  const Variant other = c.receiver == 'A' ? company : contact;
  // The same item as other, under the name of its second role: it lends its key and must not
  // receive one.
  const Variant bystander = c.receiver == 'A' ? company : contact;
  // Has to return before the checks below, because the conditionals above treat a receiver of 0
  // like 'B' and would expect a key on the company.
  if (c.receiver == 0) {
    EXPECT_EQ(Text(contact, c.keyField), "");
    EXPECT_EQ(Text(company, c.keyField), "");
    return;
  }
  EXPECT_EQ(Text(receiver, c.keyField), runtime::StoredEntryID(other)) << "the key keeps the EntryID";
  // Compared as strings, since two const char pointers would be compared by address. Where the
  // twin is the same field it holds the EntryID, and asking for the search key as well would
  // contradict the line above.
  if (std::string(c.searchKeyField) != c.keyField) {
    EXPECT_EQ(Text(receiver, c.searchKeyField), identity.SearchKey(other));
  }
  EXPECT_EQ(Text(bystander, c.keyField), "");
}

// In "associating" both sides are flagged primary, yet only the company receives a key, so the
// associating side goes first. "qvPrimaryContact" contains no "EntryID" to turn into "SearchKey",
// so field and twin coincide. In the last row a key field is named but not flagged, and nothing is
// written.
INSTANTIATE_TEST_SUITE_P(
    Keys, AssociationPrimaryKeyTest,
    ::testing::Values(
        PrimaryKeyCase{"associating", true, "qvPrimaryContactEntryID", true, "qvPrimaryCompanyEntryID", 'B',
                       "qvPrimaryContactEntryID", "qvPrimaryContactSearchKey"},
        PrimaryKeyCase{"associated", false, "", true, "qvPrimaryCompanyEntryID", 'A', "qvPrimaryCompanyEntryID",
                       "qvPrimaryCompanySearchKey"},
        PrimaryKeyCase{"key without EntryID", true, "qvPrimaryContact", false, "", 'B', "qvPrimaryContact",
                       "qvPrimaryContact"},
        PrimaryKeyCase{"no primary key", false, "qvPrimaryContactEntryID", false, "", 0, "qvPrimaryContactEntryID",
                       ""}),
    [](const ::testing::TestParamInfo<PrimaryKeyCase>& param_info) {
      std::string name;
      for (const char ch : std::string(param_info.param.name)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return name;
    });

// The contact is the receiver, as in the "associated" row above, and starts without a company
// name. Along with the key it takes the name from the company, so the visible field agrees with
// the link.
TEST_F(AssociationItemsCreateTest, APrimaryCompanyKeyBringsTheCompanyNameToAContactWithout) {
  pairClass->With("AssociatedKeyIsPrimary", Variant(true))
      .With("AssociatedKeyField", Variant("qvPrimaryCompanyEntryID"));
  const Variant contact = NewContact(contacts, "Ann Lee");
  const Variant company = NewContact(companies, "", "Acme");

  Create(contact, company);

  EXPECT_EQ(GetMember(contact, "CompanyName").ToString(), "Acme");
}

TEST_F(AssociationItemsCreateTest, UsersGoToTheSideWithoutUsersUnlessItIsAContactOrCompany) {
  const Variant task = NewTask(tasks, "Call Ann");
  const Variant contact = NewContact(contacts, "Ann Lee");
  fields.WriteUserProperty(contact, kUsersField, Variant("KEY1;"));
  CallMember(contact, "Save");
  // Registers a class for this pair of aliases before the call, on the folder that otherwise joins
  // contacts and companies.
  MakePairClass("Contacts", "Tasks", associationFolder);

  Create(contact, task);

  // The contact has users and the task has none, so the contact's list is copied over. A task may
  // take it, being neither a contact nor a company.
  EXPECT_EQ(Text(task, kUsersField), "KEY1;");
  EXPECT_TRUE(GetMember(task, "Saved").ToBool()) << "saved: no window has it open";
}

TEST_F(AssociationItemsCreateTest, TheHistoryOfTheAssociationIsWrittenWhenFieldChangesAreLogged) {
  const Variant contact = NewContact(contacts, "Ann Lee");
  const Variant company = NewContact(companies, "", "Acme");
  settings.logFieldChanges = true;

  const Variant r = Create(contact, company);

  // One association gives one history entry holding both names and both search keys, in this
  // order. The EntryIDs are not logged.
  ASSERT_EQ(history.written.size(), 1u);
  EXPECT_EQ(history.written[0],
            (std::vector<std::pair<std::string, std::string>>{
                {kAssociatingEntityField, "Ann Lee"},
                {kAssociatedEntityField, "Acme"},
                {kAssociatingSearchKeyField, identity.SearchKey(contact)},
                {kAssociatedSearchKeyField, identity.SearchKey(company)}}));
  // An association open in a window writes its own history.
  history.written.clear();
  // The window is registered under the EntryID of the first association. Duplicates are then
  // turned off so that the second call finds that association; a new one would have another
  // EntryID and no window.
  wrappers.byEntryId[runtime::StoredEntryID(r)] = Variant(ObjectPtr(runtime::test::FakeWrapper::Make("clsAssociations")));
  settings.allowDuplicates = false;
  Create(contact, company);
  EXPECT_TRUE(history.written.empty());
}

TEST_F(AssociationItemsCreateTest, TheWindowOfTheAssociationLosesItsEntityButtonsAndIsHandedBack) {
  const Variant contact = NewContact(contacts, "Ann Lee");
  const Variant company = NewContact(companies, "", "Acme");
  const Variant first = Create(contact, company);
  auto window = runtime::test::FakeWrapper::Make("clsAssociations");
  window->With("GetClassItem", first).With("EventManager", Variant(""));
  // The call looks up the window by the EntryID of the association it found, which is why the pair
  // is joined once beforehand and duplicates are turned off below.
  wrappers.byEntryId[runtime::StoredEntryID(first)] = Variant(ObjectPtr(window));
  auto associating = runtime::test::FakeObject::Make("CommandButton");
  associating->With("Enabled", Variant(true));
  controls.byName["cmdAssociatingEntity"] = Variant(ObjectPtr(associating));
  settings.allowDuplicates = false;

  Create(contact, company);

  // The button started enabled, so false here is the work of the call: once the association is
  // filled, its window no longer offers to choose the associating entity.
  EXPECT_FALSE(associating->Value("Enabled").ToBool());
  EXPECT_FALSE(request.wrapper.HoldsObject()) << "after the contacts' cross-links: the contact's (none)";
}

}  // namespace
}  // namespace qv::links::test
