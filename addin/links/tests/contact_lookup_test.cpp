// Contact lookup on the folder set the program ships, made in the user's
// mailbox: contacts and users by a property and by an e-mail address (with
// the address cache), folder ancestry and the search of a folder's items
// by one property.
#include "addin/links/contact_lookup.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "addin/folders/test_support/default_folder_set.h"
#include "addin/links/client_contact_lookup.h"
#include "addin/links/test_support/links_session_fixture.h"
#include "addin/stores/session_reads.h"
#include "addin/stores/store_folders.h"
#include "addin/stores/test_support/store_session_fixture.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/vbruntime.h"
#include "platform/mapi/addressbook.h"
#include "platform/mapi/entryid.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/guid.h"
#include "platform/mapi/message.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/proptags.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_builder.h"

namespace qv::links::test {
namespace {

// The store session's sorting and online state, as a test sets them; sorts
// are written down.
class LookupStoresFake : public ContactLookupStores {
 public:
  // One entry for each sort asked for, holding its fields in order, so the size tells how often a
  // folder was sorted.
  std::vector<std::vector<std::string>> sorts;
  bool pst = false;
  // True from the start, so a folder's copy is good to search until a test says otherwise.
  bool synchronised = true;
  void SortFolderBy(const Variant&, const std::vector<std::string>& fields) override { sorts.push_back(fields); }
  bool IsPSTstore(const Variant&) override { return pst; }
  bool WorksOnline() override { return true; }
  bool IsFolderSynchronized(const Variant&) override { return synchronised; }
};

// The mail linking's address cache as the lookup sees it: rows by address,
// calls written down.
class LookupCacheFake : public ContactAddressCache {
 public:
  // Gates Exists and AddCachedFile but not FindCachedFile. Rows laid in while this is false
  // therefore show whether the lookup asks Exists before it reads the cache.
  bool on = false;
  // The keys are compared as they stand, case included, so a row is found just under the spelling
  // it was stored with.
  std::map<std::string, Variant> rows;
  // Addresses the cache was asked for, hits and misses alike; a lookup that stops at Exists leaves
  // no entry.
  std::vector<std::string> asked;
  // What Additions answers (nothing: the cache cannot tell).
  std::optional<std::uint64_t> additions;
  std::optional<std::uint64_t> Additions() override { return additions; }
  // An empty cache counts as no cache, so a first lookup passes it by without asking for a row.
  bool Exists() override { return on && !rows.empty(); }
  Variant FindCachedFile(const std::string&, const std::string& address, const std::string&) override {
    asked.push_back(address);
    auto it = rows.find(address);
    return it == rows.end() ? Variant::Nothing() : it->second;
  }
  void AddCachedFile(const Variant& item, std::string& address) override {
    if (!on) return;
    // An empty address is filled from the item's first e-mail address and, being a reference,
    // handed back to the caller as well.
    if (address.empty()) address = GetMember(item, "Email1Address").ToString();
    rows[address] = item;
  }
};

class LookupUserFake : public CurrentUserAddress {
 public:
  // The address of the session's own user; a lookup of it is expected to go to the users' folder
  // whatever alias was asked for.
  std::string address = "alice@quorvel.test";
  bool fails = false;
  std::string UserSMTPAddress() override {
    // Raises instead of giving an empty text, so that the lookup meets an error and not merely an
    // address that matches nothing.
    if (fails) Raise(err::ObjectNotSet, "test", "no user address");
    return address;
  }
};

// The folder conversions with a cached copy of the test's choosing.
class LookupCopiesFake : public stores::FolderConversions {
 public:
  Variant copy = Variant::Nothing();
  // Counts the requests for a copy, which shows whether the lookup turned to the copy or went
  // straight to the folder.
  int resolved = 0;
  Variant MapiFolder2OutlookFolder(const Variant&) override { return Variant::Nothing(); }
  bool IsSameFolderOrItem(const Variant&, const Variant&) override { return false; }
  std::string GetFolderPath(const Variant&) override { return {}; }
  Variant ResolveFolder(const Variant&) override {
    ++resolved;
    return copy;
  }
  Variant ValidMAPIfolder(const Variant& folder) override { return folder; }
};

// The key-field search of the store session, counted.
class CountingKeySearch : public stores::MessageSearch {
 public:
  explicit CountingKeySearch(stores::MessageSearch& inner) : inner_(inner) {}
  // One entry for each search of either kind. Tests take the growth of its size as the number of
  // folder searches a lookup made.
  std::vector<std::string> values;
  Variant FindMessageByKeyField(const std::string& keyField, const std::string& value, const Variant& folder,
                                bool asOutlookItem, bool hidden) override {
    // Noted before the search is passed on, so a search that fails is counted too.
    values.push_back(value);
    return inner_.FindMessageByKeyField(keyField, value, folder, asOutlookItem, hidden);
  }
  Variant FindMessagesByKeyField(const std::string& keyField, const Variant& value, const Variant& folder,
                                 bool asOutlookItem, bool hidden) override {
    values.push_back(value.ToString());
    return inner_.FindMessagesByKeyField(keyField, value, folder, asOutlookItem, hidden);
  }

