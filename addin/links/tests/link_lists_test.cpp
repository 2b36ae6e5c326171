// An item's link list, users list and linked items, read from its Outlook
// links or, for a contact, its link recordset; and LinkExistsByID.
#include "addin/links/link_lists.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "addin/links/tests/association_items_fixture.h"
#include "addin/runtime/entry_ids.h"
#include "platform/automation/collection.h"
#include "platform/mapi/message.h"
#include "platform/mapi/store.h"
#include "platform/outlook/item.h"

namespace qv::links::test {
namespace {

// Search keys as the store gives them, except for the objects and the
// items (by EntryID) a test names.
struct ListsTestIdentity : runtime::ItemIdentity {
  explicit ListsTestIdentity(runtime::ItemIdentity& r) : real(r) {}
  runtime::ItemIdentity& real;
  std::map<const Object*, std::string> keys;
  // Matched by the stored EntryID, so an entry here applies to whichever object stands for the
  // item, while an entry in keys applies to that one object alone.
  std::map<std::string, std::string> byEntryId;
  Variant SafeItem(const Variant& item, bool& save) override { return real.SafeItem(item, save); }
  // The object map is asked first, then the EntryID map, and the real identity answers only when
  // neither has an entry. An empty string in a map counts as an answer, which is how a test makes
  // an item without a key.
  std::string SearchKey(const Variant& item) override {
    const auto it = keys.find(item.HoldsObject() ? item.AsObject().get() : nullptr);
    if (it != keys.end()) return it->second;
    const auto byId = byEntryId.find(runtime::StoredEntryID(item));
    return byId == byEntryId.end() ? real.SearchKey(item) : byId->second;
  }
};

// The lists under test get their search keys through ListsTestIdentity, so a test can blank or
// duplicate a key. The fixture's own identity stays untouched and supplies the expected values.
class LinkListsTest : public AssociationItemsTest {
 protected:
  void SetUp() override {
    AssociationItemsTest::SetUp();
    users = MakeFolder("Users", outlook::olFolderContacts, "Users");
    // Users has to be a top level folder for its contacts' users to be gathered. One test takes it
    // out of this set and puts it back to show that.
    folderModel.topLevel = {"Contacts", "Companies", "Users", "Tasks"};
  }
  // Asks the fixture's identity and not the overrides in keys, so an expected list is spelled with
  // the real keys.
  std::string Key(const Variant& item) { return identity.SearchKey(item); }
  // A task of the Tasks folder with Outlook links to the items, in order.
  Variant TaskLinkedTo(const std::vector<Variant>& linked) {
    const Variant task = NewTask(tasks, "Call them");
    // The links go into the task's own Links collection and not through records, because a task's
    // list is read from its Outlook links.
    for (const Variant& item : linked) CallMember(GetMember(task, "Links"), "Add", {item});
    return task;
  }
  // An empty qvUsers leaves the property unwritten, so such a user has no value to gather. A value
  // that is written is saved as well, so that it can be read by opening the item through its link.
  Variant UserWith(const std::string& name, const std::string& qvUsers) {
    const Variant user = NewContact(users, name);
    if (!qvUsers.empty()) {
      fields.WriteUserProperty(user, kUsersField, Variant(qvUsers));
      CallMember(user, "Save");
    }
    return user;
  }

