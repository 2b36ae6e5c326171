// A save writes only what changed: new and changed property rows by
// statements of several rows (a changed row written over in its place), the
// index keys of several removed tags dropped by one statement, and a new
// message's rows made without reading back or removing what a row just made
// cannot hold. Whatever a save writes that way must leave the very rows a
// save that wrote the message whole leaves: each case below edits a stored
// message and saves it, then the rows are compared with those the same
// properties give when every row of the message is removed and written
// afresh (inside a transaction that is then undone).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/mapi/folder.h"
#include "platform/mapi/guid.h"
#include "platform/mapi/message.h"
#include "platform/mapi/store.h"
#include "platform/mapi/store_layout.h"
#include "platform/mapi/test_support/store_backings.h"
#include "platform/mapi/unit_of_work.h"
#include "platform/sqlite/statement.h"
#include "platform/sqlite/transaction.h"

// Its own namespace: the file's helpers keep the plain names other store
// tests of the same batch use too.
namespace qv::mapi::save_rows_test {
namespace {

constexpr PropTag kText = MakeTag(0x6120, PT_STRING8);
constexpr PropTag kTextAsLong = MakeTag(0x6120, PT_LONG);
constexpr PropTag kCount = MakeTag(0x6121, PT_LONG);
constexpr PropTag kList = MakeTag(0x6122, PT_STRING8);
constexpr PropTag kBytes = MakeTag(0x6123, PT_BINARY);
constexpr PropTag kMulti = MakeTag(0x6124, PT_MV_STRING8);
constexpr PropTag kRatio = MakeTag(0x6125, PT_DOUBLE);
// Ids of the properties a case adds by the score.
constexpr std::uint16_t kManyFirstId = 0x6200;
constexpr int kMany = 40;

std::string Large(char c) { return std::string(layout::kLargeValueBytes + 100, c); }

// A key column as text, whatever its kind, so that keys of both backings
// compare.
std::string KeyText(const sql::Stmt& st, int col) {
  switch (st.Kind(col)) {
    case sql::ColumnKind::Integer:
      return "i" + std::to_string(st.Int(col));
    case sql::ColumnKind::Real:
      return "r" + std::to_string(st.Real(col));
    case sql::ColumnKind::Text:
      return "t" + st.Text(col);
    case sql::ColumnKind::Blob: {
      std::string hex = "b";
      char two[3];
      for (unsigned char c : st.BlobString(col)) {
        std::snprintf(two, sizeof two, "%02x", c);
        hex += two;
      }
      return hex;
    }
    case sql::ColumnKind::Null:
      break;
  }
  return "null";
}

// What the store holds of one message: its values, which of its rows hold
// a value kept apart, how many values apart it owns, and its index keys.
struct MessageRows {
  std::map<PropTag, PropValue> values;
  std::vector<PropTag> apart;
  std::int64_t valuesApart = 0;
  std::vector<std::tuple<std::int64_t, std::int64_t, std::string>> keys;

