// An item joined to a user by name or address, over the store builder's
// profile: its address book (Exchange users, one-off Internet addresses),
// CDO and the key-field search are real; the users' entries are contacts of
// the client's Contacts folder standing as the Users folder. The lookup by
// name and the association items are fakes that write down what they are
// asked; the association fake makes an association item, refuses, or links
// the two directly, as the test says.
#include "addin/links/user_association.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/links/test_support/links_session_fixture.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/mapi/addressbook.h"
#include "platform/mapi/profile.h"
#include "platform/outlook/constants.h"

namespace qv::links {
namespace {

// Falls back to empty text when the member cannot be read, so a comparison fails plainly instead
// of the error ending the test.
std::string AssocTestText(const Variant& object, const char* member) {
  return ValueOr([&] { return GetMember(object, member).ToString(); }, std::string());
}

// The address book through the program-wide MAPIUtils, as the fixture's
// store neighbours resolve.
struct AssocTestRecipients : runtime::Recipients {
  explicit AssocTestRecipients(stores::test::FakeStoreNeighbours& book) : book_(book) {}
  Variant ResolveRecipient(const std::string& text, bool resolve) override {
    // Written down before resolving, so an empty list proves that no name was even tried, not
    // merely that none was found.
    asked.push_back(text);
    return book_.ResolveRecipient(text, resolve);
  }
  std::vector<std::string> asked;

 private:
  stores::test::FakeStoreNeighbours& book_;
};

// Nothing in users means there is no Users folder; SetUp fills it and one test takes it away
// again.
struct AssocTestFolders : UserFolders {
  Variant users = Variant::Nothing();
  std::string UsersAlias() override { return "Users"; }
  Variant ClassFolder(const std::string& alias) override {
    // Another alias fails the test but still gets the folder, so the rest of the run can be read.
    EXPECT_EQ(alias, "Users");
    return users;
  }
};

// Keeps its own handle on the Users folder, apart from the one in AssocTestFolders, and fails the
// test on a lookup by address.
struct AssocTestLookup : UserEntryLookup {
  Variant users = Variant::Nothing();
  std::vector<std::string> asked;
  Variant FindContactByEMailAddress(const std::string& address, const std::string&) override {
    ADD_FAILURE() << "the user of an association is not looked up by its address here: " << address;
    return Variant::Nothing();
  }
  Variant FindContactByProperty(const std::string& property, const std::string& value,
                                const std::string& alias) override {
    // The whole question is kept as one text, such as "FullName Dora Doe in Users", because the
    // search below compares FullName whatever property or alias is asked for.
    asked.push_back(property + " " + value + " in " + alias);
    for (const Variant& entry : Target(GetMember(users, "Items")).Enumerate()) {
      if (AssocTestText(entry, "FullName") == value) return entry;
    }
    return Variant::Nothing();
  }
};

// One object behind two interfaces: the way from Outlook items and folders to CDO goes through the
// fixture's conversion, the way back through the Outlook session.
struct AssocTestStores : UserAssociationStores, MessageItems {
  AssocTestStores(stores::FolderConversion& conversion, const runtime::SessionObjects& objects)
      : conversion_(conversion), objects_(objects) {}
  Variant CdoMessageOf(const Variant& item) override {
    // The conversion also takes a store id; nothing here reads it afterwards.
    std::string storeId;
    return conversion_.OutlookMessage2MapiMessage(item, storeId);
  }
  Variant CdoFolderOf(const Variant& folder) override {
    Variant session = Variant::Nothing();
    return conversion_.OutlookFolder2MapiFolder(folder, session);
  }
  Variant MapiMessage2OutlookItem(const Variant& message) override {
    // Both ids are passed, so the item is opened from the message's own store.
    return CallMember(GetMember(objects_.Application, "Session"), "GetItemFromID",
                      {GetMember(message, "ID"), GetMember(message, "StoreID")});
  }

