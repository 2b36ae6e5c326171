// A link added to an item's stored lists leaves them as writing every entry
// again leaves them, whatever shape the lists had before.
#include <optional>
#include <string>
#include <vector>

#include "platform/mapi/guid.h"
#include "platform/mapi/message.h"
#include "platform/mapi/store.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/links.h"
#include "platform/outlook/test_support/client_fixture.h"
#include "platform/sqlite/transaction.h"

namespace qv::outlook::testing {
namespace {

// The stored lists of one task as a test writes them. The lists run side by side: the id, the key
// and the name at one place belong to one entry. Several shapes break that on purpose, so nothing
// here may assume equal lengths.
struct StoredLinkLists {
  const char* what;
  std::vector<std::string> ids;   // each made bytes of its own
  std::vector<std::string> keys;  // likewise
  // No value means the names property is not set at all, which differs from an empty text that is
  // set.
  std::optional<std::string> names;
};

// The second test picks shapes 2, 5 and 9 by their index, so a new shape goes at the end.
const StoredLinkLists kLinkListShapes[] = {
    {"two entries that agree", {"id-a", "id-b"}, {"key-a", "key-b"}, "Ann; Bob"},
    {"one entry", {"id-a"}, {"key-a"}, "Ann"},
    {"an empty name in the middle", {"id-a", "id-b", "id-c"}, {"key-a", "key-b", "key-c"}, "Ann; ; Cy"},
    {"an empty last name", {"id-a", "id-b"}, {"key-a", "key-b"}, "Ann; "},
    {"an empty first name", {"id-a", "id-b"}, {"key-a", "key-b"}, "; Bob"},
    {"fewer names than entries", {"id-a", "id-b"}, {"key-a", "key-b"}, "Ann"},
    {"more names than entries", {"id-a"}, {"key-a"}, "Ann; Bob"},
    {"fewer search keys than entries", {"id-a", "id-b"}, {"key-a"}, "Ann; Bob"},
    {"no names", {"id-a", "id-b"}, {"key-a", "key-b"}, std::nullopt},
    {"a name holding the separator", {"id-a", "id-b"}, {"key-a", "key-b"}, "Ann; Bob; Jr"},
};

class LinkAppend : public ClientTest {
 protected:
  // Passing true maps the name when the store has no id for it yet, so even a read through
  // Elements can add a mapping. A test that needs the names unmapped has to ask the store with
  // false instead.
  mapi::PropTag Tag(const std::shared_ptr<Item>& item, std::uint32_t lid, mapi::PropType type) {
    return item->Message()->NamedTag(mapi::NamedProp::Id(mapi::psets::PSETID_Common, lid), type, true);
  }

  // Sets the three properties straight on the message, past LinkList()->Add, since Add could not
  // be relied on to produce lists of unequal length. The task is not saved here.
  std::shared_ptr<Item> TaskWith(const StoredLinkLists& shape) {
    auto task = NewItem(olTaskItem);
    auto bytes = [](const std::vector<std::string>& texts) {
      std::vector<mapi::PropValue> out;
      for (const std::string& t : texts) out.push_back(mapi::PropValue::Binary(mapi::Bytes(t.begin(), t.end())));
      return mapi::PropValue::Multi(mapi::PT_BINARY, out);
    };
    task->Message()->Set(Tag(task, 0x8585, mapi::PT_MV_BINARY), bytes(shape.ids));
    task->Message()->Set(Tag(task, 0x8584, mapi::PT_MV_BINARY), bytes(shape.keys));
    if (shape.names) task->Message()->Set(Tag(task, 0x8586, mapi::PT_STRING8), mapi::PropValue::String(*shape.names));
    return task;
  }

