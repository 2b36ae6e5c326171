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

// The stores the cases act on: a file and another connection to it.
struct ReadsAsStoredStores {
  testing::TempDir dir;
  std::string path = dir.File("reads.qvstore");
  StorePtr mine = Store::Create(path, StoreKind::Mailbox);
  FolderPtr contacts = mine->GetDefaultFolder(DefaultFolder::Contacts);
  FolderPtr journal = mine->GetDefaultFolder(DefaultFolder::Journal);
  StorePtr theirs = Store::Open(path);
};

std::vector<ReadsAsStoredCase> ReadsAsStoredCases(ReadsAsStoredStores& s) {
  return {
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
       [&s](const MessagePtr& read, const Bytes&) {
         AddMessage(*s.contacts, "Neighbour", "IPM.Contact");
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
       [&s](const MessagePtr& read, const Bytes& entryId) {
         MessagePtr other = s.mine->OpenMessage(entryId);
         other->Set(tags::PR_SUBJECT, PropValue::String("Saved by another object"));
         other->SaveChanges();
         return read;
       },
       false},
      {"saved through another object, then kept as that save left it",
       [&s](const MessagePtr& read, const Bytes& entryId) {
         MessagePtr other = s.mine->OpenMessage(entryId);
         other->Set(tags::PR_SUBJECT, PropValue::String("Saved, then read twice"));
         other->SaveChanges();
         s.mine->MessageById(read->Id());
         s.mine->MessageById(read->Id());
         return read;
       },
       false},
      {"moved by another object, then kept in its new folder",
       [&s](const MessagePtr& read, const Bytes& entryId) {
         s.mine->OpenMessage(entryId)->MoveTo(*s.journal);
         s.mine->MessageById(read->Id());
         s.mine->MessageById(read->Id());
         return read;
       },
       false},
      {"saved by another connection",
       [&s](const MessagePtr& read, const Bytes& entryId) {
         MessagePtr other = s.theirs->OpenMessage(entryId);
         other->Set(tags::PR_SUBJECT, PropValue::String("Saved by another connection"));
         other->SaveChanges();
         return read;
       },
       false},
      {"moved by another object",
       [&s](const MessagePtr& read, const Bytes& entryId) {
         s.mine->OpenMessage(entryId)->MoveTo(*s.journal);
         return read;
       },
       false},
      {"deleted by another connection",
       [&s](const MessagePtr& read, const Bytes& entryId) {
         s.theirs->OpenMessage(entryId)->Delete(DeleteMode::Soft);
         return read;
       },
       false},
      {"a new message", [&s](const MessagePtr&, const Bytes&) { return s.contacts->CreateMessage(); }, false},
  };
}

TEST(ReadsAsStored, HoldsUntilTheMessageChangesHereUnsavedOrIsSavedMovedOrDeletedByAnyone) {
  ReadsAsStoredStores s;
  for (const auto& c : ReadsAsStoredCases(s)) {
    const Bytes entryId = AddMessage(*s.contacts, c.what, "IPM.Contact")->EntryId();
    const MessagePtr read = s.mine->OpenMessage(entryId);
    EXPECT_EQ(s.mine->KeptMessageOf(read->Id()), nullptr) << c.what << ": read once, so not kept";
    EXPECT_TRUE(read->ReadsAsStored()) << c.what << ": as read";
    EXPECT_EQ(c.after(read, entryId)->ReadsAsStored(), c.reads) << c.what;
  }
}

// A message the store keeps (read twice in a row) is answered from what is
// kept, without reading its rows: the same answers in every case.
TEST(ReadsAsStored, AKeptMessageAnswersAsItsStoredRows) {
  ReadsAsStoredStores s;
  for (const auto& c : ReadsAsStoredCases(s)) {
    const Bytes entryId = AddMessage(*s.contacts, c.what, "IPM.Contact")->EntryId();
    s.mine->OpenMessage(entryId);
    const MessagePtr read = s.mine->OpenMessage(entryId);
    ASSERT_NE(s.mine->KeptMessageOf(read->Id()), nullptr) << c.what << ": read twice, so kept";
    EXPECT_TRUE(read->ReadsAsStored()) << c.what << ": as read";
    EXPECT_EQ(c.after(read, entryId)->ReadsAsStored(), c.reads) << c.what;
  }
}

}  // namespace
}  // namespace qv::mapi
