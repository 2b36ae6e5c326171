// A new message's index keys: written by statements of many rows, they must
// be the keys a statement a key gave, in the same order (a key's row id
// follows it). Each case saves a new message with a number of keyed texts
// around the count one statement takes, a list text and a multi-valued one,
// and its keys of the test's own tags are compared, in row order, with the
// rule written out: the properties in the order of their tags, each value's
// key, then the list's entries under the entry tag, each entry once. The
// stores whose keys have row ids: in memory and in a file.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_backings.h"
#include "platform/sqlite/statement.h"

namespace qv::mapi::new_keys_test {
namespace {

constexpr std::uint16_t kFirstId = 0x6400;
constexpr std::uint16_t kLastId = 0x64FF;
// After every text of a case: the list and the multi-valued text.
constexpr PropTag kList = MakeTag(kLastId - 1, PT_STRING8);
constexpr PropTag kMulti = MakeTag(kLastId, PT_MV_STRING8);

using Key = std::tuple<std::int64_t, std::string>;  // tag, key as text

// The keys of the test's tags, in the order of their rows.
std::vector<Key> StoredKeys(Store& store, ObjectId obj, ObjectId folder) {
  std::vector<Key> keys;
  sql::Stmt st(store.Db(), "SELECT tag, key, folder FROM keys WHERE obj=? ORDER BY rowid");
  st.Bind(1, std::int64_t{obj});
  while (st.Step()) {
    const auto tag = static_cast<PropTag>(st.Int(0));
    if (IdOf(tag) < kFirstId || IdOf(tag) > kLastId) continue;
    EXPECT_EQ(st.Int(2), std::int64_t{folder});
    const bool text = st.Kind(1) == sql::ColumnKind::Text;
    keys.emplace_back(st.Int(0), text ? st.Text(1) : st.BlobString(1));
  }
  return keys;
}

class NewMessageKeys : public ::testing::TestWithParam<testing::Backing> {
 protected:
  void SetUp() override {
    if (const std::string why = maker.WhyNot(); !why.empty()) GTEST_SKIP() << why;
    store = maker.Create(StoreKind::Mailbox);
    folder = store->GetDefaultFolder(DefaultFolder::Contacts);
  }

  testing::StoreMaker maker{GetParam()};
  StorePtr store;
  FolderPtr folder;
};

TEST_P(NewMessageKeys, AreTheKeysOfEachValueAndEntryInTheOrderOfTheirTags) {
  // Texts in lower case: their keys are the texts themselves.
  for (int texts : {0, 1, 12, 13, 14, 15, 16, 29, 30, 31, 45}) {
    SCOPED_TRACE(std::to_string(texts) + " texts");
    MessagePtr m = folder->CreateMessage(false);
    std::vector<Key> expected;
    for (int i = 0; i < texts; ++i) {
      const PropTag tag = MakeTag(static_cast<std::uint16_t>(kFirstId + i), PT_STRING8);
      const std::string value = "text " + std::to_string(i);
      m->Set(tag, PropValue::String(value));
      expected.emplace_back(tag, value);
    }
    m->Set(kList, PropValue::String("b;a;b;" + std::to_string(texts) + ";"));
    expected.emplace_back(kList, "b;a;b;" + std::to_string(texts) + ";");
    for (const std::string& entry : {std::string("b"), std::string("a"), std::to_string(texts)}) {
      expected.emplace_back(Store::ListEntryTag(kList), entry);
    }
    m->Set(kMulti, PropValue::MultiString({"m2", "m1", "m2"}));
    for (const char* element : {"m2", "m1", "m2"}) expected.emplace_back(WithType(kMulti, PT_STRING8), element);
    m->SaveChanges();
    EXPECT_EQ(StoredKeys(*store, m->Id(), folder->Id()), expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Stores, NewMessageKeys,
                         ::testing::Values(testing::Backing::Memory, testing::Backing::File),
                         [](const auto& param_info) { return std::string(testing::BackingName(param_info.param)); });

}  // namespace
}  // namespace qv::mapi::new_keys_test