 private:
  // Held by reference: the search wrapped here has to outlive this object.
  stores::MessageSearch& inner_;
};

// Sets up the shipped folder set in the test mailbox, registers its folders under their aliases
// and builds a lookup whose stores, cache, user address and message boxes are fakes, while the
// address book and the key-field search are those of the session.
class ContactLookupTest : public LinksSessionTest {
 protected:
  void SetUp() override {
    // The stores with the set made are a copy of the ones made for the
    // program's first test of this kind.
    auto made = folders::test::CopyOfStoresWithDefaultSet(folders::test::SetPlace::MailboxTop);
    // Handed over before the base SetUp, so that the session is built on the copied stores. What
    // follows needs the client and therefore comes after it.
    laidStores = std::move(made.store);
    LinksSessionTest::SetUp();
    objects.Application = Variant(client->App());
    folders::test::UseDefaultSetIn(*client, made);
    // Moved out after UseDefaultSetIn has read made; moving it earlier would hand that call an
    // emptied set.
    set = std::move(made.set);
    ASSERT_NE(set.root, nullptr);
    // The folder set's classes, each knowing the folder above it.
    for (const char* entry : {"Companies", "Contacts", "Associations", "Associations\\Contacts to Companies", "System",
                              "System\\Users", "Documents"}) {
      const std::string path = entry;
      // For "System\\Users" the last backslash is at index 6, so the alias is "Users" and the
      // parent is the folder "System". An entry without a backslash is its own alias and lies
      // under the set's root.
      const auto cut = path.rfind('\\');
      const std::string alias = cut == std::string::npos ? path : path.substr(cut + 1);
      const Variant parent = cut == std::string::npos ? Folder(set.root) : Folder(set.Folder(path.substr(0, cut)));
      // The root is used as a parent but never put in under an alias, which the ancestry test
      // relies on when it calls the root outside the set.
      folderSet.Put(alias, Folder(set.Folder(path)), parent);
    }
  }

  Variant Folder(const mapi::FolderPtr& folder) {
    EXPECT_NE(folder, nullptr);
    // Goes from the MAPI folder to the Outlook one by the hex entry ids of the folder and its
    // store. Both are passed because the folder may lie in another store than the mailbox.
    return CallMember(stores::NameSpaceOf(objects), "GetFolderFromID",
                      {Variant(mapi::ToHex(folder->EntryId())), Variant(mapi::ToHex(folder->GetStore()->EntryId()))});
  }
  Variant Add(const std::string& alias, const std::string& fullName, const std::string& email = {}) {
    // A contact, also where the folder's own kind is another.
    Variant item = CallMember(GetMember(folderSet.GetFolderByAlias(alias), "Items"), "Add",
                              {Variant::Long(outlook::olContactItem)});
    LetMember(item, "FullName", Variant(fullName));
    // Without an address the field is not touched, so the contact has no first address at all for
    // a search to meet.
    if (!email.empty()) LetMember(item, "Email1Address", Variant(email));
    CallMember(item, "Save");
    return item;
  }
  // A post in the documents folder.
  Variant Post(const std::string& subject) {
    Variant post = CallMember(GetMember(folderSet.GetFolderByAlias("Documents"), "Items"), "Add");
    LetMember(post, "Subject", Variant(subject));
    CallMember(post, "Save");
    return post;
  }
  std::string IdOf(const Variant& item) {
    // A missing item gets a text of its own, so two missing items compare as equal and a failed
    // comparison prints something readable.
    return item.IsObject() && item.AsObject() ? GetMember(item, "EntryID").ToString() : std::string("(nothing)");
  }
  // The X.500 address of an entry of the address book.
  std::string ExchangeAddress(const std::string& name) {
    // The name is resolved through the session's address book, so expected values follow the book
    // and need not be spelt out in the tests.
    return GetMember(addresses.ResolveRecipient(name, true), "Address").ToString();
  }
  std::int32_t MessageCount(mapi::DefaultFolder which) {
    return static_cast<std::int32_t>(store.mailbox->GetDefaultFolder(which)->ContentIds().size());
  }

