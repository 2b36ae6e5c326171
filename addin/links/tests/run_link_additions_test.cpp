// Links added by EntryID during a run of links (which takes up again the
// recordset it last wrote instead of reading its text back, and sums up the
// text it wrote from that recordset) leave the same "qvRS", "qvLinks" and
// linked EntryIDs as links added without a run: link after link, with
// an EntryID held already or in another case, after another writer removed
// a link or wrote other text in between, from text no run wrote, for two
// items of the same links, and after the run has ended.
#include <gtest/gtest.h>

#include <functional>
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

class RunLinkAdditionsTest : public AssociationItemsTest {
 protected:
  void SetUp() override {
    AssociationItemsTest::SetUp();
    for (const char* name : {"Ann Lee", "Bob Ray", "Cid Moe", "Dee Fox", "Eve Kim"}) {
      people.push_back(NewContact(contacts, name));
    }
    inRun = NewContact(companies, "", "Acme");
    plain = NewContact(companies, "", "Bolt");
  }

  std::string Stored(const Variant& item, const char* field) {
    return fields.FormFieldValue(item, field, false).Text();
  }

  // The two items hold the same links, written alike.
  void ExpectSame(const std::string& when) {
    EXPECT_EQ(Stored(inRun, kLinksRecordsetField), Stored(plain, kLinksRecordsetField)) << when;
    EXPECT_EQ(Stored(inRun, kLinkListField), Stored(plain, kLinkListField)) << when;
    // The run's summary of what it wrote is the one reading it gives.
    EXPECT_EQ(runRecords.LinkedEntryIDs(inRun), records.LinkedEntryIDs(plain)) << when;
    EXPECT_EQ(runRecords.StoredLinksReadable(inRun), records.StoredLinksReadable(plain)) << when;
  }

  // One addition to each item: the run's records to the one, the plain
  // records to the other, answering alike.
  void AddToBoth(const std::string& entryId, const std::string& when) {
    const LinkUpdate run = runRecords.AddLinkByID(inRun, entryId);
    const LinkUpdate without = records.AddLinkByID(plain, entryId);
    EXPECT_EQ(run, without) << when;
    ExpectSame(when);
  }

  std::string Id(std::size_t i) { return runtime::StoredEntryID(people[i]); }

  LinkRecords runRecords{{fields, identity, objects, events, tracer, entryIds}};
  std::vector<Variant> people;
  Variant inRun;
  Variant plain;
};

TEST_F(RunLinkAdditionsTest, LinkAfterLinkAndAroundOtherWritersTheTextsAreThePlainOnes) {
  LinkedKeyRunScope scope(runRecords.KeyRun());
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"a first link", [&] { AddToBoth(Id(0), "first"); }},
      {"a second and a third",
       [&] {
         AddToBoth(Id(1), "second");
         AddToBoth(Id(2), "third");
       }},
      {"one held already, and in another case", [&] {
         AddToBoth(Id(1), "held");
         AddToBoth(vb::LCase(Id(2)), "held in another case");
       }},
      {"the items saved, then a link",
       [&] {
         CallMember(inRun, "Save");
         CallMember(plain, "Save");
         AddToBoth(Id(3), "after the saves");
       }},
      {"a link removed by another writer, then added again",
       [&] {
         ASSERT_EQ(records.RemoveLinkByID(inRun, Id(1)), LinkUpdate::Changed);
         ASSERT_EQ(records.RemoveLinkByID(plain, Id(1)), LinkUpdate::Changed);
         AddToBoth(Id(1), "added again");
       }},
      {"text no run wrote, then a link",
       [&] {
         std::string text = Stored(plain, kLinksRecordsetField);
         // The same rows, stored as rows the recordset had when read.
         text = vb::Replace(vb::Replace(text, "<rs:insert>", ""), "</rs:insert>", "");
         fields.WriteUserProperty(inRun, kLinksRecordsetField, Variant(text));
         fields.WriteUserProperty(plain, kLinksRecordsetField, Variant(text));
         AddToBoth(Id(4), "after foreign text");
         AddToBoth(Id(0), "held in foreign text");
       }},
      {"the links emptied, then a link",
       [&] {
         fields.WriteUserProperty(inRun, kLinksRecordsetField, Variant(std::string()));
         fields.WriteUserProperty(plain, kLinksRecordsetField, Variant(std::string()));
         AddToBoth(Id(2), "after no links");
       }},
  };
  for (const auto& [what, step] : steps) {
    step();
    if (HasFatalFailure()) return;
    ExpectSame(std::string("after ") + what);
  }
}

TEST_F(RunLinkAdditionsTest, TwoItemsOfTheSameLinksEachGetTheirOwn) {
  const Variant third = NewContact(companies, "", "Cord");
  {
    LinkedKeyRunScope scope(runRecords.KeyRun());
    // The run writes the same text into two items: each goes on from it.
    for (const Variant* item : {static_cast<const Variant*>(&inRun), &third}) {
      ASSERT_EQ(runRecords.AddLinkByID(*item, Id(0)), LinkUpdate::Changed);
    }
    ASSERT_EQ(records.AddLinkByID(plain, Id(0)), LinkUpdate::Changed);
    ExpectSame("one link each");
    ASSERT_EQ(runRecords.AddLinkByID(third, Id(2)), LinkUpdate::Changed);
    AddToBoth(Id(1), "another link to the first");
    EXPECT_EQ(runRecords.LinkedEntryIDs(third), (std::vector<std::string>{Id(0), Id(2)}));
    EXPECT_EQ(runRecords.LinkedEntryIDs(inRun), (std::vector<std::string>{Id(0), Id(1)}));
  }
  AddToBoth(Id(3), "after the run");
}

}  // namespace
}  // namespace qv::links::test
