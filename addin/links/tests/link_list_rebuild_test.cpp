// The rebuild of an item's link fields from the items it links.
#include "addin/links/link_list_rebuild.h"

#include <gtest/gtest.h>

#include <string>

#include "addin/links/tests/association_items_fixture.h"

namespace qv::links::test {
namespace {

using LinkListRebuildTest = AssociationItemsTest;

TEST_F(LinkListRebuildTest, AContactsListIsItsOwnKeyAndTheKeysOfItsRecordsetsItems) {
  const Variant contact = NewContact(contacts, "Ann Lee");
  const Variant company = NewContact(companies, "", "Acme");
  records.AddLinkByID(contact, AssocTestEntryId(company));
  fields.WriteUserProperty(contact, kLinkListField, Variant("stale;"));

  EXPECT_TRUE(rebuild.UpdateQvLinks(contact, false, false));

  const std::string expected = identity.SearchKey(contact) + ";" + identity.SearchKey(company) + ";";
  EXPECT_EQ(rebuild.LinkList(contact), expected);
  EXPECT_EQ(Text(contact, kLinkListField), expected);
  EXPECT_EQ(Text(contact, kSearchKeyField), identity.SearchKey(contact));
  EXPECT_EQ(Text(contact, kStoreIdField), "") << "a contact keeps no store reference";
  EXPECT_EQ(saves.saves, 1);
  EXPECT_TRUE(GetMember(contact, "Saved").ToBool());
}

TEST_F(LinkListRebuildTest, AnUnchangedListIsNotWrittenAgainUnlessForced) {
  const Variant contact = NewContact(contacts, "Ann Lee");
  ASSERT_TRUE(rebuild.UpdateQvLinks(contact, false, false));
  ASSERT_EQ(saves.saves, 1);

  EXPECT_TRUE(rebuild.UpdateQvLinks(contact, false, false));
  EXPECT_EQ(saves.saves, 1) << "the keys are the same";
  EXPECT_TRUE(rebuild.UpdateQvLinks(contact, false, true));
  EXPECT_EQ(saves.saves, 2) << "forced";
}

TEST_F(LinkListRebuildTest, ATaskListsItsOutlookLinksAndKeepsItsFoldersStore) {
  const Variant contact = NewContact(contacts, "Ann Lee");
  const Variant task = NewTask(tasks, "Call Ann");
  linking.AddLink(task, contact);

  EXPECT_TRUE(rebuild.UpdateQvLinks(task, true, false));

  EXPECT_EQ(Text(task, kLinkListField), identity.SearchKey(task) + ";" + identity.SearchKey(contact) + ";");
  EXPECT_EQ(Text(task, kStoreIdField), GetMember(tasks, "StoreID").ToString());
  EXPECT_EQ(saves.saves, 0) << "not saved when told not to";
  EXPECT_FALSE(GetMember(task, "Saved").ToBool());
}

TEST_F(LinkListRebuildTest, AWrapperStandsForItsItemAndEndsWithoutPendingLinkUpdate) {
  const Variant contact = NewContact(contacts, "Ann Lee");
  auto wrapper = runtime::test::FakeObject::Make("clsContactItem");
  wrapper->With("GetClassItem", contact).With("UpdateLinks", Variant(true));

  EXPECT_TRUE(rebuild.UpdateQvLinks(Variant(ObjectPtr(wrapper)), true, true));

  EXPECT_EQ(Text(contact, kLinkListField), identity.SearchKey(contact) + ";");
  EXPECT_FALSE(wrapper->Value("UpdateLinks").ToBool());
}

TEST_F(LinkListRebuildTest, ACdoMessageIsRebuiltAsItsClientItem) {
  const Variant contact = NewContact(contacts, "Ann Lee");

  EXPECT_TRUE(rebuild.UpdateQvLinks(CdoMessage(AssocTestEntryId(contact)), false, true));

  EXPECT_EQ(messages.calls, 1);
  const Variant again = records.GetItemFromID(AssocTestEntryId(contact));
  EXPECT_EQ(Text(again, kLinkListField), identity.SearchKey(contact) + ";");
}

TEST_F(LinkListRebuildTest, NothingIsNoRebuild) { EXPECT_FALSE(rebuild.UpdateQvLinks(Variant::Nothing(), true, true)); }

TEST(LinkKeysDiffer, ComparesTheKeysAsASet) {
  EXPECT_FALSE(LinkKeysDiffer("A;B;", "b;a"));
  EXPECT_FALSE(LinkKeysDiffer("", ";;"));
  EXPECT_TRUE(LinkKeysDiffer("A;B;", "A;"));
  EXPECT_TRUE(LinkKeysDiffer("", "A;"));
}

}  // namespace
}  // namespace qv::links::test
