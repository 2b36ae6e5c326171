// The translation index's key table: every key added is found with its own
// rows however many keys share the table, and a key never added is not.
#include <gtest/gtest.h>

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
      if (i == c.reserveAfter) table.Reserve(kKeys);
      table.Get(KeyTableTextOf(i)).push_back(i);
    }
    // A key added again gets its existing rows back, not a new entry.
    for (std::size_t i = 0; i < kKeys; i += 7) table.Get(KeyTableTextOf(i)).push_back(i + kKeys);
    ASSERT_EQ(table.Size(), kKeys);
    for (std::size_t i = 0; i < kKeys; ++i) {
      const TranslationKeyTable::Ids* rows = table.Find(KeyTableTextOf(i));
      ASSERT_NE(rows, nullptr) << i;
      TranslationKeyTable::Ids expected{i};
      if (i % 7 == 0) expected.push_back(i + kKeys);
      EXPECT_EQ(*rows, expected) << i;
    }
    EXPECT_EQ(table.Find(KeyTableTextOf(kKeys)), nullptr);
  }
}

TEST(TranslationKeyTable, KeysNeverAddedAreNotFound) {
  TranslationKeyTable table;
  EXPECT_EQ(table.Find("anything"), nullptr);  // nothing added yet
  for (const char* key : {"", "a", "ab", "open", "sixteen capitals", "status text number 1 of the explorer window"}) {
    table.Get(key).push_back(1);
  }
  for (const char* absent : {"b", "abc", "ope", "open ", "sixteen capital", "status text number 10 of the explorer window",
                             "status text number 1 of the explorer windo"}) {
    EXPECT_EQ(table.Find(absent), nullptr) << absent;
  }
  ASSERT_NE(table.Find(""), nullptr);
  EXPECT_EQ(table.Find("")->size(), 1u);
}

TEST(TranslationKeyTable, KeysDifferingInOneByteAreApart) {
  // Same length, same first and last eight bytes: only the hash of the middle
  // tells them apart, and the comparison of the whole key decides.
  TranslationKeyTable table;
  std::vector<std::string> keys;
  for (char c = 'a'; c <= 'z'; ++c) keys.push_back(std::string("prefix--") + c + std::string("--suffix"));
  for (std::size_t i = 0; i < keys.size(); ++i) table.Get(keys[i]).push_back(i);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    ASSERT_NE(table.Find(keys[i]), nullptr);
    EXPECT_EQ(*table.Find(keys[i]), TranslationKeyTable::Ids{i});
  }
}

TEST(TranslationKeyTable, ClearForgetsEveryKey) {
  TranslationKeyTable table;
  for (std::size_t i = 0; i < 100; ++i) table.Get(KeyTableTextOf(i)).push_back(i);
  table.Clear();
  EXPECT_EQ(table.Size(), 0u);
  EXPECT_EQ(table.Find(KeyTableTextOf(3)), nullptr);
  table.Get(KeyTableTextOf(3)).push_back(9);
  ASSERT_NE(table.Find(KeyTableTextOf(3)), nullptr);
  EXPECT_EQ(*table.Find(KeyTableTextOf(3)), TranslationKeyTable::Ids{9});
}

}  // namespace
}  // namespace qv::modLanguage::test
