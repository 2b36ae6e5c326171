// A new message's save takes the id of the row it inserted, however the
// rows around it came: other connections' new messages between its saves,
// rows inserted just before in the same transaction (attachments, folders,
// values kept apart, which take their rows' ids the same way), a unit of
// work undone, and the highest id freed by a message deleted for good.
// Each message is then read back by its entry id on another connection,
// and its row is the one whose entry id it carries.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/mapi/entryid.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/mapi/unit_of_work.h"
#include "platform/sqlite/statement.h"

namespace qv::mapi {
namespace {

struct Saved {
  Bytes entryId;
  ObjectId id;
  std::string subject;
};

MessagePtr NewMessage(Folder& folder, const std::string& subject) {
  MessagePtr m = folder.CreateMessage();
  m->Set(tags::PR_SUBJECT, PropValue::String(subject));
  return m;
}

Saved Keep(const MessagePtr& m, const std::string& subject) { return {m->EntryId(), m->Id(), subject}; }

// The row of the id: a live message of `folder` whose entry id is the
// message's own.
void ExpectRowIsTheMessage(Store& store, ObjectId folder, const Saved& s) {
  sql::Stmt st(store.Db(), "SELECT parent, kind, eid FROM objects WHERE id=?");
  st.Bind(1, std::int64_t{s.id});
  ASSERT_TRUE(st.Step()) << s.subject;
  EXPECT_EQ(st.Int(0), folder) << s.subject;
  EXPECT_EQ(st.Int(1), 2) << s.subject;
  EXPECT_EQ(st.Blob(2), s.entryId) << s.subject;
}

class NewMessageRow : public ::testing::TestWithParam<StoreKind> {};

TEST_P(NewMessageRow, ASaveTakesTheIdOfTheRowItInserted) {
  testing::TempDir dir;
  const std::string path = dir.File("rows.qvstore");
  StorePtr mine = Store::Create(path, GetParam());
  StorePtr theirs = Store::Open(path);
  FolderPtr contacts = mine->GetDefaultFolder(DefaultFolder::Contacts);
  FolderPtr theirContacts = theirs->GetDefaultFolder(DefaultFolder::Contacts);
  std::vector<Saved> saved;

  // Turns with another connection, whose rows take the ids between.
  for (int i = 0; i < 3; ++i) {
    const std::string here = "Here " + std::to_string(i);
    MessagePtr m = NewMessage(*contacts, here);
    m->SaveChanges();
    saved.push_back(Keep(m, here));
    const std::string there = "There " + std::to_string(i);
    MessagePtr t = NewMessage(*theirContacts, there);
    t->SaveChanges();
    saved.push_back(Keep(t, there));
  }

  // With an attachment and a long value kept apart: rows inserted after the
  // message's own in its save.
  {
    MessagePtr m = NewMessage(*contacts, "With attachment");
    m->Set(tags::PR_BODY, PropValue::String(std::string(20000, 'b')));
    AttachmentPtr a = m->CreateAttachment();
    a->Set(tags::PR_ATTACH_LONG_FILENAME, PropValue::String("a.txt"));
    m->SaveChanges();
    saved.push_back(Keep(m, "With attachment"));
  }

  // In one unit after a folder made in it, and a unit undone before.
  {
    UnitOfWork undone(mine);
    MessagePtr gone = NewMessage(*contacts, "Undone");
    gone->SaveChanges();
  }
  {
    UnitOfWork unit(mine);
    FolderPtr sub = contacts->CreateSubfolder("Sub", "IPF.Contact");
    MessagePtr inSub = NewMessage(*sub, "In sub");
    inSub->SaveChanges();
    MessagePtr m = NewMessage(*contacts, "After a folder");
    m->Set(tags::PR_BODY, PropValue::String(std::string(9000, 'c')));
    m->SaveChanges();
    unit.Commit();
    saved.push_back(Keep(m, "After a folder"));
    ExpectRowIsTheMessage(*theirs, sub->Id(), Keep(inSub, "In sub"));
  }

  // The highest id freed: the next row may take it again.
  {
    MessagePtr last = NewMessage(*contacts, "Deleted for good");
    last->SaveChanges();
    last->Delete(DeleteMode::Hard);
    MessagePtr m = NewMessage(*contacts, "After the deleted one");
    m->SaveChanges();
    saved.push_back(Keep(m, "After the deleted one"));
  }

  for (const Saved& s : saved) {
    SCOPED_TRACE(s.subject);
    ASSERT_NE(s.id, 0);
    ExpectRowIsTheMessage(*theirs, contacts->Id(), s);
    EXPECT_EQ(theirs->OpenMessage(s.entryId)->GetString(tags::PR_SUBJECT), s.subject);
    EXPECT_EQ(mine->MessageById(s.id)->GetString(tags::PR_SUBJECT), s.subject);
  }
  // The values kept apart are the messages' own, here and there.
  for (const StorePtr& store : {mine, theirs}) {
    const MessagePtr withAttachment = store->OpenMessage(saved[6].entryId);
    EXPECT_EQ(withAttachment->GetString(tags::PR_BODY), std::string(20000, 'b'));
    EXPECT_EQ(store->OpenMessage(saved[7].entryId)->GetString(tags::PR_BODY), std::string(9000, 'c'));
  }
  for (std::size_t i = 0; i < saved.size(); ++i) {
    for (std::size_t j = i + 1; j < saved.size(); ++j) EXPECT_NE(saved[i].id, saved[j].id);
  }
}

// A new message's entry id is made before its row (it is inserted with
// the row): it must be the one its shape gives its row's id, in a folder
// and in a public folder's cached copy (which shares its online folder's
// counter), whether the folder's entry id was kept by the store object or
// never asked; no other row holds it, and the entry-id index finds it at
// once, inside the save's unit and on another connection after it.
TEST(NewMessageRowEntryId, IsTheRowsOwnUniqueAndFoundAtOnce) {
  testing::TempDir dir;
  struct Case {
    const char* what;
    StoreKind kind;
    bool cachedCopy;
    bool folderIdKept;
  };
  const std::vector<Case> cases = {
      {"mailbox, folder's id kept", StoreKind::Mailbox, false, true},
      {"mailbox, folder's id never asked", StoreKind::Mailbox, false, false},
      {"public folder, id kept", StoreKind::Public, false, true},
      {"public folder, id never asked", StoreKind::Public, false, false},
      {"cached copy, id kept", StoreKind::Public, true, true},
      {"cached copy, id never asked", StoreKind::Public, true, false},
      {"store file, id kept", StoreKind::PersonalFile, false, true},
      {"store file, id never asked", StoreKind::PersonalFile, false, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.File("eid" + std::to_string(n++) + ".qvstore");
    ObjectId folderId = 0;
    ObjectId counterOf = 0;
    {
      StorePtr maker = Store::Create(path, c.kind);
      FolderPtr online = maker->Root()->CreateSubfolder("Shared", "IPF.Contact");
      FolderPtr target = c.cachedCopy ? online->CreateCachedCopy(1) : online;
      folderId = target->Id();
      counterOf = online->Id();
    }
    StorePtr mine = Store::Open(path);
    StorePtr theirs = Store::Open(path);
    FolderPtr folder = mine->FolderById(folderId);
    if (c.folderIdKept) folder->EntryId();
    std::vector<Saved> saved;
    for (int i = 0; i < 4; ++i) {
      const std::string subject = "Message " + std::to_string(i);
      UnitOfWork unit(mine);
      MessagePtr m = NewMessage(*folder, subject);
      m->SaveChanges();
      const Saved s = Keep(m, subject);
      const Bytes expected =
          c.kind == StoreKind::PersonalFile
              ? eid::FileId(mine->ProviderUid(), static_cast<std::uint32_t>(s.id << 5 | 0x04))
              : eid::ExchangeMessageId(mine->ProviderUid(), mine->DatabaseGuid(), static_cast<std::uint64_t>(counterOf),
                                       static_cast<std::uint64_t>(s.id), c.kind == StoreKind::Public, c.cachedCopy);
      EXPECT_EQ(s.entryId, expected) << subject;
      EXPECT_EQ(mine->MessageIdOf(s.entryId), s.id) << subject << ", inside its unit";
      EXPECT_EQ(mine->ObjectTypeOf(s.entryId), MAPI_MESSAGE) << subject << ", inside its unit";
      unit.Commit();
      EXPECT_EQ(theirs->MessageIdOf(s.entryId), s.id) << subject << ", on another connection";
      EXPECT_EQ(theirs->OpenMessage(s.entryId)->GetString(tags::PR_SUBJECT), subject);
      saved.push_back(s);
    }
    for (const Saved& s : saved) {
      sql::Stmt holders(theirs->Db(), "SELECT COUNT(*) FROM objects WHERE eid=?");
      holders.Bind(1, s.entryId);
      ASSERT_TRUE(holders.Step());
      EXPECT_EQ(holders.Int(0), 1) << s.subject;
      ExpectRowIsTheMessage(*theirs, folderId, s);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, NewMessageRow, ::testing::Values(StoreKind::Mailbox, StoreKind::PersonalFile),
                         [](const ::testing::TestParamInfo<StoreKind>& shape) {
                           return shape.param == StoreKind::Mailbox ? std::string("Mailbox") : std::string("File");
                         });

}  // namespace
}  // namespace qv::mapi
