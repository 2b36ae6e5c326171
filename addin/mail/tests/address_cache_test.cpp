// The address cache of the contact lookup: kept only while its parameter is
// on, found again by address or search key, rows that lead nowhere or that
// are ambiguous dropped.
#include "addin/mail/address_cache.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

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

}  // namespace
}  // namespace qv::mail
