// GetItemFromID, as a C++ call and as a ClientObject member.
#include "addin/links/item_lookup.h"

#include <gtest/gtest.h>

#include "addin/links/item_identity.h"
#include "addin/links/test_support/links_session_fixture.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "addin/stores/test_support/store_session_fixture.h"

namespace qv::links::test {
namespace {

// The lookup reads its surroundings from `objects`, so a test sets or clears fields there to
// decide whether a root folder is available.
class ItemLookupTest : public LinksSessionTest {
 protected:
  void SetUp() override {
    LinksSessionTest::SetUp();
    // Set after the base SetUp, so that the lookup finds the test client's application when a test
    // starts.
    objects.Application = Variant(client->App());
  }
  std::string StoreOf(const outlook::ItemPtr& item) { return GetMember(GetMember(Variant(item), "Parent"), "StoreID").ToString(); }
};

TEST_F(ItemLookupTest, AnItemIsFoundByItsEntryIdInTheStoreGiven) {
  auto contact = SavedContact("Ann Lookup");
  const Variant found = GetItemFromID(tracer, objects, contact->EntryId(), StoreOf(contact));
  EXPECT_EQ(found.AsObject(), contact) << "the live item object";
}

TEST_F(ItemLookupTest, WithoutAStoreIdTheRootFoldersStoreIsAsked) {
  auto contact = SavedContact("Ann Root");
  auto general = runtime::test::FakeGeneral::Make();
  // The fake root is the contact's own folder, so the store it names is the one the entry ID
  // belongs to.
  general->With("QuorvelFolder", GetMember(Variant(contact), "Parent"));
  objects.General = general;
  EXPECT_EQ(GetItemFromID(tracer, objects, contact->EntryId()).AsObject(), contact);
  // Clearing General takes the root away. The same ID that was found a line earlier now gives
  // Nothing, not an error.
  objects.General = nullptr;
  EXPECT_TRUE(GetItemFromID(tracer, objects, contact->EntryId()).IsNothing()) << "no root: nothing found";
}

TEST_F(ItemLookupTest, NothingForAnEmptyUnknownOrMalformedId) {
  auto contact = SavedContact("Ann Gone");
  const std::string store = StoreOf(contact);
  const std::string id = contact->EntryId();
  contact->Delete();
  // The real store goes with each ID, so a missing store cannot be the reason for Nothing. 00FF00
  // is well-formed hexadecimal but names no item, while "not hex" cannot be read as bytes.
  for (const std::string& entryId : {std::string(), std::string("00FF00"), std::string("not hex")}) {
    EXPECT_TRUE(GetItemFromID(tracer, objects, entryId, store).IsNothing()) << entryId;
  }
}

TEST_F(ItemLookupTest, ClientObjectAnswersGetItemFromID) {
  auto contact = SavedContact("Ann Member");
  auto client = ClientObject::Create(clientSession);
  // Called by name, as a script would, with the store given, so no root folder has to be set up.
  const Variant found = CallMember(Variant(client), "GetItemFromID", {Variant(contact->EntryId()), Variant(StoreOf(contact))});
  EXPECT_EQ(found.AsObject(), contact);
}

TEST_F(ItemLookupTest, WithoutAStoreIdAndNoActiveRootTheReportIsShownWhereAsked) {
  auto contact = SavedContact("Ann Rootless");
  objects.General = nullptr;
  stores::test::RecordingBoxes boxes;
  EXPECT_TRUE(GetItemFromID(tracer, objects, contact->EntryId(), "", &boxes).IsNothing());
  ASSERT_EQ(boxes.shown.size(), 1U);
  // rfind from position 0 can match only at the start, which makes this a prefix test.
  EXPECT_EQ(boxes.shown[0].prompt.rfind("GetItemFromID - ", 0), 0U) << boxes.shown[0].prompt;
  EXPECT_EQ(GetItemFromID(tracer, objects, contact->EntryId(), StoreOf(contact), &boxes).AsObject(), contact);
  EXPECT_EQ(boxes.shown.size(), 1U) << "a store given needs no root";
  // Without the boxes argument the same failure is silent, so the count stays at 1.
  EXPECT_TRUE(GetItemFromID(tracer, objects, contact->EntryId(), "").IsNothing());
  EXPECT_EQ(boxes.shown.size(), 1U) << "a caller that asks no report gets none";

  // ClientObject's member reports through the session's box.
  env.User().ExpectBox("GetItemFromID - *").Answer(1);
  auto caller = ClientObject::Create(clientSession);
  // General is still null here and no store is passed, so the member meets the same missing root.
  EXPECT_TRUE(CallMember(Variant(caller), "GetItemFromID", {Variant(contact->EntryId())}).IsNothing());
}

}  // namespace
}  // namespace qv::links::test
