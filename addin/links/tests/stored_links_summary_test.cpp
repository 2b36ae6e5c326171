// What the link records answer from an item's stored links during a run of
// links (which sums each stored text up once) is what records without a run
// answer: whether a link exists, the linked EntryIDs and whether the links
// can be read - after links are added and removed, for text that is no link
// recordset, and after the run has ended.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/links/link_properties.h"
#include "addin/links/link_records.h"
#include "addin/links/linked_key_run.h"
#include "addin/links/tests/association_items_fixture.h"
#include "addin/runtime/entry_ids.h"
#include "platform/automation/object.h"
#include "platform/automation/vbruntime.h"

namespace qv::links::test {
namespace {

class StoredLinksSummaryTest : public AssociationItemsTest {
 protected:
  // Every reading question, asked of the run's records and of the plain
  // ones, about the item and each candidate.
  void ExpectSameAnswers(const Variant& item, const std::vector<Variant>& candidates, const std::string& when) {
    EXPECT_EQ(runRecords.LinkedEntryIDs(item), records.LinkedEntryIDs(item)) << when;
    EXPECT_EQ(runRecords.StoredLinksReadable(item), records.StoredLinksReadable(item)) << when;
    for (const Variant& candidate : candidates) {
      EXPECT_EQ(runRecords.LinkExistsByID(item, candidate), records.LinkExistsByID(item, candidate))
          << when << ": " << runtime::StoredEntryID(candidate);
    }
  }

  LinkRecords runRecords{{fields, identity, objects, events, tracer, entryIds}};
};

TEST_F(StoredLinksSummaryTest, TheRunAnswersAsThePlainRecordsAfterEachChange) {
  const Variant acme = NewContact(companies, "", "Acme");
  std::vector<Variant> people;
  for (const char* name : {"Ann Lee", "Bob Ray", "Cid Moe"}) people.push_back(NewContact(contacts, name));
  std::vector<Variant> candidates = people;
  candidates.push_back(acme);

  LinkedKeyRunScope scope(runRecords.KeyRun());
  ExpectSameAnswers(acme, candidates, "no links");
  for (std::size_t i = 0; i < people.size(); ++i) {
    ASSERT_EQ(runRecords.AddLinkByID(acme, runtime::StoredEntryID(people[i])), LinkUpdate::Changed);
    ExpectSameAnswers(acme, candidates, "after link " + std::to_string(i + 1));
    ExpectSameAnswers(acme, candidates, "asked again");
  }
  CallMember(acme, "Save");
  ExpectSameAnswers(acme, candidates, "after the save");
  ASSERT_EQ(records.RemoveLinkByID(acme, runtime::StoredEntryID(people[1])), LinkUpdate::Changed);
  ExpectSameAnswers(acme, candidates, "after the plain records removed a link");
  EXPECT_FALSE(runRecords.LinkExistsByID(acme, people[1]));
  EXPECT_TRUE(runRecords.LinkExistsByID(acme, people[2]));

  // The same links in another item: the same text, answered for that item.
  const Variant bolt = NewContact(companies, "", "Bolt");
  fields.WriteUserProperty(bolt, kLinksRecordsetField, fields.FormFieldValue(acme, kLinksRecordsetField, false));
  ExpectSameAnswers(bolt, candidates, "another item of the same links");
}

TEST_F(StoredLinksSummaryTest, AnEntryIdInAnotherCaseIsTheSameLink) {
  const Variant acme = NewContact(companies, "", "Acme");
  const Variant ann = NewContact(contacts, "Ann Lee");
  const std::string id = runtime::StoredEntryID(ann);
  ASSERT_EQ(records.AddLinkByID(acme, vb::LCase(id)), LinkUpdate::Changed);
  LinkedKeyRunScope scope(runRecords.KeyRun());
  EXPECT_TRUE(records.LinkExistsByID(acme, ann));
  EXPECT_TRUE(runRecords.LinkExistsByID(acme, ann));
  EXPECT_EQ(runRecords.LinkedEntryIDs(acme), std::vector<std::string>{vb::LCase(id)});
}

TEST_F(StoredLinksSummaryTest, TextThatIsNoLinkRecordsetIsUnreadableInAndOutOfARun) {
  const Variant acme = NewContact(companies, "", "Acme");
  const Variant ann = NewContact(contacts, "Ann Lee");
  fields.WriteUserProperty(acme, kLinksRecordsetField, Variant(std::string("<not a recordset")));
  {
    LinkedKeyRunScope scope(runRecords.KeyRun());
    for (int round = 0; round < 2; ++round) {
      EXPECT_FALSE(runRecords.StoredLinksReadable(acme)) << "round " << round;
      EXPECT_FALSE(runRecords.LinkExistsByID(acme, ann));
      EXPECT_TRUE(runRecords.LinkedEntryIDs(acme).empty());
    }
  }
  EXPECT_FALSE(runRecords.StoredLinksReadable(acme)) << "after the run";
  fields.WriteUserProperty(acme, kLinksRecordsetField, Variant(std::string()));
  EXPECT_TRUE(runRecords.StoredLinksReadable(acme)) << "no text is no links";
}

}  // namespace
}  // namespace qv::links::test
