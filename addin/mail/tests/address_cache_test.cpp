// The address cache of the contact lookup: kept only while its parameter is
// on, found again by address or search key, rows that lead nowhere or that
// are ambiguous dropped.
#include "addin/mail/address_cache.h"
#include "addin/mail/address_cache_files.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "addin/runtime/execution_log.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"

namespace qv::mail {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakePtr;

// The parameter, the items that can be opened by EntryID, and the folder
// aliases, as a test sets them.
class CacheSourcesFake : public AddressCacheSources, public runtime::ItemLookup {
 public:
  bool on = true;
  std::map<std::string, Variant> byId;
  std::map<std::string, int> opened;
  bool CacheContactAddresses() override { return on; }
  // A lookup that fails raises: the cache passes over the row as it passes
  // over an item that is gone.
  Variant GetItemFromID(const std::string& entryId, const std::string& storeId) override {
    EXPECT_EQ(storeId, "") << "in the root folder's store";
    ++opened[entryId];
    auto it = byId.find(entryId);
    if (it == byId.end()) Raise(err::ObjectNotSet, "test", "no item " + entryId);
    return it->second;
  }
};

// A folder's alias is a member of the folder.
class CacheFolderAliasesFake : public runtime::FolderAliases {
 public:
  std::string GetAliasByFolder(const Variant& folder) override { return GetMember(folder, "Alias").ToString(); }
};

// An item is its own safe item; its search key is a member.
class CacheIdentityFake : public runtime::ItemIdentity {
 public:
  Variant SafeItem(const Variant& item, bool&) override { return item; }
  std::string SearchKey(const Variant& item) override { return GetMember(item, "SearchKey").ToString(); }
};

class AddressCacheTest : public ::testing::Test {
 protected:
  Variant Item(const std::string& entryId, const std::string& email, const std::string& alias = "Contacts") {
    FakePtr folder = FakeObject::Make("MAPIFolder");
    folder->With("Alias", Variant(alias));
    FakePtr item = FakeObject::Make("ContactItem");
    item->With("EntryID", Variant(entryId))
        .With("Email1Address", Variant(email))
        .With("SearchKey", Variant("KEY" + entryId))
        .With("Parent", Variant(ObjectPtr(folder)));
    Variant v{ObjectPtr(item)};
    sources.byId[entryId] = v;
    return v;
  }
  void Add(const Variant& item, std::string address = {}) { cache.AddCachedFile(item, address); }

