// The links to the users' entries on the default folder set the program
// ships, made in the user's mailbox: the entries are contacts of its
// "System\Users" folder, the items are the client's own; the contact lookup,
// the association items and the switches are fakes that write down what
// they are asked.
#include "addin/links/user_links.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "addin/folders/test_support/default_folder_set.h"
#include "addin/links/client_user_links.h"
#include "addin/links/link_records.h"
#include "addin/links/test_support/links_session_fixture.h"
#include "addin/runtime/entry_ids.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "addin/stores/test_support/store_session_fixture.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/mapi/addressbook.h"
#include "platform/mapi/entryid.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/store.h"
#include "platform/outlook/application.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session.h"

namespace qv::links {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakeWrapper;
using runtime::test::FakePtr;

// A member that can't be read gives an empty text instead of an error. Comparisons can therefore
// run on Nothing too: the FullName of Nothing reads as "".
std::string UsersTestText(const Variant& object, const char* member) {
  return ValueOr([&] { return GetMember(object, member).ToString(); }, std::string());
}

// The Users folder of the made set and the aliases of its folders (by
// EntryID); no Users alias while `withUsers` is off.
struct UsersTestFolders : UserFolders, runtime::FolderAliases {
  // Keyed by the EntryID text of the folder object, as SetUp reads it through UsersTestText. A
  // folder not entered here has no alias.
  std::map<std::string, std::string> aliasById;
  std::map<std::string, Variant> folderByAlias;
  bool withUsers = true;
  std::string UsersAlias() override {
    // Raises as a missing alias would, so a test can drive the error path of whichever method asks
    // for the Users folder.
    if (!withUsers) Raise(err::InvalidCall, "SystemFolderAliases", "No system folder alias \"Users\"");
    return "Users";
  }
  Variant ClassFolder(const std::string& alias) override {
    auto it = folderByAlias.find(alias);
    // An unknown alias is an error here, while GetAliasByFolder below answers an unknown folder
    // with an empty text.
    if (it == folderByAlias.end()) Raise(err::InvalidCall, "colFolders", "no class " + alias);
    return it->second;
  }
  std::string GetAliasByFolder(const Variant& folder) override {
    auto it = aliasById.find(UsersTestText(folder, "EntryID"));
    return it == aliasById.end() ? std::string() : it->second;
  }
};

// The contact lookup by address and by property, from the entries the test
// names; each question written down.
struct UsersTestLookup : UserEntryLookup, TaskOwners {
  // Keys are compared exactly, so an address in another case or form finds nothing unless the test
  // enters it as well.
  std::map<std::string, Variant> byAddress;
  // Keyed by the value searched for; the property name is written to `asked` but plays no part in
  // the answer.
  std::map<std::string, Variant> byName;
  // Addresses whose lookup fails with this text.
  std::map<std::string, std::string> failing;
  // The owners' text by the item's Subject, several owners in one text separated by semicolons.
  std::map<std::string, std::string> ownerBySubject;
  std::vector<std::string> asked;
  Variant FindContactByEMailAddress(const std::string& address, const std::string& alias) override {
    asked.push_back("address " + address + " in " + alias);
    // Checked ahead of `byAddress`: an address entered in both maps fails.
    if (failing.count(address)) Raise(err::E_FAIL, "FindContactByEMailAddress", failing.at(address));
    auto it = byAddress.find(address);
    return it == byAddress.end() ? Variant::Nothing() : it->second;
  }
  Variant FindContactByProperty(const std::string& property, const std::string& value,
                                const std::string& alias) override {
    asked.push_back(property + " " + value + " in " + alias);
    auto it = byName.find(value);
    return it == byName.end() ? Variant::Nothing() : it->second;
  }
  std::string GetTaskOwner(const Variant& item) override {
    // An item whose Subject is not entered has no owner, which sends the task linking on to the
    // current user.
    auto it = ownerBySubject.find(UsersTestText(item, "Subject"));
    return it == ownerBySubject.end() ? std::string() : it->second;
  }
};

// The association items: what is joined, whether it is saved, and the
// wrapper's mode word at that moment; raises when told to.
struct UsersTestAssociations : inspectors::AssociationItems {
  std::vector<std::string> made;
  // The wrapper being watched, put here by the fixture's Wrapper(). While it is Nothing the lines
  // carry no mode word.
  Variant wrapper = Variant::Nothing();
  bool fail = false;
  Variant CreateAssociationItem(inspectors::AssociationItemRequest& r) override {
    // Builds the line the tests compare. Subject "Shared", FullName "Ann Lee", saving asked for
    // and mode word "Send" give "Shared - Ann Lee saved (Send)"; without saving, the word "saved"
    // drops out.
    std::string line = UsersTestText(r.associating, "Subject") + " - " + UsersTestText(r.associated, "FullName") +
                       (r.saveAssociation ? " saved" : "");
    // The mode word is read during the call, the one moment the tests can see it changed:
    // LinkUsers puts the former word back before it returns.
    if (wrapper.IsObject()) line += " (" + UsersTestText(wrapper, "EventManager") + ")";
    // These three hold for every request of the links, so they are checked here once instead of in
    // each test.
    EXPECT_TRUE(r.updateIfExists);
    EXPECT_FALSE(r.checkOnly);
    EXPECT_TRUE(r.existing.IsNothing());
    // Noted before the failure is raised, so a refused association still shows in the list and a
    // test can tell that no second one was tried.
    made.push_back(line);
    if (fail) Raise(err::E_FAIL, "CreateAssociationItem", "The association folder refused the item");
    return Variant::Nothing();
  }
};

struct UsersTestSwitches : UserLinkSwitches {
  bool email = true;
  bool appointments = true;
  // Exceptions by folder alias to LinkUsersTo, which is on for an alias not entered here.
  std::map<std::string, bool> byAlias;
  // The aliases asked for, from both by-alias switches, in order. The e-mail and appointment
  // switches have methods of their own and leave no line.
  std::vector<std::string> asked;
  bool LinkUsersToEMail() override { return email; }
  bool LinkUsersToAppointments() override { return appointments; }
  bool LinkUsersTo(const std::string& alias) override {
    asked.push_back(alias);
    auto it = byAlias.find(alias);
    // A missing alias counts as on.
    return it == byAlias.end() || it->second;
  }
  bool recipientsOfAppointments = true;
  // Exceptions by folder alias to LinkRecipientsTo. The default is the reverse of `byAlias`: an
  // alias not entered here is off.
  std::map<std::string, bool> recipientsByAlias;
  bool LinkRecipientsToAppointments() override { return recipientsOfAppointments; }
  bool LinkRecipientsTo(const std::string& alias) override {
    // The prefix keeps these questions apart from those of LinkUsersTo in the same list.
    asked.push_back("recipients of " + alias);
    auto it = recipientsByAlias.find(alias);
    return it != recipientsByAlias.end() && it->second;
  }
};

// The link records and contact linking of the links, over the store.
struct UsersTestLinks : inspectors::ItemLinking {
  UsersTestLinks(LinkRecords& records, ContactLinking& linking) : records_(records), linking_(linking) {}
  bool LinkExistsByID(const Variant& item, const Variant& linked) override {
    return records_.LinkExistsByID(item, linked);
  }
  void AddLink(const Variant& itemTo, const Variant& itemFrom) override {
    // Counts the requests, not the links that result, so a repeated request for a link that exists
    // would show up in the number.
    ++added;
    linking_.AddLink(itemTo, itemFrom);
  }
  // Marks the test as failed but lets it run on.
  void AddPrimaryLinks(const Variant&, const Variant&) override { ADD_FAILURE() << "users take no primary links"; }
  int added = 0;

