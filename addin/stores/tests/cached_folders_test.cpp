// Folder resolution for cached public folders, by client version,
// connection mode and the copy's synchronisation, and the online public
// folder a cached copy stands for.
#include <gtest/gtest.h>

#include <string>

#include "addin/stores/cached_folders.h"
#include "addin/stores/store_folders.h"
#include "addin/stores/test_support/store_session_fixture.h"
#include "platform/automation/try.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/proptags.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/store.h"

namespace qv::stores {
namespace {

using runtime::test::FakeObject;

// Logs on and makes the public store's root the QuorvelFolder, so that a test only has to choose
// the client version, the connection mode and whether the cached copy was synchronised.
class CachedFoldersTest : public test::StoreSessionTest {
 protected:
  void SetUp() override {
    StoreSessionTest::SetUp();
    LogOn();
    general->With("QuorvelFolder", OutlookFolder(store.root));
  }
  static std::string Id(const mapi::FolderPtr& f) { return mapi::ToHex(f->EntryId()); }
  // A copy passes for synchronised when it was modified after it was created. Date serials count
  // days, so the 1.0 puts the change one day after the creation.
  static void Synchronise(const mapi::FolderPtr& copy) {
    auto created = copy->Get(mapi::tags::PR_CREATION_TIME)->Time();
    copy->Set(mapi::tags::PR_LAST_MODIFICATION_TIME, mapi::PropValue::Systime(Date{created.serial + 1.0}));
  }
  // The client is replaced, so folder objects wrapped earlier belong to the previous one. Every
  // mode but olOnline also sets the profile offline, the connected cached modes included.
  void Mode(const std::string& version, int mode, const std::string& setupAs) {
    StartClient(version);
    store.profile->SetConnectionMode(mode);
    store.profile->SetOffline(mode != mapi::olOnline);
    general->With("SetupAs", Variant(setupAs));
  }
  // An error while resolving or reading the id becomes "?", which equals no entry id, so the
  // expectation fails with a readable value instead of an exception.
  std::string Resolved(const Variant& folder) {
    return ValueOr([&] { return GetMember(cached.ResolveFolder(folder), "EntryID").ToString(); }, std::string("?"));
  }