  Variant users;
  // Declared before the lists because members are initialised in declaration order and the lists
  // are built with it. Entries a test adds later still take effect, as the lists keep asking this
  // object.
  ListsTestIdentity keys{identity};
  LinkLists under{
      {records, lookup, fields, keys, entryIds, listFolders, listFolders, listFolders, messages, pump, tracer}};
};

// Without an alias the item's own key comes first and the linked keys follow in link order. With
// an alias the own key is left out: "Contacts" gives Ann and Bob, skipping Acme, which was linked
// between them.
TEST_F(LinkListsTest, TheListIsTheOwnKeyThenEachLinkedKeyOrOnlyThoseOfTheAliasAsked) {
  const Variant ann = NewContact(contacts, "Ann Lee");
  const Variant bob = NewContact(contacts, "Bob Ray");
  const Variant acme = NewContact(companies, "", "Acme");
  const Variant task = TaskLinkedTo({ann, acme, bob});
  const struct {
    const char* alias;
    std::string list;
  } cases[] = {
      {"", Key(task) + ";" + Key(ann) + ";" + Key(acme) + ";" + Key(bob) + ";"},
      {"Contacts", Key(ann) + ";" + Key(bob) + ";"},
      {"Companies", Key(acme) + ";"},
      {"contacts", ""},  // the alias is compared exactly
      {"Elsewhere", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.alias);
    EXPECT_EQ(under.GetQuorvelLinks(task, c.alias), c.list);
  }
}

// Each linked item keeps its place in the list even when it has no key. With task key T and Bob's
// key B, a blank key for Ann gives "T;;B;", and giving Bob the task's key gives "T;;T;".
TEST_F(LinkListsTest, ALinkedItemWithoutKeyLeavesAnEmptyEntry) {
  const Variant ann = NewContact(contacts, "Ann Lee");
  const Variant bob = NewContact(contacts, "Bob Ray");
  const Variant task = TaskLinkedTo({ann, bob});
  // Overridden by EntryID, since the object reached through the link need not be the one held
  // here.
  keys.byEntryId[runtime::StoredEntryID(ann)] = "";
  EXPECT_EQ(under.GetQuorvelLinks(task), Key(task) + ";;" + Key(bob) + ";");
  keys.byEntryId[runtime::StoredEntryID(bob)] = Key(task);
  EXPECT_EQ(under.GetQuorvelLinks(task), Key(task) + ";;" + Key(task) + ";") << "no entry is dropped as a duplicate";
}

// Three ways to have no links, which differ in the closing semicolon: an empty Links collection
// with no own key gives an empty text, no Links collection gives the bare key, and an empty
// collection with a key gives the key and a semicolon.
TEST_F(LinkListsTest, WithoutLinksAndKeyTheListIsEmptyAndTheUsersStay) {
  auto bare = runtime::test::FakeObject::Make("TaskItem");
  auto links = Collection::Create();
  bare->With("Links", Variant(ObjectPtr(links)));
  // A missing own key adds nothing at all, not even a semicolon, unlike a linked item without a
  // key.
  keys.keys[bare.get()] = "";
  EXPECT_EQ(under.GetQuorvelLinks(Variant(ObjectPtr(bare))), "");

  auto noLinks = runtime::test::FakeObject::Make("Note");
  keys.keys[noLinks.get()] = "K0";
  EXPECT_EQ(under.GetQuorvelLinks(Variant(ObjectPtr(noLinks))), "K0") << "no Links collection: the own key alone";

  const Variant task = NewTask(tasks, "Alone");
  // With no link there is nothing to gather, so the value already in the users field must survive
  // the call.
  fields.WriteUserProperty(task, kUsersField, Variant("KEEP;"));
  EXPECT_EQ(under.GetQuorvelLinks(task), Key(task) + ";");
  EXPECT_EQ(Text(task, kUsersField), "KEEP;");
}

// The contact is given two different links, Acme in its recordset and Bob in its Outlook links, so
// that each answer shows which source was read. Only Acme may turn up in the list, in
// LinkExistsByID and in GetItemLinks.
TEST_F(LinkListsTest, AContactsRecordsetDecidesNotItsOutlookLinks) {
  const Variant ann = NewContact(contacts, "Ann Lee");
  const Variant acme = NewContact(companies, "", "Acme");
  const Variant bob = NewContact(contacts, "Bob Ray");
  records.AddLinkByID(ann, runtime::StoredEntryID(acme));
  CallMember(GetMember(ann, "Links"), "Add", {bob});
  // Makes sure the Outlook link to Bob really is there and that AddLinkByID made none for Acme;
  // otherwise the checks below would prove nothing.
  ASSERT_EQ(OutlookLinks(ann), 1);

  EXPECT_EQ(under.GetQuorvelLinks(ann), Key(ann) + ";" + Key(acme) + ";");
  std::string noName;
  EXPECT_TRUE(records.LinkExistsByID(ann, acme, false, noName).ToBool());
  EXPECT_FALSE(records.LinkExistsByID(ann, bob, false, noName).ToBool()) << "its Outlook links are not consulted";
  // With the third argument true the answer is the linked item itself, and Nothing when there is
  // no such link.
  const Variant linked = records.LinkExistsByID(ann, acme, true, noName);
  ASSERT_TRUE(linked.HoldsObject());
  EXPECT_EQ(runtime::StoredEntryID(linked), runtime::StoredEntryID(acme));
  EXPECT_TRUE(records.LinkExistsByID(ann, bob, true, noName).IsNothing());

  const Variant held = under.GetItemLinks(ann, true);
  // The reference is valid only while the Variant above holds the collection. The cast throws if
  // the object is of another type, which fails the test.
  const Collection& found = dynamic_cast<Collection&>(*held.AsObject());
  ASSERT_EQ(found.Count(), 1);
  EXPECT_EQ(runtime::StoredEntryID(found.Item(Variant(Key(acme)))), runtime::StoredEntryID(acme));
}

// GetQuorvelLinks also rewrites the item's users from its linked items. A value already contained,
// ignoring case, is skipped, and any other is appended with a semicolon: "A;B" then "b" gives
// "A;B;", while "A;" becomes "A;;" because its own semicolon is kept.
TEST_F(LinkListsTest, TheUsersOfLinkedItemsAreGatheredOnceEach) {
  const struct {
    const char* what;
    std::vector<std::string> values;  // "qvUsers" of each linked user entry
    std::string users;                // the task's "qvUsers" afterwards
  } cases[] = {
      {"contained ignoring case", {"A;B", "b"}, "A;B;"},
      {"two names", {"A", "B"}, "A;B;"},
      {"a value ending in ;", {"A;"}, "A;;"},
      {"the same twice", {"Ann", "ann"}, "Ann;"},
      {"none to gather", {"", ""}, "BEFORE;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Variant> linked;
    for (std::size_t i = 0; i < c.values.size(); ++i) {
      linked.push_back(UserWith("User " + std::to_string(i), c.values[i]));
    }
    const Variant task = TaskLinkedTo(linked);
    // A value that no user has, so the result shows that gathered users replace the old text and
    // that it stays when nothing is gathered.
    fields.WriteUserProperty(task, kUsersField, Variant("BEFORE;"));
    // The returned list is ignored here; the rewritten users field is the effect being checked.
    under.GetQuorvelLinks(task);
    EXPECT_EQ(Text(task, kUsersField), c.users);
  }
}

// The task and its link stay the same and only the set of top level folders changes between the
// two calls. The second call picks up Ann's users, so the folders are looked at anew each time.
TEST_F(LinkListsTest, OnlyUsersOfLinkedItemsInTopLevelFoldersCount) {
  const Variant ann = UserWith("Ann Lee", "ANN");
  const Variant task = TaskLinkedTo({ann});
  fields.WriteUserProperty(task, kUsersField, Variant("BEFORE;"));
  folderModel.topLevel.erase("Users");
  under.GetQuorvelLinks(task);
  EXPECT_EQ(Text(task, kUsersField), "BEFORE;");
  folderModel.topLevel.insert("Users");
  under.GetQuorvelLinks(task);
  EXPECT_EQ(Text(task, kUsersField), "ANN;");
}

// Whether the users are rewritten depends on the alias of the linking item's folder. "Contacts"
// and the session's companies alias are exempt, so "Accounts" is left alone when the session names
// it as companies and rewritten when the session says "Companies".
TEST_F(LinkListsTest, ContactsAndCompaniesNeverHaveTheirUsersRewritten) {
  const struct {
    const char* alias;         // of the folder the linking item lies in
    const char* companies;     // the session's companies alias
    bool rewritten;
  } cases[] = {
      {"Contacts", "Companies", false},
      {"Companies", "Companies", false},
      {"Accounts", "Accounts", false},
      {"Accounts", "Companies", true},
      {"Users", "Companies", true},
  };
  const Variant ann = UserWith("Ann Lee", "ANN");
  int made = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.alias) + " / " + c.companies);
    // Set before the call because the exemption is decided by the session's alias at that time.
    settings.accounts = c.companies;
    const Variant folder =
        MakeFolder("Linking " + std::to_string(++made), outlook::olFolderContacts, c.alias);
    const Variant item = NewContact(folder, "Linking item");
    // The linking item is a contact, whose links are read from its recordset, so an Outlook link
    // would not be seen.
    records.AddLinkByID(item, runtime::StoredEntryID(ann));
    fields.WriteUserProperty(item, kUsersField, Variant("BEFORE;"));
    // The list is complete in every case; the exemption concerns the users field only.
    EXPECT_EQ(under.GetQuorvelLinks(item), Key(item) + ";" + Key(ann) + ";");
    EXPECT_EQ(Text(item, kUsersField), c.rewritten ? "ANN;" : "BEFORE;");
  }
}