 private:
  LinkRecords& records_;
  ContactLinking& linking_;
};

struct UsersTestStores : UserStores, EntryIds {
  Variant infoStore = Variant::Nothing();
  std::string ownerName;
  // Gives the same store for whatever item is asked. Left at Nothing, it yields no mailbox owner,
  // and an appointment falls back to the current user.
  Variant InfoStoreOf(const Variant&) override { return infoStore; }
  std::string StoreOwnerName(const std::string&) override { return ownerName; }
  std::string SafeEntryID(const Variant& object) override { return UsersTestText(object, "EntryID"); }
};

struct UsersTestCurrentUser : CurrentUserSource, parameters::UserAddress {
  // The address and the SMTP address differ on purpose: the question written down by the lookup
  // shows which of the two was tried.
  std::string name = "Ann Lee";
  std::string address = "/o=Quorvel/ou=First/cn=Recipients/cn=annlee";
  std::string smtp = "ann@quorvel.test";
  bool denied = false;
  Variant SafeCurrentUser() override {
    // The refusal a client gives when it won't let the program read the current user.
    if (denied) Raise(err::PermissionDenied, "Redemption", "Permission denied");
    // Made anew at each call, so a change of `name` or `address` during a test takes effect at the
    // next question.
    auto user = FakeObject::Make("SafeCurrentUser");
    user->With("Name", Variant(name)).With("Address", Variant(address));
    return Variant(user);
  }
  std::string UserSMTPAddress() override { return smtp; }
};

// Puts the links under test over real folders and items of the made set, with the real link
// records and contact linking beneath them; the folder aliases, lookup, associations, switches and
// current user are the fakes above. Each test starts with two saved user entries, Ann Lee and Pat
// O'Brien, but with an empty lookup: a test enters the addresses and names it wants found.
class UserLinksTest : public test::LinksSessionTest {
 protected:
  void SetUp() override {
    // The stores with the set made are a copy of the ones made for the
    // program's first test of this kind.
    auto made = folders::test::CopyOfStoresWithDefaultSet(folders::test::SetPlace::MailboxTop);
    // Has to be in place before the base SetUp, which brings up the session the rest of this
    // method works with.
    laidStores = std::move(made.store);
    test::LinksSessionTest::SetUp();
    objects.Application = Variant(ObjectPtr(client->App()));
    folders::test::UseDefaultSetIn(*client, made);
    // Moved out last, since UseDefaultSetIn is still handed `made` with its folders. FolderOf
    // reads `set`, so nothing may call it before this line.
    set = std::move(made.set);
    for (const char* path : {"System\\Users", "Tasks", "Appointments", "Contacts", "E-Mail"}) {
      // The alias equals the path except for the Users folder, which lies below System but goes by
      // the plain alias "Users".
      const std::string alias = std::string(path) == "System\\Users" ? "Users" : path;
      const Variant folder = FolderOf(path);
      // Both directions are filled from the same folder, so the alias of a folder and the folder
      // of an alias agree.
      folderSet.aliasById[UsersTestText(folder, "EntryID")] = alias;
      folderSet.folderByAlias[alias] = folder;
    }
    // The set's top folder is the root, and an online Exchange set-up is the starting point; it is
    // the set-up in which the current user's entry may come from the cache.
    general->With("QuorvelFolder", FolderOf("")).With("SetupAs", Variant("Exch-Online"));
    objects.General = general;
    // The entries come after the application and the set, both of which FolderOf needs to reach
    // the Users folder.
    ann = Entry("Ann Lee", "ann@quorvel.test");
    pat = Entry("Pat O'Brien", "pat@quorvel.test");
  }
  void TearDown() override {
    // The base TearDown then runs without the fake, which belongs to this fixture.
    objects.General = nullptr;
    test::LinksSessionTest::TearDown();
  }