 private:
  stores::FolderConversion& conversion_;
  // Has to be a reference: SetUp assigns Application after this object is built, and a copy would
  // miss it.
  const runtime::SessionObjects& objects_;
};

// Made returns an association item. Refused and LinkedDirectly both return Nothing and differ only
// in whether a link is left on the client's item.
enum class AssocOutcome { Made, Refused, LinkedDirectly };

// Serves as both the association items and the linking, so a link made in one role can be found
// through the other.
struct AssocTestAssociations : inspectors::AssociationItems, inspectors::ItemLinking {
  explicit AssocTestAssociations(LinkRecords& records) : records_(records) {}
  AssocOutcome outcome = AssocOutcome::Made;
  std::vector<std::string> made;
  // The Outlook item that gets the direct link, since the request carries only its CDO message.
  // Task sets it.
  Variant client = Variant::Nothing();
  Variant CreateAssociationItem(inspectors::AssociationItemRequest& r) override {
    EXPECT_EQ(TypeNameOf(r.associating), "Message") << "the item goes as its CDO message";
    EXPECT_TRUE(r.existing.IsNothing());
    EXPECT_TRUE(r.saveAssociation && r.updateIfExists && r.writeKeyField && !r.checkOnly);
    EXPECT_TRUE(r.wrapper.IsNothing());
    // Recorded before the outcome is looked at, so a refused request is listed as well.
    made.push_back(AssocTestText(r.associating, "Subject") + " - " + AssocTestText(r.associated, "FullName"));
    if (outcome == AssocOutcome::LinkedDirectly) {
      // Linked and saved on the Outlook item, so that LinkExistsByID has a real link to find
      // although Nothing is returned.
      CallMember(GetMember(client, "Links"), "Add", {r.associated});
      CallMember(client, "Save");
    }
    if (outcome != AssocOutcome::Made) return Variant::Nothing();
    return Variant(runtime::test::FakeObject::Make("ContactItem"));
  }
  bool LinkExistsByID(const Variant& item, const Variant& linked) override {
    // Answered from the real link records, so the direct link counts only if it can truly be read
    // back.
    return records_.LinkExistsByID(item, linked);
  }
  void AddLink(const Variant&, const Variant&) override { ADD_FAILURE() << "nothing is linked here"; }
  void AddPrimaryLinks(const Variant&, const Variant&) override { ADD_FAILURE() << "nothing is linked here"; }

 private:
  LinkRecords& records_;
};

class UserAssociationTest : public test::LinkPartsTest {
 protected:
  void SetUp() override {
    test::LinkPartsTest::SetUp();
    objects.Application = Variant(ObjectPtr(client->App()));
    book().Add(mapi::AddressEntry::Exchange("Dan Direct", "dan", "dan@quorvel.test"));
    mapi::AddressEntry dora = mapi::AddressEntry::Exchange("Dora Doe", "dora", "dora@quorvel.test");
    // Cleared on the local copy before it is added. Without an address to match on, Dora can be
    // found only through the lookup by name.
    dora.address.clear();  // an Exchange entry without PR_EMAIL_ADDRESS
    book().Add(dora);
    // Sam has an entry in the Users folder too, so his refusal comes from the kind of address and
    // not from a missing entry.
    book().Add(mapi::AddressEntry::Smtp("Sam Outside", "sam@outside.test"));
    folders.users = DefaultFolder(outlook::olFolderContacts);
    lookup.users = folders.users;
    // Entries keep an Exchange user's X.500 address as their first address.
    UserEntry("Bob Builder", "/o=Quorvel/ou=First Site/cn=Recipients/cn=bob");
    // Ends in the same "dan" as the address book entry, and the cases below expect Dan to be found
    // without the lookup by name.
    UserEntry("Dan Direct", "/o=Quorvel/ou=First Site/cn=Recipients/cn=dan");
    UserEntry("Dora Doe", "dora@quorvel.test");
    UserEntry("Sam Outside", "sam@outside.test");
  }
  mapi::AddressBook& book() { return store.profile->Book(); }
  // Saved at the end, because Outlook gives a new item its EntryID and its place in the folder
  // only then.
  Variant UserEntry(const std::string& name, const std::string& address) {
    Variant entry = CallMember(GetMember(folders.users, "Items"), "Add");
    LetMember(entry, "FullName", Variant(name));
    LetMember(entry, "Email1Address", Variant(address));
    CallMember(entry, "Save");
    return entry;
  }
  // With save false, the saved task is replaced by a new item that has only a subject. Without an
  // EntryID there is no CDO message to be had for it.
  Variant Task(const std::string& subject, bool save = true) {
    Variant task = Of(SavedTask(subject));
    if (!save) {
      task = Of(NewItem(outlook::olTaskItem));
      LetMember(task, "Subject", Variant(subject));
    }
    // Follows the newest task, so a direct link lands on the item of the current case.
    associations.client = task;
    return task;
  }

