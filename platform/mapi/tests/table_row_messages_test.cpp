// The messages a restricted table read while making its rows are handed out
// once each - by OpenRow for the first row or by TakeRowMessages - whether
// the key had one holder (its message kept apart from the others) or more,
// and never when they were read inside a transaction.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <unordered_map>

#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/restriction.h"
#include "platform/mapi/store.h"
#include "platform/mapi/table.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/sqlite/transaction.h"

namespace qv::mapi {
namespace {

using testing::TempDir;

constexpr PropTag kRowMessagesKey = MakeTag(0x6141, PT_STRING8);

void RowMessagesHolder(Folder& folder, const std::string& subject, const std::string& key) {
  MessagePtr m = folder.CreateMessage();
  m->Set(tags::PR_SUBJECT, PropValue::String(subject));
  m->Set(kRowMessagesKey, PropValue::String(key));
  m->SaveChanges();
}

// Each handed-out message's subject by id.
std::map<ObjectId, std::string> RowMessageSubjects(const std::unordered_map<ObjectId, MessagePtr>& messages) {
  std::map<ObjectId, std::string> subjects;
  for (const auto& [id, message] : messages) subjects.emplace(id, message->GetString(tags::PR_SUBJECT));
  return subjects;
}

TEST(TableRowMessages, AreHandedOutOnceOutsideATransaction) {
  TempDir dir;
  StorePtr store = Store::Create(dir.File("rows.qvstore"), StoreKind::PersonalFile);
  FolderPtr items = store->Root()->CreateSubfolder("Items");
  RowMessagesHolder(*items, "Alone", "One");
  RowMessagesHolder(*items, "First", "Two");
  RowMessagesHolder(*items, "Second", "two");
  struct Case {
    const char* key;
    std::size_t rows;
  };
  for (const Case& c : {Case{"One", 1}, Case{"Two", 2}, Case{"None", 0}}) {
    SCOPED_TRACE(c.key);
    const Restriction r = Restriction::Prop(kRowMessagesKey, RelOp::EQ, PropValue::String(c.key));
    // Each row's subject as a table that hands out nothing reads it.
    std::map<ObjectId, std::string> expected;
    {
      Table plain(items);
      plain.Restrict(r);
      ASSERT_EQ(plain.RowCount(), static_cast<long>(c.rows));
      for (long i = 0; i < plain.RowCount(); ++i) {
        expected.emplace(plain.RowId(i), store->MessageById(plain.RowId(i))->GetString(tags::PR_SUBJECT));
      }
    }
    {
      Table t(items);
      t.Restrict(r);
      EXPECT_EQ(RowMessageSubjects(t.TakeRowMessages()), expected);
      EXPECT_TRUE(t.TakeRowMessages().empty());
      if (c.rows > 0) {
        EXPECT_EQ(t.OpenRow(0)->GetString(tags::PR_SUBJECT), expected.at(t.RowId(0)));
      }
    }
    {
      Table t(items);
      t.Restrict(r);
      std::map<ObjectId, std::string> rest = expected;
      if (c.rows > 0) {
        EXPECT_EQ(t.OpenRow(0)->GetString(tags::PR_SUBJECT), expected.at(t.RowId(0)));
        rest.erase(t.RowId(0));
      }
      EXPECT_EQ(RowMessageSubjects(t.TakeRowMessages()), rest);
    }
    {
      sql::Transaction unit(store->Db());
      Table t(items);
      t.Restrict(r);
      EXPECT_EQ(t.RowCount(), static_cast<long>(c.rows));
      EXPECT_TRUE(t.TakeRowMessages().empty());
      if (c.rows > 0) {
        EXPECT_EQ(t.OpenRow(0)->GetString(tags::PR_SUBJECT), expected.at(t.RowId(0)));
      }
    }
  }
}

}  // namespace
}  // namespace qv::mapi
