// Store classification on the store builder's profile: the store behind an
// object, the kinds of store, the user's default folders, cached copies and
// the owners of mailbox stores.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "addin/stores/session_reads.h"
#include "addin/stores/store_classification.h"
#include "addin/stores/test_support/store_session_fixture.h"
#include "platform/automation/progid.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/proptags.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/store.h"
#include "platform/outlook/constants.h"

namespace qv::stores {
namespace {

using runtime::test::FakeObject;

// Each test starts logged on to the builder's profile. UseFakeSession can swap the logged-on CDO
// session for one of the test's own during a test; the two ProgId overrides behind it live in the
// fixture until TearDown.
class StoreClassificationTest : public test::StoreSessionTest {
 protected:
  void SetUp() override {
    StoreSessionTest::SetUp();
    LogOn();
  }
  // Store IDs are compared as hex text, the form in which the InfoStore's ID member gives them.
  static std::string Id(const mapi::StorePtr& s) { return mapi::ToHex(s->EntryId()); }
  std::string StoreIdOf(const Variant& infoStore) { return GetMember(infoStore, "ID").ToString(); }
  // A client folder of the test's own with that store ID and no way to
  // read anything else.
  Variant StrangeFolder(const std::string& storeId) {
    // StoreID is the only readable member. EntryID and Parent raise, so an answer about this
    // folder can come only from its store, and a comparison of the folder itself fails.
    auto f = FakeObject::Make("MAPIFolder");
    f->With("StoreID", Variant(storeId));
    f->WithGetter("EntryID", [](Args&) -> Variant { Raise(err::Hresult(0x8004010A), "MAPI", "deleted"); });
    f->WithGetter("Parent", [](Args&) -> Variant { Raise(err::Hresult(0x8004010A), "MAPI", "deleted"); });
    return Variant(ObjectPtr(f));
  }
  // Logs on again to a CDO session of the test's own whose GetInfoStore
  // refuses every ID and whose InfoStores are the ones given.
  void UseFakeSession(std::vector<Variant> infoStores) {
    // The factory holds its own copy of the list, since it runs at a later logon, after this
    // function's argument has gone.
    fakeSession_ = std::make_unique<ScopedProgId>("MAPI.Session", [infoStores] {
      auto s = FakeObject::Make("Session");
      s->With("Logon", Variant()).With("Logoff", Variant()).With("MAPIOBJECT", Variant::Nothing());
      s->WithGetter("GetInfoStore", [](Args&) -> Variant { Raise(err::Hresult(0x8004010F), "CDO", "not found"); });
      s->With("InfoStores", Variant(ObjectPtr(runtime::test::MakeList("InfoStores", infoStores))));
      return ObjectPtr(s);
    });
    // The utilities are faked along with the session, with a Version and a MAPIOBJECT of Nothing,
    // so that the new logon finds both objects under the test's control.
    fakeUtils_ = std::make_unique<ScopedProgId>("Redemption.MAPIUtils", [] {
      auto u = FakeObject::Make("MAPIUtils");
      u->With("Version", Variant("4.8.0.1184")).With("MAPIOBJECT", Variant::Nothing());
      return ObjectPtr(u);
    });
    // Both ProgIds are overridden before this point, because the objects are created again at
    // logon. Without the Logoff the session from SetUp would stay in use.
    cdo->Logoff();
    LogOn();
  }
  void TearDown() override {
    // The overrides end before the base fixture takes down its own set-up. In a test that never
    // called UseFakeSession both pointers are null and the resets do nothing.
    fakeSession_.reset();
    fakeUtils_.reset();
    StoreSessionTest::TearDown();
  }
  std::unique_ptr<ScopedProgId> fakeSession_, fakeUtils_;