  bool operator==(const MessageRows& o) const {
    return values == o.values && apart == o.apart && valuesApart == o.valuesApart && keys == o.keys;
  }
};

MessageRows ReadRows(Store& store, ObjectId obj) {
  MessageRows rows;
  const PropMap stored = store.LoadProps(obj);
  for (const auto& [tag, value] : stored.Raw()) rows.values.emplace(tag, value);
  if (store.File()) {
    sql::Stmt apart(store.Db(), "SELECT tag FROM props WHERE obj=? AND typeof(value)='integer' ORDER BY tag");
    apart.Bind(1, std::int64_t{obj});
    while (apart.Step()) {
      const auto tag = static_cast<PropTag>(apart.Int(0));
      const PropType type = TypeOf(tag);
      if (IsMultiValued(type) || type == PT_STRING8 || type == PT_BINARY) rows.apart.push_back(tag);
    }
    sql::Stmt owned(store.Db(), "SELECT COUNT(*) FROM large_values WHERE obj=?");
    owned.Bind(1, std::int64_t{obj});
    owned.Step();
    rows.valuesApart = owned.Int(0);
  }
  sql::Stmt keys(store.Db(), "SELECT folder, tag, key FROM keys WHERE obj=?");
  keys.Bind(1, std::int64_t{obj});
  while (keys.Step()) rows.keys.emplace_back(keys.Int(0), keys.Int(1), KeyText(keys, 2));
  std::sort(rows.keys.begin(), rows.keys.end());
  return rows;
}

// The rows the message's stored properties give when it is written whole,
// read inside a transaction that is then undone.
MessageRows RowsWrittenWhole(Store& store, ObjectId obj, ObjectId folder) {
  const PropMap stored = store.LoadProps(obj);
  sql::Transaction undone(store.Db());
  std::vector<const char*> removals = {"DELETE FROM keys WHERE obj=?", "DELETE FROM props WHERE obj=?"};
  if (store.File()) removals.push_back("DELETE FROM large_values WHERE obj=?");
  for (const char* text : removals) {
    sql::Stmt st(store.Db(), text);
    st.Bind(1, std::int64_t{obj});
    st.Run();
  }
  store.WriteProps(obj, stored, folder, nullptr, Store::Rows::None);
  return ReadRows(store, obj);
}

std::string Describe(const MessageRows& rows) {
  std::string text = std::to_string(rows.values.size()) + " values, " + std::to_string(rows.apart.size()) +
                     " rows apart, " + std::to_string(rows.valuesApart) + " values apart, keys:";
  for (const auto& [folder, tag, key] : rows.keys) {
    char hexTag[16];
    std::snprintf(hexTag, sizeof hexTag, "%08X", static_cast<unsigned>(tag));
    text += " " + std::string(hexTag) + "=" + key.substr(0, 40);
  }
  return text;
}

struct SaveCase {
  const char* name;
  std::function<void(Message&)> edit;
};

PropTag NamedText(Message& m) { return m.NamedTag(NamedProp::Name(psets::PS_PUBLIC_STRINGS, "qvSaveRows"), PT_STRING8, true); }

void SetMany(Message& m, const std::string& prefix) {
  for (int i = 0; i < kMany; ++i) {
    m.Set(MakeTag(static_cast<std::uint16_t>(kManyFirstId + i), PT_STRING8), PropValue::String(prefix + std::to_string(i)));
  }
}

// The message every case starts from, stored.
void Fill(Message& m) {
  m.Set(tags::PR_MESSAGE_CLASS, PropValue::String("IPM.Contact"));
  m.Set(kText, PropValue::String("First text"));
  m.Set(kCount, PropValue::Long(5));
  m.Set(kList, PropValue::String("k1;k2;k3;"));
  m.Set(kBytes, PropValue::Binary(Bytes(200, 7)));
  m.Set(kMulti, PropValue::MultiString({"M1", "m2", "M1"}));
  m.Set(kRatio, PropValue::Double(2.5));
  m.Set(NamedText(m), PropValue::String("Named value"));
}

const std::vector<SaveCase>& SaveCases() {
  static const std::vector<SaveCase> cases = {
      {"NothingChanged", [](Message&) {}},
      {"OneTextChanged", [](Message& m) { m.Set(kText, PropValue::String("Second text")); }},
      {"OneNumberChanged", [](Message& m) { m.Set(kCount, PropValue::Long(6)); }},
      {"OnePropertyAdded", [](Message& m) { m.Set(MakeTag(0x6130, PT_STRING8), PropValue::String("Added")); }},
      {"OnePropertyDeleted", [](Message& m) { m.DeleteProp(kText); }},
      {"AKeyedPropertyDeletedAndAnotherChanged",
       [](Message& m) {
         m.DeleteProp(kRatio);
         m.Set(kCount, PropValue::Long(9));
       }},
      {"ATypeChanged",
       [](Message& m) {
         m.DeleteProp(kText);
         m.Set(kTextAsLong, PropValue::Long(77));
       }},
      {"AListGainsAndLosesEntries", [](Message& m) { m.Set(kList, PropValue::String("k2;k4;k3;k5;")); }},
      {"AMultiValuedPropertyChanged", [](Message& m) { m.Set(kMulti, PropValue::MultiString({"m2", "M3"})); }},
      {"ABinaryValueChanged", [](Message& m) { m.Set(kBytes, PropValue::Binary(Bytes(300, 9))); }},
      {"AValueGrowsLarge", [](Message& m) { m.Set(kText, PropValue::String(Large('a'))); }},
      {"ALargeBinaryAndMultiValuedValue",
       [](Message& m) {
         m.Set(kBytes, PropValue::Binary(Bytes(layout::kLargeValueBytes * 3, 4)));
         m.Set(kMulti, PropValue::MultiString({Large('b'), "m2"}));
       }},
      {"ANamedPropertyChanged", [](Message& m) { m.Set(NamedText(m), PropValue::String("Other named value")); }},
      {"ANamedPropertyAdded",
       [](Message& m) {
         m.Set(m.NamedTag(NamedProp::Name(psets::PS_PUBLIC_STRINGS, "qvSaveRowsMore"), PT_STRING8, true),
               PropValue::String("a;b;"));
       }},
      {"ScoresOfPropertiesAdded", [](Message& m) { SetMany(m, "many "); }},
      {"EveryStoredPropertyChangedOrDeleted",
       [](Message& m) {
         for (PropTag tag : {kText, kCount, kList, kBytes, kMulti, kRatio}) m.DeleteProp(tag);
         m.Set(tags::PR_MESSAGE_CLASS, PropValue::String("IPM.Contact.Other"));
         m.Set(NamedText(m), PropValue::String("Changed too"));
       }},
  };
  return cases;
}

// Each case on a message of its own, twice: on a message saved once, and
// on one that already holds a value apart and a score of keyed properties
// more (so that a save drops the keys of more tags than one statement
// takes). One store a backing holds them all, with a neighbour in the same
// folder whose rows must stay as they are.
class IncrementalSaveRows : public ::testing::TestWithParam<testing::Backing> {
 protected:
  void SetUp() override {
    if (const std::string why = maker.WhyNot(); !why.empty()) GTEST_SKIP() << why;
    store = maker.Create(StoreKind::Mailbox);
    folder = store->GetDefaultFolder(DefaultFolder::Contacts);
    neighbour = Stored(false);
    neighbourRows = ReadRows(*store, neighbour->Id());
  }

