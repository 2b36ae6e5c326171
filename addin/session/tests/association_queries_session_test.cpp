// ClientObject's GetAssociationItem, GetItemAssociations and FindRelatedItems
// as a form's script reaches them in a started session on the shipped
// default folder set: every pairing of entity folders, joined through
// CreateAssociationItem, found again from either side; the association
// items of one item; and the items related to a search key through link
// lists, a contact's link recordset and the association items.
#include <gtest/gtest.h>

#include "addin/session/tests/started_session_fixture.h"

#include <set>
#include <string>
#include <vector>

#include "addin/commands/related_items.h"
#include "addin/links/association_queries.h"
#include "addin/session/item_page_command_services.h"
#include "addin/shell/user_settings.h"
#include "platform/automation/collection.h"
#include "platform/automation/object.h"
#include "platform/outlook/folder.h"

namespace qv::session {
namespace {

// The items of one row of a pairing table: one of each side and a stranger
// of the second side's folder.
struct PairedItems {
  Variant a;
  Variant b;
  // Made in the same folder as b but left out of the join, so a lookup that matched on the folder
  // and not on the item's key would show up.
  Variant stranger;
};

// Wraps the three queries in helpers that call them by name on the client object, as a script
// would, and reduces their answers to lists of ids. Comparing such lists checks content, order and
// repeats in one step.
class AssociationQueriesTest : public test::StartedSessionTest {
 protected:
  // The items of pairing table row `row`, named after its number.
  PairedItems Paired(const char* aliasA, const char* fieldA, const char* aliasB, const char* fieldB, int row) {
    // The row number keeps names apart when several rows use the same folder: row 3 makes "A 3",
    // "B 3" and "C 3".
    const std::string tag = std::to_string(row);
    return {NewItem(aliasA, fieldA, "A " + tag), NewItem(aliasB, fieldB, "B " + tag),
            NewItem(aliasB, fieldB, "C " + tag)};
  }
  std::string Id(const Variant& item) { return GetMember(item, "EntryID").ToString(); }
  std::string Key(const Variant& item) { return CallMember(clientObject, "GetSearchKey", {item}).ToString(); }
  // Goes by the folder the item lies in. An item outside the folder set gives an empty text.
  std::string AliasOf(const Variant& item) {
    return CallMember(clientObject, "GetAliasByFolder", {GetMember(item, "Parent")}).ToString();
  }
  Variant Join(const Variant& a, const Variant& b) { return CallMember(clientObject, "CreateAssociationItem", {a, b}); }
  Variant AssociationOf(const Variant& a, const Variant& b) {
    return CallMember(clientObject, "GetAssociationItem", {a, b});
  }
  // The alias may name the entity folder on the other side of the pair or the association folder
  // itself; the pairing test uses both forms and expects the same answer.
  Variant AssociationsOf(const Variant& item, const std::string& alias) {
    return CallMember(clientObject, "GetItemAssociations", {item, Variant(alias)});
  }
  // The EntryIDs of a Collection's client items, in order; "Nothing" for
  // Nothing.
  std::vector<std::string> Ids(const Variant& collection) {
    // Nothing and an empty Collection mean different things here. Nothing says that no pair of
    // folders fits the question, while an empty list says that the pair exists but no item was
    // found, so the two must not be folded together.
    if (!collection.HoldsObject()) return {"Nothing"};
    std::vector<std::string> out;
    for (long i = 1; i <= GetMember(collection, "Count").ToLong(); ++i) {
      out.push_back(Id(CallMember(collection, "Item", {Variant::Long(i)})));
    }
    return out;
  }
  // The IDs of the CDO messages FindRelatedItems answers, in order; each
  // must be a CDO message.
  std::vector<std::string> Related(const std::string& key, const Variant& aliases = Variant::Nothing(),
                                   const Variant& parent = Variant::Nothing()) {
    Variant asked = parent;
    const Variant found = CallMember(clientObject, "FindRelatedItems", {Variant(key), aliases, asked});
    // An ASSERT cannot be used in a function that returns a value, so a missing answer is recorded
    // here as a failure and the function carries on.
    EXPECT_TRUE(found.HoldsObject());
    std::vector<std::string> out;
    for (long i = 1; i <= GetMember(found, "Count").ToLong(); ++i) {
      const Variant message = CallMember(found, "Item", {Variant::Long(i)});
      EXPECT_EQ(message.AsObject()->TypeName(), "Message");
      // CDO messages give their identifier as ID where client items have EntryID. The tests
      // compare the two as text, so both must use the same hex form.
      out.push_back(GetMember(message, "ID").ToString());
    }
    return out;
  }
  // Takes Variants and not strings so that a test can put in an entry that is no text, such as a
  // number.
  static Variant Aliases(const std::vector<Variant>& entries) {
    auto aliases = Collection::Create();
    for (const Variant& entry : entries) aliases->Add(entry);
    return Variant(ObjectPtr(aliases));
  }
  // An opportunity whose link list holds the keys given.
  Variant LinkedOpportunity(const std::string& subject, const std::vector<std::string>& keys) {
    const Variant opportunity = NewItem("Opportunities", "Subject", subject);
    // Follows the form that a join writes: the item's own key first, and a semicolon after each
    // key. With one key K the list reads as the opportunity's key, ";", K, ";".
    std::string list = Key(opportunity) + ";";
    for (const std::string& key : keys) list += key + ";";
    SaveUserText(opportunity, "qvLinks", list);
    return opportunity;
  }
};

// One row of a pairing table. The field beside each alias is the one that receives the item's
// name, which differs by folder: FullName for contacts and users, CompanyName for companies,
// Subject for opportunities and tasks.
struct Pairing {
  const char* aliasA;
  const char* fieldA;
  const char* aliasB;
  const char* fieldB;
  // The alias of the pair's association folder; empty when the pair has
  // none (the items are linked directly).
  const char* associationAlias;
};

// The rows cover a pair given in both orders, which must lead to the same folder, pairs within one
// folder, and pairs that have no association folder and are linked directly. Each row runs the
// same steps: look before the join, join, then look from both sides.
TEST_F(AssociationQueriesTest, EachPairingIsFoundFromEitherSideInItsAssociationFolder) {
  const Pairing pairings[] = {
      {"Contacts", "FullName", "Companies", "CompanyName", "Associations Contacts to Companies"},
      {"Companies", "CompanyName", "Contacts", "FullName", "Associations Contacts to Companies"},
      {"Companies", "CompanyName", "Companies", "CompanyName", "Associations Companies to Companies"},
      {"Contacts", "FullName", "Contacts", "FullName", "Associations Contacts to Contacts"},
      {"Contacts", "FullName", "Opportunities", "Subject", "Associations Contacts to Opportunities"},
      {"Companies", "CompanyName", "Opportunities", "Subject", "Associations Companies to Opportunities"},
      {"Users", "FullName", "Contacts", "FullName", ""},
      {"Tasks", "Subject", "Contacts", "FullName", ""},
  };
  int n = 0;
  for (const Pairing& c : pairings) {
    SCOPED_TRACE(std::string(c.aliasA) + " - " + c.aliasB);
    const auto [a, b, stranger] = Paired(c.aliasA, c.fieldA, c.aliasB, c.fieldB, ++n);

    // The empty answer before the join proves that what is found afterwards comes from this join
    // and not from an earlier row using the same folders.
    EXPECT_FALSE(AssociationOf(a, b).HoldsObject()) << "not joined yet";
    const Variant joined = Join(a, b);
    const bool hasFolder = *c.associationAlias != '\0';
    // The answer to the join itself depends on the folder: pairs without one are linked but give
    // no object back.
    EXPECT_EQ(joined.HoldsObject(), hasFolder);

    const Variant forward = AssociationOf(a, b);
    const Variant backward = AssociationOf(b, a);
    if (hasFolder) {
      ASSERT_TRUE(forward.HoldsObject());
      // For the row that starts with "Companies" the alias is still "Associations Contacts to
      // Companies": the order of the arguments does not choose another folder.
      EXPECT_EQ(AliasOf(forward), c.associationAlias);
      EXPECT_EQ(Id(forward), Id(joined));
      ASSERT_TRUE(backward.HoldsObject());
      EXPECT_EQ(Id(backward), Id(joined));
      // The four calls ask from each side, once with the other entity's alias and once with the
      // association folder's. All must list the single joined item.
      EXPECT_EQ(Ids(AssociationsOf(a, c.aliasB)), std::vector<std::string>{Id(joined)});
      EXPECT_EQ(Ids(AssociationsOf(b, c.associationAlias)), std::vector<std::string>{Id(joined)});
      EXPECT_EQ(Ids(AssociationsOf(b, c.aliasA)), std::vector<std::string>{Id(joined)});
      EXPECT_EQ(Ids(AssociationsOf(a, c.associationAlias)), std::vector<std::string>{Id(joined)});
      EXPECT_EQ(Ids(AssociationsOf(stranger, c.aliasA)), std::vector<std::string>{}) << "a stranger takes no part";
    } else {
      // A direct link leaves no association item, so the lookup finds nothing in either direction
      // although the join has linked the two.
      EXPECT_FALSE(forward.HoldsObject());
      EXPECT_FALSE(backward.HoldsObject());
      EXPECT_EQ(Ids(AssociationsOf(a, c.aliasB)), std::vector<std::string>{"Nothing"}) << "no pair class";
    }
    EXPECT_FALSE(AssociationOf(a, stranger).HoldsObject()) << "another item of the same folder";
  }
}

TEST_F(AssociationQueriesTest, AnItemOutsideTheFolderSetHasNoAssociationAndNothingIsSearched) {
  const Variant contact = NewItem("Contacts", "FullName", "Ann Lee");
  const Variant company = NewItem("Companies", "CompanyName", "Acme");
  // A real association is made first, so the folder is not empty. A search that went ahead without
  // the outside item's alias would have something to find by mistake.
  ASSERT_TRUE(Join(contact, company).HoldsObject());
  // The client's own Contacts folder has no alias.
  const Variant outside = client->App()->CreateItem(outlook::olContactItem);
  LetMember(outside, "FullName", Variant("Bo Outside"));
  CallMember(outside, "Save");
  // Confirms the condition the test stands on. If this folder had an alias, the empty answers
  // below would prove nothing about items outside the set.
  ASSERT_EQ(AliasOf(outside), "");

  EXPECT_FALSE(AssociationOf(outside, company).HoldsObject());
  EXPECT_FALSE(AssociationOf(contact, outside).HoldsObject());
  EXPECT_EQ(Ids(AssociationsOf(outside, "Companies")), std::vector<std::string>{"Nothing"});
}

// A text is passed where an item is expected, which makes the lookup fail inside. The failure is
// shown to the user in a box that names the method, and the script gets Nothing instead of an
// error. Each expected box has to be announced before the call that raises it.
TEST_F(AssociationQueriesTest, AFailingLookupShowsTheStandardReportAndAnswersNothing) {
  const Variant company = NewItem("Companies", "CompanyName", "Acme");
  env.User().ExpectBox("GetAssociationItem - *").Answer(1);
  EXPECT_FALSE(AssociationOf(Variant("no item"), company).HoldsObject());
  env.User().ExpectBox("GetItemAssociations - *").Answer(1);
  EXPECT_FALSE(AssociationsOf(Variant("no item"), "Companies").HoldsObject());
  EXPECT_EQ(env.User().BoxTexts().size(), 2u);
}

// The list is put together by side: first the items where the contact is the associating one, then
// those where it is the associated one. For ann this puts the second join ahead of the first, so
// the order is not that of creation.
TEST_F(AssociationQueriesTest, AnItemsAssociationsListItsAssociatingSideFirstAndOnlyForItsOwnFolder) {
  const Variant ann = NewItem("Contacts", "FullName", "Ann Lee");
  const Variant bob = NewItem("Contacts", "FullName", "Bob Ray");
  const Variant cy = NewItem("Contacts", "FullName", "Cy Dorn");
  // Ann is the associated side of the first, the associating side of the
  // second.
  const Variant first = Join(bob, ann);
  const Variant second = Join(ann, cy);
  ASSERT_TRUE(first.HoldsObject() && second.HoldsObject());
  // Makes sure of the sides before the order is judged: the name shows bob as the associating side
  // and ann as the associated one.
  ASSERT_EQ(GetMember(first, "FileAs").ToString(), "Bob Ray to Ann Lee");

  EXPECT_EQ(Ids(AssociationsOf(ann, "Associations Contacts to Contacts")), (std::vector<std::string>{Id(second), Id(first)}));
  EXPECT_EQ(Ids(AssociationsOf(ann, "Contacts")), (std::vector<std::string>{Id(second), Id(first)}));
  EXPECT_EQ(Ids(AssociationsOf(bob, "Contacts")), std::vector<std::string>{Id(first)});

  // The same opportunity gives both kinds of empty answer. Asked for contacts to companies it fits
  // neither side and gets Nothing; asked for "Contacts" there is a folder for that pair, but it
  // holds nothing for this item, so the list is empty.
  const Variant deal = NewItem("Opportunities", "Subject", "Deal");
  EXPECT_EQ(Ids(AssociationsOf(deal, "Associations Contacts to Companies")), std::vector<std::string>{"Nothing"})
      << "an opportunity is neither side of contacts to companies";
  EXPECT_EQ(Ids(AssociationsOf(ann, "No Such Alias")), std::vector<std::string>{"Nothing"});
  EXPECT_EQ(Ids(AssociationsOf(deal, "Contacts")), std::vector<std::string>{}) << "a pair never joined";
}

// Two limits of the queries: a lookup by pair answers one item even when several match, and the
// list for one item does not remove repeats between its two sides.
TEST_F(AssociationQueriesTest, SeveralAssociationsOfAPairGiveTheFirstAndAnItemOnBothSidesIsListedTwice) {
  const Variant ann = NewItem("Contacts", "FullName", "Ann Lee");
  const Variant acme = NewItem("Companies", "CompanyName", "Acme");
  // Duplicates are allowed on the shipped set: two association items.
  const Variant first = Join(ann, acme);
  const Variant second = Join(acme, ann);
  ASSERT_NE(Id(first), Id(second));
  // Asked with the company first, the lookup still gives the item made first, so the order of the
  // arguments does not decide between duplicates.
  EXPECT_EQ(Id(AssociationOf(acme, ann)), Id(first));
  EXPECT_EQ(Ids(AssociationsOf(ann, "Companies")), (std::vector<std::string>{Id(first), Id(second)}));

  // An association item whose two key fields both hold Ann's key.
  const Variant self = CallMember(GetMember(Folder("Associations Contacts to Contacts"), "Items"), "Add", {});
  LetMember(self, "FullName", Variant("Ann to Ann"));
  SaveUserText(self, "qvAssociatingSearchKey", Key(ann));
  SaveUserText(self, "qvAssociatedSearchKey", Key(ann));
  // The item matches once as associating and once as associated, and each side adds it. Callers
  // that need distinct items must drop the repeat themselves.
  EXPECT_EQ(Ids(AssociationsOf(ann, "Contacts")), (std::vector<std::string>{Id(self), Id(self)}));
  EXPECT_EQ(Id(AssociationOf(ann, ann)), Id(self));
}

// Hands the filter text straight to Restrict instead of going through a query, so a key with
// quotes is tested on the filter alone. The keys are stored exactly as they are asked for.
TEST_F(AssociationQueriesTest, TheKeyFilterFindsKeysWithApostrophesAndQuotesAndNoKeyWidensIt) {
  // Association items holding key texts that a filter could stumble on.
  const Variant folder = Folder("Associations Contacts to Companies");
  const std::vector<std::pair<std::string, std::string>> stored = {
      {"O'Brien", "Acme \"Ltd\""}, {"plain", "other"}, {"x", "y"}};
  for (const auto& [first, second] : stored) {
    const Variant r = CallMember(GetMember(folder, "Items"), "Add", {});
    LetMember(r, "FullName", Variant(first + " to " + second));
    SaveUserText(r, "qvAssociatingSearchKey", first);
    SaveUserText(r, "qvAssociatedSearchKey", second);
  }
  struct Case {
    std::string first, second;
    std::set<std::string> found;
  };
  // The first two rows find one item with the keys in either order. The last three hold quotes and
  // an OR clause; read as plain text they equal no stored key, so nothing may come back. If a
  // quote ended the text early, the clause would take effect and let other rows in.
  const Case cases[] = {
      {"O'Brien", "Acme \"Ltd\"", {"O'Brien to Acme \"Ltd\""}},
      {"Acme \"Ltd\"", "O'Brien", {"O'Brien to Acme \"Ltd\""}},
      {"plain", "other", {"plain to other"}},
      {"x' OR [qvAssociatedSearchKey] <> '", "y", {}},
      {"x", "y' OR [qvAssociatingSearchKey] <> 'x", {}},
      {"x\" OR \"a\" = \"a", "y", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first + " | " + c.second);
    const Variant found = CallMember(GetMember(folder, "Items"), "Restrict",
                                     {Variant(links::AssociationKeyFilter("qv", c.first, c.second))});
    // A set is used because the order of the answer does not matter here; the names are built from
    // the two keys, so each shows which stored row was hit.
    std::set<std::string> names;
    for (long i = 1; i <= GetMember(found, "Count").ToLong(); ++i) {
      names.insert(GetMember(CallMember(found, "Item", {Variant::Long(i)}), "FullName").ToString());
    }
    EXPECT_EQ(names, c.found);
  }
}

// Three opportunities and one contact are set up so that ann's key is in the lists of "Deal",
// "Joint deal" and bob. The two opportunities are found and bob is not, because contact folders
// are not searched through link lists.
TEST_F(AssociationQueriesTest, RelatedItemsOfAKeyAreFoundByLinkListOutsideTheContactFolders) {
  const Variant ann = NewItem("Contacts", "FullName", "Ann Lee");
  const Variant bob = NewItem("Contacts", "FullName", "Bob Ray");
  const Variant deal = LinkedOpportunity("Deal", {Key(ann)});
  LinkedOpportunity("Other deal", {Key(bob)});
  const Variant both = LinkedOpportunity("Joint deal", {Key(bob), Key(ann)});
  // A contact whose list holds Ann's key is not searched by link list.
  SaveUserText(bob, "qvLinks", Key(bob) + ";" + Key(ann) + ";");

  EXPECT_EQ(Related(Key(ann)), (std::vector<std::string>{Id(deal), Id(both)})) << "every folder of the set";
  EXPECT_EQ(Related(Key(ann), Aliases({Variant("Opportunities")})), (std::vector<std::string>{Id(deal), Id(both)}));
  // The Contacts folder does hold a match, bob's list, and still contributes nothing; the Tasks
  // folder is searched but has no item with the key.
  EXPECT_EQ(Related(Key(ann), Aliases({Variant("Contacts"), Variant("Tasks")})), std::vector<std::string>{});
  // An empty Collection is not the same as leaving the argument out: Nothing searches the whole
  // folder set, an empty list searches no folder.
  EXPECT_EQ(Related(Key(ann), Aliases({})), std::vector<std::string>{}) << "an empty Collection";
  // The odd entries come first on purpose, so the result also shows that the search goes on to the
  // valid alias after them.
  EXPECT_EQ(Related(Key(ann), Aliases({Variant("No Such Alias"), Variant(42), Variant("Opportunities")})),
            (std::vector<std::string>{Id(deal), Id(both)}))
      << "an alias without folder and an entry that is no text are passed over";
}

TEST_F(AssociationQueriesTest, ARelatedItemsKeyWithApostrophesOrQuotesIsFoundAndWidensNothing) {
  const Variant odd = LinkedOpportunity("Odd", {"O'Brien\"1"});
  LinkedOpportunity("Plain", {"ABCD"});
  // An item that does not hold any of the keys asked for. It is there to be caught if a filter
  // matches more than it should.
  const Variant unlinked = NewItem("Opportunities", "Subject", "Unlinked");

  EXPECT_EQ(Related("O'Brien\"1", Aliases({Variant("Opportunities")})), std::vector<std::string>{Id(odd)});
  // The first two texts would add a condition if a quote ended the key early. The last two are
  // common wildcard signs, which must be taken as plain characters here.
  for (const char* widening : {"x' OR [Subject] <> '", "x\" OR [Subject] <> \"", "*", "%"}) {
    EXPECT_EQ(Related(widening, Aliases({Variant("Opportunities")})), std::vector<std::string>{}) << widening;
  }
  (void)unlinked;
}

// With a contact as parent, the related items come from the contact's own links, filtered by the
// folder asked for. Of the links acme, bob and globex, "Companies" keeps the first and third in
// the order they were added, and "Contacts" keeps bob.
TEST_F(AssociationQueriesTest, AContactParentsLinkedItemsOfTheFolderAreItsRelatedItems) {
  const Variant ann = NewItem("Contacts", "FullName", "Ann Lee");
  const Variant acme = NewItem("Companies", "CompanyName", "Acme");
  const Variant globex = NewItem("Companies", "CompanyName", "Globex");
  const Variant bob = NewItem("Contacts", "FullName", "Bob Ray");
  for (const Variant& linked : {acme, bob, globex}) CallMember(clientObject, "AddLink", {ann, linked});
  CallMember(ann, "Save");

  EXPECT_EQ(Related(Key(ann), Aliases({Variant("Companies")}), ann), (std::vector<std::string>{Id(acme), Id(globex)}));
  EXPECT_EQ(Related(Key(ann), Aliases({Variant("Contacts")}), ann), std::vector<std::string>{Id(bob)});
  EXPECT_EQ(Related(Key(ann), Aliases({Variant("companies")}), ann), std::vector<std::string>{})
      << "the linked item's alias is compared as written";
  // A task as parent: its link recordset is empty.
  const Variant task = NewItem("Tasks", "Subject", "Call");
  // The key is still ann's and the folder is one where she has links, yet nothing is found: for
  // contact folders the links of the parent count, not the key.
  EXPECT_EQ(Related(Key(ann), Aliases({Variant("Companies")}), task), std::vector<std::string>{});
}

// The related list names a found message as its Fields would: a contact by
// its display name, an activity or a company by its subject (neither has a
// display name), without raising for the missing one.
TEST_F(AssociationQueriesTest, ARelatedMessageIsNamedFromTheStoreAsItsFieldsNameIt) {
  const Variant ann = NewItem("Contacts", "FullName", "Ann Lee");
  const Variant acme = NewItem("Companies", "CompanyName", "Acme");
  const Variant bob = NewItem("Contacts", "FullName", "Bob Ray");
  const Variant deal = LinkedOpportunity("Deal", {Key(ann)});
  for (const Variant& linked : {acme, bob}) CallMember(clientObject, "AddLink", {ann, linked});
  CallMember(ann, "Save");
  (void)deal;
  std::vector<std::string> names;
  for (const char* alias : {"Companies", "Contacts", "Opportunities"}) {
    // Opportunities are found through their link lists and need no parent. The other two are
    // contact folders, which give results only through the parent's links, so ann has to be passed
    // for them.
    const Variant parent = std::string(alias) == "Opportunities" ? Variant::Nothing() : ann;
    const Variant found = CallMember(clientObject, "FindRelatedItems", {Variant(Key(ann)), Aliases({Variant(alias)}), parent});
    ASSERT_TRUE(found.HoldsObject()) << alias;
    for (long i = 1; i <= GetMember(found, "Count").ToLong(); ++i) {
      const Variant message = CallMember(found, "Item", {Variant::Long(i)});
      // The quick name read from the store must agree with the one worked out through the
      // message's fields. The listed form is checked the same way, together with its id, because a
      // list entry has to lead back to its message.
      EXPECT_EQ(RelatedNameOfStored(message), commands::RelatedDisplayName(message)) << alias << " " << i;
      const commands::RelatedItemsSession::ListedMessage listed = RelatedListedOfStored(message);
      EXPECT_EQ(listed.name, commands::RelatedDisplayName(message)) << alias << " " << i;
      EXPECT_EQ(listed.id, GetMember(message, "ID").ToString()) << alias << " " << i;
      names.push_back(RelatedNameOfStored(message));
    }
  }
  // The company made through its name field has neither a display name
  // nor a subject.
  EXPECT_EQ(names, (std::vector<std::string>{"", "Bob Ray", "Deal"}));
}

// Each association item found brings in the two items it joins, right after itself, even the one
// whose key was asked for. With "Companies" asked first, acme is already in the list when the
// association is reached, so it is not added again: the result is acme, the association, ann and
// not four entries.
TEST_F(AssociationQueriesTest, TheItemsAnAssociationItemJoinsAreRelatedTooAndEachIsListedOnce) {
  const Variant ann = NewItem("Contacts", "FullName", "Ann Lee");
  const Variant acme = NewItem("Companies", "CompanyName", "Acme");
  const Variant r = Join(ann, acme);
  ASSERT_TRUE(r.HoldsObject());

  // Ann links the association item; it joins Ann and Acme.
  EXPECT_EQ(Related(Key(ann), Aliases({Variant("Associations Contacts to Companies")}), ann),
            (std::vector<std::string>{Id(r), Id(ann), Id(acme)}));
  // Acme is reached through Ann's links and again through the association.
  EXPECT_EQ(Related(Key(ann), Aliases({Variant("Companies"), Variant("Associations Contacts to Companies")}), ann),
            (std::vector<std::string>{Id(acme), Id(r), Id(ann)}));
  // Without a parent a contact-type association folder contributes nothing.
  EXPECT_EQ(Related(Key(ann), Aliases({Variant("Associations Contacts to Companies")})), std::vector<std::string>{});
}

// The same session with the user's field prefix "crm": CreateAssociationItem
// writes the key fields under the fixed "qv" names, the queries look under
// the user's prefix first.
class AssociationQueriesUnderAnotherPrefixTest : public AssociationQueriesTest {
 protected:
  // Replaces the inherited set-up instead of calling it, because the prefix has to be written
  // between building the client and starting the session. Written after the start, it would come
  // too late for the parts already built with the prefix.
  void SetUp() override {
    BuildClient();
    shell::WriteSetting(shell::kStartupSection, shell::setting::kFieldPrefix, "crm");
    Start();
  }
  // An association item of the folder holding the keys under the names of
  // the prefixes given.
  Variant StoredAssociation(const std::string& alias, const std::string& name, const std::string& associating,
                            const std::string& associated, const std::vector<std::string>& prefixes) {
    const Variant r = CallMember(GetMember(Folder(alias), "Items"), "Add", {});
    LetMember(r, "FullName", Variant(name));
    // Writes the same two keys once per prefix: with "crm" and "qv" the item ends up with four
    // fields, with one prefix it has two. This lets a test choose under which names an item can be
    // found.
    for (const std::string& p : prefixes) {
      SaveUserText(r, p + "AssociatingSearchKey", associating);
      SaveUserText(r, p + "AssociatedSearchKey", associated);
    }
    return r;
  }
};

// Repeats the main checks of the pairing test for items that carry the keys under the fixed names
// while the session looks under "crm" first. It shows that the queries fall back to the fixed
// names from either side.
TEST_F(AssociationQueriesUnderAnotherPrefixTest, TheAssociationItemsTheAddinMadeAreFoundFromEitherSide) {
  const Pairing pairings[] = {
      {"Contacts", "FullName", "Companies", "CompanyName", "Associations Contacts to Companies"},
      {"Companies", "CompanyName", "Contacts", "FullName", "Associations Contacts to Companies"},
      {"Contacts", "FullName", "Contacts", "FullName", "Associations Contacts to Contacts"},
      {"Companies", "CompanyName", "Opportunities", "Subject", "Associations Companies to Opportunities"},
  };
  int n = 0;
  for (const Pairing& c : pairings) {
    SCOPED_TRACE(std::string(c.aliasA) + " - " + c.aliasB);
    const auto [a, b, stranger] = Paired(c.aliasA, c.fieldA, c.aliasB, c.fieldB, ++n);
    const Variant joined = Join(a, b);
    ASSERT_TRUE(joined.HoldsObject());
    // Joined under the fixed names, whichever side the folder puts first.
    ASSERT_EQ((std::set<std::string>{UserText(joined, "qvAssociatingSearchKey"),
                                     UserText(joined, "qvAssociatedSearchKey")}),
              (std::set<std::string>{Key(a), Key(b)}));
    // Without these two checks the finds below could succeed through the prefixed names, and the
    // fallback would go untested.
    ASSERT_EQ(UserText(joined, "crmAssociatingSearchKey"), "(none)");
    ASSERT_EQ(UserText(joined, "crmAssociatedSearchKey"), "(none)");

    const Variant forward = AssociationOf(a, b);
    const Variant backward = AssociationOf(b, a);
    ASSERT_TRUE(forward.HoldsObject());
    ASSERT_TRUE(backward.HoldsObject());
    EXPECT_EQ(Id(forward), Id(joined));
    EXPECT_EQ(Id(backward), Id(joined));
    EXPECT_EQ(Ids(AssociationsOf(a, c.aliasB)), std::vector<std::string>{Id(joined)});
    EXPECT_EQ(Ids(AssociationsOf(b, c.aliasA)), std::vector<std::string>{Id(joined)});
    EXPECT_EQ(Ids(AssociationsOf(b, c.associationAlias)), std::vector<std::string>{Id(joined)});
    // The fallback must be as strict as the first search: a company that was not joined is still
    // not found.
    EXPECT_FALSE(AssociationOf(a, stranger).HoldsObject());
  }
}

// Three items tell apart the names they are found under. In lists the side comes before the name:
// for acme the item with the fixed names is first, because acme is its associating side, and the
// prefixed one follows as the associated side.
TEST_F(AssociationQueriesUnderAnotherPrefixTest, ItemsUnderThePrefixedNamesAreFoundFirstAndEachSideListsAnItemOnce) {
  const Variant ann = NewItem("Contacts", "FullName", "Ann Lee");
  const Variant acme = NewItem("Companies", "CompanyName", "Acme");
  const Variant globex = NewItem("Companies", "CompanyName", "Globex");
  const std::string alias = "Associations Contacts to Companies";
  // Written under the user's names only, under both, under the fixed only.
  const Variant prefixed = StoredAssociation(alias, "prefixed", Key(ann), Key(acme), {"crm"});
  const Variant both = StoredAssociation(alias, "both", Key(ann), Key(globex), {"crm", "qv"});
  // Joins the same pair as the first item but with the sides swapped and under the fixed names, so
  // it competes with that item in the lookup by pair.
  const Variant fixed = StoredAssociation(alias, "fixed", Key(acme), Key(ann), {"qv"});

  EXPECT_EQ(Id(AssociationOf(ann, acme)), Id(prefixed)) << "the user's names are asked first";
  EXPECT_EQ(Id(AssociationOf(globex, ann)), Id(both));
  // The item written under both prefixes matches twice on the same side but appears once. The
  // associating side gives the first two items, the associated side adds the last.
  EXPECT_EQ(Ids(AssociationsOf(ann, "Companies")), (std::vector<std::string>{Id(prefixed), Id(both), Id(fixed)}));
  EXPECT_EQ(Ids(AssociationsOf(acme, "Contacts")), (std::vector<std::string>{Id(fixed), Id(prefixed)}));
  EXPECT_EQ(Ids(AssociationsOf(globex, alias)), std::vector<std::string>{Id(both)});
}

}  // namespace
}  // namespace qv::session
