// The search keys a run of links keeps: what the link lists' rebuild and
// AddLinkByID answer during a run is what they answer without one, after
// saves of the linked items, after another user's delete (once the
// shared-changes mark has moved), and nothing kept outlives the run.
#include "addin/links/linked_key_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/links/link_lists.h"
#include "addin/links/link_properties.h"
#include "addin/links/link_records.h"
#include "addin/links/tests/association_items_fixture.h"
#include "addin/runtime/entry_ids.h"
#include "platform/automation/object.h"

namespace qv::links::test {
namespace {

// Other users' commits, moved by the test where the client's change watch
// would have moved them.
struct KeyRunSharedChanges : runtime::SharedChanges {
  std::uint64_t commits = 0;
  std::uint64_t OthersCommits() const override { return commits; }
};

TEST(LinkedKeyRunTest, KeysAreKeptOnlyDuringARunAndUntilAnotherUsersCommit) {
  KeyRunSharedChanges shared;
  LinkedKeyRun run(&shared);
  run.Keep("E1", "K1");
  EXPECT_FALSE(run.Kept("E1")) << "nothing is kept outside a run";

  run.Begin();
  run.Keep("E1", "K1");
  run.Keep("", "K0");
  EXPECT_EQ(run.Kept("E1").value_or("-"), "K1");
  EXPECT_FALSE(run.Kept("")) << "an item without EntryID is never kept";
  EXPECT_FALSE(run.Kept("E2"));

  ++shared.commits;
  EXPECT_FALSE(run.Kept("E1")) << "another user's commit drops what was kept";
  run.Keep("E1", "K1b");
  EXPECT_EQ(run.Kept("E1").value_or("-"), "K1b") << "kept again after it";

  run.Begin();
  run.End();
  EXPECT_EQ(run.Kept("E1").value_or("-"), "K1b") << "an inner run's end keeps the outer run's keys";
  run.End();
  EXPECT_FALSE(run.Kept("E1")) << "the outermost run's end lets go";
  run.Begin();
  EXPECT_FALSE(run.Kept("E1")) << "a new run begins empty";
  run.End();
  run.End();
  EXPECT_FALSE(run.Active()) << "an end without a run changes nothing";
}

// A company linking contacts, read by link lists over records that keep a
// run beside lists over plain records, on the same store.
class LinkedKeyRunListsTest : public AssociationItemsTest {
 protected:
  std::string PlainList(const Variant& item) { return lists.GetQuorvelLinks(item); }
  std::string RunList(const Variant& item) { return runLists.GetQuorvelLinks(item); }
  void Link(LinkRecords& into, const Variant& item, const Variant& linked) {
    ASSERT_EQ(into.AddLinkByID(item, runtime::StoredEntryID(linked)), LinkUpdate::Changed);
  }