  Variant FolderOf(const std::string& path) {
    // An empty path stands for the top folder of the set.
    mapi::FolderPtr folder = path.empty() ? set.root : set.Folder(path);
    EXPECT_NE(folder, nullptr) << path;
    // Goes from the MAPI folder to the client's own folder object by way of the two ids as hex
    // text, the form in which GetFolderFromID takes them.
    return CallMember(GetMember(objects.Application, "Session"), "GetFolderFromID",
                      {Variant(mapi::ToHex(folder->EntryId())), Variant(mapi::ToHex(folder->GetStore()->EntryId()))});
  }
  // A saved user entry in the Users folder.
  Variant Entry(const std::string& fullName, const std::string& address) {
    Variant entry = CallMember(GetMember(FolderOf("System\\Users"), "Items"), "Add");
    LetMember(entry, "FullName", Variant(fullName));
    LetMember(entry, "Email1Address", Variant(address));
    // Outlook gives an item its EntryID when it is first saved; the cache and the link records
    // tell entries apart by that id.
    CallMember(entry, "Save");
    return entry;
  }
  // A saved item of that kind in the folder of the path, linked to the
  // contacts given.
  Variant ItemIn(const std::string& path, const std::string& subject, const std::vector<Variant>& linked = {}) {
    // Adding without a type gives the folder's default kind, so the path alone decides whether
    // this is a mail, a task or an appointment.
    Variant item = CallMember(GetMember(FolderOf(path), "Items"), "Add");
    LetMember(item, "Subject", Variant(subject));
    // Linked before the save, so the contacts given take the first places in Links. The recipients
    // test counts on this.
    for (const Variant& c : linked) CallMember(GetMember(item, "Links"), "Add", {c});
    CallMember(item, "Save");
    return item;
  }
  // A contact of the Contacts folder, not of Users. Linking it gives an item the link that
  // LinkUsers and LinkRecipients look for, without making anyone a user.
  Variant Contact(const std::string& fullName) {
    Variant c = CallMember(GetMember(FolderOf("Contacts"), "Items"), "Add");
    LetMember(c, "FullName", Variant(fullName));
    CallMember(c, "Save");
    return c;
  }
  Variant Wrapper(const std::string& alias, const Variant& item, const std::string& mode = "") {
    // The class name stays the same for all kinds of item; the tests tell the wrappers apart by
    // Alias and the item inside.
    auto w = FakeWrapper::Make("clsTaskItem");
    w->With("Alias", Variant(alias)).With("GetClassItem", item).With("EventManager", Variant(mode));
    // The associations watch the wrapper made last. A test with several wrappers has to make each
    // one just before its call, or the mode word noted is that of another.
    associations.wrapper = Variant(w);
    return Variant(w);
  }

  // The members below are built in the order they are declared and refer to one another: `linking`
  // takes `records` and `keyFields`, `links` takes both record and linking objects, and `users`
  // takes nearly everything. Moving one above something it refers to would hand out an object not
  // yet built.
  folders::test::MadeFolderSet set;
  std::shared_ptr<runtime::test::FakeGeneral> general = runtime::test::FakeGeneral::Make();
  UsersTestFolders folderSet;
  UsersTestLookup lookup;
  UsersTestAssociations associations;
  UsersTestSwitches switches;
  runtime::EventLog events;
  stores::FolderConversion conversion{storeContext, storeClasses};
  test::ConversionEntryIds entryIds{conversion};
  test::KeyFieldFoldersFake keyFolders;
  test::CountedPump pump;
  test::NotedFieldWriters writers;
  LinkRecords records{{fields, identity, objects, events, tracer, entryIds}};
  KeyFields keyFields{
      {keyFolders, keyFolders, keyFolders, keyFolders, entryIds, writers, fields, identity, parts.boxes, tracer}};
  ContactLinking linking{{records, keyFields, entryIds, openItems, pump, tracer}};
  UsersTestLinks links{records, linking};
  UsersTestStores stores;
  UsersTestCurrentUser me;
  stores::test::RecordingBoxes boxes;
  // Some fakes appear twice in a row because they fill two roles: `folderSet` gives the Users
  // folder and the folder aliases, `lookup` the entries and the task owners, `stores` the stores
  // and the entry ids, `me` the current user and the SMTP address.
  UserLinks users{{folderSet, folderSet, lookup, lookup, associations, switches, links, stores, stores, me, me,
                   identity, fields, objects, boxes, tracer}};
  Variant ann, pat;
};

// The search ignores case but takes whole values only: "ann lee" finds Ann Lee, while "O'" does
// not find Pat O'Brien. The names with an apostrophe check that it is not taken for the end of the
// quoted value in the filter.
TEST_F(UserLinksTest, AUserEntryIsFoundByTheValueOfOneOfItsFields) {
  const struct {
    const char* name;
    const char* field;
    const char* found;  // the entry's FullName, "" for Nothing
  } cases[] = {
      {"Ann Lee", "FullName", "Ann Lee"},
      {"ann lee", "FullName", "Ann Lee"},
      {"Pat O'Brien", "FullName", "Pat O'Brien"},
      {"pat@quorvel.test", "Email1Address", "Pat O'Brien"},
      {"Nobody Here", "FullName", ""},
      {"O'", "FullName", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " by " + c.field);
    const Variant entry = users.GetUserObjectByName(c.name, c.field);
    EXPECT_EQ(UsersTestText(entry, "FullName"), c.found);
    // The text is "" for Nothing and also for an entry without a name, so Nothing is checked on
    // its own.
    if (!*c.found) {
      EXPECT_TRUE(entry.IsNothing());
    }
  }
  // Finding no entry is an ordinary answer, not an error to show.
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_TRUE(users.GetUserObjectByName("", "FullName").IsNothing()) << "an empty name finds nothing";
}

TEST_F(UserLinksTest, AFieldTheEntriesDoNotKnowIsRefusedWithTheStandardError) {
  // The field name comes from outside: text that would widen the filter is
  // no field, and nothing is searched with it.
  for (const char* field : {"FullName] = 'x' OR [FullName", "NoSuchField", ""}) {
    SCOPED_TRACE(field);
    boxes.shown.clear();
    EXPECT_TRUE(users.GetUserObjectByName("Ann Lee", field).IsNothing());
    // An ASSERT, because the next line reads the first box.
    ASSERT_EQ(boxes.shown.size(), 1u);
    // rfind from position 0 gives 0 only when the prompt begins with this text.
    EXPECT_EQ(boxes.shown[0].prompt.rfind("GetUserObjectByName - ", 0), 0u) << boxes.shown[0].prompt;
  }
  // Now UsersAlias raises. The failure ends in the same kind of box and in Nothing, and does not
  // reach the caller.
  folderSet.withUsers = false;
  boxes.shown.clear();
  EXPECT_TRUE(users.GetUserObjectByName("Ann Lee").IsNothing()) << "no Users folder";
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].prompt.find("GetUserObjectByName - "), std::string::npos);
}