// The result is false for all three calls, whether or not something was written, so it cannot be
// used to tell if the users changed. Without the save the item is left changed but unsaved, and a
// Nothing item is accepted.
TEST_F(LinkListsTest, WriteQVUsersGathersTheUsersAndSavesOnlyWhenAsked) {
  const Variant task = TaskLinkedTo({UserWith("Ann Lee", "ANN")});
  EXPECT_FALSE(under.WriteQVUsers(task, false));
  EXPECT_EQ(Text(task, kUsersField), "ANN;");
  EXPECT_FALSE(GetMember(task, "Saved").ToBool());
  EXPECT_FALSE(under.WriteQVUsers(task, true));
  EXPECT_TRUE(GetMember(task, "Saved").ToBool());
  EXPECT_FALSE(under.WriteQVUsers(Variant::Nothing(), true));
}

TEST_F(LinkListsTest, LinkedItemsAreKeyedBySearchKeyTheFirstLinkWinning) {
  const Variant ann = NewContact(contacts, "Ann Lee");
  const Variant copy = NewContact(contacts, "Ann Lee (copy)");
  const Variant acme = NewContact(companies, "", "Acme");
  const Variant task = TaskLinkedTo({ann, copy, acme});
  // Gives the copy Ann's key. A collection holds one entry for a key, so the later link must be
  // passed over without an error.
  keys.byEntryId[runtime::StoredEntryID(copy)] = Key(ann);

  const Variant heldTexts = under.GetItemLinks(task, false);
  const Collection& texts = dynamic_cast<Collection&>(*heldTexts.AsObject());
  ASSERT_EQ(texts.Count(), 2) << "the copy has the same search key";
  // Without objects each entry is the text "EntryID;StoreID", here with the store of the folder
  // the linked item lies in.
  EXPECT_EQ(texts.Item(Variant(Key(ann))).ToString(),
            runtime::StoredEntryID(ann) + ";" + GetMember(contacts, "StoreID").ToString());
  EXPECT_EQ(texts.Item(Variant(Key(acme))).ToString(),
            runtime::StoredEntryID(acme) + ";" + GetMember(companies, "StoreID").ToString());

  const Variant heldItems = under.GetItemLinks(task, true);
  const Collection& items = dynamic_cast<Collection&>(*heldItems.AsObject());
  ASSERT_EQ(items.Count(), 2);
  EXPECT_EQ(runtime::StoredEntryID(items.Item(Variant(Key(ann)))), runtime::StoredEntryID(ann));
  // A Nothing item gives an empty collection and not Nothing, so a caller can count the result
  // without a check.
  const Variant none = under.GetItemLinks(Variant::Nothing(), true);
  EXPECT_EQ(dynamic_cast<Collection&>(*none.AsObject()).Count(), 0);
}

