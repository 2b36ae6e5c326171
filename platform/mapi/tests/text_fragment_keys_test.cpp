// A fragment of a text searched through the index keys a store keeps for
// a folder answers as every message read whole: asked again, after writes
// through this store object and through another connection, inside a write
// transaction that is then undone, and in a folder with more keys than a
// store keeps.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_backings.h"
#include "platform/mapi/text.h"
#include "platform/sqlite/transaction.h"

namespace qv::mapi {
namespace {

constexpr PropTag kFragmentLinks = MakeTag(0x6140, PT_STRING8);

// Every live message of the folder with its text folded, each read whole.
// A look at several fragments reads them once: the messages are what they
// were for all of them, and reading thousands of them for each fragment
// was most of what these tests cost.
using TextsReadWhole = std::vector<std::pair<ObjectId, std::string>>;
TextsReadWhole ReadTextsWhole(Folder& folder) {
  TextsReadWhole out;
  for (ObjectId id : folder.ReadContentIds()) {
    const auto v = folder.GetStore()->MessageById(id)->Get(kFragmentLinks);
    if (v) out.emplace_back(id, FoldCase(v->Str()));
  }
  return out;
}

// The messages among those read whose text holds the fragment, without
// regard to case.
std::vector<ObjectId> FragmentHolders(const TextsReadWhole& texts, const std::string& fragment) {
  std::vector<ObjectId> out;
  for (const auto& [id, text] : texts) {
    if (text.find(FoldCase(fragment)) != std::string::npos) out.push_back(id);
  }
  return out;
}

std::vector<ObjectId> FragmentHoldersReadWhole(Folder& folder, const std::string& fragment) {
  return FragmentHolders(ReadTextsWhole(folder), fragment);
}

std::vector<ObjectId> FragmentCandidates(const Folder& folder, const std::string& fragment) {
  std::vector<ObjectId> out;
  const auto found = folder.FindByTextFragment(kFragmentLinks, fragment);
  EXPECT_TRUE(found.has_value()) << fragment;
  if (found) {
    for (const auto& hit : *found) out.push_back(hit.second);
  }
  return out;
}

class TextFragmentKeys : public ::testing::TestWithParam<testing::Backing> {
 protected:
  void SetUp() override {
    if (const std::string why = maker_.WhyNot(); !why.empty()) GTEST_SKIP() << why;
    store_ = maker_.Create(StoreKind::PersonalFile);
    folder_ = store_->GetDefaultFolder(DefaultFolder::Journal);
    for (const char* links : {"abc1;def2;", "ABC12;", "xyz;", "q;abc1;"}) made_.push_back(Linked(*folder_, links));
    theirs_ = maker_.OpenAgain();
  }

  static MessagePtr Linked(Folder& folder, const std::string& links) {
    MessagePtr m = folder.CreateMessage();
    m->Set(kFragmentLinks, PropValue::String(links));
    m->SaveChanges();
    return m;
  }

  void ExpectAsReadWhole(const std::string& when) {
    for (const StorePtr& s : {store_, theirs_}) {
      FolderPtr folder = s->OpenFolder(folder_->EntryId());
      const TextsReadWhole texts = ReadTextsWhole(*folder);
      for (const std::string fragment : {"abc1", "ABC", "def2", "yz", "nothing"}) {
        const std::string where = fragment + ", " + when + (s == theirs_ ? ", asked by the other" : "");
        const std::vector<ObjectId> holders = FragmentHolders(texts, fragment);
        EXPECT_EQ(FragmentCandidates(*folder, fragment), holders) << where;
        EXPECT_EQ(FragmentCandidates(*folder, fragment), holders) << where << ", asked again";
      }
    }
  }

  MessagePtr TheirCopy(std::size_t i) { return theirs_->OpenMessage(made_[i]->EntryId()); }

  testing::StoreMaker maker_{GetParam()};
  StorePtr store_, theirs_;
  FolderPtr folder_;
  std::vector<MessagePtr> made_;
};

INSTANTIATE_TEST_SUITE_P(Stores, TextFragmentKeys,
                         ::testing::Values(testing::Backing::Memory, testing::Backing::File, testing::Backing::Server),
                         [](const auto& param_info) { return std::string(testing::BackingName(param_info.param)); });

TEST_P(TextFragmentKeys, AnswersAsMessagesReadWholeAfterWritesHereAndElsewhere) {
  ExpectAsReadWhole("as made");
  {
    MessagePtr m = TheirCopy(2);
    m->Set(kFragmentLinks, PropValue::String("xyz;abc1;"));
    m->SaveChanges();
  }
  ExpectAsReadWhole("after the other connection changed a list");
  Linked(*theirs_->OpenFolder(folder_->EntryId()), "Abc1;");
  ExpectAsReadWhole("after the other connection made an item");
  made_[0]->Set(kFragmentLinks, PropValue::String("def2;"));
  made_[0]->SaveChanges();
  ExpectAsReadWhole("after a list changed here");
  made_[1]->Delete(DeleteMode::Soft);
  ExpectAsReadWhole("after an item deleted here");
  folder_->Restore(made_[1]->Id());
  ExpectAsReadWhole("after an item restored here");
  TheirCopy(3)->Delete(DeleteMode::Hard);
  ExpectAsReadWhole("after an item deleted by the other connection");
}

TEST_P(TextFragmentKeys, KeysReadInsideAnUndoneTransactionAreNotKept) {
  ExpectAsReadWhole("before the transaction");
  {
    sql::Transaction undone(store_->Db());
    made_[2]->Set(kFragmentLinks, PropValue::String("abc1;"));
    made_[2]->SaveChanges();
    EXPECT_EQ(FragmentCandidates(*folder_, "abc1"), FragmentHoldersReadWhole(*folder_, "abc1"))
        << "inside the transaction, its own write seen";
  }
  ExpectAsReadWhole("after the transaction was undone");
}

TEST_P(TextFragmentKeys, AFolderWithMoreKeysThanAreKeptAnswersAlike) {
  // A server store searches its keys in SQL whatever their number.
  if (GetParam() == testing::Backing::Server) GTEST_SKIP() << "no keys are kept for a server store";
  {
    sql::Transaction batch(store_->Db());
    for (std::size_t i = 0; i <= Store::kKeptTextKeysMost; ++i) Linked(*folder_, "many" + std::to_string(i) + ";");
    batch.Commit();
  }
  ExpectAsReadWhole("with many keys");
  EXPECT_EQ(FragmentCandidates(*folder_, "many4095").size(), 1U);
}

}  // namespace
}  // namespace qv::mapi
