// A save writes only the recipients and attachments that changed: the rows
// of the others stay as they are (same rows, same data), a removed one goes
// with everything it held, an added one comes after the rest; and what is
// read back is always exactly what the saved object holds, also after a
// save that a unit of work undid and after a forced save over another's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/automation/error.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/mapi/unit_of_work.h"
#include "platform/sqlite/statement.h"

namespace qv::mapi {
namespace {

using testing::AddMessage;
using testing::ChildRowIds;

Bytes Data(const std::string& text) { return Bytes(text.begin(), text.end()); }

std::int64_t RowsOf(Store& store, const char* table, ObjectId obj) {
  sql::Stmt st(store.Db(), std::string("SELECT count(*) FROM ") + table + " WHERE " +
                               (std::string(table) == "objects" ? "id" : "obj") + "=?");
  st.Bind(1, std::int64_t{obj});
  st.Step();
  return st.Int(0);
}

struct ChildView {
  std::vector<std::string> recipients;  // display names
  std::vector<std::string> attachments;  // "name=data"
  bool operator==(const ChildView&) const = default;
};

ChildView View(Message& m) {
  ChildView v;
  for (const PropMap& r : m.RecipientRows()) v.recipients.push_back(r.Get(tags::PR_DISPLAY_NAME)->Str());
  for (const auto& a : m.Attachments()) {
    std::string text = a->Get(tags::PR_ATTACH_FILENAME) ? a->Get(tags::PR_ATTACH_FILENAME)->Str() : "";
    text += "=";
    if (auto d = a->Get(tags::PR_ATTACH_DATA_BIN)) text += std::string(d->Bin().begin(), d->Bin().end());
    if (a->Method() == ATTACH_EMBEDDED_MSG) text += a->EmbeddedMessage()->GetString(tags::PR_SUBJECT);
    v.attachments.push_back(text);
  }
  return v;
}

// What the store holds of the message, read by a fresh object.
ChildView Stored(Store& store, ObjectId id) {
  MessagePtr fresh = Message::Load(store.shared_from_this(), id);
  return View(*fresh);
}

class MessageChildrenSave : public ::testing::Test {
 protected:
  void SetUp() override {
    store = Store::Create(":memory:", StoreKind::PersonalFile);
    inbox = store->GetDefaultFolder(DefaultFolder::Inbox);
    MessagePtr made = AddMessage(*inbox, "with children");
    for (const char* name : {"Ann", "Bob", "Cy"}) made->AddRecipient(name, std::string(name) + "@example.test", "SMTP");
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
      auto a = made->CreateAttachment();
      a->Set(tags::PR_ATTACH_FILENAME, PropValue::String(name));
      a->Set(tags::PR_ATTACH_DATA_BIN, PropValue::Binary(Data(std::string("data of ") + name)));
    }
    made->SaveChanges();
    id = made->Id();
    // Each case works on the message as read back, as a later session would.
    message = Message::Load(store, id);
    message->Attachments();
  }

