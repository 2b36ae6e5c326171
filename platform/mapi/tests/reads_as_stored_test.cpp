// Whether a message object still reads as the store holds it: only while
// nothing has changed it here unsaved and no one - another object of the
// same store, another connection to the file - has saved, moved or deleted
// it since it was read or last saved by this object.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_builder.h"

namespace qv::mapi {
namespace {

using testing::AddMessage;

struct ReadsAsStoredCase {
  const char* what;
  // Given the object read and the message's entry id; answers the object
  // whose answer is asked.
  std::function<MessagePtr(const MessagePtr& read, const Bytes& entryId)> after;
  bool reads;
};

TEST(ReadsAsStored, HoldsUntilTheMessageChangesHereUnsavedOrIsSavedMovedOrDeletedByAnyone) {
  testing::TempDir dir;
  const std::string path = dir.File("reads.qvstore");
  StorePtr mine = Store::Create(path, StoreKind::Mailbox);
  FolderPtr contacts = mine->GetDefaultFolder(DefaultFolder::Contacts);
  FolderPtr journal = mine->GetDefaultFolder(DefaultFolder::Journal);
  StorePtr theirs = Store::Open(path);

  const std::vector<ReadsAsStoredCase> cases = {
      {"just read", [](const MessagePtr& read, const Bytes&) { return read; }, true},
      {"saved by this object",
       [](const MessagePtr& read, const Bytes&) {
         read->Set(tags::PR_SUBJECT, PropValue::String("Saved here"));
         read->SaveChanges();
         return read;
       },
       true},
      {"changes undone by reading it again",
       [](const MessagePtr& read, const Bytes&) {
         read->Set(tags::PR_SUBJECT, PropValue::String("Undone"));
         read->Revert();
         return read;
       },
       true},
      {"another message of the folder saved",
       [&](const MessagePtr& read, const Bytes&) {
         AddMessage(*contacts, "Neighbour", "IPM.Contact");
         return read;
       },
       true},
      {"changed here, not saved",
       [](const MessagePtr& read, const Bytes&) {
         read->Set(tags::PR_SUBJECT, PropValue::String("Unsaved"));
         return read;
       },
       false},
      {"saved through another object of this store",
       [&](const MessagePtr& read, const Bytes& entryId) {
         MessagePtr other = mine->OpenMessage(entryId);
         other->Set(tags::PR_SUBJECT, PropValue::String("Saved by another object"));
         other->SaveChanges();
         return read;
       },
       false},
      {"saved by another connection",
       [&](const MessagePtr& read, const Bytes& entryId) {
         MessagePtr other = theirs->OpenMessage(entryId);
         other->Set(tags::PR_SUBJECT, PropValue::String("Saved by another connection"));
         other->SaveChanges();
         return read;
       },
       false},
      {"moved by another object",
       [&](const MessagePtr& read, const Bytes& entryId) {
         mine->OpenMessage(entryId)->MoveTo(*journal);
         return read;
       },
       false},
      {"deleted by another connection",
       [&](const MessagePtr& read, const Bytes& entryId) {
         theirs->OpenMessage(entryId)->Delete(DeleteMode::Soft);
         return read;
       },
       false},
      {"a new message", [&](const MessagePtr&, const Bytes&) { return contacts->CreateMessage(); }, false},
  };
  for (const auto& c : cases) {
    const Bytes entryId = AddMessage(*contacts, c.what, "IPM.Contact")->EntryId();
    const MessagePtr read = mine->OpenMessage(entryId);
    EXPECT_TRUE(read->ReadsAsStored()) << c.what << ": as read";
    EXPECT_EQ(c.after(read, entryId)->ReadsAsStored(), c.reads) << c.what;
  }
}

}  // namespace
}  // namespace qv::mapi
