// GetChangeKey: in a personal folders file the search key and the last
// change's time, elsewhere the stored PR_CHANGE_KEY; for each face of an
// item.
#include "addin/links/item_change_key.h"

#include <gtest/gtest.h>

#include <string>

#include "addin/links/tests/item_identity_fixture.h"
#include "addin/runtime/entry_ids.h"
#include "platform/automation/vbruntime.h"
#include "platform/mapi/clock.h"

namespace qv::links::test {
namespace {

// Passes the personal-store question to the classification of the fixture, held by reference, so
// the key's form follows the store the item really lies in.
class ClassifiedStores : public PersonalStoreTest {
 public:
  explicit ClassifiedStores(stores::StoreClassification& classes) : classes_(classes) {}
  bool IsPSTstore(const Variant& object) override { return classes_.IsPSTstore(object); }

 private:
  stores::StoreClassification& classes_;
};

// Works with a clock the tests can set, since in a personal file the time of the save is part of
// the key.
class ItemChangeKeyTest : public ItemIdentityPartsTest {
 protected:
  void TearDown() override {
    // The clock is set for the whole process and not for this fixture, so a fixed time left in
    // place would reach the tests that run afterwards.
    mapi::SetClock(nullptr);
    ItemIdentityPartsTest::TearDown();
  }
  static void ClockAt(int year, int month, int day, int hour, int minute, int second) {
    // A date serial counts days and a time serial is a fraction of a day, so their sum is the
    // moment wanted.
    const Date at{vb::DateSerial(year, month, day).serial + vb::TimeSerial(hour, minute, second).serial};
    mapi::SetClock([at] { return at; });
  }
  // The save flag SafeItem wants by reference is of no interest here and is dropped.
  Variant Safe(const Variant& item) {
    bool save = false;
    return identity.SafeItem(item, save);
  }
  // Reads the property from the message in the profile without going through ChangeKeys, which
  // gives an independent value to compare with. The item must have been saved, as it is opened by
  // its EntryID.
  std::string StoredChangeKey(const Variant& item) {
    auto message = store.profile->OpenMessage(mapi::FromHexId(runtime::EntryIDOf(item)));
    return mapi::ToHex(message->Get(mapi::tags::PR_CHANGE_KEY)->Bin());
  }

  ClassifiedStores pstTest{storeClasses};
  ChangeKeys keys{pstTest, identity, objects, tracer};
};

TEST_F(ItemChangeKeyTest, InAPersonalFileTheSearchKeyIsFollowedByTheTimeOfTheLastSave) {
  ClockAt(2026, 3, 4, 5, 6, 7);
  const Variant contact = SavedIn(ClientFolder(store.fileRoot), "IPM.Contact", "Pat Personal");
  const std::string searchKey = identity.SearchKey(contact);
  ASSERT_EQ(searchKey.size(), 32U);
  const std::string first = keys.GetChangeKey(contact);
  // Two digits each for year, month, day, hour, minute and second: 2026-03-04 05:06:07 gives
  // 260304050607. With the 32 characters of the search key that makes 44.
  EXPECT_EQ(first, searchKey + "260304050607");
  EXPECT_EQ(first.size(), 44U);
  EXPECT_EQ(keys.GetChangeKey(contact), first) << "the unchanged item reads the same";
  EXPECT_EQ(keys.GetChangeKey(CdoMessage(runtime::EntryIDOf(contact))), first) << "its CDO message";
  EXPECT_EQ(keys.GetChangeKey(Safe(contact)), first) << "its safe item";

  // The clock moves before the save, as the key takes the time of the save and not that of the
  // reading.
  ClockAt(2026, 11, 12, 23, 58, 59);
  LetMember(contact, "CompanyName", Variant(std::string("Changed Ltd")));
  CallMember(contact, "Save");
  const std::string second = keys.GetChangeKey(contact);
  EXPECT_EQ(second.substr(0, 32), first.substr(0, 32)) << "the search key stays";
  EXPECT_EQ(second.substr(32), "261112235859") << "only the last 12 digits follow the save";
}

TEST_F(ItemChangeKeyTest, ElsewhereTheStoredChangeKeyAsHexadecimalText) {
  const Variant contact = SavedIn(DefaultFolder(outlook::olFolderContacts), "IPM.Contact", "Max Mailbox");
  const std::string stored = StoredChangeKey(contact);
  // 22 bytes as hexadecimal text. The personal form also has 44 characters, so the length does not
  // tell which of the two a key is.
  ASSERT_EQ(stored.size(), 44U);
  EXPECT_EQ(keys.GetChangeKey(contact), stored);
  EXPECT_EQ(keys.GetChangeKey(CdoMessage(runtime::EntryIDOf(contact))), stored) << "a CDO message's own field";
  // This is where the stores differ: in a personal file the safe item gave the same key as its
  // item.
  EXPECT_EQ(keys.GetChangeKey(Safe(contact)), "") << "a safe item gets no safe item of its own";

  LetMember(contact, "CompanyName", Variant(std::string("Again Ltd")));
  CallMember(contact, "Save");
  // The first check proves that the save changed the key, the second that GetChangeKey reads the
  // new stored value and does not keep the old one.
  EXPECT_NE(keys.GetChangeKey(contact), stored);
  EXPECT_EQ(keys.GetChangeKey(contact), StoredChangeKey(contact));
}

TEST_F(ItemChangeKeyTest, NothingAndWhatCannotBeReadGiveTheEmptyText) {
  EXPECT_EQ(keys.GetChangeKey(Variant::Nothing()), "");
  // An object with none of an item's members gives empty text and lets no error out.
  EXPECT_EQ(keys.GetChangeKey(Variant(runtime::test::FakeObject::Make("Thing"))), "");
  const Variant unsaved = CallMember(GetMember(DefaultFolder(outlook::olFolderContacts), "Items"), "Add", {});
  EXPECT_EQ(keys.GetChangeKey(unsaved), "") << "an item never saved has no change key";
}

}  // namespace
}  // namespace qv::links::test
