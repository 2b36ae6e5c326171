// A contents table read row after row reads its columns across the folder
// rather than each row's message: every cell must be what the row's message
// answers, for every kind of column, and stay so after this store object or
// another connection saves, deletes or moves messages of the folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/automation/error.h"
#include "platform/mapi/errors.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/guid.h"
#include "platform/mapi/message.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/store.h"
#include "platform/mapi/table.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/sqlite/transaction.h"

namespace qv::mapi {
namespace {

using testing::AddMessage;
using testing::TempDir;

constexpr int kTableRows = 100;
constexpr PropTag kPrChangeKey = 0x65E20102;
constexpr PropTag kPrBusinessPhone = 0x3A08001E;

struct ColumnCase {
  const char* what;
  PropTag tag;  // 0: the named text property below
};

// Stored, computed, absent, asked with another type or none, and named.
const ColumnCase kColumnCases[] = {
    {"entry id", tags::PR_ENTRYID},
    {"record key", tags::PR_RECORD_KEY},
    {"instance key", tags::PR_INSTANCE_KEY},
    {"entry id asked as text", WithType(tags::PR_ENTRYID, PT_STRING8)},
    {"subject", tags::PR_SUBJECT},
    {"subject asked as Unicode", WithType(tags::PR_SUBJECT, PT_UNICODE)},
    {"subject asked with no type", WithType(tags::PR_SUBJECT, PT_UNSPECIFIED)},
    {"subject asked as a number", WithType(tags::PR_SUBJECT, PT_LONG)},
    {"message class", tags::PR_MESSAGE_CLASS},
    {"change key", kPrChangeKey},
    {"a property few rows have", kPrBusinessPhone},
    {"a named user property", 0},
    // Columns the message computes from more than its row: a table that
    // asks for one reads its rows' messages.
    {"message flags", tags::PR_MESSAGE_FLAGS},
    {"parent entry id", tags::PR_PARENT_ENTRYID},
};
constexpr std::size_t kColumnsReadAcross = std::size(kColumnCases) - 2;

class TableColumnReads : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = dir_.File("table.qvstore");
    store_ = Store::Create(path_, StoreKind::Mailbox);
    folder_ = store_->GetDefaultFolder(DefaultFolder::Contacts);
    other_ = store_->GetDefaultFolder(DefaultFolder::Notes);
    named_ = store_->TagFromName(NamedProp::Name(psets::PS_PUBLIC_STRINGS, "qvSearchKey"), PT_STRING8, true);
    for (int i = 0; i < kTableRows; ++i) {
      MessagePtr m = AddMessage(*folder_, "Contact " + std::to_string(i), "IPM.Contact");
      if (i % 3 == 0) m->Set(kPrBusinessPhone, PropValue::String("555 " + std::to_string(i)));
      if (i % 2 == 0) m->Set(named_, PropValue::String("KEY" + std::to_string(i)));
      m->SaveChanges();
      ids_.push_back(m->Id());
    }
  }

  std::vector<PropTag> Columns(std::size_t count) const {
    std::vector<PropTag> columns;
    for (std::size_t c = 0; c < count; ++c) columns.push_back(kColumnCases[c].tag ? kColumnCases[c].tag : named_);
    return columns;
  }

  void ExpectRowsAsMessagesAnswer(const StorePtr& store, const std::string& when) {
    ExpectRowsAsMessagesAnswer(store, when + " (columns read across)", kColumnsReadAcross);
    ExpectRowsAsMessagesAnswer(store, when + " (with computed columns)", std::size(kColumnCases));
  }

  // Every row of a table walked with QueryRow against each row's message,
  // read afresh from `store`.
  void ExpectRowsAsMessagesAnswer(const StorePtr& store, const std::string& when, std::size_t columns) {
    FolderPtr folder = store->FolderById(folder_->Id());
    Table table(folder);
    table.SetColumns(Columns(columns));
    long n = 0;
    while (std::optional<Row> row = table.QueryRow()) {
      const ObjectId id = table.RowId(n++);
      MessagePtr m = store->MessageById(id);
      ASSERT_EQ(row->size(), columns);
      for (std::size_t c = 0; c < row->size(); ++c) {
        const PropTag tag = kColumnCases[c].tag ? kColumnCases[c].tag : named_;
        const std::optional<PropValue> expected = m->Get(tag);
        const std::optional<PropValue>& got = (*row)[c];
        ASSERT_EQ(got.has_value(), expected.has_value()) << when << ", row " << n << ": " << kColumnCases[c].what;
        if (expected) {
          EXPECT_EQ(CompareValues(*got, *expected), 0) << when << ", row " << n << ": " << kColumnCases[c].what;
          EXPECT_EQ(got->Type(), expected->Type()) << when << ": " << kColumnCases[c].what;
        }
      }
    }
    EXPECT_EQ(n, table.RowCount()) << when;
  }