  StorePtr store;
  FolderPtr inbox;
  ObjectId id = 0;
  MessagePtr message;
};

TEST_F(MessageChildrenSave, AChangedAttachmentIsWrittenAloneAndTheOthersKeepTheirRows) {
  const std::vector<ObjectId> attachments = ChildRowIds(*store, id, 3);
  const std::vector<ObjectId> recipients = ChildRowIds(*store, id, 4);
  ASSERT_EQ(attachments.size(), 3u);
  const PropMap firstBefore = store->LoadProps(attachments[0]);
  const PropMap lastBefore = store->LoadProps(attachments[2]);

  message->Attachments()[1]->Set(tags::PR_ATTACH_DATA_BIN, PropValue::Binary(Data("new data")));
  message->Set(tags::PR_SUBJECT, PropValue::String("saved again"));
  message->SaveChanges();

  EXPECT_EQ(ChildRowIds(*store, id, 3), attachments);
  EXPECT_EQ(ChildRowIds(*store, id, 4), recipients);
  EXPECT_EQ(store->LoadProps(attachments[0]).Raw(), firstBefore.Raw());
  EXPECT_EQ(store->LoadProps(attachments[2]).Raw(), lastBefore.Raw());
  const ChildView expected{{"Ann", "Bob", "Cy"}, {"a.txt=data of a.txt", "b.txt=new data", "c.txt=data of c.txt"}};
  EXPECT_EQ(View(*message), expected);
  EXPECT_EQ(Stored(*store, id), expected);

  // A save that changes no child keeps every row.
  message->Set(tags::PR_SUBJECT, PropValue::String("once more"));
  message->SaveChanges();
  EXPECT_EQ(ChildRowIds(*store, id, 3), attachments);
  EXPECT_EQ(Stored(*store, id), expected);
}

TEST_F(MessageChildrenSave, RemovedAndAddedChildrenGoAndComeAndTheRestStay) {
  const std::vector<ObjectId> attachments = ChildRowIds(*store, id, 3);
  const std::vector<ObjectId> recipients = ChildRowIds(*store, id, 4);
  message->DeleteAttachment(message->Attachments()[1]->Number());
  message->RemoveRecipient(0);
  auto added = message->CreateAttachment();
  added->Set(tags::PR_ATTACH_FILENAME, PropValue::String("d.txt"));
  added->Set(tags::PR_ATTACH_DATA_BIN, PropValue::Binary(Data("data of d.txt")));
  message->AddRecipient("Dee", "dee@example.test", "SMTP");
  message->SaveChanges();

  const std::vector<ObjectId> attachmentsAfter = ChildRowIds(*store, id, 3);
  ASSERT_EQ(attachmentsAfter.size(), 3u);
  EXPECT_EQ(attachmentsAfter[0], attachments[0]);
  EXPECT_EQ(attachmentsAfter[1], attachments[2]);
  const std::vector<ObjectId> recipientsAfter = ChildRowIds(*store, id, 4);
  ASSERT_EQ(recipientsAfter.size(), 3u);
  EXPECT_EQ(recipientsAfter[0], recipients[1]);
  EXPECT_EQ(recipientsAfter[1], recipients[2]);
  // The removed ones are gone with their properties.
  for (ObjectId gone : {attachments[1], recipients[0]}) {
    EXPECT_EQ(RowsOf(*store, "objects", gone), 0);
    EXPECT_EQ(RowsOf(*store, "props", gone), 0);
  }
  const ChildView expected{{"Bob", "Cy", "Dee"}, {"a.txt=data of a.txt", "c.txt=data of c.txt", "d.txt=data of d.txt"}};
  EXPECT_EQ(View(*message), expected);
  EXPECT_EQ(Stored(*store, id), expected);
}

TEST_F(MessageChildrenSave, ChildrenEditedInPlaceOrReorderedAreStoredAsTheObjectHoldsThem) {
  // A recipient row edited where it stands, and the rows put in another
  // order: the stored order follows.
  auto& rows = message->Recipients();
  rows[1].Set(tags::PR_DISPLAY_NAME, PropValue::String("Robert"));
  std::swap(rows[0], rows[2]);
  message->SaveChanges();
  const ChildView expected{{"Cy", "Robert", "Ann"}, {"a.txt=data of a.txt", "b.txt=data of b.txt", "c.txt=data of c.txt"}};
  EXPECT_EQ(Stored(*store, id), expected);

  // An embedded message changed inside its attachment rewrites that one.
  auto holder = message->CreateAttachment();
  holder->Set(tags::PR_ATTACH_FILENAME, PropValue::String("e.msg"));
  holder->EmbeddedMessage(true)->Set(tags::PR_SUBJECT, PropValue::String("inner"));
  message->SaveChanges();
  MessagePtr again = Message::Load(store, id);
  again->Attachments()[3]->EmbeddedMessage()->Set(tags::PR_SUBJECT, PropValue::String("inner changed"));
  again->SaveChanges();
  EXPECT_EQ(Stored(*store, id).attachments.back(), "e.msg=inner changed");
  EXPECT_EQ(ChildRowIds(*store, id, 3).size(), 4u);
}

TEST_F(MessageChildrenSave, ASaveAUnitOfWorkUndidIsWrittenWholeAtTheNextSave) {
  {
    UnitOfWork unit(store);
    message->Attachments()[0]->Set(tags::PR_ATTACH_DATA_BIN, PropValue::Binary(Data("undone")));
    message->DeleteAttachment(message->Attachments()[2]->Number());
    message->SaveChanges();
  }  // undone: the store holds the first state again
  EXPECT_EQ(Stored(*store, id).attachments,
            (std::vector<std::string>{"a.txt=data of a.txt", "b.txt=data of b.txt", "c.txt=data of c.txt"}));
  // The object still holds its edits; the next save lands them all.
  message->Attachments()[1]->Set(tags::PR_ATTACH_DATA_BIN, PropValue::Binary(Data("later")));
  message->SaveChanges();
  EXPECT_EQ(Stored(*store, id), View(*message));
  EXPECT_EQ(Stored(*store, id).attachments, (std::vector<std::string>{"a.txt=undone", "b.txt=later"}));
}

TEST_F(MessageChildrenSave, AForcedSaveOverAnothersSaveStoresItsOwnChildren) {
  MessagePtr theirs = Message::Load(store, id);
  theirs->DeleteAttachment(theirs->Attachments()[0]->Number());
  auto added = theirs->CreateAttachment();
  added->Set(tags::PR_ATTACH_FILENAME, PropValue::String("theirs.txt"));
  theirs->RemoveRecipient(2);
  theirs->SaveChanges();

  message->Attachments()[2]->Set(tags::PR_ATTACH_DATA_BIN, PropValue::Binary(Data("mine")));
  EXPECT_THROW(message->SaveChanges(), AutomationError);
  message->SaveChanges(true);
  const ChildView expected{{"Ann", "Bob", "Cy"}, {"a.txt=data of a.txt", "b.txt=data of b.txt", "c.txt=mine"}};
  EXPECT_EQ(View(*message), expected);
  EXPECT_EQ(Stored(*store, id), expected);
}

}  // namespace
}  // namespace qv::mapi