  AssocTestRecipients recipients{addresses};
  AssocTestFolders folders;
  AssocTestLookup lookup;
  AssocTestStores assocStores{conversion, objects};
  AssocTestAssociations associations{records};
  // assocStores and associations are each passed twice because each fills two of the parts.
  UserAssociation users{{recipients, folders, lookup, keyFields, assocStores, assocStores, associations, associations,
                         objects, tracer}};
};

// The last two columns tell the paths apart: Bob and Dan are found without the lookup by name,
// Dora only through it. The answer is True for a made association and for a direct link, False for
// a refusal.
TEST_F(UserAssociationTest, AnExchangeUserIsJoinedToTheItemThroughTheUsersEntry) {
  const struct {
    const char* text;
    AssocOutcome outcome;
    bool joined;
    const char* made;           // the association asked for, "" for none
    const char* lookedUpByName; // the lookup by name, "" for none
  } cases[] = {
      {"Bob Builder", AssocOutcome::Made, true, "Bob Builder", ""},
      {"bob@quorvel.test", AssocOutcome::Made, true, "Bob Builder", ""},
      {"Dora Doe", AssocOutcome::Made, true, "Dora Doe", "FullName Dora Doe in Users"},
      {"Dan Direct", AssocOutcome::LinkedDirectly, true, "Dan Direct", ""},
      {"Bob Builder", AssocOutcome::Refused, false, "Bob Builder", ""},
      // An Exchange user without an entry, an Internet address (also one
      // the Users folder holds), a text the address book does not know.
      {"Carol Jones", AssocOutcome::Made, false, "", ""},
      {"sam@outside.test", AssocOutcome::Made, false, "", ""},
      {"Sam Outside", AssocOutcome::Made, false, "", ""},
      {"Nobody At All", AssocOutcome::Made, false, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The fakes only ever append, so both lists are emptied for each case.
    associations.made.clear();
    lookup.asked.clear();
    associations.outcome = c.outcome;
    // A new task in each round: the refused case must not find a link that an earlier case left
    // behind.
    const Variant task = Task(std::string("Call ") + c.text);
    EXPECT_EQ(users.CreateUserAssociation(task, c.text), c.joined);
    // For Dora the list is the single text "Call Dora Doe - Dora Doe": the task's subject, then
    // the full name of the entry.
    const std::vector<std::string> made =
        *c.made ? std::vector<std::string>{std::string("Call ") + c.text + " - " + c.made} : std::vector<std::string>{};
    EXPECT_EQ(associations.made, made);
    EXPECT_EQ(lookup.asked, *c.lookedUpByName ? std::vector<std::string>{c.lookedUpByName} : std::vector<std::string>{});
  }
}

// The caller may already hold a CDO message; it then reaches the association request without being
// converted from an Outlook item.
TEST_F(UserAssociationTest, ACdoMessageIsJoinedAsItIs) {
  const Variant task = Task("Call by message");
  const Variant message = CdoMessage(AssocTestText(task, "EntryID"));
  // Were this not a CDO message, the call below would test the other way in.
  ASSERT_EQ(TypeNameOf(message), "Message");
  EXPECT_TRUE(users.CreateUserAssociation(message, "Bob Builder"));
  EXPECT_EQ(associations.made, std::vector<std::string>{"Call by message - Bob Builder"});
}

TEST_F(UserAssociationTest, NothingIsJoinedWithoutTheItemsMessageOrWithoutAUsersFolder) {
  EXPECT_FALSE(users.CreateUserAssociation(Task("Never saved", false), "Bob Builder"));
  EXPECT_FALSE(users.CreateUserAssociation(Variant::Nothing(), "Bob Builder"));
  // Fixes the order of the steps: the item's message is fetched first, and the name is looked at
  // only once there is one.
  EXPECT_TRUE(recipients.asked.empty()) << "no message: the name is not even resolved";
  folders.users = Variant::Nothing();
  // The task is saved and Bob is known to the address book, so the missing folder is the only
  // reason left for the refusal.
  EXPECT_FALSE(users.CreateUserAssociation(Task("No users"), "Bob Builder"));
  EXPECT_TRUE(associations.made.empty());
}

}  // namespace
}  // namespace qv::links