  CacheSourcesFake sources;
  CacheIdentityFake identity;
  CacheFolderAliasesFake aliases;
  AddressCache cache{sources, sources, identity, aliases};
};

TEST_F(AddressCacheTest, AnItemAddedIsFoundAgainByItsAddressOrSearchKey) {
  EXPECT_FALSE(cache.Exists()) << "made on first use";
  const Variant ann = Item("01", "ann@example.test", "Users");
  Add(ann);
  ASSERT_TRUE(cache.Exists());
  ASSERT_EQ(cache.Rows().size(), 1u);
  const CachedAddress& row = cache.Rows()[0];
  EXPECT_EQ(row.entryId, "01");
  EXPECT_EQ(row.emailAddress, "ann@example.test") << "the item's Email1Address stands in for an empty address";
  EXPECT_EQ(row.searchKey, "KEY01");
  EXPECT_EQ(row.alias, "Users");
  EXPECT_EQ(cache.FindCachedFile("Contacts", "ANN@example.test", "").AsObject(), ann.AsObject())
      << "addresses compare without regard to case; the alias is not used";
  EXPECT_EQ(cache.FindCachedFile("", "", "KEY01").AsObject(), ann.AsObject()) << "without an address, by search key";
  EXPECT_TRUE(cache.FindCachedFile("", "bob@example.test", "").IsNothing()) << "a miss";
  EXPECT_TRUE(cache.FindCachedFile("", "", "").IsNothing()) << "nothing to look for";
}

// Other users' commits, as a test moves them.
struct CacheSharedFake : runtime::SharedChanges {
  std::uint64_t count = 0;
  std::uint64_t OthersCommits() const override { return count; }
};

// Once another user has committed, a row found by address counts only when
// its item, as stored now, still holds the address (in any of its three);
// it is checked once for each move of the count, and never in a session
// without other users.
TEST_F(AddressCacheTest, AnAddressAnotherUserChangedNoLongerFindsTheContact) {
  CacheSharedFake shared;
  AddressCache followed{sources, sources, identity, aliases, &shared};
  const Variant ann = Item("01", "ann@old.test");
  const Variant bob = Item("02", "bob@example.test");
  for (const Variant& item : {ann, bob}) {
    std::string address;
    followed.AddCachedFile(item, address);
  }
  std::string own;
  cache.AddCachedFile(ann, own);
  // Another user gives Ann a new address and moves Bob's to his second one.
  std::dynamic_pointer_cast<FakeObject>(ann.AsObject())->With("Email1Address", Variant("ann@new.test"));
  std::dynamic_pointer_cast<FakeObject>(bob.AsObject())
      ->With("Email1Address", Variant("bob@home.test"))
      .With("Email2Address", Variant("SMTP:bob@example.test"));
  EXPECT_EQ(followed.FindCachedFile("", "ann@old.test", "").AsObject(), ann.AsObject())
      << "not before the session learns of the commit";
  shared.count = 1;
  EXPECT_TRUE(followed.FindCachedFile("", "ann@old.test", "").IsNothing());
  EXPECT_EQ(followed.Rows().size(), 1u) << "Ann's row dropped";
  EXPECT_EQ(followed.FindCachedFile("", "BOB@example.test", "").AsObject(), bob.AsObject())
      << "his second address still holds it";
  // Found true, the row is not checked again until the next commit.
  std::dynamic_pointer_cast<FakeObject>(bob.AsObject())->With("Email2Address", Variant(""));
  EXPECT_EQ(followed.FindCachedFile("", "bob@example.test", "").AsObject(), bob.AsObject());
  shared.count = 2;
  EXPECT_TRUE(followed.FindCachedFile("", "bob@example.test", "").IsNothing());
  EXPECT_TRUE(followed.Rows().empty());
  // A cache of a session without other users keeps its rows as they are.
  EXPECT_EQ(cache.FindCachedFile("", "ann@old.test", "").AsObject(), ann.AsObject());
}

TEST_F(AddressCacheTest, TheCallersEmptyAddressReceivesTheItemsAddress) {
  std::string address;
  cache.AddCachedFile(Item("01", "ann@example.test"), address);
  EXPECT_EQ(address, "ann@example.test");
}

TEST_F(AddressCacheTest, RowsAreKeptAsTheAddressAfterItsTypeAndOncePerAddress) {
  struct Case {
    std::string given;
    std::string ownAddress;
    std::string stored;
  };
  const Case cases[] = {
      {"SMTP:ann@example.test", "ann@example.test", "ann@example.test"},
      {"EX:/o=Org/cn=ann:x", "ann@example.test", "/o=Org/cn=ann"},
      {"ann@example.test", "", ""},  // an item without its own address keeps none
  };
  for (const Case& c : cases) {
    AddressCache fresh{sources, sources, identity, aliases};
    std::string address = c.given;
    fresh.AddCachedFile(Item("01", c.ownAddress), address);
    ASSERT_EQ(fresh.Rows().size(), 1u) << c.given;
    EXPECT_EQ(fresh.Rows()[0].emailAddress, c.stored) << c.given;
  }
  Add(Item("01", "ann@example.test"));
  Add(Item("02", "ann@example.test"));
  EXPECT_EQ(cache.Rows().size(), 1u) << "an address already cached is not added again";
  Add(Item("03", ""));
  Add(Item("03", ""));
  EXPECT_EQ(cache.Rows().size(), 2u) << "without an address, an EntryID already cached is not added again";
}

TEST_F(AddressCacheTest, ARowWhoseItemCannotBeOpenedIsDropped) {
  Add(Item("01", "ann@example.test"));
  sources.byId.erase("01");
  EXPECT_TRUE(cache.FindCachedFile("", "ann@example.test", "").IsNothing());
  EXPECT_TRUE(cache.Rows().empty());
}

TEST_F(AddressCacheTest, AnAmbiguousKeyDropsEveryRowOfIt) {
  Add(Item("01", "ann@example.test"));
  Add(Item("02", "bob@example.test"));
  Add(Item("03", ""));
  // Two rows under one search key: the cache cannot tell which is meant.
  FakePtr twin = FakeObject::Make("ContactItem");
  twin->With("EntryID", Variant("04")).With("Email1Address", Variant("")).With("SearchKey", Variant("KEY01"));
  Add(Variant(ObjectPtr(twin)));
  ASSERT_EQ(cache.Rows().size(), 4u);
  EXPECT_TRUE(cache.FindCachedFile("", "", "KEY01").IsNothing());
  ASSERT_EQ(cache.Rows().size(), 2u);
  EXPECT_EQ(cache.Rows()[0].entryId, "02");
  EXPECT_EQ(cache.Rows()[1].entryId, "03");
  EXPECT_TRUE(sources.opened.empty()) << "no item was opened for an ambiguous key";
}

TEST_F(AddressCacheTest, AnApostropheInTheValueIsComparedLikeAnyOtherCharacter) {
  const Variant item = Item("01", "o'brien@example.test");
  Add(item);
  EXPECT_EQ(cache.FindCachedFile("", "o'brien@example.test", "").AsObject(), item.AsObject());
  EXPECT_TRUE(cache.FindCachedFile("", "o''brien@example.test", "").IsNothing());
}

TEST_F(AddressCacheTest, WhileTheParameterIsOffThereIsNoCache) {
  Add(Item("01", "ann@example.test"));
  sources.on = false;
  EXPECT_FALSE(cache.Exists());
  EXPECT_TRUE(cache.FindCachedFile("", "ann@example.test", "").IsNothing());
  Add(Item("02", "bob@example.test"));
  sources.on = true;
  EXPECT_FALSE(cache.Exists()) << "switching off let go of the rows; nothing was added meanwhile";
  EXPECT_TRUE(cache.Rows().empty());
}

// An address written "SMTP:" is kept without its type: the lookup and the
// add compare that same form, so the address is neither added twice nor
// later dropped as ambiguous.
TEST_F(AddressCacheTest, AnAddressWithItsTypeIsTheSameAddressInTheLookupAndTheAdd) {
  const Variant ann = Item("01", "ann@example.test");
  Add(ann, "SMTP:ann@example.test");
  Add(ann, "SMTP:ann@example.test");
  Add(Item("02", "ann@example.test"), "ann@example.test");
  ASSERT_EQ(cache.Rows().size(), 1u) << "one address, one row";
  EXPECT_EQ(cache.FindCachedFile("", "ann@example.test", "").AsObject(), ann.AsObject());
  EXPECT_EQ(cache.FindCachedFile("", "SMTP:ann@example.test", "").AsObject(), ann.AsObject())
      << "the lookup strips the type as the add does";
  EXPECT_EQ(cache.Rows().size(), 1u) << "the row stays";
}

// The stored form, as the session keeps it in the personal folder's hidden
// message.
class CacheStorageFake : public AddressCacheStorage {
 public:
  bool known = true;
  bool fails = false;
  Stored stored;
  std::vector<std::string> written;
  bool PersonalFolderKnown() override { return known; }
  Stored ReadStoredCache() override {
    if (fails) Raise(err::ObjectNotSet, "test", "no root folder");
    return stored;
  }
  void StoreCache(const std::string& xml) override {
    if (fails) Raise(err::ObjectNotSet, "test", "no root folder");
    written.push_back(xml);
    stored = {true, true, xml};
  }
};

class AddressCacheFilesTest : public AddressCacheTest {
 protected:
  CacheStorageFake storage;
  modQVL::ExecutionLog log;
  AddressCacheFiles files{cache, storage, log};
};

TEST(AddressCacheRows, TheTableReadsBackAsItWasWritten) {
  const std::vector<CachedAddress> rows = {
      {"Contacts", "ann@example.test", "0001", "KEY1"},
      {"Users", "", "0002", "KEY2"},  // no address: found by search key only
      {"Contacts", "o'brien@example.test", "0003", ""},
  };
  const auto back = CacheRowsFromXml(CacheRowsToXml(rows));
  ASSERT_TRUE(back.has_value());
  ASSERT_EQ(back->size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ((*back)[i].alias, rows[i].alias);
    EXPECT_EQ((*back)[i].emailAddress, rows[i].emailAddress);
    EXPECT_EQ((*back)[i].entryId, rows[i].entryId);
    EXPECT_EQ((*back)[i].searchKey, rows[i].searchKey);
  }
  const auto empty = CacheRowsFromXml(CacheRowsToXml({}));
  ASSERT_TRUE(empty.has_value()) << "an empty cache is an empty table, so a clearing is kept";
  EXPECT_TRUE(empty->empty());
  // A value wider than its column: the row is left out, not cut short.
  const auto wide = CacheRowsFromXml(CacheRowsToXml({{"Contacts", std::string(121, 'a'), "0004", ""},
                                                     {"Contacts", "bob@example.test", std::string(512, 'F'), ""}}));
  ASSERT_TRUE(wide.has_value());
  ASSERT_EQ(wide->size(), 1u);
  EXPECT_EQ((*wide)[0].emailAddress, "bob@example.test");
  EXPECT_FALSE(CacheRowsFromXml("no table at all").has_value());
}

TEST_F(AddressCacheFilesTest, TheLoadTakesTheStoredRowsOfTheFolderSetInUse) {
  storage.stored = {true, true, CacheRowsToXml({{"Contacts", "ann@example.test", "01", "KEY01"}})};
  const Variant ann = Item("01", "ann@example.test");
  files.LoadCacheFiles();
  ASSERT_TRUE(cache.Exists());
  EXPECT_EQ(cache.FindCachedFile("", "ann@example.test", "").AsObject(), ann.AsObject());
}

TEST_F(AddressCacheFilesTest, TheLoadByWhatItFinds) {
  struct Case {
    const char* what;
    bool on, known, message, hasCache;
    std::string xml;
    bool loadedBefore;
    bool loadedAfter;
    std::size_t rowsAfter;
  };
  const std::string oneRow = CacheRowsToXml({{"Contacts", "ann@example.test", "01", "KEY01"}});
  const Case cases[] = {
      {"switched off: nothing is loaded", false, true, true, true, oneRow, false, false, 0},
      {"no personal folder: the cache stays unloaded", true, false, true, true, oneRow, false, false, 0},
      {"no personal folder: the cache in memory stays", true, false, true, true, oneRow, true, true, 2},
      {"no message: an empty cache", true, true, false, false, "", true, true, 0},
      {"a message without the cache: the cache in memory stays", true, true, true, false, "", true, true, 2},
      {"a message without the cache and none in memory: an empty one", true, true, true, false, "", false, true, 0},
      {"a text that is no table: an empty cache", true, true, true, true, "<xml>broken", true, true, 0},
      {"the stored rows", true, true, true, true, oneRow, true, true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AddressCache fresh{sources, sources, identity, aliases};
    sources.on = true;
    if (c.loadedBefore) {
      std::string a = "x@example.test", b = "y@example.test";
      fresh.AddCachedFile(Item("10", "x@example.test"), a);
      fresh.AddCachedFile(Item("11", "y@example.test"), b);
    }
    sources.on = c.on;
    storage.known = c.known;
    storage.stored = {c.message, c.hasCache, c.xml};
    AddressCacheFiles load{fresh, storage, log};
    load.LoadCacheFiles();
    sources.on = true;
    EXPECT_EQ(fresh.Loaded(), c.loadedAfter);
    EXPECT_EQ(fresh.Rows().size(), c.rowsAfter);
  }
}

TEST_F(AddressCacheFilesTest, TheSaveWritesTheRowsOnlyWhileThereIsACache) {
  files.SaveCacheFiles();
  EXPECT_TRUE(storage.written.empty()) << "nothing built or loaded: nothing to save";
  Add(Item("01", "ann@example.test"));
  sources.on = false;
  files.SaveCacheFiles();
  EXPECT_TRUE(storage.written.empty()) << "switched off";
  sources.on = true;
  Add(Item("01", "ann@example.test"));
  storage.known = false;
  files.SaveCacheFiles();
  EXPECT_TRUE(storage.written.empty()) << "no personal folder";
  storage.known = true;
  files.SaveCacheFiles();
  ASSERT_EQ(storage.written.size(), 1u);
  const auto saved = CacheRowsFromXml(storage.written[0]);
  ASSERT_TRUE(saved.has_value());
  ASSERT_EQ(saved->size(), 1u);
  EXPECT_EQ((*saved)[0].emailAddress, "ann@example.test");
  // Cleared and saved: the stored form is cleared too.
  cache.SetupCacheRS();
  files.SaveCacheFiles();
  ASSERT_EQ(storage.written.size(), 2u);
  EXPECT_TRUE(CacheRowsFromXml(storage.written[1])->empty());
  // A storage that fails: silently nothing.
  storage.fails = true;
  files.SaveCacheFiles();
  files.LoadCacheFiles();
  EXPECT_EQ(storage.written.size(), 2u);
  EXPECT_TRUE(cache.Loaded()) << "a failed read keeps the cache in memory";
}

}  // namespace
}  // namespace qv::mail
