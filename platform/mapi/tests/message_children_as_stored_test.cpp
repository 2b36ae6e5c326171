// A save of a stored message whose recipients are as it read them, and that
// holds no attachment, leaves its child rows alone: the same rows with the
// same data. Whatever made them differ - a recipient added, removed or
// edited in place, a stored attachment deleted, another's save under a
// forced one, a unit of work that undid the save - is still written, and
// the next save after one that left them alone still knows them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/mapi/unit_of_work.h"

namespace qv::mapi {
namespace {

using testing::AddMessage;
using testing::ChildRowIds;

constexpr int kAttachmentRows = 3;
constexpr int kRecipientRows = 4;

std::vector<std::string> NamesOf(Message& m) {
  std::vector<std::string> names;
  for (const PropMap& r : m.RecipientRows()) names.push_back(r.Get(tags::PR_DISPLAY_NAME)->Str());
  return names;
}

// What the store holds, read by a fresh object: the recipients' names and
// the attachments' file names.
std::pair<std::vector<std::string>, std::vector<std::string>> StoredChildren(Store& store, ObjectId id) {
  MessagePtr fresh = Message::Load(store.shared_from_this(), id);
  std::vector<std::string> files;
  for (const auto& a : fresh->Attachments()) files.push_back(a->Get(tags::PR_ATTACH_FILENAME)->Str());
  return {NamesOf(*fresh), files};
}

class MessageChildrenAsStored : public ::testing::Test {
 protected:
  // A stored mail to Ann, Bob and Cy, with the attachments named, read back
  // as a later session would, its recipients read.
  MessagePtr Made(const std::vector<std::string>& attachments = {}) {
    MessagePtr made = AddMessage(*inbox, "to three");
    for (const char* name : {"Ann", "Bob", "Cy"}) made->AddRecipient(name, std::string(name) + "@example.test", "SMTP");
    for (const std::string& file : attachments) {
      made->CreateAttachment()->Set(tags::PR_ATTACH_FILENAME, PropValue::String(file));
    }
    made->SaveChanges();
    id = made->Id();
    MessagePtr read = Message::Load(store, id);
    read->RecipientRows();
    return read;
  }