  // Adds a second mailbox to the same profile. The alias is what the owner's account is expected
  // to be and ownerName what the owner's name is expected to be, so the two differ on purpose.
  mapi::StorePtr BobsMailbox() {
    mapi::StoreOptions bob;
    bob.ownerName = "Bob Builder";
    bob.alias = "bob";
    return store.profile->CreateStore(mapi::StoreKind::Mailbox, bob);
  }
};

TEST_F(StoreClassificationTest, TheStoreBehindEachKindOfObject) {
  auto inbox = store.mailbox->GetDefaultFolder(mapi::DefaultFolder::Inbox);
  Variant mail = SavedItem(inbox, "In the Inbox");
  // The message is opened through CDO from the client item's EntryID and the mailbox's store ID,
  // so both rows describe one message reached by two object models.
  auto cdoMessage = CallMember(CdoSession(objects), "GetMessage", {GetMember(mail, "EntryID"), Variant(Id(store.mailbox))});
  const struct {
    const char* what;
    Variant object;
    std::string storeId;
  } cases[] = {
      {"client folder", OutlookFolder(store.online), Id(store.publicStore)},
      {"client item", mail, Id(store.mailbox)},
      {"CDO message", cdoMessage, Id(store.mailbox)},
      {"CDO folder", CdoFolder(store.fileRoot), Id(store.file)},
      {"CDO info store", InfoStoreOf(store.file), Id(store.file)},
      {"Redemption folder", [&] {
         // The wrapper is given a client folder as its Item; the store expected is that of the
         // wrapped folder.
         Variant w(CreateObject("Redemption.MAPIFolder"));
         LetMember(w, "Item", OutlookFolder(store.root));
         return w;
       }(), Id(store.publicStore)},
  };
  for (const auto& c : cases) {
    Variant found = classes.GetInfoStoreFromObject(c.object);
    // The type is asserted first, because with Nothing found the next line would have no ID to
    // read.
    ASSERT_EQ(TypeNameOf(found), "InfoStore") << c.what;
    EXPECT_EQ(StoreIdOf(found), c.storeId) << c.what;
  }
  EXPECT_TRUE(classes.GetInfoStoreFromObject(Variant::Nothing()).IsNothing());
  EXPECT_TRUE(classes.GetInfoStoreFromObject(StrangeFolder("00FF")).IsNothing()) << "no store has that ID";
  // An object with no members at all gives Nothing rather than an error.
  EXPECT_TRUE(classes.GetInfoStoreFromObject(Variant(ObjectPtr(FakeObject::Make("Thing")))).IsNothing());

  EXPECT_EQ(StoreIdOf(classes.GetInfoStoreFromID(Id(store.publicStore))), Id(store.publicStore));
  EXPECT_TRUE(classes.GetInfoStoreFromID("00FF").IsNothing());
  EXPECT_EQ(StoreIdOf(classes.GetCurrentUserStore()), Id(store.mailbox));
  EXPECT_TRUE(classes.GetQuorvelStore().IsNothing()) << "no root yet";
  // The answer follows the general object's QuorvelFolder at each call: the same call gave Nothing
  // one line earlier, before a root was set.
  general->With("QuorvelFolder", OutlookFolder(store.root));
  EXPECT_EQ(StoreIdOf(classes.GetQuorvelStore()), Id(store.publicStore));
}

TEST_F(StoreClassificationTest, StoresAskedForByIdInTurnsAreEachFoundWhileTheProfileHasThem) {
  // The decoding kept from one asking to the next follows the ID asked for,
  // and the profile's stores are looked at every time.
  auto bob = BobsMailbox();
  // The order matters: the public store comes back after another ID was asked for, and Bob's is
  // asked for twice running. A decoding kept for the wrong ID would show in the first case, one
  // spoilt by reuse in the second.
  for (const auto& s : {store.publicStore, store.mailbox, store.publicStore, bob, bob, store.file}) {
    EXPECT_EQ(StoreIdOf(classes.GetInfoStoreFromID(Id(s))), Id(s));
  }
  // Bob's ID is made the last one asked for, so the call after DetachStore meets a decoding
  // already kept for that very ID and must still find no store.
  EXPECT_EQ(StoreIdOf(classes.GetInfoStoreFromID(Id(bob))), Id(bob));
  store.profile->DetachStore(*bob);
  EXPECT_TRUE(classes.GetInfoStoreFromID(Id(bob)).IsNothing()) << "a store the profile no longer has";
}

TEST_F(StoreClassificationTest, AStoreTheSessionCannotOpenByIdIsFoundAmongItsStores) {
  auto wanted = FakeObject::Make("InfoStore");
  wanted->With("ID", Variant("00AB12"));
  auto other = FakeObject::Make("InfoStore");
  other->With("ID", Variant("00CD34"));
  // The wanted store is second in the list, so the search has to pass a store that does not match.
  // GetInfoStore raises for every ID here, which leaves the list as the only way to it.
  UseFakeSession({Variant(ObjectPtr(other)), Variant(ObjectPtr(wanted))});
  EXPECT_EQ(classes.GetInfoStoreFromID("00AB12").AsObject(), ObjectPtr(wanted));
  EXPECT_EQ(classes.GetInfoStoreFromObject(StrangeFolder("00AB12")).AsObject(), ObjectPtr(wanted));
  // The same bytes in lower-case hex do not match: the IDs are compared as text, case included.
  EXPECT_TRUE(classes.GetInfoStoreFromID("00ab12").IsNothing()) << "exactly";
}

TEST_F(StoreClassificationTest, KindsOfStore) {
  mapi::StoreOptions archiveOptions;
  archiveOptions.rootName = "Archive";
  // This file's root is called "Archive", so the root's name alone cannot show that it is a
  // personal folders file.
  auto archive = store.profile->AddStore(mapi::Store::Create(":memory:", mapi::StoreKind::PersonalFile, archiveOptions));
  const struct {
    const char* what;
    Variant object;
    bool pst, mailbox, isPublic;
  } cases[] = {
      {"mailbox folder", OutlookFolder(store.mailbox->GetDefaultFolder(mapi::DefaultFolder::Contacts)), false, true,
       false},
      {"mailbox item", SavedItem(store.mailbox->GetDefaultFolder(mapi::DefaultFolder::Inbox), "x"), false, true, false},
      {"mailbox info store", InfoStoreOf(store.mailbox), false, true, false},
      {"public folder", OutlookFolder(store.root), false, false, true},
      {"public CDO folder", CdoFolder(store.online), false, false, true},
      {"cached copy", OutlookFolder(store.cachedCopy), false, false, true},
      {"personal folders file", OutlookFolder(store.fileRoot), true, false, false},
      {"file whose root has another name", OutlookFolder(archive->Root()), true, false, false},
  };
  // All three questions are put to every object, and each row has exactly one True, so an object
  // claimed by two kinds or by none fails.
  for (const auto& c : cases) {
    EXPECT_EQ(classes.IsPSTstore(c.object), c.pst) << c.what;
    EXPECT_EQ(classes.IsMailboxStore(c.object), c.mailbox) << c.what;
    EXPECT_EQ(classes.IsPublicStore(c.object), c.isPublic) << c.what;
  }
  EXPECT_FALSE(classes.IsPSTstore(Variant::Nothing()));
  EXPECT_FALSE(classes.IsMailboxStore(Variant::Nothing()));
  EXPECT_FALSE(classes.IsPublicStore(Variant::Nothing()));
  // Neither the kinds above nor the three questions about Nothing may leave a line in the error
  // log.
  EXPECT_TRUE(ErrorLogLines().empty());
}

TEST_F(StoreClassificationTest, TheRootIdsLengthTellsAFileWhoseRootHasAnotherName) {
  // The limit is 48 hex digits, which is 24 bytes: 48 still counts as a personal folders file, 49
  // and 92 do not. Length 0 guards the lower end, as an empty ID would otherwise pass as a short
  // one.
  const std::size_t lengths[] = {48U, 49U, 92U, 0U};
  std::vector<Variant> stores;
  for (std::size_t length : lengths) {
    auto root = FakeObject::Make("Folder");
    root->With("Name", Variant("Archive")).With("ID", Variant(std::string(length, 'A')));
    auto fake = FakeObject::Make("InfoStore");
    // Each store has an ID of its own, such as 00AA48 or 00AA92, so no two of them can be taken
    // for the same store.
    fake->With("ID", Variant("00AA" + std::to_string(length))).With("RootFolder", Variant(ObjectPtr(root)));
    stores.push_back(Variant(ObjectPtr(fake)));
  }
  UseFakeSession(stores);
  for (std::size_t i = 0; i < stores.size(); ++i) {
    EXPECT_EQ(classes.IsPSTstore(stores[i]), lengths[i] > 0 && lengths[i] <= 48) << lengths[i];
  }
}

TEST_F(StoreClassificationTest, AStoreThatCannotBeReadIsNoPersonalFileNorMailbox) {
  // Mended: these answered True when their own reading failed.
  EXPECT_FALSE(classes.IsPSTstore(StrangeFolder("00FF")));
  EXPECT_FALSE(classes.IsMailboxStore(StrangeFolder("00FF")));
  // This store can be found, since its ID reads, but its root folder, fields and provider name all
  // raise. It takes the failure one step further than the folders above, for which no store is
  // found.
  auto unreadable = FakeObject::Make("InfoStore");
  unreadable->With("ID", Variant("00EE"));
  unreadable->WithGetter("RootFolder", [](Args&) -> Variant { Raise(err::Hresult(0x80040111), "MAPI", "no logon"); });
  unreadable->WithGetter("Fields", [](Args&) -> Variant { Raise(err::Hresult(0x80040111), "MAPI", "no logon"); });
  unreadable->WithGetter("ProviderName", [](Args&) -> Variant { Raise(err::Hresult(0x80040111), "MAPI", "no logon"); });
  UseFakeSession({Variant(ObjectPtr(unreadable))});
  EXPECT_FALSE(classes.IsPSTstore(Variant(ObjectPtr(unreadable))));
  EXPECT_FALSE(classes.IsMailboxStore(Variant(ObjectPtr(unreadable))));
  EXPECT_FALSE(cache.Contains("IsMailBoxStore - 00EE")) << "a failure is not kept as an answer";

  // One line is expected per question, in the order asked. The first two were logged before
  // UseFakeSession logged on again, so the log carries on across the new logon.
  auto lines = ErrorLogLines();
  ASSERT_EQ(lines.size(), 4U);
  EXPECT_NE(lines[0].find("IsPSTstore - no store found for the MAPIFolder"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("IsMailboxStore - no store found for the MAPIFolder"), std::string::npos) << lines[1];
  EXPECT_NE(lines[2].find("IsPSTstore - the name of the store's root folder cannot be read: no logon"),
            std::string::npos)
      << lines[2];
  EXPECT_NE(lines[3].find("IsMailboxStore - the store's provider cannot be read: no logon"), std::string::npos)
      << lines[3];
}

TEST_F(StoreClassificationTest, MailboxAnswersAreKeptUnlessTheSystemLivesInAPersonalFile) {
  Variant contacts = OutlookFolder(store.mailbox->GetDefaultFolder(mapi::DefaultFolder::Contacts));
  // The key ends in the store's ID, so the answer belongs to the store and is shared by every
  // object in it.
  const std::string key = std::string(kMailboxStoreKey) + Id(store.mailbox);
  EXPECT_TRUE(classes.IsMailboxStore(contacts));
  ASSERT_TRUE(cache.Contains(key));
  EXPECT_TRUE(cache.Get(key).ToBool());
  // A wrong answer is planted on purpose: only a False here proves that the cache was used, as
  // reading the mailbox would give True.
  cache.Set(key, Variant(false));
  EXPECT_FALSE(classes.IsMailboxStore(contacts)) << "the kept answer, the owner is not read again";
  // The info store leads to the same key as the folder and so gets the same planted answer.
  EXPECT_FALSE(classes.IsMailboxStore(InfoStoreOf(store.mailbox)));

  // With this SetupAs the planted False is passed over. The fresh True replaces it in the cache,
  // and a second planted False is passed over as well.
  general->With("SetupAs", Variant("PST-Online"));
  EXPECT_TRUE(classes.IsMailboxStore(contacts)) << "read again";
  EXPECT_TRUE(cache.Get(key).ToBool()) << "and written";
  cache.Set(key, Variant(false));
  EXPECT_TRUE(classes.IsMailboxStore(contacts)) << "never read back in a PST location";
}

TEST_F(StoreClassificationTest, PublicStoreAnswersAreKeptButTheCalendarsStoreIsNeverPublic) {
  Variant root = OutlookFolder(store.root);
  EXPECT_TRUE(classes.IsPublicStore(root));
  EXPECT_TRUE(cache.Get(std::string(kPublicStoreKey) + Id(store.publicStore)).ToBool());
  // As with mailboxes, an answer known to be wrong is planted to tell a kept answer from a fresh
  // reading.
  cache.Set(std::string(kPublicStoreKey) + Id(store.publicStore), Variant(false));
  EXPECT_FALSE(classes.IsPublicStore(root)) << "the kept answer";

  // The planted True would make the mailbox public if the cache were asked first. The False
  // expected shows that the check against the Calendar's store takes precedence.
  cache.Set(std::string(kPublicStoreKey) + Id(store.mailbox), Variant(true));
  EXPECT_FALSE(classes.IsPublicStore(DefaultFolder(outlook::olFolderInbox)))
      << "the store of the user's Calendar, whatever was kept";
}

TEST_F(StoreClassificationTest, TheCalendarsStoreIsTheDefaultStoreOfTheMomentEvenWhereTheAnswerIsKept) {
  // A store file whose root is named as a public store's, without default
  // folders of its own.
  mapi::StoreOptions bare;
  // The public root name is what makes this file answer True below, though it is a personal
  // folders file by kind.
  bare.rootName = kPublicStoreRoot;
  bare.defaultFolders = false;
  auto bareStore = store.profile->AddStore(mapi::Store::Create(":memory:", mapi::StoreKind::PersonalFile, bare));
  const Variant bareRoot = OutlookFolder(bareStore->Root());
  const Variant fileRoot = OutlookFolder(store.fileRoot);
  // With True planted for the store file, only the check against the Calendar's store can turn its
  // answer to False.
  cache.Set(std::string(kPublicStoreKey) + Id(store.file), Variant(true));
  // A precondition of the test: the store file must have a Calendar, or detaching the mailbox
  // would not change its answer.
  ASSERT_NO_THROW(store.file->GetDefaultFolder(mapi::DefaultFolder::Calendar));

  EXPECT_TRUE(classes.IsPublicStore(bareRoot));
  EXPECT_TRUE(classes.IsPublicStore(fileRoot)) << "the Calendar lies in the mailbox";
  // The two stores are detached one after the other, so the default store moves from the mailbox
  // to the store file and then to the bare one. Each answer must follow the default store at that
  // moment, not the one at logon.
  store.profile->DetachStore(*store.mailbox);
  EXPECT_FALSE(classes.IsPublicStore(fileRoot)) << "the store file became the default store, with its Calendar";
  EXPECT_TRUE(classes.IsPublicStore(bareRoot));
  store.profile->DetachStore(*store.file);
  EXPECT_TRUE(classes.IsPublicStore(bareRoot)) << "the default store now, but without a Calendar";
  EXPECT_TRUE(ErrorLogLines().empty());
}

TEST_F(StoreClassificationTest, FoldersAmongTheUsersDefaultFolders) {
  auto inbox = store.mailbox->GetDefaultFolder(mapi::DefaultFolder::Inbox);
  // The message in Old lies two folders under the Inbox, so a match on any ancestor instead of the
  // direct parent would wrongly give True.
  auto deeper = inbox->CreateSubfolder("Projects", "IPF.Note")->CreateSubfolder("Old", "IPF.Note");
  Variant inInbox = SavedItem(inbox, "Direct");
  Variant below = SavedItem(deeper, "Two levels down");
  EXPECT_TRUE(classes.IsPersonalFolder(inInbox, outlook::olFolderInbox));
  EXPECT_FALSE(classes.IsPersonalFolder(inInbox, outlook::olFolderCalendar));
  EXPECT_FALSE(classes.IsPersonalFolder(below, outlook::olFolderInbox));
  EXPECT_FALSE(classes.IsPersonalFolder(SavedItem(store.root, "Public"), outlook::olFolderInbox));
  EXPECT_FALSE(classes.IsPersonalFolder(Variant::Nothing(), outlook::olFolderInbox));

  // In another user's mailbox of the profile: that owner's default folders.
  auto bob = BobsMailbox();
  auto bobsTasks = bob->GetDefaultFolder(mapi::DefaultFolder::Tasks);
  Variant task = SavedItem(bobsTasks, "Bob's task", "IPM.Task");
  // The subfolder has the task folder class, yet its items do not count: the folder must be the
  // default Tasks folder itself, not just one of its type.
  Variant subTask = SavedItem(bobsTasks->CreateSubfolder("Later", "IPF.Task"), "Later", "IPM.Task");
  EXPECT_TRUE(classes.IsPersonalFolder(task, outlook::olFolderTasks));
  EXPECT_FALSE(classes.IsPersonalFolder(task, outlook::olFolderCalendar));
  EXPECT_FALSE(classes.IsPersonalFolder(subTask, outlook::olFolderTasks));
  EXPECT_TRUE(ErrorLogLines().empty());
}

TEST_F(StoreClassificationTest, AFolderThatCannotBeComparedIsNoDefaultFolder) {
  // Mended: a comparison that failed answered True.
  auto bob = BobsMailbox();
  // With no owner resolved, the folder is held against default folders one by one. Its EntryID
  // raises each time, and every failed comparison logs a line and moves on to the next.
  neighbours.resolve = [](const std::string&, bool) { return Variant::Nothing(); };
  EXPECT_FALSE(classes.IsPersonalFolder(StrangeFolder(Id(bob)), outlook::olFolderTasks));
  auto lines = ErrorLogLines();
  ASSERT_EQ(lines.size(), 8U) << "each default folder it could not be compared with";
  EXPECT_NE(lines[0].find("IsPersonalFolder - the folder cannot be compared with default folder 9"), std::string::npos)
      << lines[0];

  // The fixture's own resolving is back, so Bob is found as the owner and a single comparison with
  // his default folder fails. The log is cumulative: eight lines from before plus this one, at
  // index 8.
  neighbours.resolve = nullptr;
  EXPECT_FALSE(classes.IsPersonalFolder(StrangeFolder(Id(bob)), outlook::olFolderTasks));
  lines = ErrorLogLines();
  ASSERT_EQ(lines.size(), 9U);
  EXPECT_NE(lines[8].find("IsPersonalFolder - the folder cannot be compared with the owner's default folder"),
            std::string::npos)
      << lines[8];
}

// The rows fix these rules: the last cn= gives the alias, the marker is matched in either case, a
// slash ends the alias, and an empty address gives an empty alias. BOB keeps its capitals while
// Servers comes back as servers, so the case is not treated alike in all rows.
TEST_F(StoreClassificationTest, OwnerAliasesFromX500Addresses) {
  const struct {
    const char* decoded;
    const char* alias;
  } cases[] = {
      {"/o=Quorvel/ou=First Site/cn=Recipients/cn=alice", "alice"},
      {"/O=QUORVEL/OU=SITE/CN=RECIPIENTS/CN=BOB", "BOB"},
      {"/o=Quorvel/ou=First Site/cn=Configuration/cn=Servers", "servers"},
      {"/o=Org/cn=Recipients/cn=jo@quorvel.test/x", "jo@quorvel.test"},
      {"/o=Org/ou=Site/cn=Recipients/cn=carol/cn=extra", "extra"},
      {"", ""},
  };
  for (const auto& c : cases) {
    neighbours.decode = [&](const std::string&) { return std::string(c.decoded); };
    EXPECT_EQ(classes.GetStoreOwnerAlias("00"), c.alias) << c.decoded;
  }
  neighbours.decode = nullptr;
  EXPECT_EQ(classes.GetStoreOwnerAlias(Id(store.mailbox)), "alice") << "the mailbox's own store ID";
  EXPECT_EQ(classes.GetStoreOwnerAlias(Id(store.publicStore)), "servers");
}

TEST_F(StoreClassificationTest, OwnersOfStores) {
  auto bob = BobsMailbox();
  EXPECT_EQ(classes.GetStoreOwnerAccount(Id(store.mailbox)), "alice");
  EXPECT_EQ(classes.GetStoreOwnerName(Id(store.mailbox)).ToString(), "Alice Example");
  EXPECT_EQ(classes.GetStoreOwnerAccount(Id(bob)), "bob");
  EXPECT_EQ(classes.GetStoreOwnerName(Id(bob)).ToString(), "Bob Builder");
  // The public store does yield an alias, servers, but no address entry belongs to it. The account
  // is then an empty string and the name an Empty value.
  EXPECT_EQ(classes.GetStoreOwnerAccount(Id(store.publicStore)), "") << "nobody is called servers";
  EXPECT_TRUE(classes.GetStoreOwnerName(Id(store.publicStore)).IsEmpty());
  // Mended: a personal folders file is told by its path's ending.
  EXPECT_EQ(classes.GetStoreOwnerAccount(Id(store.file)), "Quorvel.pst");
  // The ending is matched without regard to case, and the file's name after the last backslash is
  // given back with its capitals kept.
  neighbours.decode = [](const std::string&) { return std::string("C:\\Mail\\Archive.PST"); };
  EXPECT_EQ(classes.GetStoreOwnerAccount("00"), "Archive.PST");
  // This path contains .pst but does not end in it, so a search for the text anywhere in the path
  // would go wrong here.
  neighbours.decode = [](const std::string&) { return std::string("/home/alice/archive.pst.bak"); };
  EXPECT_EQ(classes.GetStoreOwnerAccount("00"), "") << "not a .pst path; resolves to nobody";
}

TEST_F(StoreClassificationTest, AnAliasThatDoesNotResolveIsLookedUpInTheGlobalList) {
  // Resolving fails for the whole test, so each entry found below must come from the global list.
  neighbours.resolve = [](const std::string&, bool) { return Variant::Nothing(); };
  Variant entry = classes.GetStoreOwnerAddressEntry(Id(store.mailbox));
  ASSERT_EQ(TypeNameOf(entry), "AddressEntry");
  EXPECT_EQ(GetMember(entry, "Name").ToString(), "Alice Example");
  neighbours.decode = [](const std::string&) { return std::string("/o=Quorvel/ou=First Site/cn=Recipients/cn=CAROL"); };
  EXPECT_EQ(GetMember(classes.GetStoreOwnerAddressEntry("00"), "Name").ToString(), "Carol Jones")
      << "the account compared without regard to case";
  // An alias missing from both the resolver and the list gives Nothing, not an error.
  neighbours.decode = [](const std::string&) { return std::string("/o=Quorvel/ou=First Site/cn=Recipients/cn=nobody"); };
  EXPECT_TRUE(classes.GetStoreOwnerAddressEntry("00").IsNothing());
}

TEST_F(StoreClassificationTest, SynchronisedCachedCopies) {
  Variant copy = OutlookFolder(store.cachedCopy);
  const std::string copyId = GetMember(copy, "EntryID").ToString();
  // The digit at index 42 is what marks a cached copy in this test. It is asserted first because
  // the edits of the ID below rely on it.
  ASSERT_EQ(copyId[42], '8');
  EXPECT_FALSE(classes.IsFolderSynchronized(copy)) << "never synchronised";
  EXPECT_FALSE(classes.IsFolderSynchronized(Variant(copyId)));
  EXPECT_TRUE(classes.IsCachedPublicFolder(copy));

  std::string notCached = copyId;
  // Only the marker changes. Without the 8 the ID is not taken for a cached copy and counts as
  // synchronised, though no folder has this ID.
  notCached[42] = '1';
  EXPECT_TRUE(classes.IsFolderSynchronized(Variant(notCached))) << "not opened at all";
  EXPECT_TRUE(classes.IsFolderSynchronized(OutlookFolder(store.online)));
  EXPECT_FALSE(classes.IsCachedPublicFolder(OutlookFolder(store.online)));
  EXPECT_FALSE(classes.IsFolderSynchronized(Variant("")));
  std::string missing = copyId;
  // The third digit from the end is changed and the marker left alone, so the ID still reads as a
  // cached copy but leads to no folder.
  missing[missing.size() - 3] = '7';
  EXPECT_FALSE(classes.IsFolderSynchronized(Variant(missing))) << "a copy that does not open";

  Variant field = CallMember(CdoFolder(store.cachedCopy), "Fields", {Variant::Long(mapi::tags::PR_ENTRYID)});
  EXPECT_FALSE(classes.IsFolderSynchronized(field)) << "its EntryID as a CDO field";

  // Date serials count days, so the copy is now modified one day after its creation. Until here it
  // counted as never synchronised.
  auto modified = mapi::PropValue::Systime(Date{store.cachedCopy->Get(mapi::tags::PR_CREATION_TIME)->Time().serial + 1.0});
  store.cachedCopy->Set(mapi::tags::PR_LAST_MODIFICATION_TIME, modified);
  EXPECT_TRUE(classes.IsFolderSynchronized(copy)) << "written since it was made";
  // The field was fetched before the change but holds only the EntryID, so the times are read from
  // the copy at each call.
  EXPECT_TRUE(classes.IsFolderSynchronized(field));
}

TEST_F(StoreClassificationTest, CachedCopyFormOnlyInThePublicStore) {
  // A mailbox folder whatever its EntryID reads.
  auto f = FakeObject::Make("MAPIFolder");
  // The ID carries the marker 8 at index 42, so only the StoreID, which is the mailbox's, can make
  // the answer False.
  std::string id(92, '0');
  id[42] = '8';
  f->With("StoreID", Variant(Id(store.mailbox))).With("EntryID", Variant(id));
  EXPECT_FALSE(classes.IsCachedPublicFolder(Variant(ObjectPtr(f))));
  EXPECT_FALSE(classes.IsCachedPublicFolder(Variant::Nothing()));
}

TEST_F(StoreClassificationTest, OnlyAMailboxStoreOfTheProfileIsOpenedByAnEditableId) {
  auto bob = BobsMailbox();
  EXPECT_EQ(StoreIdOf(classes.MailboxStoreOfProfile(Id(store.mailbox))), Id(store.mailbox));
  EXPECT_EQ(StoreIdOf(classes.MailboxStoreOfProfile(Id(bob))), Id(bob));
  // Two stores the profile does have but of the wrong kind, an unknown ID, an empty one and text
  // that is no hex must all raise the same error.
  for (const std::string& refused : {Id(store.publicStore), Id(store.file), std::string("00FF"), std::string(),
                                     std::string("not hex at all")}) {
    try {
      classes.MailboxStoreOfProfile(refused);
      // Reached only when nothing was raised. It records the failure with the ID and lets the loop
      // go on to the remaining ones.
      ADD_FAILURE() << refused;
    } catch (const AutomationError& e) {
      EXPECT_EQ(e.Number(), err::InvalidCall);
      EXPECT_NE(e.Description().find("is not a mailbox store of this profile"), std::string::npos);
    }
  }
}

// Calendar, 9 in the client, is 0 in CDO, so 0 is a valid answer and a number without a
// counterpart gives -1 instead.
TEST(CdoDefaultFolders, TheClientsNumbersInCdosNumbering) {
  const struct {
    std::int32_t outlook, cdo;
  } cases[] = {{3, 4}, {4, 2}, {5, 3}, {6, 1}, {9, 0}, {10, 5}, {11, 6}, {12, 7}, {13, 8}, {16, -1}, {18, -1}, {0, -1}};
  for (const auto& c : cases) EXPECT_EQ(CdoDefaultFolderNumber(c.outlook), c.cdo) << c.outlook;
}

}  // namespace
}  // namespace qv::stores
