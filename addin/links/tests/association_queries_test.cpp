// The related-item search over a store of real items with the folder model,
// the key-field search and the message pump as fakes: the route each folder
// takes by its default message class, the items an association item joins
// through its links, the failures passed over, and the pumping that keeps
// the client responsive.
#include "addin/links/association_queries.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "addin/links/tests/association_items_fixture.h"
#include "addin/runtime/entry_ids.h"
#include "platform/automation/collection.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/outlook/constants.h"

namespace qv::links::test {
namespace {

// The folder set's aliases as the test gives them, and the CDO message of
// a client item by its EntryID.
struct RelatedTestSources : RelatedItemFolders, RelatedItemMessages {
  std::vector<std::string> aliases;
  std::function<Variant(const std::string&)> message;
  std::vector<std::string> FolderSetAliases() override { return aliases; }
  Variant MAPIMessageOf(const Variant& item) override { return message(runtime::StoredEntryID(item)); }
};

// The key-field search: the messages a test puts under a folder's EntryID,
// each request noted; a folder in `failing` raises.
struct RelatedTestSearch : stores::MessageSearch {
  std::map<std::string, std::vector<Variant>> byFolder;
  // What a key finds in a folder ("KEY in " and the folder's EntryID), before byFolder.
  std::map<std::string, std::vector<Variant>> byKeyInFolder;
  std::set<std::string> failing;
  std::vector<std::string> asked;
  Variant FindMessageByKeyField(const std::string&, const std::string&, const Variant&, bool, bool) override {
    return Variant::Nothing();
  }
  Variant FindMessagesByKeyField(const std::string& keyField, const Variant& value, const Variant& folder,
                                 bool asOutlookItem, bool hidden) override {
    asked.push_back(keyField + "=" + value.Text() + (asOutlookItem ? " items" : " messages") +
                    (hidden ? " hidden" : ""));
    const std::string id = runtime::StoredEntryID(folder);
    if (failing.count(id)) Raise(5, "FindMessageByKeyField", "The search failed");
    auto found = Collection::Create();
    auto keyed = byKeyInFolder.find(value.Text() + " in " + id);
    for (const Variant& message : keyed != byKeyInFolder.end() ? keyed->second : byFolder[id]) found->Add(message);
    return Variant(ObjectPtr(found));
  }
};

class RelatedItemsTest : public AssociationItemsTest {
 protected:
  void SetUp() override {
    AssociationItemsTest::SetUp();
    sources.message = [this](const std::string& id) { return CdoMessage(id); };
    queryPump.during = [this](const Variant&) { ++pumps; };
    deals = MakeFolder("Deals", outlook::olFolderInbox, "Associations Contacts to Deals");
    MakePairClass("Contacts", "Deals", deals);
    ann = NewContact(contacts, "Ann Lee");
    acme = NewContact(companies, "", "Acme");
  }
  // A note of the association folder linked (client Links) to the items.
  Variant Association(const std::string& subject, const std::vector<Variant>& joined) {
    const Variant note = CallMember(GetMember(deals, "Items"), "Add", {});
    LetMember(note, "Subject", Variant(subject));
    for (const Variant& item : joined) CallMember(GetMember(note, "Links"), "Add", {item});
    CallMember(note, "Save");
    return note;
  }
  std::vector<std::string> Related(const Variant& aliases, const Variant& parent = Variant::Nothing()) {
    const Variant found = queries.FindRelatedItems("KEY", aliases, parent);
    std::vector<std::string> ids;
    for (long i = 1; i <= GetMember(found, "Count").ToLong(); ++i) {
      ids.push_back(GetMember(CallMember(found, "Item", {Variant::Long(i)}), "ID").ToString());
    }
    return ids;
  }
  static std::string Id(const Variant& item) { return runtime::StoredEntryID(item); }