  // Reads the raw property, not the link collection, so the tests see what is stored. An absent
  // property gives an empty result, the same as a list without elements.
  std::vector<mapi::Bytes> Elements(const std::shared_ptr<Item>& item, std::uint32_t lid) {
    std::vector<mapi::Bytes> out;
    if (auto v = item->Message()->Get(Tag(item, lid, mapi::PT_MV_BINARY))) {
      for (const auto& e : v->Values()) out.push_back(e.Bin());
    }
    return out;
  }
};

// The expected lists are built from Entries() before the Add. Read after it, they would already
// hold the new link and the comparison would prove nothing.
TEST_F(LinkAppend, AnAddedLinkLeavesTheListsAsWritingThemWholeDoes) {
  auto dee = SavedContact("Dee Link");
  for (const StoredLinkLists& shape : kLinkListShapes) {
    SCOPED_TRACE(shape.what);
    auto task = TaskWith(shape);
    // What writing every entry again stores: the entries as read, the new
    // one after them, the names joined with a separator after each name
    // written so far.
    std::vector<LinkEntry> entries = task->LinkList()->Entries();
    entries.push_back({"Dee Link", dee->Message()->EntryId(), dee->Message()->SearchKey()});
    std::vector<mapi::Bytes> ids;
    std::vector<mapi::Bytes> keys;
    std::string names;
    for (const LinkEntry& e : entries) {
      ids.push_back(e.entryId);
      // One key goes in for each entry read, so a key list that was shorter than the ids is
      // expected to come out as long as they are.
      keys.push_back(e.searchKey);
      // The test is on the text so far, not on the position. Two entries with the names "Ann" read
      // as "Ann" and an empty name, giving "Ann; " and then "Ann; ; Dee Link", which keeps the new
      // name third. Empty names at the very start get no separator. From "Ann; Bob; Jr" the second
      // entry reads as "Bob", so "Jr" is gone from the expected text.
      if (!names.empty()) names += "; ";
      names += e.name;
    }
    task->LinkList()->Add(Variant(dee));
    EXPECT_EQ(Elements(task, 0x8585), ids);
    EXPECT_EQ(Elements(task, 0x8584), keys);
    EXPECT_EQ(task->Message()->GetString(Tag(task, 0x8586, mapi::PT_STRING8)), names);
    EXPECT_EQ(task->LinkList()->Count(), static_cast<long>(entries.size()));
    // Item counts from 1, so Count() is the place of the link just added.
    EXPECT_EQ(AsItem(task->LinkList()->Item(task->LinkList()->Count())->LinkedItem()), dee);
    // A contact linked already stays linked once.
    task->LinkList()->Add(Variant(dee));
    EXPECT_EQ(task->LinkList()->Count(), static_cast<long>(entries.size()));
  }
}

TEST_F(LinkAppend, EachLinkReadAloneHasTheNameAndKeysOfTheWholeReading) {
  std::vector<StoredLinkLists> shapes(std::begin(kLinkListShapes), std::end(kLinkListShapes));
  // These two shapes serve reading alone, so they stay out of the shared table that the append
  // test walks.
  shapes.push_back({"an empty text of names", {"id-a", "id-b"}, {"key-a", "key-b"}, ""});
  // The bytes above 0x7F must pass through the split at the separator unchanged. A hex escape runs
  // on through following hex digits, so a name where a letter from a to f comes next needs its
  // literal split there.
  shapes.push_back({"names of several bytes a letter",
                    {"id-a", "id-b", "id-c"},
                    {"key-a", "key-b", "key-c"},
                    "J\xC3\xBCrgen; \xE2\x82\xAC; Zo\xC3\xAB"});
  for (const StoredLinkLists& shape : shapes) {
    SCOPED_TRACE(shape.what);
    auto task = TaskWith(shape);
    const std::vector<LinkEntry> whole = task->LinkList()->Entries();
    // Stops the test on a mismatch, because the loop indexes whole by Count() and could run past
    // its end.
    ASSERT_EQ(task->LinkList()->Count(), static_cast<long>(whole.size()));
    for (long i = 1; i <= task->LinkList()->Count(); ++i) {
      const LinkEntry alone = task->LinkList()->Item(i)->Entry();
      const LinkEntry& read = whole[static_cast<std::size_t>(i - 1)];
      EXPECT_EQ(alone.name, read.name) << i;
      EXPECT_EQ(alone.entryId, read.entryId) << i;
      EXPECT_EQ(alone.searchKey, read.searchKey) << i;
    }
  }
  // The names as the lists hold them, one by one.
  auto task = TaskWith(kLinkListShapes[2]);
  // The loop above shows that both readings agree, not that they are right, so a few names are
  // checked against fixed texts.
  EXPECT_EQ(task->LinkList()->Item(1)->Entry().name, "Ann");
  EXPECT_EQ(task->LinkList()->Item(2)->Entry().name, "");
  EXPECT_EQ(task->LinkList()->Item(3)->Entry().name, "Cy");
  task = TaskWith(kLinkListShapes[9]);
  // Three pieces stand for two entries: the second gets "Bob" and "Jr" belongs to none.
  EXPECT_EQ(task->LinkList()->Item(2)->Entry().name, "Bob");
  task = TaskWith(kLinkListShapes[5]);
  EXPECT_EQ(task->LinkList()->Item(2)->Entry().name, "");
}

// The lists' ids are kept by store object once the store keeps them for
// good: one a transaction gave and that was undone is given to the next name
// mapped, and an item holding that name's values has no links.
TEST_F(LinkAppend, ListIdsAnUndoneTransactionGaveAreNotKept) {
  auto dee = SavedContact("Dee Link");
  auto task = NewItem(olTaskItem);
  mapi::Store& store = *task->Message()->GetStore();
  const mapi::NamedProp entries = mapi::NamedProp::Id(mapi::psets::PSETID_Common, 0x8585);
  // With false an unmapped name answers 0 and stays unmapped. TaskWith and Elements would map it,
  // so neither is used before this point.
  ASSERT_EQ(store.TagFromName(entries, mapi::PT_MV_BINARY, false), 0u) << "the lists' names are mapped already";
  // Counting must not map the names either: a mapping made here, outside the transaction, would
  // outlast it and fail the check for 0 after the block.
  EXPECT_EQ(task->LinkList()->Count(), 0);
  mapi::PropTag undone = 0;
  {
    // Nothing commits this unit, so leaving the block undoes the link and the ids mapped for it.
    // Inside the block the new link must still be readable.
    sql::Transaction unit(store.Db());
    task->LinkList()->Add(Variant(dee));
    EXPECT_EQ(task->LinkList()->Count(), 1);
    EXPECT_EQ(AsItem(task->LinkList()->Item(1)->LinkedItem()), dee);
    undone = store.TagFromName(entries, mapi::PT_MV_BINARY, false);
    ASSERT_NE(undone, 0u);
  }
  ASSERT_EQ(store.TagFromName(entries, mapi::PT_MV_BINARY, false), 0u);
  const mapi::PropTag other =
      store.TagFromName(mapi::NamedProp::Name(mapi::psets::PS_PUBLIC_STRINGS, "qvOther"), mapi::PT_MV_BINARY, true);
  // The rest depends on the id really being given again; otherwise a stale id would go unnoticed.
  ASSERT_EQ(mapi::IdOf(other), mapi::IdOf(undone));
  auto holder = NewItem(olTaskItem);
  // Two binary values of the same type as the id list: a reading through the undone id would count
  // 2 links instead of 0.
  const std::vector<mapi::PropValue> two{mapi::PropValue::Binary(mapi::Bytes{1, 2}),
                                         mapi::PropValue::Binary(mapi::Bytes{3, 4})};
  holder->Message()->Set(other, mapi::PropValue::Multi(mapi::PT_BINARY, two));
  EXPECT_EQ(holder->LinkList()->Count(), 0);
  EXPECT_TRUE(holder->LinkList()->Entries().empty());
  // Mapped for good now: read through the kept ids, as the store holds them.
  holder->LinkList()->Add(Variant(dee));
  const mapi::PropTag mapped = store.TagFromName(entries, mapi::PT_MV_BINARY, false);
  ASSERT_NE(mapped, 0u);
  EXPECT_NE(mapi::IdOf(mapped), mapi::IdOf(other));
  // Read twice, so that a reading which first looks up the ids and one that follows it are both
  // checked.
  for (int read = 0; read < 2; ++read) {
    EXPECT_EQ(holder->LinkList()->Count(), 1);
    EXPECT_EQ(AsItem(holder->LinkList()->Item(1)->LinkedItem()), dee);
    EXPECT_EQ(Elements(holder, 0x8585), std::vector<mapi::Bytes>{dee->Message()->EntryId()});
    // The other name's two values must survive the Add, which a write through the undone id would
    // have replaced or extended.
    EXPECT_EQ(holder->Message()->Get(other)->Values().size(), 2u);
  }
}

// Each store maps the lists' names to ids of its own: items of two stores
// read in turns each read their own lists.
TEST_F(LinkAppend, EachStoreReadsItsListsThroughItsOwnIds) {
  auto dee = SavedContact("Dee Link");
  auto mine = NewItem(olTaskItem);
  mapi::Store& file = *fixture.file;
  ASSERT_NE(&file, mine->Message()->GetStore().get());
  // The file's ids come after a few names of its own, the mailbox's not.
  for (const char* name : {"qvFirst", "qvSecond", "qvThird", "qvFourth"}) {
    // These names take ids in the file alone, which pushes its link list ids away from the
    // mailbox's. With equal ids in both stores, a mix-up would not show.
    file.TagFromName(mapi::NamedProp::Name(mapi::psets::PS_PUBLIC_STRINGS, name), mapi::PT_STRING8, true);
  }
  auto theirs = ItemsOf(file.Root())->Add(Variant(std::string("IPM.Task")));
  auto eve = SavedContact("Eve Link");
  mine->LinkList()->Add(Variant(dee));
  theirs->LinkList()->Add(Variant(eve));
  // Two links here against one in the other task, so a list read through the wrong store's ids
  // shows in the count as well as in the names.
  theirs->LinkList()->Add(Variant(dee));
  const mapi::NamedProp entries = mapi::NamedProp::Id(mapi::psets::PSETID_Common, 0x8585);
  ASSERT_NE(mapi::IdOf(file.TagFromName(entries, mapi::PT_MV_BINARY, false)),
            mapi::IdOf(mine->Message()->GetStore()->TagFromName(entries, mapi::PT_MV_BINARY, false)));
  // The stores alternate over several turns, so ids remembered from one store's reading have the
  // chance to spoil the next one's.
  for (int turn = 0; turn < 3; ++turn) {
    SCOPED_TRACE(turn);
    EXPECT_EQ(mine->LinkList()->Count(), 1);
    EXPECT_EQ(theirs->LinkList()->Count(), 2);
    EXPECT_EQ(mine->LinkList()->Item(1)->Entry().name, "Dee Link");
    EXPECT_EQ(theirs->LinkList()->Item(1)->Entry().name, "Eve Link");
    EXPECT_EQ(theirs->LinkList()->Item(2)->Entry().name, "Dee Link");
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(Elements(theirs, 0x8585), (std::vector<mapi::Bytes>{eve->Message()->EntryId(), dee->Message()->EntryId()}));
  }
}

}  // namespace
}  // namespace qv::outlook::testing