  KeyRunSharedChanges shared;
  LinkRecords runRecords{{fields, identity, objects, events, tracer, entryIds}, &shared};
  LinkLists runLists{
      {runRecords, lookup, fields, identity, entryIds, listFolders, listFolders, listFolders, messages, pump, tracer}};
};

TEST_F(LinkedKeyRunListsTest, TheListDuringARunIsThePlainListAfterSavesDeletesAndTheRunsEnd) {
  std::vector<Variant> people;
  for (const char* name : {"Ann Lee", "Bob Ray", "Cid Moe"}) people.push_back(NewContact(contacts, name));
  const Variant acme = NewContact(companies, "", "Acme");
  for (const Variant& person : people) Link(records, acme, person);
  CallMember(acme, "Save");
  ASSERT_EQ(listFolders.GetFolderAliasByItem(acme), settings.AccountsAlias()) << "a company gathers no users";

  LinkedKeyRunScope scope(runRecords.KeyRun());
  const std::string before = PlainList(acme);
  ASSERT_NE(before, "");
  EXPECT_EQ(RunList(acme), before) << "the run's first reading";
  EXPECT_EQ(RunList(acme), before) << "read again from what the run kept";

  // Saves of the linked items and of the company change no key.
  for (const Variant& person : people) {
    LetMember(person, "JobTitle", Variant(std::string("Buyer")));
    CallMember(person, "Save");
  }
  CallMember(acme, "Save");
  EXPECT_EQ(RunList(acme), PlainList(acme)) << "after saves";

  // Another user deletes a linked contact: once the mark has moved, the
  // run's list leaves it out as the plain one does.
  const Variant gone =
      CallMember(CallMember(objects.Application, "GetNamespace", {Variant("MAPI")}), "GetItemFromID",
                 {Variant(runtime::StoredEntryID(people[1]))});
  CallMember(gone, "Delete");
  ++shared.commits;
  const std::string after = PlainList(acme);
  EXPECT_NE(after, before) << "the plain list lost the deleted contact";
  EXPECT_EQ(RunList(acme), after) << "after another user's delete";
}

TEST_F(LinkedKeyRunListsTest, AddLinkByIdDuringARunAppendsTheKeysThePlainRecordsAppend) {
  const Variant ann = NewContact(contacts, "Ann Lee");
  const Variant bob = NewContact(contacts, "Bob Ray");
  const Variant plainCompany = NewContact(companies, "", "Acme");
  const Variant runCompany = NewContact(companies, "", "Bolt");
  {
    LinkedKeyRunScope scope(runRecords.KeyRun());
    // The first link opens each contact, the second company's reads what
    // the run kept.
    for (const Variant& company : {plainCompany, runCompany}) {
      LinkRecords& into = company.AsObject() == plainCompany.AsObject() ? records : runRecords;
      Link(into, company, ann);
      Link(into, company, bob);
    }
    Link(runRecords, ann, bob);
    EXPECT_EQ(Text(runCompany, kLinkListField), Text(plainCompany, kLinkListField));
    EXPECT_EQ(runRecords.LinkedSearchKey(runtime::StoredEntryID(bob)), identity.SearchKey(bob));
  }
  EXPECT_FALSE(runRecords.KeyRun().Kept(runtime::StoredEntryID(ann))) << "nothing outlives the run";
  EXPECT_EQ(runRecords.LinkedSearchKey("not an id"), "") << "an item that cannot be opened has no key";
}

TEST_F(LinkedKeyRunListsTest, AnItemAtHandKeepsItsKeyForTheRunUntilAnotherUsersCommit) {
  const Variant ann = NewContact(contacts, "Ann Lee");
  const std::string id = runtime::StoredEntryID(ann);
  const std::string key = identity.SearchKey(ann);
  ASSERT_FALSE(key.empty());
  runRecords.KeepLinkedKey(id, ann);
  EXPECT_FALSE(runRecords.KeyRun().Kept(id)) << "nothing is kept outside a run";

  LinkedKeyRunScope scope(runRecords.KeyRun());
  runRecords.KeepLinkedKey("", ann);
  runRecords.KeepLinkedKey(id, Variant::Nothing());
  EXPECT_FALSE(runRecords.KeyRun().Kept(id)) << "no item or no EntryID: nothing kept";
  runRecords.KeepLinkedKey(id, ann);
  EXPECT_EQ(runRecords.KeyRun().Kept(id).value_or("-"), key);
  EXPECT_EQ(runRecords.LinkedSearchKey(id), records.LinkedSearchKey(id)) << "what opening the item tells";

  // Another user deletes the contact: once the mark has moved the kept key
  // is gone, and the key is asked of the store again, as without a run.
  CallMember(CallMember(CallMember(objects.Application, "GetNamespace", {Variant("MAPI")}), "GetItemFromID",
                        {Variant(id)}),
             "Delete");
  ++shared.commits;
  EXPECT_EQ(runRecords.LinkedSearchKey(id), records.LinkedSearchKey(id)) << "after another user's delete";
}

}  // namespace
}  // namespace qv::links::test
