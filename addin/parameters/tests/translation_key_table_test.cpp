// The translation index's key table: every key added is found with its own
// rows however many keys share the table, in the order of their ids however
// they were added and removed, and a key never added is not.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "addin/parameters/translation_key_table.h"

namespace qv::modLanguage::test {
namespace {

// Texts alike but for a few characters, as the program's captions are.
std::string KeyTableTextOf(std::size_t i) {
  return "status text number " + std::to_string(i) + " of the explorer window";
}

// Grown key by key, or made room for first (as a table's load does), or
// made room for with half the keys in it: the same keys, the same rows.
TEST(TranslationKeyTable, FindsEveryKeyWithItsRowsAcrossGrowth) {
  constexpr std::size_t kKeys = 5000;
  struct RoomCase {
    const char* what;
    std::size_t reserveAfter;  // keys added before Reserve(kKeys); kKeys + 1: never
  } cases[] = {{"grown key by key", kKeys + 1}, {"room made first", 0}, {"room made halfway", kKeys / 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TranslationKeyTable table;
    for (std::size_t i = 0; i < kKeys; ++i) {
      if (i == c.reserveAfter) table.Reserve(kKeys, kKeys);
      table.Add(KeyTableTextOf(i), i);
    }
    // A key added again gets its existing rows back, not a new entry.
    for (std::size_t i = 0; i < kKeys; i += 7) table.Add(KeyTableTextOf(i), i + kKeys);
    ASSERT_EQ(table.Size(), kKeys);
    for (std::size_t i = 0; i < kKeys; ++i) {
      const TranslationKeyTable::Rows rows = table.Find(KeyTableTextOf(i));
      std::vector<std::size_t> expected{i};
      if (i % 7 == 0) expected.push_back(i + kKeys);
      EXPECT_EQ(rows, expected) << i;
    }
    EXPECT_TRUE(table.Find(KeyTableTextOf(kKeys)).empty());
  }
}

// Keys made in the table's own room (as a table's load makes them), some
// of them there already, some empty, across the table's growth and blocks
// of keys: found as keys copied in are, and the room a key there already
// was made in takes nothing from the keys kept before it.
TEST(TranslationKeyTable, KeysMadeInItsRoomAreFoundAsKeysCopiedIn) {
  constexpr std::size_t kKeys = 3000;
  TranslationKeyTable made;
  TranslationKeyTable copied;
  auto keyOf = [](std::size_t i) { return i % 11 == 0 ? std::string() : KeyTableTextOf(i % 2000); };
  for (std::size_t i = 0; i < kKeys; ++i) {
    const std::string key = keyOf(i);
    char* room = made.KeyRoom(key.size() + 8);
    std::copy(key.begin(), key.end(), room);
    const std::string_view kept = made.KeptKey(key.size());
    made.AddKept(kept, TranslationKeyTable::Hash(kept), i);
    copied.Add(key, i);
  }
  ASSERT_EQ(made.Size(), copied.Size());
  for (std::size_t i = 0; i < kKeys; ++i) {
    const std::string key = keyOf(i);
    const TranslationKeyTable::Rows rows = copied.Find(key);
    EXPECT_EQ(made.Find(key), std::vector<std::size_t>(rows.begin(), rows.end())) << i;
  }
}

TEST(TranslationKeyTable, KeysNeverAddedAreNotFound) {
  TranslationKeyTable table;
  EXPECT_TRUE(table.Find("anything").empty());  // nothing added yet
  std::size_t id = 0;
  for (const char* key : {"", "a", "ab", "open", "sixteen capitals", "status text number 1 of the explorer window"}) {
    table.Add(key, id++);
  }
  for (const char* absent : {"b", "abc", "ope", "open ", "sixteen capital", "status text number 10 of the explorer window",
                             "status text number 1 of the explorer windo"}) {
    EXPECT_TRUE(table.Find(absent).empty()) << absent;
  }
  EXPECT_EQ(table.Find(""), (std::vector<std::size_t>{0}));
  EXPECT_EQ(table.Find("a"), (std::vector<std::size_t>{1}));
}

TEST(TranslationKeyTable, KeysDifferingInOneByteAreApart) {
  // Same length, same first and last eight bytes: only the hash of the middle
  // tells them apart, and the comparison of the whole key decides.
  TranslationKeyTable table;
  std::vector<std::string> keys;
  for (char c = 'a'; c <= 'z'; ++c) keys.push_back(std::string("prefix--") + c + std::string("--suffix"));
  for (std::size_t i = 0; i < keys.size(); ++i) table.Add(keys[i], i);
  for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(table.Find(keys[i]), std::vector<std::size_t>{i});
}

TEST(TranslationKeyTable, ClearForgetsEveryKey) {
  TranslationKeyTable table;
  for (std::size_t i = 0; i < 100; ++i) table.Add(KeyTableTextOf(i), i);
  table.Clear();
  EXPECT_EQ(table.Size(), 0u);
  EXPECT_TRUE(table.Find(KeyTableTextOf(3)).empty());
  table.Add(KeyTableTextOf(3), 9);
  EXPECT_EQ(table.Find(KeyTableTextOf(3)), std::vector<std::size_t>{9});
}

// Rows of one key chained through the table: whatever the order of adding
// and removing (first, middle, last, absent, the only one), a key shows its
// rows in the order of their ids, as a sorted list kept beside it would.
TEST(TranslationKeyTable, RowsOfAKeyStayInOrderOfIdsAsTheyAreAddedAndRemoved) {
  struct Step {
    bool add;
    const char* key;
    std::size_t id;
  };
  const std::vector<Step> steps = {
      {true, "open", 4},   {true, "open", 9},    {true, "close", 5},  {true, "open", 1},   {true, "open", 6},
      {true, "open", 12},  {false, "open", 6},   {false, "open", 1},  {false, "open", 12}, {false, "open", 7},
      {false, "other", 4}, {true, "close", 0},   {true, "open", 2},   {true, "open", 11},  {false, "close", 5},
      {false, "close", 0}, {true, "close", 3},   {false, "open", 4},  {false, "open", 9},  {false, "open", 2},
      {false, "open", 11}, {true, "open", 8},    {true, "open", 30},  {true, "open", 20},  {true, "open", 25},
  };
  TranslationKeyTable table;
  std::vector<std::vector<std::size_t>> expected(2);
  auto listOf = [&](const std::string& key) -> std::vector<std::size_t>* {
    if (key == "open") return &expected[0];
    if (key == "close") return &expected[1];
    return nullptr;
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Step& s = steps[i];
    SCOPED_TRACE(i);
    std::vector<std::size_t>* list = listOf(s.key);
    if (s.add) {
      table.Add(s.key, s.id);
      list->insert(std::lower_bound(list->begin(), list->end(), s.id), s.id);
    } else {
      table.Remove(s.key, s.id);
      if (list) list->erase(std::remove(list->begin(), list->end(), s.id), list->end());
    }
    for (const char* key : {"open", "close"}) {
      const TranslationKeyTable::Rows rows = table.Find(key);
      const std::vector<std::size_t>& want = *listOf(key);
      EXPECT_EQ(rows, want) << key;
      ASSERT_EQ(rows.size(), want.size()) << key;
      for (std::size_t r = 0; r < want.size(); ++r) EXPECT_EQ(rows[r], want[r]) << key;
      if (!want.empty()) {
        EXPECT_EQ(rows.front(), want.front()) << key;
      }
    }
  }
}

}  // namespace
}  // namespace qv::modLanguage::test