TEST_F(UserLinksTest, TheCurrentUserIsFoundByAddressThenByName) {
  // The two addresses lead to different entries, so the name found tells which address was used:
  // Ann for the SMTP address, Pat for the other.
  lookup.byAddress = {{"ann@quorvel.test", ann}, {"/o=Quorvel/ou=First/cn=Recipients/cn=annlee", pat}};
  lookup.byName = {{"Ann Lee", ann}};
  const struct {
    const char* what;
    const char* location;
    const char* smtp;
    const char* name;
    bool smtpKnown;  // the SMTP address has an entry
    const char* found;
    std::vector<std::string> asked;
  } cases[] = {
      {"by SMTP address", "Exch-Online", "ann@quorvel.test", "Ann Lee", true, "Ann Lee",
       {"address ann@quorvel.test in Users"}},
      {"by the user's address after the SMTP address", "Exch-Online", "other@quorvel.test", "Ann Lee", false,
       "Pat O'Brien",
       {"address other@quorvel.test in Users", "address /o=Quorvel/ou=First/cn=Recipients/cn=annlee in Users"}},
      {"offline, by the address alone", "Exch-Offline", "ann@quorvel.test", "Ann Lee", true, "Pat O'Brien",
       {"address /o=Quorvel/ou=First/cn=Recipients/cn=annlee in Users"}},
      {"without an SMTP address, by full name", "PST-Online", "", "Ann Lee", false, "Ann Lee",
       {"FullName Ann Lee in Users"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new cache for each case, or the entry found first could answer the later ones without any
    // question.
    CurrentUserCache cache;
    lookup.asked.clear();
    general->With("SetupAs", Variant(c.location));
    me.smtp = c.smtp;
    me.name = c.name;
    const Variant entry = users.GetCurrentUser(true, cache);
    EXPECT_EQ(UsersTestText(entry, "FullName"), c.found);
    // Compares the whole list in order. Offline, the SMTP address is left out although it has an
    // entry; with PST-Online and no SMTP address, the name is asked for and the other address is
    // not.
    EXPECT_EQ(lookup.asked, c.asked);
    // The cache is filled whichever way the entry was found, and together with the root it was
    // found under.
    EXPECT_EQ(cache.userEntryId, runtime::StoredEntryID(entry));
    EXPECT_EQ(cache.rootEntryId, runtime::StoredEntryID(FolderOf("")));
  }
  CurrentUserCache cache;
  me.smtp = "";
  me.name = "";
  // Empty and Nothing are two different answers: Empty when there is nothing to search by, Nothing
  // when a name was searched for and has no entry. The set-up is still PST-Online from the last
  // case.
  EXPECT_TRUE(users.GetCurrentUser(true, cache).IsEmpty()) << "neither an address nor a name";
  me.name = "Somebody Else";
  EXPECT_TRUE(users.GetCurrentUser(true, cache).IsNothing()) << "no entry of that name";
  // Asked for the name alone, the method needs no entry: the same user who gave Nothing above
  // gives his name.
  EXPECT_EQ(users.GetCurrentUser(false, cache).ToString(), "Somebody Else") << "the name as text";
}

TEST_F(UserLinksTest, TheCurrentUsersEntryIsRememberedWhileItLiesInTheRootsStore) {
  lookup.byAddress = {{"ann@quorvel.test", ann}};
  CurrentUserCache cache;
  ASSERT_EQ(UsersTestText(users.GetCurrentUser(true, cache), "FullName"), "Ann Lee");
  // Cleared after the first call has filled the cache, so any question from here on means the
  // cache was not used.
  lookup.asked.clear();
  EXPECT_EQ(UsersTestText(users.GetCurrentUser(true, cache), "FullName"), "Ann Lee");
  EXPECT_TRUE(lookup.asked.empty()) << "from the cache";
  EXPECT_EQ(users.GetCurrentUser(false, cache).ToString(), "Ann Lee");

  // In a personal-folders set-up the entry is looked up every time.
  general->With("SetupAs", Variant("PST-Online"));
  EXPECT_EQ(UsersTestText(users.GetCurrentUser(true, cache), "FullName"), "Ann Lee");
  EXPECT_EQ(UsersTestText(users.GetCurrentUser(true, cache), "FullName"), "Ann Lee");
  // Two calls, two questions: the ids still in the cache from the Exchange set-up are not used.
  EXPECT_EQ(lookup.asked.size(), 2u);

  // Another root: the cache stays out of use.
  general->With("SetupAs", Variant("Exch-Online"));
  general->With("QuorvelFolder", FolderOf("Contacts"));
  lookup.asked.clear();
  users.GetCurrentUser(true, cache);
  users.GetCurrentUser(true, cache);
  EXPECT_EQ(lookup.asked.size(), 2u);
  // The lookups under the other root do not write over the noted root. That is why the second call
  // asks again instead of finding its own answer cached.
  EXPECT_EQ(cache.rootEntryId, runtime::StoredEntryID(FolderOf(""))) << "the first root stays noted";
}

TEST_F(UserLinksTest, WithoutTheAddinNoCurrentUserIsKnown) {
  lookup.byAddress = {{"ann@quorvel.test", ann}};
  const Variant running = objects.ClientObject;
  // Without the running instance both forms answer Empty, even the plain name, which needs no
  // lookup.
  objects.ClientObject = Variant::Nothing();
  CurrentUserCache cache;
  EXPECT_TRUE(users.GetCurrentUser(true, cache).IsEmpty());
  EXPECT_TRUE(users.GetCurrentUser(false).IsEmpty());
  EXPECT_TRUE(lookup.asked.empty());
  // Put back so that the name can be read again, which shows that the missing instance was the
  // reason for the Empty answers.
  objects.ClientObject = running;
  EXPECT_EQ(users.CurrentUserName(), "Ann Lee");
}

TEST_F(UserLinksTest, ClientObjectKeepsTheCurrentUserPerInstance) {
  lookup.byAddress = {{"ann@quorvel.test", ann}};
  // Lets the calls made on the client object through automation reach `users`; the calls below go
  // by member name, as an outside caller's would.
  ClientUserLinks members(users);
  HandMembers(members);
  const Variant instance = objects.ClientObject;
  // Without an argument the answer is the name as text, and no lookup is asked: the count after
  // the next two calls is still one.
  EXPECT_EQ(CallMember(instance, "GetCurrentUser").ToString(), "Ann Lee");
  EXPECT_EQ(UsersTestText(CallMember(instance, "GetCurrentUser", {Variant(true)}), "FullName"), "Ann Lee");
  EXPECT_EQ(UsersTestText(CallMember(instance, "GetCurrentUser", {Variant(true)}), "FullName"), "Ann Lee");
  EXPECT_EQ(lookup.asked.size(), 1u) << "the second answer came from the instance's cache";
  // The session's own callers share the global instance's cache.
  EXPECT_EQ(UsersTestText(users.GetCurrentUser(true), "FullName"), "Ann Lee");
  EXPECT_EQ(lookup.asked.size(), 1u);
  // A second instance of the same session, whose cache starts empty.
  Variant other(ObjectPtr(ClientObject::Create(clientSession)));
  CallMember(other, "GetCurrentUser", {Variant(true)});
  EXPECT_EQ(lookup.asked.size(), 2u) << "another instance has a cache of its own";

  // Without a field name, FullName is searched.
  EXPECT_EQ(UsersTestText(CallMember(instance, "GetUserObjectByName", {Variant("Pat O'Brien")}), "FullName"),
            "Pat O'Brien");
  EXPECT_EQ(UsersTestText(CallMember(instance, "GetUserObjectByName", {Variant("pat@quorvel.test"),
                                                                       Variant("Email1Address")}),
                          "FullName"),
            "Pat O'Brien");
  const Variant mail = ItemIn("E-Mail", "Hello");
  // The mail has no links and force is left out, yet one link is added: a bare item does not need
  // a link first, as a wrapper's item does.
  CallMember(instance, "LinkUsers", {mail});
  EXPECT_EQ(links.added, 1);
}

TEST_F(UserLinksTest, ABareItemIsLinkedToTheCurrentUsersEntryOnce) {
  lookup.byAddress = {{"ann@quorvel.test", ann}};
  const Variant mail = ItemIn("E-Mail", "Order");
  // With the e-mail switch off nothing is linked, although Ann has an entry and would be found.
  switches.email = false;
  users.LinkUsers(mail, false);
  EXPECT_EQ(links.added, 0) << "\"Link Users to {E-Mail}\" off";
  switches.email = true;
  users.LinkUsers(mail, false);
  // Forcing does not add a second link to an entry already linked.
  users.LinkUsers(mail, true);
  EXPECT_EQ(links.added, 1);
  EXPECT_TRUE(records.LinkExistsByID(mail, ann));
  // A bare item is linked directly through AddLink; the association items belong to the calls with
  // a wrapper.
  EXPECT_TRUE(associations.made.empty());
}

// With no owner entered for the tasks and no mailbox owner for the appointment, the user in each
// case is the current one. An item without links is passed over unless forced; an empty alias or a
// contact is passed over even then. A single user's association is made without asking for it to
// be saved, hence "a linked task - Ann Lee (Send)".
TEST_F(UserLinksTest, AWrapperLinksTheUsersOfItsItem) {
  lookup.byAddress = {{"ann@quorvel.test", ann}};
  const Variant contact = Contact("Carl Client");
  const struct {
    const char* what;
    const char* alias;
    const char* path;
    bool linked;  // the item links the contact
    bool force;
    std::vector<std::string> made;
  } cases[] = {
      {"an empty alias", "", "Tasks", true, true, {}},
      {"no links, not forced", "Tasks", "Tasks", false, false, {}},
      {"no links, forced", "Tasks", "Tasks", false, true, {"no links, forced - Ann Lee (Send)"}},
      {"a linked task", "Tasks", "Tasks", true, false, {"a linked task - Ann Lee (Send)"}},
      {"a linked appointment", "Appointments", "Appointments", true, false,
       {"a linked appointment - Ann Lee (Send)"}},
      {"a contact, even forced", "Contacts", "Contacts", true, true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    associations.made.clear();
    Variant item = std::string(c.path) == "Contacts"
                       ? Contact(c.what)
                       : ItemIn(c.path, c.what, c.linked ? std::vector<Variant>{contact} : std::vector<Variant>{});
    if (std::string(c.path) == "Contacts") {
      // The associations name an item by its Subject, so the contact carries the case's name there
      // and would be recognised if it were associated after all.
      LetMember(item, "Subject", Variant(std::string(c.what)));
    }
    // The word differs from "Send", so the lines made show the change during the call and the
    // check below shows the return.
    const Variant wrapper = Wrapper(c.alias, item, "before");
    users.LinkUsers(wrapper, c.force);
    EXPECT_EQ(associations.made, c.made);
    EXPECT_EQ(UsersTestText(wrapper, "EventManager"), "before") << "the mode word comes back";
  }
}

TEST_F(UserLinksTest, ATaskIsLinkedToEachOfItsOwners) {
  const Variant contact = Contact("Carl Client");
  // The first text splits at the semicolons into "Ann Lee", " Pat O'Brien", "" and "Nobody". The
  // blank before Pat is dropped, the empty part is skipped and Nobody has no entry, which leaves
  // two users.
  lookup.ownerBySubject = {{"Shared", "Ann Lee; Pat O'Brien;;Nobody"}, {"Own", "Pat O'Brien"}};
  const Variant shared = ItemIn("Tasks", "Shared", {contact});
  users.LinkUsers(Wrapper("Tasks", shared, "no propertychange"), false);
  // With several owners each association is saved; with the single owner of "Own" below it is not.
  // The mode word is "Send" at each association, whatever it was before the call.
  EXPECT_EQ(associations.made, (std::vector<std::string>{"Shared - Ann Lee saved (Send)",
                                                          "Shared - Pat O'Brien saved (Send)"}));
  associations.made.clear();
  users.LinkUsers(Wrapper("Tasks", ItemIn("Tasks", "Own", {contact})), false);
  EXPECT_EQ(associations.made, (std::vector<std::string>{"Own - Pat O'Brien (Send)"}));
  // `lookup` knows neither Ann nor Pat in this test; the entries come from the Users folder
  // itself.
  EXPECT_TRUE(lookup.asked.empty()) << "the owners' entries are found by name, not the current user";
}

TEST_F(UserLinksTest, AnAppointmentIsLinkedToTheOwnerOfItsMailbox) {
  const Variant contact = Contact("Carl Client");
  auto infoStore = FakeObject::Make("InfoStore");
  auto owner = FakeObject::Make("Field");
  owner->With("Value", Variant("Pat O'Brien"));
  // The getter shares `owner` with the test, so a new Value set on it later is what the next call
  // reads.
  infoStore->WithGetter("Fields", [owner](Args& a) {
    EXPECT_EQ(a.at(0).ToLong(), 0x661C001E) << "the mailbox owner's name";
    return Variant(owner);
  });
  stores.infoStore = Variant(infoStore);
  const Variant meeting = ItemIn("Appointments", "Review", {contact});
  // No address or name is entered in the lookup yet, so the current user has no entry to be found
  // and Pat can come only from the mailbox.
  users.LinkUsers(Wrapper("Appointments", meeting), false);
  EXPECT_EQ(associations.made, (std::vector<std::string>{"Review - Pat O'Brien (Send)"}));

  // A mailbox owner without entry: the current user's.
  lookup.byAddress = {{"ann@quorvel.test", ann}};
  // There is no entry of this name, so the appointment is linked to the current user, who can be
  // found from here on.
  owner->With("Value", Variant("Somebody Else"));
  associations.made.clear();
  users.LinkUsers(Wrapper("Appointments", ItemIn("Appointments", "Lunch", {contact})), false);
  EXPECT_EQ(associations.made, (std::vector<std::string>{"Lunch - Ann Lee (Send)"}));

  switches.appointments = false;
  associations.made.clear();
  users.LinkUsers(Wrapper("Appointments", ItemIn("Appointments", "Off", {contact})), false);
  EXPECT_TRUE(associations.made.empty()) << "\"Link Users to {Appointments}\" off";
}

TEST_F(UserLinksTest, AnotherFoldersSwitchIsAskedAtEachCall) {
  lookup.byAddress = {{"ann@quorvel.test", ann}};
  const Variant contact = Contact("Carl Client");
  // The item is linked and the user known, so the switch alone keeps the first task from being
  // associated.
  switches.byAlias["Tasks"] = false;
  users.LinkUsers(Wrapper("Tasks", ItemIn("Tasks", "Quiet", {contact})), false);
  EXPECT_TRUE(associations.made.empty());
  switches.byAlias["Tasks"] = true;
  users.LinkUsers(Wrapper("Tasks", ItemIn("Tasks", "Loud", {contact})), false);
  EXPECT_EQ(associations.made.size(), 1u);
  // One question for each call, so a change of the switch counts at once, without a restart or a
  // new object.
  EXPECT_EQ(switches.asked, (std::vector<std::string>{"Tasks", "Tasks"}));
}

TEST_F(UserLinksTest, AFailedAssociationGivesTheModeWordBack) {
  lookup.byAddress = {{"ann@quorvel.test", ann}};
  // "Shared" takes the way of several owners, "Single" has none and takes that of the current
  // user. Both have to give the mode word back.
  lookup.ownerBySubject = {{"Shared", "Ann Lee;Pat O'Brien"}};
  const Variant contact = Contact("Carl Client");
  associations.fail = true;
  for (const char* subject : {"Shared", "Single"}) {
    SCOPED_TRACE(subject);
    const Variant wrapper = Wrapper("Tasks", ItemIn("Tasks", subject, {contact}), "log links only");
    // The failure stays inside LinkUsers; an error coming out of it would end the test here.
    users.LinkUsers(wrapper, false);
    EXPECT_EQ(UsersTestText(wrapper, "EventManager"), "log links only");
  }
  // Pat would be the second owner of "Shared". No line for him means that the first refusal
  // stopped the loop over the owners.
  EXPECT_EQ(associations.made, (std::vector<std::string>{"Shared - Ann Lee saved (Send)", "Single - Ann Lee (Send)"}))
      << "the first failure ends the call";
}

TEST_F(UserLinksTest, AClientThatRefusesTheCurrentUserIsReportedOnTheVersionsThatNeedThePackage) {
  const Variant contact = Contact("Carl Client");
  me.denied = true;
  // Kept because the items are made through the real application and only the call under test sees
  // the fake one.
  const Variant client = objects.Application;
  const struct {
    const char* version;
    bool reported;
  } cases[] = {{"11.0.8312", true}, {"10.0.6626", true}, {"12.0.4518", false}};
  // Versions 10 and 11 show the message, version 12 keeps quiet; in all three nothing is
  // associated.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    const Variant task = ItemIn("Tasks", c.version, {contact});
    auto application = FakeObject::Make("Application");
    application->With("Version", Variant(c.version));
    objects.Application = Variant(application);
    boxes.shown.clear();
    users.LinkUsers(Wrapper("Tasks", task), false);
    // Put back at once: the next round's ItemIn reaches its folder through this application.
    objects.Application = client;
    EXPECT_TRUE(associations.made.empty());
    ASSERT_EQ(boxes.shown.size(), c.reported ? 1u : 0u);
    if (c.reported) {
      EXPECT_EQ(boxes.shown[0].prompt,
                "Quorvel requires the Outlook Security Features Administrative Package to be installed.\r\n"
                "Please contact your Administrator. Quorvel will not function correctly should you continue!");
      EXPECT_EQ(boxes.shown[0].buttons, 16);
    }
  }
}

TEST_F(UserLinksTest, AnItemAlreadyLinkingTheUserIsNotAssociatedAgain) {
  lookup.byAddress = {{"ann@quorvel.test", ann}};
  const Variant contact = Contact("Carl Client");
  // Ann is linked beside the client, so the task has the link that LinkUsers wants and the user it
  // would add is there already.
  const Variant task = ItemIn("Tasks", "Linked", {contact, ann});
  users.LinkUsers(Wrapper("Tasks", task), false);
  EXPECT_TRUE(associations.made.empty());
}

// An appointment of the set linked to a contact, with the recipients given
// (each resolved where the address book knows it); the users it links
// afterwards. A user is one of the recipients by address only: an outsider
// whose address book entry carries a user's name, or a bare display name,
// links no one.
TEST_F(UserLinksTest, RecipientsAreLinkedToTheUsersOfTheirAddressesOnce) {
  store.profile->Book().Add(mapi::AddressEntry::Smtp("Ann Lee", "ann.lee@outside.test"));
  store.profile->Book().Add(mapi::AddressEntry::Smtp("Pat O'Brien", "pob@outside.test"));
  lookup.byAddress = {{"ann@quorvel.test", ann}, {"pat@quorvel.test", pat}};
  // The names are entered although none may be used: a search by name would find a user and make
  // the outsider cases fail. "Pat O'Brien'" is what remains of the quoted display name when just
  // its first quote is taken off.
  lookup.byName = {{"Ann Lee", ann}, {"Pat O'Brien", pat}, {"Pat O'Brien'", pat}};
  const struct {
    const char* name;
    std::vector<const char*> recipients;
    std::vector<const char*> linked;  // FullNames of the users linked
  } cases[] = {
      {"one user", {"ann@quorvel.test"}, {"Ann Lee"}},
      {"a user twice", {"ann@quorvel.test", "ann@quorvel.test"}, {"Ann Lee"}},
      {"two users and a stranger", {"pat@quorvel.test", "nobody@else.test", "ann@quorvel.test"}, {"Pat O'Brien", "Ann Lee"}},
      {"an outsider named like a user", {"ann.lee@outside.test"}, {}},
      {"an outsider named like a user beside the user", {"pob@outside.test", "pat@quorvel.test"}, {"Pat O'Brien"}},
      {"a quoted display name", {"'Pat O'Brien'"}, {}},
      {"a bare display name", {"Ann Lee"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Variant contact = Contact("Carl Client");
    const Variant meeting = ItemIn("Appointments", c.name, {contact});
    for (const char* text : c.recipients) {
      const Variant recipient = CallMember(GetMember(meeting, "Recipients"), "Add", {Variant(text)});
      // A recipient the address book doesn't know may fail to resolve. It stays on the item all
      // the same, and LinkRecipients has to cope with it.
      Try([&] { CallMember(recipient, "Resolve"); });
    }
    CallMember(meeting, "Save");
    const Variant wrapper = Wrapper("Appointments", meeting);
    // `added` runs on through all the cases, so each one compares the difference from here.
    const int before = links.added;
    users.LinkRecipients(wrapper);
    std::vector<std::string> linked;
    const Variant itemLinks = GetMember(meeting, "Links");
    // Links counts from 1, and the first place is the client's contact put there by ItemIn; the
    // users begin at 2. Their order is that of the recipients: "two users and a stranger" gives
    // Pat, then Ann.
    for (std::int32_t i = 2; i <= GetMember(itemLinks, "Count").ToLong(); ++i) {
      linked.push_back(UsersTestText(GetMember(CallMember(itemLinks, "Item", {Variant::Long(i)}), "Item"), "FullName"));
    }
    EXPECT_EQ(linked, std::vector<std::string>(c.linked.begin(), c.linked.end()));
    // A user named twice among the recipients is requested once, so the count of requests equals
    // that of the links.
    EXPECT_EQ(links.added - before, static_cast<int>(c.linked.size()));
    users.LinkRecipients(wrapper);
    EXPECT_EQ(links.added - before, static_cast<int>(c.linked.size())) << "linked already";
  }
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(UserLinksTest, RecipientsAreLinkedOnlyWhereTheFoldersSwitchIsOnAndTheItemHasLinks) {
  lookup.byAddress = {{"ann@quorvel.test", ann}};
  const Variant contact = Contact("Carl Client");
  // Makes an appointment with Ann as recipient for every step, also for those under the alias
  // "Tasks": the wrapper's alias picks the switch, not the kind of item.
  auto meetingWith = [&](const std::string& subject, bool linked) {
    const Variant meeting =
        ItemIn("Appointments", subject, linked ? std::vector<Variant>{contact} : std::vector<Variant>{});
    CallMember(GetMember(meeting, "Recipients"), "Add", {Variant("ann@quorvel.test")});
    CallMember(meeting, "Save");
    return meeting;
  };
  users.LinkRecipients(Wrapper("Appointments", meetingWith("No links", false)));
  switches.recipientsOfAppointments = false;
  users.LinkRecipients(Wrapper("Appointments", meetingWith("Switched off", true)));
  // "Tasks" has no entry in `recipientsByAlias` yet and so is off, while the same alias would be
  // on for LinkUsersTo.
  users.LinkRecipients(Wrapper("Tasks", meetingWith("Tasks off", true)));
  EXPECT_EQ(links.added, 0);
  switches.recipientsByAlias["Tasks"] = true;
  users.LinkRecipients(Wrapper("Tasks", meetingWith("Tasks on", true)));
  EXPECT_EQ(links.added, 1);
  EXPECT_EQ(switches.asked, (std::vector<std::string>{"recipients of Tasks", "recipients of Tasks"}));
  // Without a wrapper the call does nothing and raises nothing.
  users.LinkRecipients(Variant::Nothing());
  EXPECT_EQ(links.added, 1);
}

TEST_F(UserLinksTest, ARecipientWhoseLookupFailsLinksNoOneAndTheOthersStillAre) {
  lookup.byAddress = {{"pat@quorvel.test", pat}};
  // Ann's address is entered as a value that a search by property would find. She stays unlinked,
  // so a failed address lookup is not followed by a search by name.
  lookup.byName = {{"ann@quorvel.test", ann}};
  const Variant contact = Contact("Carl Client");
  const Variant meeting = ItemIn("Appointments", "Review", {contact});
  for (const char* text : {"ann@quorvel.test", "pat@quorvel.test"}) {
    CallMember(GetMember(meeting, "Recipients"), "Add", {Variant(text)});
  }
  CallMember(meeting, "Save");
  // Two different error texts, to show that passing over a failed lookup does not depend on what
  // the error says.
  for (const char* failure : {"An unknown error occurred", "The address book is not open"}) {
    SCOPED_TRACE(failure);
    lookup.failing["ann@quorvel.test"] = failure;
    users.LinkRecipients(Wrapper("Appointments", meeting));
    EXPECT_FALSE(records.LinkExistsByID(meeting, ann));
    EXPECT_TRUE(records.LinkExistsByID(meeting, pat));
  }
  // Both rounds use the same meeting: the first links Pat, the second finds him linked, so one
  // request is made in all.
  EXPECT_EQ(links.added, 1);
  EXPECT_TRUE(boxes.shown.empty()) << "a failed lookup is passed over";
}

TEST_F(UserLinksTest, AFailureOfTheRecipientLinkingIsShownWithTheStandardError) {
  const Variant contact = Contact("Carl Client");
  const Variant meeting = ItemIn("Appointments", "Review", {contact});
  CallMember(GetMember(meeting, "Recipients"), "Add", {Variant("ann@quorvel.test")});
  CallMember(meeting, "Save");
  // The Users folder is needed for the whole call and not for one recipient, so its failure is
  // shown, unlike the failed lookup of a single address.
  folderSet.withUsers = false;
  users.LinkRecipients(Wrapper("Appointments", meeting));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].prompt.rfind("LinkRecipients - ", 0), 0u) << boxes.shown[0].prompt;
  EXPECT_EQ(links.added, 0);
}

}  // namespace
}  // namespace qv::links