// The answer has several forms: true for a link found, Empty for none, and the item or Nothing
// when the link is asked for. The name goes in by reference and is changed when another linked
// item already bears it, so "Smith" becomes "Smith (2)" for Pat.
TEST_F(LinkListsTest, LinkExistsByIDAnswersAndRenamesTheWantedLinkName) {
  const Variant ann = NewContact(contacts, "Ann Lee");
  const Variant smith = NewContact(contacts, "Smith");
  const Variant pat = NewContact(contacts, "Pat Doe");
  const Variant task = TaskLinkedTo({ann, smith});
  // Added to the folder but never saved, so it has no EntryID to look for.
  const Variant unsaved = CallMember(GetMember(contacts, "Items"), "Add", {Variant("IPM.Contact")});

  const struct {
    const char* what;
    Variant item;
    Variant linked;
    bool returnLink;
    std::string name;
    const char* answer;  // "true", "false", "empty", "nothing" or "item"
    std::string nameAfter;
  } cases[] = {
      {"nothing to link to", Variant::Nothing(), ann, false, "", "true", ""},
      {"nothing to link to, the link asked", Variant::Nothing(), ann, true, "", "nothing", ""},
      {"a link item without EntryID", task, unsaved, false, "", "empty", ""},
      {"linked", task, smith, false, "Smith", "true", "Smith"},
      {"linked, the link asked", task, ann, true, "", "item", ""},
      {"another item bears the name", task, pat, false, "Smith", "empty", "Smith (2)"},
      {"the name in other letters", task, pat, false, "smith", "empty", "smith"},
      {"not linked", task, pat, false, "", "empty", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A copy, because the call may write to the name it is given.
    std::string name = c.name;
    const Variant answer = records.LinkExistsByID(c.item, c.linked, c.returnLink, name);
    const std::string expected = c.answer;
    if (expected == "true" || expected == "false") {
      // The type is checked first, so that an Empty answer cannot pass as false through
      // conversion.
      ASSERT_TRUE(answer.IsBoolean());
      EXPECT_EQ(answer.ToBool(), expected == "true");
    } else if (expected == "empty") {
      EXPECT_TRUE(answer.IsEmpty());
    } else if (expected == "nothing") {
      EXPECT_TRUE(answer.IsNothing());
    } else {
      ASSERT_TRUE(answer.HoldsObject());
      EXPECT_EQ(runtime::StoredEntryID(answer), runtime::StoredEntryID(c.linked));
    }
    EXPECT_EQ(name, c.nameAfter);
  }
  // The form with two arguments gives a plain yes or no, so the Empty answer for Pat above reads
  // as false here.
  EXPECT_FALSE(records.LinkExistsByID(task, pat));
  EXPECT_TRUE(records.LinkExistsByID(task, ann));
}

// A link entry alone is not enough: the item behind it must open. Ann's link still counts among
// the task's two Outlook links after her message is deleted, yet it no longer answers as a link.
TEST_F(LinkListsTest, LinkExistsByIDCountsOnlyALinkWhoseItemStillOpens) {
  const Variant ann = NewContact(contacts, "Ann Lee");
  const Variant bob = NewContact(contacts, "Bob Ray");
  const Variant pat = NewContact(contacts, "Pat Doe");
  const Variant task = TaskLinkedTo({ann, bob});
  EXPECT_TRUE(records.LinkExistsByID(task, ann));
  EXPECT_TRUE(records.LinkExistsByID(task, bob));
  EXPECT_FALSE(records.LinkExistsByID(task, pat));
  // Ann's message goes behind her item's back: her link stays on the task
  // with her entry id, but opens nothing.
  const mapi::MessagePtr annMessage = dynamic_cast<outlook::Item&>(*ann.AsObject()).Message();
  annMessage->GetStore()->MessageById(annMessage->Id())->Delete(mapi::DeleteMode::Hard);
  EXPECT_EQ(OutlookLinks(task), 2);
  EXPECT_FALSE(records.LinkExistsByID(task, ann));
  EXPECT_TRUE(records.LinkExistsByID(task, bob));
  // Asked once more with a wanted name, so the search has to get past Ann's dead link while names
  // are being compared too.
  std::string name = "Bob Ray";
  EXPECT_TRUE(records.LinkExistsByID(task, bob, false, name).ToBool());
}

// Links are tried in order and the first match is returned. A name that is no field of the item
// falls back to the folder's alias, and an empty field name or value finds nothing, even though
// Ann was made without a company name.
TEST_F(LinkListsTest, GetItemFromLinksFindsTheFirstLinkedItemWhoseFieldHoldsTheValue) {
  const Variant ann = NewContact(contacts, "Ann Lee");
  const Variant acme = NewContact(companies, "", "Acme");
  const Variant task = TaskLinkedTo({ann, acme});
  const struct {
    const char* field;
    const char* value;
    Variant found;
  } cases[] = {
      {"CompanyName", "Acme", acme},
      {"FullName", "Ann Lee", ann},
      {"FullName", "ann lee", Variant::Nothing()},  // a field's value is compared exactly
      {"FolderAlias", "Companies", acme},             // no such field: the folder's alias
      {"MyFolderClass", "companies", acme},           // the folder class's alias, any case
      {"FolderClass", "Elsewhere", Variant::Nothing()},
      {"CompanyName", "", Variant::Nothing()},
      {"", "Acme", Variant::Nothing()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " = " + c.value);
    const Variant found = under.GetItemFromLinks(task, c.field, c.value);
    EXPECT_EQ(runtime::StoredEntryID(found), runtime::StoredEntryID(c.found));
  }
  const Variant viaMessage = under.GetItemFromLinks(CdoMessage(runtime::StoredEntryID(task)), "CompanyName", "Acme");
  EXPECT_EQ(runtime::StoredEntryID(viaMessage), runtime::StoredEntryID(acme)) << "a CDO message stands for its item";
  EXPECT_TRUE(under.GetItemFromLinks(NewTask(tasks, "No links"), "CompanyName", "Acme").IsNothing());
}

}  // namespace
}  // namespace qv::links::test