  MessagePtr Stored(bool crowded) const {
    MessagePtr m = folder->CreateMessage(false);
    Fill(*m);
    if (crowded) {
      SetMany(*m, "first ");
      m->Set(kBytes, PropValue::Binary(Bytes(layout::kLargeValueBytes * 2, 1)));
    }
    m->SaveChanges();
    return m;
  }

  static void EditAndSave(const SaveCase& c, bool crowded, Message& m) {
    c.edit(m);
    if (crowded) {
      // Every one of the score changed or gone: their keys' tags are
      // dropped by more than one statement.
      for (int i = 0; i < kMany; i += 2) m.DeleteProp(MakeTag(static_cast<std::uint16_t>(kManyFirstId + i), PT_STRING8));
      for (int i = 1; i < kMany; i += 2) {
        m.Set(MakeTag(static_cast<std::uint16_t>(kManyFirstId + i), PT_STRING8),
              PropValue::String("changed " + std::to_string(i)));
      }
    }
    m.SaveChanges();
  }

  // The saved message's rows are those it gives written whole.
  void ExpectWrittenAsWhole(const Message& m) const {
    const MessageRows saved = ReadRows(*store, m.Id());
    const MessageRows whole = RowsWrittenWhole(*store, m.Id(), folder->Id());
    EXPECT_EQ(saved, whole) << "saved: " << Describe(saved) << "\nwhole: " << Describe(whole);
    EXPECT_EQ(saved.apart.size(), static_cast<std::size_t>(saved.valuesApart)) << Describe(saved);
  }