  StorePtr store = Store::Create(":memory:", StoreKind::PersonalFile);
  FolderPtr inbox = store->GetDefaultFolder(DefaultFolder::Inbox);
  ObjectId id = 0;
};

TEST_F(MessageChildrenAsStored, SavesWithUnchangedRecipientsLeaveTheirRowsAsTheyAre) {
  MessagePtr message = Made();
  const std::vector<ObjectId> rows = ChildRowIds(*store, id, kRecipientRows);
  ASSERT_EQ(rows.size(), 3u);
  std::vector<PropMap> before;
  for (ObjectId row : rows) before.push_back(store->LoadProps(row));

  for (const char* subject : {"once", "twice"}) {
    message->Set(tags::PR_SUBJECT, PropValue::String(subject));
    message->SaveChanges();
    EXPECT_EQ(ChildRowIds(*store, id, kRecipientRows), rows) << subject;
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(store->LoadProps(rows[i]).Raw(), before[i].Raw()) << subject;
    EXPECT_EQ(StoredChildren(*store, id).first, (std::vector<std::string>{"Ann", "Bob", "Cy"})) << subject;
  }
  // What the object knows of its rows outlived those saves: one recipient
  // changed afterwards is written alone, the others keep their rows.
  message->Recipients()[1].Set(tags::PR_DISPLAY_NAME, PropValue::String("Robert"));
  message->SaveChanges();
  const std::vector<ObjectId> after = ChildRowIds(*store, id, kRecipientRows);
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(after[0], rows[0]);
  EXPECT_EQ(after[2], rows[2]);
  EXPECT_EQ(StoredChildren(*store, id).first, (std::vector<std::string>{"Ann", "Robert", "Cy"}));
}

// Each change between the read and the save, on a mail without attachments
// unless it says so: what the store holds afterwards is what the object does.
TEST_F(MessageChildrenAsStored, RecipientsOrAttachmentsChangedSinceTheReadAreWritten) {
  const struct {
    const char* what;
    std::vector<std::string> attachments;
    std::function<void(Message&)> change;
    std::vector<std::string> recipients;
    std::vector<std::string> files;
  } cases[] = {
      {"one added", {}, [](Message& m) { m.AddRecipient("Dee", "dee@example.test", "SMTP"); },
       {"Ann", "Bob", "Cy", "Dee"}, {}},
      {"one removed", {}, [](Message& m) { m.RemoveRecipient(0); }, {"Bob", "Cy"}, {}},
      {"all removed", {}, [](Message& m) { m.Recipients().clear(); }, {}, {}},
      {"one edited in place", {},
       [](Message& m) { m.Recipients()[2].Set(tags::PR_DISPLAY_NAME, PropValue::String("Cyril")); },
       {"Ann", "Bob", "Cyril"}, {}},
      {"two swapped", {}, [](Message& m) { std::swap(m.Recipients()[0], m.Recipients()[1]); }, {"Bob", "Ann", "Cy"}, {}},
      {"the only attachment deleted", {"a.txt"},
       [](Message& m) { m.DeleteAttachment(m.Attachments()[0]->Number()); }, {"Ann", "Bob", "Cy"}, {}},
      {"every attachment deleted", {"a.txt", "b.txt"},
       [](Message& m) {
         while (!m.Attachments().empty()) m.DeleteAttachment(m.Attachments()[0]->Number());
       },
       {"Ann", "Bob", "Cy"}, {}},
      {"an attachment added", {}, [](Message& m) {
         m.CreateAttachment()->Set(tags::PR_ATTACH_FILENAME, PropValue::String("new.txt"));
       },
       {"Ann", "Bob", "Cy"}, {"new.txt"}},
  };
  for (const auto& c : cases) {
    MessagePtr message = Made(c.attachments);
    message->Attachments();
    c.change(*message);
    message->Set(tags::PR_SUBJECT, PropValue::String(c.what));
    message->SaveChanges();
    EXPECT_EQ(NamesOf(*message), c.recipients) << c.what;
    const auto stored = StoredChildren(*store, id);
    EXPECT_EQ(stored.first, c.recipients) << c.what;
    EXPECT_EQ(stored.second, c.files) << c.what;
    EXPECT_EQ(ChildRowIds(*store, id, kAttachmentRows).size(), c.files.size()) << c.what;
    // And a save with nothing changed since keeps it so.
    message->Set(tags::PR_SUBJECT, PropValue::String(std::string(c.what) + " again"));
    message->SaveChanges();
    EXPECT_EQ(StoredChildren(*store, id), stored) << c.what;
  }
}

// A forced save over another's stores its own recipients even when they are
// those it read: the rows the other wrote are not the ones it knows.
TEST_F(MessageChildrenAsStored, AForcedSaveOverAnothersRecipientsStoresItsOwn) {
  const struct {
    const char* what;
    std::function<void(Message&)> theirs;
  } cases[] = {
      {"a recipient added", [](Message& m) { m.AddRecipient("Eve", "eve@example.test", "SMTP"); }},
      {"a recipient removed", [](Message& m) { m.RemoveRecipient(1); }},
      {"an attachment added",
       [](Message& m) { m.CreateAttachment()->Set(tags::PR_ATTACH_FILENAME, PropValue::String("theirs.txt")); }},
  };
  for (const auto& c : cases) {
    MessagePtr message = Made();
    MessagePtr other = Message::Load(store, id);
    c.theirs(*other);
    other->SaveChanges();
    message->Set(tags::PR_SUBJECT, PropValue::String("mine"));
    message->SaveChanges(true);
    const auto stored = StoredChildren(*store, id);
    EXPECT_EQ(stored.first, (std::vector<std::string>{"Ann", "Bob", "Cy"})) << c.what;
    EXPECT_TRUE(stored.second.empty()) << c.what;
  }
  // A mail of no recipients at all, which another gave one.
  MessagePtr bare = AddMessage(*inbox, "to no one");
  const ObjectId bareId = bare->Id();
  MessagePtr mine = Message::Load(store, bareId);
  mine->RecipientRows();
  MessagePtr other = Message::Load(store, bareId);
  other->AddRecipient("Eve", "eve@example.test", "SMTP");
  other->SaveChanges();
  mine->Set(tags::PR_SUBJECT, PropValue::String("mine"));
  mine->SaveChanges(true);
  EXPECT_TRUE(StoredChildren(*store, bareId).first.empty());
}

// A save a unit of work undid leaves the store as it was; the object's next
// save, its recipients unchanged since, still writes what it holds.
TEST_F(MessageChildrenAsStored, ASaveAUnitOfWorkUndidIsWrittenAgain) {
  MessagePtr message = Made();
  {
    UnitOfWork unit(store);
    message->RemoveRecipient(0);
    message->SaveChanges();
  }
  EXPECT_EQ(StoredChildren(*store, id).first, (std::vector<std::string>{"Ann", "Bob", "Cy"}));
  message->Set(tags::PR_SUBJECT, PropValue::String("again"));
  message->SaveChanges();
  EXPECT_EQ(StoredChildren(*store, id).first, (std::vector<std::string>{"Bob", "Cy"}));
}

}  // namespace
}  // namespace qv::mapi