  // Must stay declared before `cached`, which refers to a part of it; members are initialised in
  // the order of declaration.
  StoreFolders folders{context, classes};
  CachedFolders& cached = folders.cached;
};

// The id has 92 characters: 42 A, one digit, 46 B and three digits. Character 43 turns from 0 to
// 8, and the candidate number goes into character 90, so 7 makes the ending "700" and 0 leaves
// "000".
TEST(CachedCopyIds, CharacterFortyThreeAndTheLastThree) {
  const std::string online = std::string(42, 'A') + "0" + std::string(46, 'B') + "000";
  EXPECT_EQ(CachedCopyId(online, 0), std::string(42, 'A') + "8" + std::string(46, 'B') + "000");
  EXPECT_EQ(CachedCopyId(online, 7), std::string(42, 'A') + "8" + std::string(46, 'B') + "700");
  // An id too short to have those positions gives no candidate at all.
  EXPECT_EQ(CachedCopyId("00AB", 1), "");
}

TEST_F(CachedFoldersTest, ByVersionConnectionModeAndSynchronisation) {
  const bool online = false, copy = true;
  const struct {
    const char* version;
    int mode;
    const char* setupAs;
    bool synchronised;
    bool toCopy;
  } cases[] = {
      {"11.0", mapi::olOnline, "Exch-Online", true, online},
      {"11.0", mapi::olCachedConnectedFull, "Exch-Online", true, copy},
      {"11.0", mapi::olCachedConnectedFull, "Exch-Online", false, online},
      {"11.0", mapi::olCachedDisconnected, "Exch-Offline", true, copy},
      {"11.0", mapi::olCachedDisconnected, "Exch-Offline", false, online},
      {"12.0", mapi::olCachedConnectedHeaders, "Exch-Online", true, copy},
      {"10.0", mapi::olOnline, "Exch-Online", true, online},
      {"10.0", mapi::olOffline, "Exch-Offline", true, copy},
      {"10.0", mapi::olOffline, "Exch-Offline", false, online},
      {"9.0", mapi::olOffline, "Exch-Offline", true, copy},
      {"9.0", mapi::olOnline, "Exch-Online", true, online},
  };
  // Each case runs SetUp and TearDown itself, inside the pair the test framework runs, so that a
  // copy synchronised in one case is not still synchronised in the next. TearDown therefore has to
  // stand being called twice in a row.
  for (const auto& c : cases) {
    SetUp();
    general->With("QuorvelFolder", OutlookFolder(store.root));
    if (c.synchronised) Synchronise(store.cachedCopy);
    Mode(c.version, c.mode, c.setupAs);
    const std::string copyId = Id(store.cachedCopy);
    // Candidate 0 would end in "000" and candidate 1 ends in "100". The fixture's copy being the
    // latter, the cases that expect it pass only if the search goes on after the first candidate
    // fails.
    ASSERT_EQ(copyId.substr(copyId.size() - 3), "100") << "the second candidate";
    EXPECT_EQ(Resolved(OutlookFolder(store.online)), c.toCopy ? copyId : Id(store.online))
        << c.version << " mode " << c.mode << (c.synchronised ? " synchronised" : " never synchronised");
    TearDown();
  }
}

TEST_F(CachedFoldersTest, FoldersOutsideThePublicStoreComeBackAsTheyAre) {
  // With a synchronised copy at hand, a folder that comes back unchanged does so because of its
  // own store, not for want of a copy.
  Synchronise(store.cachedCopy);
  auto inbox = store.mailbox->GetDefaultFolder(mapi::DefaultFolder::Inbox);
  for (int mode : {mapi::olOnline, mapi::olCachedConnectedFull, mapi::olCachedDisconnected}) {
    Mode("11.0", mode, "Exch-Online");
    EXPECT_EQ(Resolved(OutlookFolder(inbox)), Id(inbox)) << mode;
    EXPECT_EQ(Resolved(OutlookFolder(store.fileRoot)), Id(store.fileRoot)) << mode;
  }
  EXPECT_TRUE(cached.ResolveFolder(Variant::Nothing()).IsNothing());
}

// A bare id carries no store, so it is looked up in the store of the QuorvelFolder. The inbox's id
// is valid but belongs to the mailbox, and gives Nothing just as the meaningless "00FF" does.
TEST_F(CachedFoldersTest, AnEntryIdOpensInTheRootsStore) {
  Synchronise(store.cachedCopy);
  Mode("11.0", mapi::olCachedConnectedFull, "Exch-Online");
  EXPECT_EQ(Resolved(Variant(Id(store.online))), Id(store.cachedCopy));
  EXPECT_EQ(Resolved(Variant(Id(store.root))), Id(store.root)) << "no copy of the root";
  EXPECT_TRUE(cached.ResolveFolder(Variant(Id(store.mailbox->GetDefaultFolder(mapi::DefaultFolder::Inbox)))).IsNothing())
      << "not in the root's store";
  EXPECT_TRUE(cached.ResolveFolder(Variant("00FF")).IsNothing());
}

TEST_F(CachedFoldersTest, ACdoFolderComesBackAsItsCopyOrAsItself) {
  Mode("11.0", mapi::olCachedConnectedFull, "Exch-Online");
  Variant cdoFolder = CdoFolder(store.online);
  // Compares the object itself, not its id: without a usable copy the caller gets back the very
  // CDO folder it passed in. After the synchronisation the same argument yields the copy.
  EXPECT_EQ(cached.ResolveFolder(cdoFolder).AsObject(), cdoFolder.AsObject()) << "never synchronised";
  Synchronise(store.cachedCopy);
  EXPECT_EQ(Resolved(cdoFolder), Id(store.cachedCopy)) << "as the client's folder";
}

TEST_F(CachedFoldersTest, TheOnlineFolderACopyStandsFor) {
  Variant copy = OutlookFolder(store.cachedCopy);
  EXPECT_EQ(GetMember(cached.GetPublicFolder(copy), "EntryID").ToString(), Id(store.online));
  EXPECT_EQ(GetMember(cached.GetPublicFolder(OutlookFolder(store.online)), "EntryID").ToString(), Id(store.online))
      << "a folder without 0x663C0102 is itself";
  EXPECT_TRUE(cached.GetPublicFolder(OutlookFolder(store.fileRoot)).IsNothing()) << "outside a public store";
  // The fake folder has no members to read, so this shows the Try form answering Nothing where a
  // property cannot be read.
  EXPECT_TRUE(cached.TryGetPublicFolder(Variant(ObjectPtr(FakeObject::Make("MAPIFolder")))).IsNothing());
  Mode("11.0", mapi::olCachedDisconnected, "Exch-Offline");
  EXPECT_EQ(GetMember(cached.GetPublicFolder(copy), "EntryID").ToString(), Id(store.cachedCopy))
      << "cached and disconnected: the copy itself";

  // Online under version 10, a copy is worked in as its public folder.
  Mode("10.0", mapi::olOnline, "Exch-Online");
  EXPECT_EQ(Resolved(OutlookFolder(store.cachedCopy)), Id(store.online));
  // An empty binary value counts as no link, so the copy can no longer be led back to its public
  // folder and is returned itself.
  store.cachedCopy->Set(mapi::tags::PR_ONLINE_ENTRYID, mapi::PropValue::Binary({}));
  EXPECT_EQ(Resolved(OutlookFolder(store.cachedCopy)), Id(store.cachedCopy)) << "without its link, the copy";
}

}  // namespace
}  // namespace qv::stores