  testing::StoreMaker maker{GetParam()};
  StorePtr store;
  FolderPtr folder;
  MessagePtr neighbour;
  MessageRows neighbourRows;
};

TEST_P(IncrementalSaveRows, EachEditLeavesTheRowsOfTheMessageWrittenWholeAndAnotherConnectionReadsThem) {
  std::vector<std::pair<std::string, MessagePtr>> saved;
  for (const SaveCase& c : SaveCases()) {
    for (bool crowded : {false, true}) {
      const std::string name = std::string(c.name) + (crowded ? " (crowded)" : "");
      SCOPED_TRACE(name);
      MessagePtr m = Stored(crowded);
      EditAndSave(c, crowded, *m);
      ExpectWrittenAsWhole(*m);
      saved.emplace_back(name, m);
    }
  }
  EXPECT_EQ(ReadRows(*store, neighbour->Id()), neighbourRows);
  StorePtr other = maker.OpenAgain();
  FolderPtr otherFolder = other->FolderById(folder->Id());
  for (const auto& [name, m] : saved) {
    SCOPED_TRACE(name);
    MessagePtr read = other->MessageById(m->Id());
    for (PropTag tag : m->PropTags()) {
      const std::optional<PropValue> mine = m->Get(tag);
      const std::optional<PropValue> theirs = read->Get(tag);
      ASSERT_TRUE(theirs.has_value()) << std::hex << tag;
      EXPECT_EQ(*theirs, *mine) << std::hex << tag;
    }
    EXPECT_EQ(read->PropTags().size(), m->PropTags().size());
    // And finds it by each value the save wrote.
    for (PropTag tag : {kCount, kText, kTextAsLong}) {
      if (const std::optional<PropValue> value = m->Get(tag); value && value->Type() == TypeOf(tag)) {
        const std::vector<ObjectId> found = otherFolder->FindByProperty(tag, *value);
        EXPECT_NE(std::find(found.begin(), found.end(), m->Id()), found.end()) << std::hex << tag;
      }
    }
  }
}

TEST_P(IncrementalSaveRows, AnUndoneUnitLeavesTheRowsAsTheyWere) {
  for (const SaveCase& c : SaveCases()) {
    for (bool crowded : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (crowded ? " (crowded)" : ""));
      MessagePtr m = Stored(crowded);
      const MessageRows before = ReadRows(*store, m->Id());
      {
        UnitOfWork unit(store);
        EditAndSave(c, crowded, *m);
      }
      EXPECT_EQ(ReadRows(*store, m->Id()), before);
      // Saved again after the undone unit, it writes what it holds.
      EditAndSave(c, crowded, *m);
      ExpectWrittenAsWhole(*m);
    }
  }
  EXPECT_EQ(ReadRows(*store, neighbour->Id()), neighbourRows);
}

INSTANTIATE_TEST_SUITE_P(Stores, IncrementalSaveRows,
                         ::testing::Values(testing::Backing::Memory, testing::Backing::File, testing::Backing::Server),
                         [](const auto& param_info) { return std::string(testing::BackingName(param_info.param)); });

// A new message's save draws two numbers of the store's sequence together
// (its change number, then its place): the change numbers of messages made
// one after another are two apart, every one above those before, and a
// number drawn in a unit that is undone is given again.
class NewMessageNumbers : public ::testing::TestWithParam<testing::Backing> {};

std::uint64_t ChangeNumber(const Message& m) {
  const Bytes key = m.ChangeKey();
  std::uint64_t n = 0;
  for (std::size_t i = key.size() - 6; i < key.size(); ++i) n = (n << 8) | key[i];
  return n;
}

TEST_P(NewMessageNumbers, FollowOneAnotherAndComeBackWhenUndone) {
  testing::StoreMaker maker{GetParam()};
  if (const std::string why = maker.WhyNot(); !why.empty()) GTEST_SKIP() << why;
  StorePtr store = maker.Create(StoreKind::Mailbox);
  FolderPtr folder = store->GetDefaultFolder(DefaultFolder::Contacts);
  std::vector<std::uint64_t> numbers;
  for (int i = 0; i < 3; ++i) {
    MessagePtr m = folder->CreateMessage(false);
    m->Set(kText, PropValue::String("n" + std::to_string(i)));
    m->SaveChanges();
    numbers.push_back(ChangeNumber(*m));
  }
  if (GetParam() != testing::Backing::Server) {
    // A server's sequence serves several sessions at once: only order holds.
    EXPECT_EQ(numbers[1], numbers[0] + 2);
    EXPECT_EQ(numbers[2], numbers[1] + 2);
  }
  EXPECT_LT(numbers[0], numbers[1]);
  EXPECT_LT(numbers[1], numbers[2]);
  // The messages are listed in the order they were made.
  const std::vector<ObjectId> ids = folder->ReadContentIds(false);
  ASSERT_EQ(ids.size(), 3u);
  std::uint64_t undone = 0;
  {
    UnitOfWork unit(store);
    MessagePtr m = folder->CreateMessage(false);
    m->SaveChanges();
    undone = ChangeNumber(*m);
  }
  EXPECT_GT(undone, numbers[2]);
  MessagePtr after = folder->CreateMessage(false);
  after->SaveChanges();
  if (store->File()) {
    EXPECT_EQ(ChangeNumber(*after), undone);
  }
  EXPECT_GT(ChangeNumber(*after), numbers[2]);
  const std::vector<ObjectId> listed = folder->ReadContentIds(false);
  ASSERT_EQ(listed.size(), 4u);
  EXPECT_EQ(listed.back(), after->Id());
}

INSTANTIATE_TEST_SUITE_P(Stores, NewMessageNumbers,
                         ::testing::Values(testing::Backing::Memory, testing::Backing::File, testing::Backing::Server),
                         [](const auto& param_info) { return std::string(testing::BackingName(param_info.param)); });

}  // namespace
}  // namespace qv::mapi::save_rows_test
