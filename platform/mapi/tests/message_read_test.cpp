// What a message read by its id from a store file answers: its place (the
// folder, whether associated, its entry id) and every stored property as the
// property rows hold it, of every type and also kept apart; nothing for an
// id whose message row is missing or deleted (but when deleted ones are
// asked for), and MAPI_E_NOT_FOUND for an object of another kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/automation/error.h"
#include "platform/mapi/errors.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/sqlite/statement.h"

namespace qv::mapi {
namespace {

struct MessageReadStores {
  testing::TempDir dir;
  StorePtr store = Store::Create(dir.File("read.qvstore"), StoreKind::Mailbox);
  FolderPtr contacts = store->GetDefaultFolder(DefaultFolder::Contacts);
};

// A message holding a value of each stored type, one text long enough to be
// kept apart from its row.
MessagePtr SaveFullMessage(Folder& folder, bool associated) {
  MessagePtr m = folder.CreateMessage(associated);
  m->Set(tags::PR_MESSAGE_CLASS, PropValue::String("IPM.Contact"));
  m->Set(tags::PR_SUBJECT, PropValue::String("A subject longer than a short string's own room"));
  m->Set(tags::PR_BODY, PropValue::String(std::string(9000, 'b')));
  m->Set(MakeTag(0x6601, PT_LONG), PropValue::Long(-17));
  m->Set(MakeTag(0x6602, PT_BOOLEAN), PropValue::Boolean(true));
  m->Set(MakeTag(0x6603, PT_SYSTIME), PropValue::Systime(qv::Date{45000.25}));
  m->Set(MakeTag(0x6604, PT_DOUBLE), PropValue::Double(2.5));
  m->Set(MakeTag(0x6605, PT_I8), PropValue::I8(std::int64_t{1} << 40));
  m->Set(MakeTag(0x6606, PT_BINARY), PropValue::Binary(Bytes{1, 2, 3, 0, 255}));
  m->Set(MakeTag(0x6607, PT_MV_STRING8), PropValue::MultiString({"one", "two"}));
  m->Set(MakeTag(0x6608, PT_I2), PropValue::Short(7));
  m->SaveChanges();
  return m;
}

TEST(MessageReadTest, ReadsEveryStoredPropertyAndItsPlace) {
  for (const bool associated : {false, true}) {
    SCOPED_TRACE(associated ? "associated" : "in the contents");
    MessageReadStores s;
    const MessagePtr saved = SaveFullMessage(*s.contacts, associated);
    const MessagePtr read = Message::Load(s.store, saved->Id());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->ParentId(), s.contacts->Id());
    EXPECT_EQ(read->IsAssociated(), associated);
    EXPECT_EQ(read->EntryId(), saved->EntryId());
    EXPECT_FALSE(read->EntryId().empty());
    // Every row, as the store's own read of the rows alone gives them.
    EXPECT_TRUE(read->HeldProps().Raw() == s.store->LoadProps(saved->Id()).Raw());
    EXPECT_GE(read->HeldProps().Size(), 11u);
    EXPECT_EQ(read->GetString(tags::PR_BODY), std::string(9000, 'b'));
    EXPECT_EQ(read->Get(MakeTag(0x6601, PT_LONG))->Int(), -17);
    EXPECT_TRUE(read->Get(MakeTag(0x6602, PT_BOOLEAN))->Bool());
    EXPECT_EQ(read->Get(MakeTag(0x6603, PT_SYSTIME))->Real(), 45000.25);
    EXPECT_EQ(read->Get(MakeTag(0x6604, PT_DOUBLE))->Real(), 2.5);
    EXPECT_EQ(read->Get(MakeTag(0x6605, PT_I8))->Int(), std::int64_t{1} << 40);
    EXPECT_EQ(read->Get(MakeTag(0x6606, PT_BINARY))->Bin(), (Bytes{1, 2, 3, 0, 255}));
    EXPECT_EQ(read->Get(MakeTag(0x6607, PT_MV_STRING8))->Values().size(), 2u);
    EXPECT_EQ(read->Get(MakeTag(0x6608, PT_I2))->Int(), 7);
    EXPECT_EQ(read->ChangeKey(), saved->ChangeKey());
  }
}

TEST(MessageReadTest, AMessageWithoutPropertyRowsReadsEmpty) {
  MessageReadStores s;
  const MessagePtr saved = SaveFullMessage(*s.contacts, false);
  sql::Stmt drop(s.store->Db(), "DELETE FROM props WHERE obj=?");
  drop.Bind(1, std::int64_t{saved->Id()}).Run();
  const MessagePtr read = Message::Load(s.store, saved->Id());
  ASSERT_TRUE(read);
  EXPECT_EQ(read->HeldProps().Size(), 0u);
  EXPECT_EQ(read->ParentId(), s.contacts->Id());
  EXPECT_EQ(read->EntryId(), saved->EntryId());
}

TEST(MessageReadTest, PropertyRowsWithoutTheirMessageRowReadNothing) {
  MessageReadStores s;
  const MessagePtr saved = SaveFullMessage(*s.contacts, false);
  sql::Stmt drop(s.store->Db(), "DELETE FROM objects WHERE id=?");
  drop.Bind(1, std::int64_t{saved->Id()}).Run();
  EXPECT_FALSE(s.store->LoadProps(saved->Id()).Raw().empty());
  EXPECT_EQ(Message::LoadLive(s.store, saved->Id()), nullptr);
  EXPECT_THROW(Message::Load(s.store, saved->Id(), true), AutomationError);
}

TEST(MessageReadTest, ADeletedMessageReadsOnlyWhenAskedFor) {
  MessageReadStores s;
  const MessagePtr saved = SaveFullMessage(*s.contacts, false);
  const ObjectId id = saved->Id();
  const PropMap stored = s.store->LoadProps(id);
  saved->Delete(DeleteMode::Soft);
  EXPECT_EQ(Message::LoadLive(s.store, id), nullptr);
  const MessagePtr read = Message::Load(s.store, id, true);
  ASSERT_TRUE(read);
  EXPECT_TRUE(read->HeldProps().Raw() == s.store->LoadProps(id).Raw());
  EXPECT_EQ(read->GetString(tags::PR_SUBJECT), stored.Get(tags::PR_SUBJECT)->Str());
}

TEST(MessageReadTest, AnObjectOfAnotherKindIsNoMessage) {
  MessageReadStores s;
  try {
    Message::Load(s.store, s.contacts->Id());
    ADD_FAILURE() << "a folder read as a message";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), err::NOT_FOUND);
  }
}

}  // namespace
}  // namespace qv::mapi