  RelatedTestSources sources;
  RelatedTestSearch search;
  // The queries' own pumping (the link lists pump with the fixture's).
  AssociationTestPump queryPump;
  int pumps = 0;
  AssociationQueries queries{{folderModel, folderModel, storeFolders, sources, search, records, lookup, lists, sources,
                              queryPump, identity, fields, prefix, parts.boxes, tracer}};
  Variant deals;
  Variant ann;
  Variant acme;
};

TEST_F(RelatedItemsTest, AnAssociationFolderOfNotesIsSearchedByLinkListAndItsNotesBringTheItemsTheyJoin) {
  const Variant first = Association("Ann and Acme", {ann, acme});
  const Variant second = Association("Ann again", {ann});
  search.byFolder[Id(deals)] = {CdoMessage(Id(first)), CdoMessage(Id(second))};

  EXPECT_EQ(Related(Aliases({"Associations Contacts to Deals"})),
            (std::vector<std::string>{Id(first), Id(ann), Id(acme), Id(second)}))
      << "Ann, joined by both, is listed once";
  EXPECT_EQ(search.asked, std::vector<std::string>{"qvLinks=KEY messages"});
  // After the folder, around each candidate, after each joined item.
  EXPECT_EQ(pumps, 1 + 2 + 2 + 2 + 1);
}

TEST_F(RelatedItemsTest, TheLinkListIsTheOneOfTheUsersPrefix) {
  shell.FieldPrefix = "xy";
  Related(Aliases({"Associations Contacts to Deals", "Tasks"}));
  EXPECT_EQ(search.asked, (std::vector<std::string>{"xyLinks=KEY messages", "xyLinks=KEY messages"}));
}

TEST_F(RelatedItemsTest, WithoutAliasesTheFolderSetIsWalkedInOrderAndAFailingFolderIsPassedOver) {
  const Variant task = NewTask(tasks, "Call Ann");
  const Variant note = Association("Ann", {});
  search.byFolder[Id(tasks)] = {CdoMessage(Id(task))};
  search.byFolder[Id(deals)] = {CdoMessage(Id(note))};
  sources.aliases = {"Tasks", "No Such Alias", "Associations Contacts to Deals"};

  EXPECT_EQ(Related(Variant::Nothing()), (std::vector<std::string>{Id(task), Id(note)}));

  search.failing.insert(Id(tasks));
  EXPECT_EQ(Related(Variant::Nothing()), std::vector<std::string>{Id(note)});
  EXPECT_EQ(Related(Aliases({})), std::vector<std::string>{});
}

TEST_F(RelatedItemsTest, AContactFolderIsServedByTheParentsLinkRecordsetAndNeverByLinkList) {
  const Variant bob = NewContact(contacts, "Bob Ray");
  // A task as parent: the contact-folder route, pumping after each row.
  const Variant task = NewTask(tasks, "Call");
  for (const Variant& linked : {ann, acme, bob}) records.AddLinkByID(task, Id(linked));
  pumps = 0;
  EXPECT_EQ(Related(Aliases({"Contacts"}), task), (std::vector<std::string>{Id(ann), Id(bob)}));
  EXPECT_EQ(pumps, 3 + 1 + 2 * 2);

  // A contact as parent: its linked items of the folder.
  const Variant cy = NewContact(contacts, "Cy Dorn");
  for (const Variant& linked : {acme, bob}) records.AddLinkByID(cy, Id(linked));
  pumps = 0;
  EXPECT_EQ(Related(Aliases({"Companies", "Contacts"}), cy), (std::vector<std::string>{Id(acme), Id(bob)}));
  EXPECT_EQ(pumps, 2 + 2 * 2);

  // No parent: nothing, and no search.
  EXPECT_EQ(Related(Aliases({"Contacts", "Companies"})), std::vector<std::string>{});
  EXPECT_TRUE(search.asked.empty());
}

// Several keys searched together answer, ask and pump what each key searched
// alone does, with the folders of the aliases resolved once for them all;
// also once an item found was deleted and another moved into the folder.
TEST_F(RelatedItemsTest, KeysSearchedTogetherAnswerWhatEachAnswersAlone) {
  const Variant call = NewTask(tasks, "Call Ann");
  const Variant visit = NewTask(tasks, "Visit Acme");
  const Variant note = Association("Ann and Acme", {ann, acme});
  const Variant bob = NewContact(contacts, "Bob Ray");
  for (const Variant& linked : {ann, bob}) records.AddLinkByID(call, Id(linked));
  search.byKeyInFolder["KEY in " + Id(tasks)] = {CdoMessage(Id(call)), CdoMessage(Id(visit))};
  search.byKeyInFolder["OTHER in " + Id(tasks)] = {CdoMessage(Id(visit))};
  search.byKeyInFolder["KEY in " + Id(deals)] = {CdoMessage(Id(note))};
  search.byKeyInFolder["OTHER in " + Id(deals)] = {};
  search.failing.insert(Id(companies));
  const std::vector<AssociationQueries::RelatedSearch> searches{
      {"KEY", call}, {"OTHER", Variant::Nothing()}, {"KEY", ann}, {"", visit}, {"OTHER", call}};
  const Variant aliases =
      Aliases({"Tasks", "No Such Alias", "Associations Contacts to Deals", "Contacts", "Companies"});

  struct Answers {
    std::vector<std::vector<std::string>> ids;
    std::vector<std::string> asked;
    int pumps = 0;
    bool operator==(const Answers&) const = default;
  };
  auto listed = [](const Variant& found) {
    std::vector<std::string> ids;
    if (!found.HoldsObject()) return ids;
    for (long i = 1; i <= GetMember(found, "Count").ToLong(); ++i) {
      ids.push_back(GetMember(CallMember(found, "Item", {Variant::Long(i)}), "ID").ToString());
    }
    return ids;
  };
  auto alone = [&] {
    Answers a;
    search.asked.clear();
    pumps = 0;
    for (const auto& one : searches) {
      a.ids.push_back(listed(queries.FindRelatedItems(one.searchKey, aliases, one.parentItem)));
    }
    a.asked = search.asked;
    a.pumps = pumps;
    return a;
  };
  auto together = [&] {
    Answers a;
    search.asked.clear();
    pumps = 0;
    for (const Variant& found : queries.FindRelatedItemsOfKeys(searches, aliases)) a.ids.push_back(listed(found));
    a.asked = search.asked;
    a.pumps = pumps;
    return a;
  };

  const Answers first = alone();
  EXPECT_EQ(first.ids.size(), searches.size());
  EXPECT_EQ(first.ids[0], (std::vector<std::string>{Id(call), Id(visit), Id(note), Id(ann), Id(acme), Id(bob)}));
  EXPECT_EQ(together(), first);

  // The folders are resolved at each call: a deleted item is gone from both
  // and one moved into the folder is found by both.
  CallMember(visit, "Delete");
  const Variant moved = NewTask(tasks, "Moved in");
  search.byKeyInFolder["KEY in " + Id(tasks)] = {CdoMessage(Id(call)), CdoMessage(Id(moved))};
  search.byKeyInFolder["OTHER in " + Id(tasks)] = {};
  const Answers second = alone();
  EXPECT_NE(second, first);
  EXPECT_EQ(together(), second);

  EXPECT_TRUE(queries.FindRelatedItemsOfKeys({}, aliases).empty());
}

// GetItemAssociations asks the key-field search for client items among the
// folder's items (not its hidden ones), the associating side first; under a
// prefix other than "qv" (in any case) each side also under its fixed name.
TEST_F(RelatedItemsTest, TheAssociationsOfAnItemAreAskedSideBySideUnderTheUsersAndTheFixedNames) {
  const std::string key = identity.SearchKey(ann);
  ASSERT_FALSE(key.empty());
  struct Case {
    const char* prefix;
    std::vector<std::string> asked;
  };
  const Case cases[] = {
      {"qv", {"qvAssociatingSearchKey", "qvAssociatedSearchKey"}},
      {"QV", {"QVAssociatingSearchKey", "QVAssociatedSearchKey"}},
      {"xy", {"xyAssociatingSearchKey", "qvAssociatingSearchKey", "xyAssociatedSearchKey", "qvAssociatedSearchKey"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefix);
    shell.FieldPrefix = c.prefix;
    search.asked.clear();
    const Variant found = queries.GetItemAssociations(ann, "Associations Contacts to Deals");
    ASSERT_TRUE(found.HoldsObject());
    EXPECT_EQ(GetMember(found, "Count").ToLong(), 0);
    std::vector<std::string> expected;
    for (const std::string& field : c.asked) expected.push_back(field + "=" + key + " items");
    EXPECT_EQ(search.asked, expected);
  }
  // A third folder's item takes part in none: no search.
  const Variant task = NewTask(tasks, "Call");
  search.asked.clear();
  EXPECT_FALSE(queries.GetItemAssociations(task, "Associations Contacts to Deals").HoldsObject());
  EXPECT_TRUE(search.asked.empty());
}

}  // namespace
}  // namespace qv::links::test