  folders::test::MadeFolderSet set;
  stores::StoreFolders storeFolders{storeContext, storeClasses};
  LookupStoresFake lookupStores;
  LookupCacheFake cache;
  LookupUserFake user;
  // Wraps the session's key-field search, so lookups search the real folders while their searches
  // are counted.
  CountingKeySearch searches{keyFields};
  stores::test::RecordingBoxes shown;
  // Declared last because it is built from the members above it, which C++ initialises in the
  // order of their declaration.
  ContactLookup lookup{{folderSet, storeFolders, lookupStores, storeCache, addresses, searches, cache, user, identity,
                        objects, shown, tracer}};
};

// ----- FindContactByProperty -----

TEST_F(ContactLookupTest, AValueIsSearchedInTheFormItResolvesTo) {
  const std::string carol = ExchangeAddress("carol");
  // Were the address empty, Add would leave the contact without one and the first case would
  // compare nothing of interest.
  ASSERT_FALSE(carol.empty());
  // The full name differs from the "Carol Jones" that is searched for, so a match can come from
  // the resolved address but not from the name.
  const Variant carolContact = Add("Contacts", "Carol at work", carol);
  const Variant zed = Add("Contacts", "Zed O'Brien", "zed@elsewhere.test");
  struct Case {
    std::string property;
    std::string value;
    std::string searched;  // what the caller's variable holds afterwards
    Variant expected;
  };
  const Case cases[] = {
      // An Exchange entry: its address.
      {"Email1Address", "Carol Jones", carol, carolContact},
      // Any other entry: its display name (a one-off address is its own name).
      {"Email1Address", "zed@elsewhere.test", "zed@elsewhere.test", zed},
      // No entry: unchanged, the apostrophe kept as it was.
      {"FullName", "Zed O'Brien", "Zed O'Brien", zed},
  };
  for (const Case& c : cases) {
    // A copy for each case, because the call writes the resolved form back into the variable it is
    // given.
    std::string value = c.value;
    const Variant found = lookup.FindContactByProperty(c.property, value, "Contacts", Variant::Nothing());
    EXPECT_EQ(IdOf(found), IdOf(c.expected)) << c.value;
    EXPECT_EQ(value, c.searched) << c.value;
  }
  EXPECT_TRUE(shown.shown.empty());
}

TEST_F(ContactLookupTest, AnExchangeUsersNameFindsTheEntryOfThatName) {
  // Her FullName is the display name and her address is the X.500 one. The first search, for the
  // address in FullName, finds nothing; the second, for the name as given, finds her and puts that
  // form back in the variable.
  const Variant carol = Add("Users", "Carol Jones", ExchangeAddress("carol"));
  std::string value = "Carol Jones";
  EXPECT_EQ(IdOf(lookup.FindContactByProperty("FullName", value, "Users", Variant::Nothing())), IdOf(carol))
      << "the name resolves to an address no FullName holds; the name itself is searched then";
  EXPECT_EQ(value, "Carol Jones") << "the form that found the entry";
  // Bob is in the address book but not among the users, so both forms are searched in vain and the
  // variable keeps the address.
  std::string unknown = "Bob Builder";
  EXPECT_TRUE(lookup.FindContactByProperty("FullName", unknown, "Users", Variant::Nothing()).IsNothing());
  EXPECT_EQ(unknown, ExchangeAddress("bob")) << "nothing found: the resolved form";
}

TEST_F(ContactLookupTest, AValueWithAnApostropheIsFoundAgainWithTheSameVariable) {
  const Variant zed = Add("Contacts", "Zed O'Brien");
  std::string value = "Zed O'Brien";
  // Quoting done on the caller's variable would make the second call look for "Zed O''Brien".
  // Three calls with the same variable would show such growth.
  for (int call = 1; call <= 3; ++call) {
    EXPECT_EQ(IdOf(lookup.FindContactByProperty("FullName", value, "Contacts", Variant::Nothing())), IdOf(zed))
        << "call " << call;
    EXPECT_EQ(value, "Zed O'Brien") << "the apostrophe is not doubled again, call " << call;
  }
}

TEST_F(ContactLookupTest, NoMessageIsLeftBehindByALookup) {
  Add("Contacts", "Zed O'Brien");
  // Resolving a name must not leave a helper message in the Outbox or the Drafts. The counts taken
  // here are compared after the lookups.
  const std::int32_t outbox = MessageCount(mapi::DefaultFolder::Outbox);
  const std::int32_t drafts = MessageCount(mapi::DefaultFolder::Drafts);
  // A name the address book does not know, one it does, an address without an entry and an empty
  // text, so that each way of resolving is taken once.
  for (const char* text : {"Zed O'Brien", "Carol Jones", "nobody@elsewhere.test", ""}) {
    std::string value = text;
    lookup.FindContactByProperty("FullName", value, "Contacts", Variant::Nothing());
  }
  EXPECT_EQ(MessageCount(mapi::DefaultFolder::Outbox), outbox);
  EXPECT_EQ(MessageCount(mapi::DefaultFolder::Drafts), drafts);
}

TEST_F(ContactLookupTest, TheFolderIsTheAliasesElseTheFolderGiven) {
  const Variant zed = Add("Contacts", "Zed Folder");
  // The same name stands in two folders, so the EntryID found tells which folder was searched.
  const Variant user = Add("Users", "Zed Folder");
  std::string value = "Zed Folder";
  EXPECT_EQ(IdOf(lookup.FindContactByProperty("FullName", value, "Users", Variant::Nothing())), IdOf(user));
  // With an empty alias the folder passed as the last argument is used; in the call above the
  // alias alone chose the folder.
  EXPECT_EQ(IdOf(lookup.FindContactByProperty("FullName", value, "", folderSet.GetFolderByAlias("Contacts"))),
            IdOf(zed));
  EXPECT_TRUE(lookup.FindContactByProperty("FullName", value, "Nowhere", Variant::Nothing()).IsNothing())
      << "no folder at all";
  EXPECT_TRUE(lookup.FindContactByProperty("FullName", value, "", Variant::Nothing()).IsNothing());
  EXPECT_TRUE(shown.shown.empty()) << "no folder is no error";
}

TEST_F(ContactLookupTest, OnlyAFieldTheFolderKnowsReachesTheFilterAndTheValueIsQuoted) {
  const Variant zed = Add("Contacts", "Zed Quote");
  // A name no folder knows, one that closes the bracket and adds a condition, an empty one and one
  // with an opening bracket. Each has to end in one message and no search result.
  const std::string refused[] = {"NoSuchField", "FullName] <> '' OR [FullName", "", "Full[Name"};
  for (const std::string& property : refused) {
    // Emptied for each name, so the count of one below belongs to this name alone.
    shown.shown.clear();
    std::string value = "Zed Quote";
    EXPECT_TRUE(lookup.FindContactByProperty(property, value, "Contacts", Variant::Nothing()).IsNothing())
        << property;
    ASSERT_EQ(shown.shown.size(), 1u) << property;
    EXPECT_EQ(shown.shown[0].prompt.rfind("FindContactByProperty - ", 0), 0u) << shown.shown[0].prompt;
  }
  shown.shown.clear();
  // Pasted between single quotes this would read 'x' OR [FullName] <> '' and match Zed Quote.
  // Quoted as one text it matches no one, and that is not an error.
  std::string injected = "x' OR [FullName] <> '";
  EXPECT_TRUE(lookup.FindContactByProperty("FullName", injected, "Contacts", Variant::Nothing()).IsNothing())
      << "the value is one text, not a condition";
  EXPECT_TRUE(shown.shown.empty());
}

TEST_F(ContactLookupTest, AFirstMatchThatIsNoContactIsReported) {
  // The Subject matches, yet the item is a post. The lookup hands out contacts, so it gives
  // Nothing and says why in a box.
  Post("Price list");
  std::string value = "Price list";
  EXPECT_TRUE(lookup.FindContactByProperty("Subject", value, "Documents", Variant::Nothing()).IsNothing());
  ASSERT_EQ(shown.shown.size(), 1u);
  EXPECT_EQ(shown.shown[0].prompt.rfind("FindContactByProperty - ", 0), 0u);
}

TEST_F(ContactLookupTest, ClientObjectAnswersFindContactByPropertyAndHandsTheValueBack) {
  const Variant zed = Add("Contacts", "Zed Member", "zed@elsewhere.test");
  const Variant carol = Add("Contacts", "Carol at work", ExchangeAddress("carol"));
  ClientContactLookup members{lookup};
  HandMembers(members);
  auto object = ClientObject::Create(clientSession);
  // A named Args object and not a temporary list, since the resolved value is read back from its
  // second place after the call.
  Args args{Variant("Email1Address"), Variant("Carol Jones"), Variant("Contacts")};
  const Variant found = Target(Variant(object)).Call("FindContactByProperty", args);
  EXPECT_EQ(IdOf(found), IdOf(carol));
  EXPECT_EQ(args[1].ToString(), ExchangeAddress("carol")) << "the resolved value, by reference";
  EXPECT_EQ(IdOf(CallMember(Variant(object), "FindContactByEMailAddress",
                            {Variant("zed@elsewhere.test"), Variant("Contacts")})),
            IdOf(zed));
}

// ----- FindContactByEMailAddress -----

TEST_F(ContactLookupTest, AnAddressFindsTheContactWhoseFirstAddressItIs) {
  const Variant bob = Add("Contacts", "Bob Builder", ExchangeAddress("bob"));
  // Bob's contact keeps the X.500 form and Bobby's the Internet form. Between them they need the
  // search for the resolved address and the one for the address as given.
  const Variant bobby = Add("Contacts", "Bobby Tables", "bobby@quorvel.test");
  const Variant zed = Add("Contacts", "Zed Outside", "zed@elsewhere.test");
  struct Case {
    std::string address;
    Variant expected;
  };
  const Case cases[] = {
      {"bob@quorvel.test", bob},            // resolved to the Exchange address the contact keeps
      {ExchangeAddress("bob"), bob},        // given in that form
      {"BOBBY@quorvel.test", bobby},        // resolves to an Exchange entry; the contact keeps the given form
      {"Zed@Elsewhere.test", zed},          // no entry: the address itself, in lower case
      {"nobody@elsewhere.test", Variant::Nothing()},
      {"", Variant::Nothing()},
  };
  for (const Case& c : cases) {
    // The lookup takes the address by value as far as the cases go: c.address is const, so no
    // resolved form comes back as it does from the search by property.
    EXPECT_EQ(IdOf(lookup.FindContactByEMailAddress(c.address, "Contacts")), IdOf(c.expected)) << c.address;
  }
  EXPECT_TRUE(shown.shown.empty());
}

TEST_F(ContactLookupTest, TheUsersOwnAddressIsLookedUpAmongTheUsers) {
  // A decoy: this contact carries the very address asked for in the folder asked for, and the
  // answer must still be the entry among the users.
  Add("Contacts", "Alice as a contact", "alice@quorvel.test");
  const Variant alice = Add("Users", "Alice Example", ExchangeAddress("alice"));
  EXPECT_EQ(IdOf(lookup.FindContactByEMailAddress("alice@quorvel.test", "Contacts")), IdOf(alice));
  EXPECT_EQ(IdOf(lookup.FindContactByEMailAddress("Alice Example", "Contacts")), IdOf(alice))
      << "a name that resolves to the user's own entry";
}

TEST_F(ContactLookupTest, AnUnreadableUserAddressDoesNotSendTheLookupToTheUsers) {
  const Variant contact = Add("Contacts", "Zed Outside", "zed@elsewhere.test");
  // The user's address is read to decide whether to turn to the users' folder. When reading it
  // raises, the lookup stays with the alias it was given and shows nothing.
  user.fails = true;
  EXPECT_EQ(IdOf(lookup.FindContactByEMailAddress("zed@elsewhere.test", "Contacts")), IdOf(contact))
      << "a comparison that cannot be read counts as not equal";
}

TEST_F(ContactLookupTest, AMissingFolderIsShown) {
  EXPECT_TRUE(lookup.FindContactByEMailAddress("zed@elsewhere.test", "Nowhere").IsNothing());
  ASSERT_EQ(shown.shown.size(), 1u);
  // The search by property stays silent when its folder is missing; this one names the alias in
  // its message.
  EXPECT_EQ(shown.shown[0].prompt, "FindContactByEMailAddress - Nowhere Folder not found!");
  EXPECT_EQ(shown.shown[0].buttons, 48);
  EXPECT_EQ(shown.shown[0].title, "Quorvel");
}

TEST_F(ContactLookupTest, TheAddressCacheAnswersARepeatedLookupWithoutASearch) {
  cache.on = true;
  const Variant zed = Add("Contacts", "Zed Outside", "zed@elsewhere.test");
  EXPECT_EQ(IdOf(lookup.FindContactByEMailAddress("zed@elsewhere.test", "Contacts")), IdOf(zed)) << "a miss";
  // The cache is on but empty, so Exists is false and the folder is searched. The contact found is
  // then stored under its address.
  ASSERT_EQ(searches.values.size(), 1u);
  ASSERT_EQ(cache.rows.count("zed@elsewhere.test"), 1u) << "the item found is cached under its own address";
  EXPECT_EQ(IdOf(lookup.FindContactByEMailAddress("zed@elsewhere.test", "Contacts")), IdOf(zed)) << "a hit";
  EXPECT_EQ(searches.values.size(), 1u) << "no second folder search";
  // One entry after two lookups: the first passed the empty cache by, the second asked it and was
  // answered.
  EXPECT_EQ(cache.asked, std::vector<std::string>{"zed@elsewhere.test"});
  // Other folders than the contacts and users are never cached.
  Add("Companies", "Zed Company", "zed-co@elsewhere.test");
  // The cache is still on and holds a row, so it is the Companies alias that keeps this contact
  // out of it.
  lookup.FindContactByEMailAddress("zed-co@elsewhere.test", "Companies");
  EXPECT_EQ(cache.rows.count("zed-co@elsewhere.test"), 0u);
}

TEST_F(ContactLookupTest, WhileMissesAreHeldASearchThatFoundNothingIsMadeAgainOnlyOnceItsFolderChanged) {
  // Gives the id found and the number of folder searches made, which is how a remembered miss (0)
  // is told from a repeated search (1) when both find nothing.
  auto searchesFor = [&](const std::string& address, const std::string& alias) {
    const std::size_t before = searches.values.size();
    const Variant found = lookup.FindContactByEMailAddress(address, alias);
    return std::make_pair(IdOf(found), searches.values.size() - before);
  };
  const std::string nothing = IdOf(Variant::Nothing());
  // Not held: every miss is searched.
  EXPECT_EQ(searchesFor("nobody@elsewhere.test", "Contacts"), std::make_pair(nothing, std::size_t{1}));
  EXPECT_EQ(searchesFor("nobody@elsewhere.test", "Contacts"), std::make_pair(nothing, std::size_t{1}));
  {
    // Misses are remembered for as long as a hold is alive. Two are taken at once to show that
    // holds can overlap; both end with the block.
    const std::shared_ptr<void> held = lookup.HoldMisses();
    const std::shared_ptr<void> nested = lookup.HoldMisses();
    EXPECT_EQ(searchesFor("nobody@elsewhere.test", "Contacts"), std::make_pair(nothing, std::size_t{1}));
    EXPECT_EQ(searchesFor("NoBody@Elsewhere.test", "Contacts"), std::make_pair(nothing, std::size_t{0}))
        << "remembered, in any case";
    EXPECT_EQ(searchesFor("nobody@elsewhere.test", "Users"), std::make_pair(nothing, std::size_t{1}))
        << "another alias is another look-up";
    Add("Companies", "Nobody's Company", "nobody@elsewhere.test");
    EXPECT_EQ(searchesFor("nobody@elsewhere.test", "Contacts"), std::make_pair(nothing, std::size_t{0}))
        << "a save in another folder leaves the contacts as they were";
    const Variant nobody = Add("Contacts", "Nobody Known", "nobody@elsewhere.test");
    EXPECT_EQ(searchesFor("nobody@elsewhere.test", "Contacts"), std::make_pair(IdOf(nobody), std::size_t{1}))
        << "a contact added after the miss is found";
    EXPECT_EQ(searchesFor("other@elsewhere.test", "Contacts"), std::make_pair(nothing, std::size_t{1}));
    // The new contact has another address, yet the miss is searched again: what counts is that the
    // folder changed, not which address was added.
    Add("Contacts", "Someone Else", "someone@elsewhere.test");
    EXPECT_EQ(searchesFor("other@elsewhere.test", "Contacts"), std::make_pair(nothing, std::size_t{1}))
        << "the contacts changed: searched again";
    EXPECT_EQ(searchesFor("other@elsewhere.test", "Contacts"), std::make_pair(nothing, std::size_t{0}))
        << "and remembered again as the contacts are now";
    // The cache learns the address meanwhile: it answers, not the miss.
    cache.on = true;
    // Put in directly, so the contacts folder stays unchanged and the remembered miss is still
    // good. That the row wins shows that the cache is asked first.
    cache.rows["other@elsewhere.test"] = nobody;
    EXPECT_EQ(searchesFor("other@elsewhere.test", "Contacts"), std::make_pair(IdOf(nobody), std::size_t{0}));
    cache.rows.clear();
    cache.on = false;
    // With the cache off again the earlier miss still answers: asking the cache in between did not
    // drop it.
    EXPECT_EQ(searchesFor("other@elsewhere.test", "Contacts"), std::make_pair(nothing, std::size_t{0}));
  }
  // Let go: what was remembered is forgotten.
  EXPECT_EQ(searchesFor("other@elsewhere.test", "Contacts"), std::make_pair(nothing, std::size_t{1}));
  {
    const std::shared_ptr<void> held = lookup.HoldMisses();
    EXPECT_EQ(searchesFor("other@elsewhere.test", "Contacts"), std::make_pair(nothing, std::size_t{1}))
        << "a new hold starts with nothing remembered";
  }
  EXPECT_TRUE(shown.shown.empty());
}

TEST_F(ContactLookupTest, AUsersLookUpThatFoundNoOneIsKeptOnlyWhileAllItReadStaysAsItWas) {
  // A miss among the users is kept without a hold, but just while the session runs; the end of the
  // test checks the other state.
  objects.SessionStarted = true;
  // A number here means the cache can tell whether rows were added since a miss was kept; an empty
  // optional means it cannot.
  cache.additions = 0;
  // Carol's Internet address resolves to her X.500 address; no user carries
  // either yet. A user of another X.500 address waits for the address book
  // to give Carol that one.
  const std::string carolPath = ExchangeAddress("carol");
  ASSERT_FALSE(carolPath.empty());
  const std::string otherPath = "/o=Quorvel/ou=First Site/cn=Recipients/cn=carol.jones";
  const Variant waiting = Add("Users", "Carol Renamed", otherPath);
  // Each answer is the one a look-up that keeps nothing gives.
  auto lookUp = [&](const std::string& address) {
    const std::size_t before = searches.values.size();
    const Variant found = lookup.FindContactByEMailAddress(address, "Users");
    // A new lookup has no kept misses, so it serves as the measure for the answer. It searches
    // through keyFields directly and not through searches, which keeps its own searches out of the
    // count.
    ContactLookup fresh{{folderSet, storeFolders, lookupStores, storeCache, addresses, keyFields, cache, user,
                         identity, objects, shown, tracer}};
    EXPECT_EQ(IdOf(found), IdOf(fresh.FindContactByEMailAddress(address, "Users"))) << address;
    return std::make_pair(IdOf(found), searches.values.size() - before);
  };
  const std::string nothing = IdOf(Variant::Nothing());
  const std::size_t none = 0;
  // Carol's Internet address resolves to the X.500 path; a vain lookup searches for that path and
  // then for the address as typed, which makes two. A hit on the path ends after one.
  const std::size_t twice = 2;  // the resolved form and the address as given
  EXPECT_EQ(lookUp("carol@quorvel.test"), std::make_pair(nothing, twice));
  EXPECT_EQ(lookUp("Carol@Quorvel.test"), std::make_pair(nothing, none)) << "kept, in any case";
  // A save in the contacts folder does not touch the users' folder, so the kept miss must survive
  // it.
  Add("Contacts", "Carol at a customer", "carol@quorvel.test");
  EXPECT_EQ(lookUp("carol@quorvel.test"), std::make_pair(nothing, none)) << "a contact is no user";
  EXPECT_EQ(lookUp("carol@quorvel.test"), std::make_pair(nothing, none));

  // The users' folder changed here: the user carrying the address is found.
  const Variant carol = Add("Users", "Carol Jones", carolPath);
  EXPECT_EQ(lookUp("carol@quorvel.test"), std::make_pair(IdOf(carol), std::size_t{1}));
  // Deleting changes the users' folder just as adding does, so the next lookup has to search again
  // before a miss can be kept.
  CallMember(carol, "Delete");
  EXPECT_EQ(lookUp("carol@quorvel.test"), std::make_pair(nothing, twice)) << "deleted: searched again";
  EXPECT_EQ(lookUp("carol@quorvel.test"), std::make_pair(nothing, none));

  // The address cache learnt the address: it answers, not the kept miss.
  // While it is off its rows are not read, and switched on it is asked.
  cache.rows["carol@quorvel.test"] = waiting;
  EXPECT_EQ(lookUp("carol@quorvel.test"), std::make_pair(nothing, none)) << "the cache is off";
  cache.on = true;
  EXPECT_EQ(lookUp("carol@quorvel.test").first, IdOf(waiting)) << "switched on, with its rows";
  cache.rows.clear();
  // The rows are gone but the number went from 0 to 1, and the number is what the kept miss is
  // held against.
  cache.additions = *cache.additions + 1;
  EXPECT_EQ(lookUp("carol@quorvel.test"), std::make_pair(nothing, twice));
  // A row for another address. The number counts additions to the whole cache, so this one also
  // sends Carol's address back to the folder.
  cache.rows["/o=quorvel/other"] = waiting;
  cache.additions = *cache.additions + 1;
  EXPECT_EQ(lookUp("carol@quorvel.test"), std::make_pair(nothing, twice)) << "a row added: looked up again";
  cache.rows.clear();
  cache.on = false;
  // The number has not moved since the last lookup; the switch alone went from on to off, and that
  // is enough to look again.
  EXPECT_EQ(lookUp("carol@quorvel.test"), std::make_pair(nothing, twice)) << "switched off: looked up again";
  cache.additions.reset();
  EXPECT_EQ(lookUp("carol@quorvel.test"), std::make_pair(nothing, twice));
  EXPECT_EQ(lookUp("carol@quorvel.test"), std::make_pair(nothing, twice)) << "a cache that cannot tell: never kept";
  // Once the cache can tell again, one more search is needed before a miss is kept, and the lookup
  // after it is answered without any.
  cache.additions = 7;
  EXPECT_EQ(lookUp("carol@quorvel.test"), std::make_pair(nothing, twice));
  EXPECT_EQ(lookUp("carol@quorvel.test"), std::make_pair(nothing, none));

  // The address book changed: Carol's address now resolves to the path the
  // waiting user carries.
  mapi::AddressBook changed;
  // The book is rebuilt without Carol's entry, which is then added with another account name, so
  // the same Internet address leads to a new path.
  for (const mapi::AddressEntry& e : store.profile->Book().GlobalList()) {
    if (e.account != "carol") changed.Add(e);
  }
  changed.Add(mapi::AddressEntry::Exchange("Carol Jones", "carol.jones", "carol@quorvel.test"));
  store.profile->Book() = changed;
  // Compared in lower case, because the letters of the path may differ in case between the book
  // and the text above. The assertion makes sure that the change of the book took effect.
  ASSERT_EQ(vb::LCase(ExchangeAddress("carol@quorvel.test")), vb::LCase(otherPath));
  // The users' folder has not changed here, so finding the waiting user shows that a change of the
  // address book ends the kept miss. The new path matches in the first search.
  EXPECT_EQ(lookUp("carol@quorvel.test"), std::make_pair(IdOf(waiting), std::size_t{1}));
  CallMember(waiting, "Delete");
  EXPECT_EQ(lookUp("carol@quorvel.test"), std::make_pair(nothing, twice));
  // An entry added, which this address does not resolve to: looked up again
  // all the same (the mark is the book's, not the address's).
  store.profile->Book().Add(mapi::AddressEntry::Smtp("Dan", "dan@example.com"));
  EXPECT_EQ(lookUp("carol@quorvel.test"), std::make_pair(nothing, twice));
  EXPECT_EQ(lookUp("carol@quorvel.test"), std::make_pair(nothing, none));

  // Not kept: a look-up among the contacts, one before the session runs,
  // and an address the address book does not resolve.
  EXPECT_EQ(lookup.FindContactByEMailAddress("carol@quorvel.test", "Contacts").IsNothing(), false);
  objects.SessionStarted = false;
  // The address book has no entry for this text, so there is one form to search for and one
  // search, not two.
  EXPECT_EQ(lookUp("nobody-known").second, std::size_t{1});
  objects.SessionStarted = true;
  EXPECT_EQ(lookUp("nobody-known").second, std::size_t{1});
  // The session runs again and nothing has changed since the call before, so the search made here
  // shows that an unresolved address is not kept.
  EXPECT_EQ(lookUp("nobody-known").second, std::size_t{1}) << "unresolved: never kept";
  EXPECT_TRUE(shown.shown.empty());
}

TEST_F(ContactLookupTest, AKeptUsersMissGoesWhenAnotherConnectionCommitsToTheUsersOrTheListsFolder) {
  objects.SessionStarted = true;
  cache.additions = 0;
  // The users' folder in a store file, which another connection opens too.
  mapi::testing::TempDir dir;
  const std::string path = dir.File("users.qvstore");
  const mapi::StorePtr file = store.profile->CreateStoreFile(path);
  const mapi::FolderPtr users = file->Root()->CreateSubfolder("Users", "IPF.Contact");
  ASSERT_NE(folderSet.Get("Users"), nullptr);
  // Turns the alias to the folder in the new file; from here on, lookups among the users read that
  // store and not the mailbox.
  folderSet.Get("Users")->folder = Folder(users);
  // Opens the same file a second time. What is written through this store reaches the test's own
  // store as a commit made elsewhere.
  const mapi::StorePtr theirs = mapi::Store::Open(path);
  const std::string carolPath = ExchangeAddress("carol");
  auto searched = [&] {
    const std::size_t before = searches.values.size();
    const Variant found = lookup.FindContactByEMailAddress("carol@quorvel.test", "Users");
    return std::make_pair(found.HoldsObject(), searches.values.size() - before);
  };
  EXPECT_EQ(searched(), std::make_pair(false, std::size_t{2}));
  // Nothing changed, so the miss is kept for a folder in a store file too. The steps below rest on
  // this, as each needs a kept miss to end.
  EXPECT_EQ(searched(), std::make_pair(false, std::size_t{0}));
  // Another connection commits a user of Carol's address.
  {
    const mapi::FolderPtr theirUsers = theirs->FolderById(users->Id());
    mapi::MessagePtr m = theirUsers->CreateMessage();
    m->Set(mapi::tags::PR_MESSAGE_CLASS, mapi::PropValue::String("IPM.Contact"));
    // Written as plain MAPI properties through the other connection, with no Outlook item of this
    // client involved, so the lookup cannot learn of the user from its own saves.
    m->Set(mapi::tags::PR_SUBJECT, mapi::PropValue::String("Carol Jones"));
    m->Set(theirs->TagFromName(mapi::NamedProp::Id(mapi::psets::PSETID_Address, 0x8083), mapi::PT_STRING8, true),
           mapi::PropValue::String(carolPath));
    // Until this call the new message is not in the store; the user becomes visible to the other
    // side with the commit.
    m->SaveChanges();
  }
  EXPECT_EQ(searched(), std::make_pair(true, std::size_t{1}));
  // And deletes it again: no longer found.
  for (mapi::ObjectId id : theirs->FolderById(users->Id())->ContentIds()) {
    // A hard delete removes the message for good. The hit above must not be answered again, so
    // both forms are searched once more.
    theirs->FolderById(users->Id())->OpenMessage(id)->Delete(mapi::DeleteMode::Hard);
  }
  EXPECT_EQ(searched(), std::make_pair(false, std::size_t{2}));
  EXPECT_EQ(searched(), std::make_pair(false, std::size_t{0}));
  // The mailbox's own Contacts, whose lists the address book resolves
  // names against, changed: looked up again.
  const mapi::FolderPtr lists = store.mailbox->GetDefaultFolder(mapi::DefaultFolder::Contacts);
  // The users' folder is untouched here. A new list in the mailbox's Contacts could change what a
  // name resolves to, and that alone has to end the kept miss.
  mapi::testing::AddMessage(*lists, "Team", "IPM.DistList");
  EXPECT_EQ(searched(), std::make_pair(false, std::size_t{2}));
  EXPECT_EQ(searched(), std::make_pair(false, std::size_t{0}));
}

TEST_F(ContactLookupTest, WhileTheSessionRunsAFolderIsSortedOnItsAddressesOnce) {
  Add("Contacts", "Zed Outside", "zed@elsewhere.test");
  lookup.FindContactByEMailAddress("zed@elsewhere.test", "Contacts");
  EXPECT_TRUE(lookupStores.sorts.empty()) << "not before the session runs";
  objects.SessionStarted = true;
  lookup.FindContactByEMailAddress("zed@elsewhere.test", "Contacts");
  // A second lookup, for another address, in the folder that was just sorted. The single entry
  // counted below shows that the sort was not repeated.
  lookup.FindContactByEMailAddress("nobody@elsewhere.test", "Contacts");
  ASSERT_EQ(lookupStores.sorts.size(), 1u);
  EXPECT_EQ(lookupStores.sorts[0], (std::vector<std::string>{"Email1Address", "Email2Address", "Email3Address"}));
  // The store cache remembers the sort under a key made of the folder's EntryID and the first sort
  // field, so another folder would have a mark of its own.
  const std::string mark = "Sort " + GetMember(folderSet.GetFolderByAlias("Contacts"), "EntryID").ToString() +
                           " - Email1Address";
  EXPECT_TRUE(storeCache.Get(mark).ToBool());
}

TEST_F(ContactLookupTest, BeforeTheSessionRunsAnOnlinePublicFolderIsSearchedInItsSynchronisedCopy) {
  const Variant zed = Add("Contacts", "Zed Outside", "zed@elsewhere.test");
  const std::string onlineId = mapi::ToHex(store.online->EntryId());
  // Two hex digits make a byte, so character 42 is the first digit of byte 21 of the entry id.
  ASSERT_EQ(onlineId.at(42), '0') << "an online public folder";
  folderSet.Put("Public Contacts", Folder(store.online));
  LookupCopiesFake copies;
  // The copy is the contacts folder, which holds Zed, while he was not added to the public folder.
  // Finding him therefore means that the copy was searched.
  copies.copy = folderSet.GetFolderByAlias("Contacts");
  // Takes the fake conversions in place of storeFolders, since the copy comes from ResolveFolder.
  ContactLookup publicLookup{{folderSet, copies, lookupStores, storeCache, addresses, searches, cache, user, identity,
                              objects, shown, tracer}};
  EXPECT_EQ(IdOf(publicLookup.FindContactByEMailAddress("zed@elsewhere.test", "Public Contacts")), IdOf(zed))
      << "found in the copy";
  EXPECT_EQ(copies.resolved, 1);
  // The copy is still asked for, which brings the count to 2, but is then turned down, so Zed is
  // not found.
  lookupStores.synchronised = false;
  EXPECT_TRUE(publicLookup.FindContactByEMailAddress("zed@elsewhere.test", "Public Contacts").IsNothing())
      << "a copy never synchronised is not searched";
  objects.SessionStarted = true;
  publicLookup.FindContactByEMailAddress("zed@elsewhere.test", "Public Contacts");
  // One request from each of the two lookups before the session ran and none from the third.
  EXPECT_EQ(copies.resolved, 2) << "while the session runs the folder itself is searched";
}

// ----- IsAncestorFolder -----

TEST_F(ContactLookupTest, AFolderAboveTheFirstsFolderIsAnAncestor) {
  const Variant user = Add("Users", "Ann User");
  const Variant link = Add("Contacts to Companies", "Ann Link");
  const Variant users = folderSet.GetFolderByAlias("Users");
  const Variant system = folderSet.GetFolderByAlias("System");
  const Variant associations = folderSet.GetFolderByAlias("Associations");
  const Variant root = Folder(set.root);
  struct Case {
    const char* name;
    Variant first;
    Variant second;
    bool above;
  };
  // Above means strictly above: an item's own folder does not count, its parent does, and the
  // order of the two arguments matters. A missing first or second argument gives false and not an
  // error.
  const Case cases[] = {
      {"item and its own folder", user, users, false},
      {"item and its folder's parent", user, system, true},
      {"folder and its parent", users, system, true},
      {"parent and child", system, users, false},
      {"association and its parent", link, associations, true},
      {"across branches", link, system, false},
      {"the root is outside the set", user, root, false},
      {"nothing first", Variant::Nothing(), system, false},
      {"nothing second", user, Variant::Nothing(), false},
  };
  for (const Case& c : cases) EXPECT_EQ(lookup.IsAncestorFolder(c.first, c.second), c.above) << c.name;
  // A CDO message has no folder of the set the walk could start from.
  const Variant message = CdoMessage(GetMember(Post("Any"), "EntryID").ToString());
  EXPECT_FALSE(lookup.IsAncestorFolder(message, users));
}

// ----- FindItemsByProperty -----

TEST_F(ContactLookupTest, ItemsAreFoundByANamedPropertyOrATag) {
  // Add saves the contact first; the user property is put on afterwards, so a second save is
  // needed before a search of the folder can see it.
  auto keyed = [&](const std::string& name, const std::string& key) {
    Variant item = Add("Contacts", name);
    Variant property = CallMember(GetMember(item, "UserProperties"), "Add", {Variant("qvLookupKey"), Variant::Long(1)});
    LetMember(property, "Value", Variant(key));
    CallMember(item, "Save");
    return item;
  };
  keyed("Ann One", "K1");
  keyed("Ann Two", "K1");
  keyed("Ann Three", "K2");
  const Variant contacts = folderSet.GetFolderByAlias("Contacts");
  EXPECT_EQ(lookup.FindItemsByProperty(Variant("qvLookupKey"), Variant("K1"), contacts, true, false, false).size(), 2u);
  // Two contacts carry K1, as the line above shows, so the single result comes from the first-only
  // argument and not from the data.
  EXPECT_EQ(lookup.FindItemsByProperty(Variant("qvLookupKey"), Variant("K1"), contacts, true, true, false).size(), 1u)
      << "first only";
  EXPECT_EQ(lookup.FindItemsByProperty(Variant("qvLookupKey"), Variant("K3"), contacts, true, false, true).size(), 0u);
  EXPECT_TRUE(lookup.FindItemsByProperty(Variant("qvNeverUsed"), Variant("K1"), contacts, true, false, false).empty())
      << "a name the store never mapped";
  // The fourth argument is false here and true in the call further down: the same contact comes
  // back as a CDO message and then as an Outlook item.
  const auto messages =
      lookup.FindItemsByProperty(Variant("qvLookupKey"), Variant("K2"), contacts, false, false, false);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(TypeNameOf(messages[0]), "Message") << "a CDO message";
  const auto outlook = lookup.FindItemsByProperty(Variant("qvLookupKey"), Variant("K2"), contacts, true, false, false);
  ASSERT_EQ(outlook.size(), 1u);
  EXPECT_EQ(GetMember(outlook[0], "FullName").ToString(), "Ann Three");
  // A numeric tag, also as decimal text: PR_SUBJECT.
  const Variant post = Post("Price list");
  // The subject begins like the one searched for, so a search that took a beginning for a match
  // would give two posts.
  Post("Price list, old");
  // Both stand for the same tag: hex 0037 is 55, 55 times 65536 is 3604480, and hex 001E adds 30,
  // which gives 3604510. The text must be read as a number, not as a property name.
  for (const Variant& tag : {Variant("3604510"), Variant::Long(0x0037001E)}) {
    const auto bySubject = lookup.FindItemsByProperty(tag, Variant("Price list"), folderSet.GetFolderByAlias("Documents"),
                                                      true, false, false);
    ASSERT_EQ(bySubject.size(), 1u) << tag.ToString();
    EXPECT_EQ(IdOf(bySubject[0]), IdOf(post));
  }
  // No folder gives an empty result; nothing is raised that the caller would have to catch.
  EXPECT_TRUE(lookup.FindItemsByProperty(Variant("qvLookupKey"), Variant("K1"), Variant::Nothing(), true, false, false)
                  .empty());
}

}  // namespace
}  // namespace qv::links::test