  TempDir dir_;
  std::string path_;
  StorePtr store_;
  FolderPtr folder_;
  FolderPtr other_;
  PropTag named_ = 0;
  std::vector<ObjectId> ids_;
};

TEST_F(TableColumnReads, EveryKindOfColumnAnswersAsTheRowsMessage) {
  ExpectRowsAsMessagesAnswer(store_, "as made");
}

TEST_F(TableColumnReads, ATableBeingWalkedSeesWritesOfThisStoreAndOfAnotherConnection) {
  Table table(folder_);
  table.SetColumns({tags::PR_ENTRYID, tags::PR_SUBJECT, named_});
  // Far enough into the table for its columns to be read across the folder.
  for (int i = 0; i < 40; ++i) ASSERT_TRUE(table.QueryRow());
  auto subjectAt = [&](long index) { return table.GetRow(index)[1]->Str(); };
  ASSERT_EQ(subjectAt(50), "Contact 50");

  // Saved through this store object.
  MessagePtr mine = store_->MessageById(ids_[50]);
  mine->Set(tags::PR_SUBJECT, PropValue::String("Changed here"));
  mine->DeleteProp(named_);
  mine->SaveChanges();
  EXPECT_EQ(subjectAt(50), "Changed here");
  EXPECT_FALSE(table.GetRow(50)[2]) << "a property deleted by a save is gone from the row";

  // Saved by another connection to the same file.
  StorePtr theirs = Store::Open(path_);
  MessagePtr their = theirs->MessageById(ids_[51]);
  their->Set(tags::PR_SUBJECT, PropValue::String("Changed there"));
  their->Set(named_, PropValue::String("NEWKEY"));
  their->SaveChanges();
  EXPECT_EQ(subjectAt(51), "Changed there");
  EXPECT_EQ(table.GetRow(51)[2]->Str(), "NEWKEY");

  // Deleted and moved (here and there): the rows the table still lists
  // answer as their messages do, which is "not found".
  store_->MessageById(ids_[52])->Delete(DeleteMode::Hard);
  EXPECT_THROW(table.GetRow(52), AutomationError);
  theirs->MessageById(ids_[53])->Delete(DeleteMode::Hard);
  EXPECT_THROW(table.GetRow(53), AutomationError);
  store_->MessageById(ids_[54])->MoveTo(*other_);
  theirs->MessageById(ids_[55])->MoveTo(*theirs->FolderById(other_->Id()));
  for (long moved : {54L, 55L}) {
    MessagePtr m = store_->MessageById(table.RowId(moved));
    EXPECT_EQ(CompareValues(*table.GetRow(moved)[0], *m->Get(tags::PR_ENTRYID)), 0) << "row " << moved;
    EXPECT_EQ(table.GetRow(moved)[1]->Str(), m->GetString(tags::PR_SUBJECT)) << "row " << moved;
  }
  EXPECT_EQ(subjectAt(56), "Contact 56");
}

TEST_F(TableColumnReads, TablesWalkedAfterWritesAnswerAsTheMessages) {
  MessagePtr changed = store_->MessageById(ids_[10]);
  changed->Set(kPrBusinessPhone, PropValue::String("555 0100"));
  changed->SaveChanges();
  store_->MessageById(ids_[11])->Delete(DeleteMode::Hard);
  store_->MessageById(ids_[12])->MoveTo(*other_);
  ExpectRowsAsMessagesAnswer(store_, "after this store's writes");

  StorePtr theirs = Store::Open(path_);
  MessagePtr their = theirs->MessageById(ids_[20]);
  their->Set(tags::PR_SUBJECT, PropValue::String("Theirs"));
  their->SaveChanges();
  theirs->MessageById(ids_[21])->Delete(DeleteMode::Hard);
  AddMessage(*theirs->FolderById(folder_->Id()), "Added there", "IPM.Contact");
  ExpectRowsAsMessagesAnswer(store_, "after another connection's writes");
  ExpectRowsAsMessagesAnswer(theirs, "read by the other connection");
}

TEST_F(TableColumnReads, ReadsInsideATransactionAreNotKept) {
  Table table(folder_);
  table.SetColumns({tags::PR_SUBJECT});
  for (int i = 0; i < 40; ++i) ASSERT_TRUE(table.QueryRow());
  {
    sql::Transaction unit(store_->Db());
    store_->Db().Exec("UPDATE props SET value='Undone' WHERE obj=" + std::to_string(ids_[60]) +
                      " AND tag=" + std::to_string(tags::PR_SUBJECT));
    EXPECT_EQ(table.GetRow(60)[0]->Str(), "Undone");
  }  // rolled back
  EXPECT_EQ(table.GetRow(60)[0]->Str(), "Contact 60");
}

}  // namespace
}  // namespace qv::mapi
