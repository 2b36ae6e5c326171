// The store's sequence (change numbers, content order) gives every caller
// a number above all given before, inside a transaction or outside one,
// through either of two connections to one file; an undone transaction
// gives its numbers back, and its save's change key with them.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/sqlite/statement.h"
#include "platform/sqlite/transaction.h"

namespace qv::mapi {
namespace {

std::int64_t SequenceRow(Store& store) {
  sql::Stmt st(store.Db(), "SELECT value FROM meta WHERE key='sequence'");
  EXPECT_TRUE(st.Step());
  return st.Int(0);
}

TEST(StoreSequence, EachNumberIsAboveEveryOneBeforeItThroughEitherConnection) {
  testing::TempDir dir;
  const std::string path = dir.File("sequence.qvstore");
  StorePtr mine = Store::Create(path, StoreKind::Mailbox);
  StorePtr theirs = Store::Open(path);
  struct Draw {
    const char* what;
    std::function<std::vector<std::int64_t>()> numbers;
  };
  auto inTransaction = [](const StorePtr& store, int count) {
    sql::Transaction tx(store->Db());
    std::vector<std::int64_t> out;
    for (int i = 0; i < count; ++i) out.push_back(store->NextSequence());
    tx.Commit();
    return out;
  };
  const std::vector<Draw> draws = {
      {"outside a transaction here", [&] { return std::vector<std::int64_t>{mine->NextSequence()}; }},
      {"three in a transaction here", [&] { return inTransaction(mine, 3); }},
      {"outside a transaction there", [&] { return std::vector<std::int64_t>{theirs->NextSequence()}; }},
      {"two in a transaction there", [&] { return inTransaction(theirs, 2); }},
      {"one in a transaction here after theirs", [&] { return inTransaction(mine, 1); }},
  };
  std::int64_t last = SequenceRow(*mine);
  for (const auto& d : draws) {
    for (std::int64_t n : d.numbers()) {
      EXPECT_EQ(n, last + 1) << d.what;
      last = n;
    }
    EXPECT_EQ(SequenceRow(*mine), last) << d.what << ": read here";
    EXPECT_EQ(SequenceRow(*theirs), last) << d.what << ": read there";
  }
}

TEST(StoreSequence, AnUndoneTransactionGivesItsNumbersBack) {
  testing::TempDir dir;
  const std::string path = dir.File("undone.qvstore");
  StorePtr mine = Store::Create(path, StoreKind::Mailbox);
  FolderPtr contacts = mine->GetDefaultFolder(DefaultFolder::Contacts);
  const std::int64_t before = SequenceRow(*mine);
  {
    sql::Transaction tx(mine->Db());
    EXPECT_EQ(mine->NextSequence(), before + 1);
    EXPECT_EQ(mine->NewChangeKey().size(), 22u);
  }
  EXPECT_EQ(SequenceRow(*mine), before);
  MessagePtr m = testing::AddMessage(*contacts, "After", "IPM.Contact");
  const auto key = m->Get(tags::PR_CHANGE_KEY);
  ASSERT_TRUE(key);
  EXPECT_GT(SequenceRow(*mine), before);
  // The change key's last six bytes are its number: one of those the undone
  // transaction gave back, drawn again, never one past what is stored.
  std::int64_t number = 0;
  const Bytes& bytes = key->Bin();
  for (std::size_t i = bytes.size() - 6; i < bytes.size(); ++i) number = number << 8 | bytes[i];
  EXPECT_LE(number, SequenceRow(*mine));
  EXPECT_GT(number, before);
}

}  // namespace
}  // namespace qv::mapi
