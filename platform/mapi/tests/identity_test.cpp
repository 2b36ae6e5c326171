#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mapi/entryid.h"
#include "platform/mapi/errors.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/mapi/unit_of_work.h"

namespace qv::mapi {
namespace {

using testing::AddMessage;
using testing::StoreBuilder;

class Identity : public ::testing::Test {
 protected:
  testing::StoreFixture f = StoreBuilder().Build();
};

TEST_F(Identity, EntryIdShapesByStoreKind) {
  struct Case {
    const char* what;
    FolderPtr folder;
    std::size_t folderHex;
    std::size_t messageHex;
    char char43;
  };
  const Case cases[] = {
      {"mailbox", f.mailbox->GetDefaultFolder(DefaultFolder::Inbox), 92, 108, '0'},
      {"public", f.online, 92, 108, '0'},
      {"cached copy", f.cachedCopy, 92, 108, '8'},
      {"store file", f.fileRoot, 48, 48, 0},
  };
  for (const auto& c : cases) {
    std::string folderId = ToHex(c.folder->EntryId());
    EXPECT_EQ(folderId.size(), c.folderHex) << c.what;
    MessagePtr m = AddMessage(*c.folder, "x");
    std::string messageId = ToHex(m->EntryId());
    EXPECT_EQ(messageId.size(), c.messageHex) << c.what;
    if (c.char43) {
      EXPECT_EQ(folderId[42], c.char43) << c.what;
      EXPECT_EQ(messageId[42], c.char43) << c.what;
    }
  }
}

// Each store's StoreID text is written once: it is its entry ID's hex,
// for every kind of store, made new or opened again from its file, and
// the StoreID its folders, items and CDO objects hand out.
TEST(StoreIdText, IsTheEntryIdsHexMadeOrOpened) {
  testing::TempDir dir;
  for (const StoreKind kind : {StoreKind::Mailbox, StoreKind::Public, StoreKind::PersonalFile}) {
    const std::string path = dir.File("kind" + std::to_string(static_cast<int>(kind)) + ".qvstore");
    StorePtr made = Store::Create(path, kind);
    ASSERT_FALSE(made->EntryId().empty());
    EXPECT_EQ(made->EntryIdHex(), ToHex(made->EntryId())) << static_cast<int>(kind);
    StorePtr opened = Store::Open(path);
    EXPECT_EQ(opened->EntryId(), made->EntryId());
    EXPECT_EQ(opened->EntryIdHex(), ToHex(opened->EntryId())) << static_cast<int>(kind);
  }
  const testing::StoreFixture f = StoreBuilder().Build();
  for (const StorePtr& store : {f.mailbox, f.publicStore, f.file}) {
    EXPECT_EQ(store->EntryIdHex(), ToHex(store->EntryId()));
    EXPECT_EQ(FromHexId(store->EntryIdHex()), store->EntryId());
  }
}

// A folder's EntryID text is its entry id's hex whether the store keeps
// the id (read outside a transaction) or not (inside one), for every shape,
// asked before and after the bytes and again; a folder deleted here has
// none, and a folder made in a unit that is undone hands out no text of
// its own to the folder that takes its id after it.
TEST_F(Identity, AFoldersEntryIdTextIsItsEntryIdsHex) {
  struct Case {
    const char* what;
    FolderPtr folder;
  };
  const std::vector<Case> cases = {
      {"mailbox", f.mailbox->GetDefaultFolder(DefaultFolder::Inbox)},
      {"public", f.online},
      {"cached copy", f.cachedCopy},
      {"store file", f.fileRoot},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const StorePtr& store = c.folder->GetStore();
    FolderPtr made;
    {
      UnitOfWork unit(store);
      made = c.folder->CreateSubfolder("Made", "IPF.Note");
      EXPECT_EQ(made->EntryIdHex(), ToHex(made->EntryId())) << "inside the unit";
      unit.Commit();
    }
    for (const FolderPtr& folder : {c.folder, made}) {
      const std::string first = folder->EntryIdHex();
      EXPECT_EQ(first, ToHex(folder->EntryId()));
      EXPECT_EQ(folder->EntryIdHex(), first) << "asked again";
      EXPECT_EQ(store->FolderById(folder->Id())->EntryIdHex(), first) << "through another folder object";
      EXPECT_EQ(FromHexId(first), folder->EntryId());
    }
    made->Delete();
    EXPECT_THROW(made->EntryIdHex(), AutomationError) << "deleted here";
    ObjectId undoneId = 0;
    {
      UnitOfWork undone(store);
      FolderPtr gone = c.folder->CreateSubfolder("Undone", "IPF.Note");
      undoneId = gone->Id();
      EXPECT_EQ(gone->EntryIdHex(), ToHex(gone->EntryId())) << "inside the undone unit";
    }
    FolderPtr after = c.folder->CreateSubfolder("After", "IPF.Note");
    EXPECT_EQ(after->EntryIdHex(), ToHex(after->EntryId())) << "id " << after->Id() << " after " << undoneId;
    EXPECT_EQ(store->OpenFolder(FromHexId(after->EntryIdHex()))->Id(), after->Id());
  }
}

TEST_F(Identity, CachedCopyMatchesItsOnlineFolderByTheDocumentedRules) {
  std::string online = ToHex(f.online->EntryId());
  std::string cached = ToHex(f.cachedCopy->EntryId());
  EXPECT_EQ(cached.substr(cached.size() - 3), "100");
  // Character 43 set to "0" and the last three replaced gives the online id.
  std::string back = cached;
  back[42] = '0';
  EXPECT_EQ(back.substr(0, back.size() - 3), online.substr(0, online.size() - 3));
  // The candidate the resolution builds for n = 1 opens the copy.
  std::string candidate = online.substr(0, 42) + "8" + online.substr(43, online.size() - 46) + "100";
  EXPECT_EQ(f.publicStore->OpenFolder(FromHexId(candidate))->Id(), f.cachedCopy->Id());
  EXPECT_EQ(f.cachedCopy->GetOrThrow(tags::PR_ONLINE_ENTRYID).Bin(), f.online->EntryId());
  EXPECT_EQ(f.cachedCopy->SearchKey(), f.online->SearchKey());
  EXPECT_EQ(f.cachedCopy->PathNames(), f.online->PathNames());
  EXPECT_EQ(f.cachedCopy->GetOrThrow(tags::PR_CREATION_TIME), f.cachedCopy->GetOrThrow(tags::PR_LAST_MODIFICATION_TIME));
  EXPECT_TRUE(f.cachedCopy->IsCachedCopy());
  // Cached copies are reached by id, not listed beside their folder.
  for (const auto& sub : f.root->Subfolders()) EXPECT_NE(sub->Id(), f.cachedCopy->Id());
  EXPECT_FALSE(f.online->Get(tags::PR_ONLINE_ENTRYID));
  // A number taken is a collision, so the next free one can be looked for
  // (the client's AddToPFFavorites does); the next number is free.
  try {
    f.online->CreateCachedCopy(1);
    ADD_FAILURE() << "a second copy number 1 was made";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), err::COLLISION);
  }
  EXPECT_TRUE(f.online->CreateCachedCopy(2)->IsCachedCopy());
}

TEST_F(Identity, StoreIdsDecodeToAnX500PathOrAFilePath) {
  auto mb = eid::ParseStoreId(f.mailbox->EntryId());
  ASSERT_TRUE(mb);
  EXPECT_EQ(mb->kind, StoreKind::Mailbox);
  EXPECT_EQ(mb->distinguishedName, "/o=Quorvel/ou=First Site/cn=Recipients/cn=alice");
  auto pub = eid::ParseStoreId(f.publicStore->EntryId());
  ASSERT_TRUE(pub);
  EXPECT_EQ(pub->kind, StoreKind::Public);
  EXPECT_EQ(pub->distinguishedName.find("/cn=Recipients"), std::string::npos);
  auto file = eid::ParseStoreId(f.file->EntryId());
  ASSERT_TRUE(file);
  EXPECT_EQ(file->kind, StoreKind::PersonalFile);
  EXPECT_EQ(file->path, "Quorvel.pst");
  // The decoded text lies in the id's bytes, as a text decoder reads it.
  std::string raw(f.mailbox->EntryId().begin(), f.mailbox->EntryId().end());
  EXPECT_NE(raw.find("/cn=Recipients/cn=alice"), std::string::npos);
}

TEST_F(Identity, KeysAcrossSavesCopiesAndMoves) {
  struct Case {
    const char* what;
    StorePtr store;
    bool moveKeepsEntryId;
  };
  const Case cases[] = {{"mailbox", f.mailbox, false}, {"store file", f.file, true}};
  for (const auto& c : cases) {
    FolderPtr a = c.store->Root()->CreateSubfolder(std::string("A ") + c.what);
    FolderPtr b = c.store->Root()->CreateSubfolder(std::string("B ") + c.what);
    MessagePtr m = a->CreateMessage();
    EXPECT_TRUE(m->EntryId().empty()) << c.what;  // no id before the first save
    Bytes searchKey = m->SearchKey();
    EXPECT_EQ(searchKey.size(), 16u);
    m->SaveChanges();
    Bytes ck1 = m->ChangeKey();
    EXPECT_EQ(ck1.size(), 22u);
    m->Set(tags::PR_SUBJECT, PropValue::String("again"));
    m->SaveChanges();
    EXPECT_NE(m->ChangeKey(), ck1) << c.what;
    EXPECT_EQ(m->SearchKey(), searchKey) << c.what;

    MessagePtr copy = m->CopyTo(*b);
    EXPECT_EQ(copy->SearchKey(), searchKey) << c.what;
    EXPECT_NE(copy->EntryId(), m->EntryId()) << c.what;
    EXPECT_NE(copy->ChangeKey(), m->ChangeKey()) << c.what;

    Bytes before = m->EntryId();
    m->MoveTo(*b);
    EXPECT_EQ(m->SearchKey(), searchKey) << c.what;
    EXPECT_EQ(m->EntryId() == before, c.moveKeepsEntryId) << c.what;
    EXPECT_EQ(c.store->OpenMessage(m->EntryId())->ParentId(), b->Id()) << c.what;
    EXPECT_EQ(a->ContentCount(), 0) << c.what;
  }
}

// The hex text of a message's entry ID is written once and kept: it must
// follow the ID wherever the ID changes.
TEST_F(Identity, TheEntryIdsHexFollowsTheIdThroughSavesMovesRevertsAndUndoneUnits) {
  auto same = [](const MessagePtr& m) { return m->EntryIdHex() == ToHex(m->EntryId()); };
  FolderPtr a = f.mailbox->Root()->CreateSubfolder("A");
  FolderPtr b = f.mailbox->Root()->CreateSubfolder("B");
  MessagePtr m = a->CreateMessage();
  EXPECT_EQ(m->EntryIdHex(), "") << "no ID before the first save";
  m->SaveChanges();
  ASSERT_FALSE(m->EntryId().empty());
  EXPECT_TRUE(same(m));

  Bytes before = m->EntryId();
  m->MoveTo(*b);
  ASSERT_NE(m->EntryId(), before) << "a mailbox gives a moved message a new ID";
  EXPECT_TRUE(same(m)) << "moved within its store";
  EXPECT_TRUE(same(f.mailbox->OpenMessage(m->EntryId()))) << "opened again";
  EXPECT_TRUE(same(f.mailbox->OpenMessage(m->EntryId()))) << "opened again from what the store keeps";

  // Moved and then undone with its unit: the ID of before, and its text.
  const std::string movedText = m->EntryIdHex();
  {
    UnitOfWork unit(f.mailbox);
    m->Set(tags::PR_SUBJECT, PropValue::String("undone"));
    m->SaveChanges();
    EXPECT_TRUE(same(m));
  }
  EXPECT_EQ(m->EntryIdHex(), movedText);
  EXPECT_TRUE(same(m)) << "the unit undone";

  // Saved first inside a unit that is then undone: no ID again, no text.
  MessagePtr undone = a->CreateMessage();
  {
    UnitOfWork unit(f.mailbox);
    undone->SaveChanges();
    ASSERT_FALSE(undone->EntryId().empty());
    EXPECT_TRUE(same(undone));
  }
  ASSERT_TRUE(undone->EntryId().empty());
  EXPECT_EQ(undone->EntryIdHex(), "");

  m->MoveTo(*f.file->Root());
  EXPECT_NE(m->EntryIdHex(), movedText) << "moved into another store";
  EXPECT_TRUE(same(m));
  m->Set(tags::PR_SUBJECT, PropValue::String("not saved"));
  m->Revert();
  EXPECT_TRUE(same(m)) << "reverted";
}

TEST_F(Identity, CopyToAnotherStoreKeepsTheSearchKeyAndNamedProperties) {
  FolderPtr inbox = f.mailbox->GetDefaultFolder(DefaultFolder::Inbox);
  MessagePtr m = inbox->CreateMessage();
  testing::SetUserProperty(*m, "qvLinks", "K1;K2;");
  m->SaveChanges();
  MessagePtr copy = m->CopyTo(*f.fileRoot);
  EXPECT_EQ(copy->SearchKey(), m->SearchKey());
  PropTag there = f.file->TagFromName(NamedProp::Name(psets::PS_PUBLIC_STRINGS, "qvlinks"), PT_STRING8, false);
  ASSERT_NE(there, 0u);
  EXPECT_EQ(f.file->OpenMessage(copy->EntryId())->GetOrThrow(there).Str(), "K1;K2;");
}

TEST_F(Identity, PublicStoreAndProfileProperties) {
  auto allId = f.publicStore->GetPropOrThrow(tags::PR_IPM_PUBLIC_FOLDERS_ENTRYID).Bin();
  auto favId = f.publicStore->GetPropOrThrow(tags::PR_IPM_FAVORITES_ENTRYID).Bin();
  EXPECT_EQ(f.publicStore->OpenFolder(allId)->Name(), "All Public Folders");
  EXPECT_EQ(f.publicStore->OpenFolder(favId)->Name(), "Favorites");
  EXPECT_EQ(f.publicStore->Root()->Name(), "IPM_SUBTREE");
  EXPECT_EQ(f.file->Root()->Name(), "Top of Personal Folders");
  EXPECT_EQ(f.publicStore->GetPropOrThrow(tags::PR_PROVIDER_DISPLAY).Str(), "Microsoft Exchange Server");
  EXPECT_EQ(f.mailbox->GetPropOrThrow(tags::PR_MAILBOX_OWNER_NAME).Str(), "Alice Example");
  EXPECT_FALSE(f.publicStore->GetProp(tags::PR_MAILBOX_OWNER_NAME));
  EXPECT_FALSE(f.publicStore->GetPropOrThrow(tags::PR_STORE_OFFLINE).Bool());
  f.profile->SetOffline(true);
  EXPECT_TRUE(f.publicStore->GetPropOrThrow(tags::PR_STORE_OFFLINE).Bool());
  EXPECT_EQ(f.profile->DefaultStore(), f.mailbox);
  EXPECT_EQ(f.profile->PublicStore(), f.publicStore);
  EXPECT_EQ(f.mailbox->GetDefaultFolder(DefaultFolder::Calendar)->ContainerClass(), "IPF.Appointment");
}

TEST_F(Identity, BadIdsRaiseTheRealErrors) {
  struct Case {
    const char* what;
    Bytes id;
    std::int32_t number;
  };
  Bytes unknown = f.mailbox->GetDefaultFolder(DefaultFolder::Inbox)->EntryId();
  unknown[40] ^= 0x7F;  // same store, no such object
  Bytes foreign = unknown;
  foreign[5] ^= 0x55;  // no store of the profile
  const Case cases[] = {
      {"unknown", unknown, err::NOT_FOUND},
      {"foreign", foreign, err::INVALID_ENTRYID},
      {"short", Bytes{1, 2, 3}, err::INVALID_ENTRYID},
  };
  for (const auto& c : cases) {
    try {
      f.profile->OpenFolder(c.id);
      ADD_FAILURE() << c.what;
    } catch (const AutomationError& e) {
      EXPECT_EQ(e.Number(), c.number) << c.what;
    }
  }
  // A message id asked for as a folder is not found.
  MessagePtr m = AddMessage(*f.online, "m");
  try {
    f.publicStore->OpenFolder(m->EntryId());
    ADD_FAILURE();
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), err::NOT_FOUND);
  }
}

}  // namespace
}  // namespace qv::mapi

#include "platform/mapi/conflict.h"

namespace qv::mapi {
namespace {

TEST(Conflicts, VersionsBecomeEmbeddedAttachmentsAndANoticePointsToTheItem) {
  auto f = testing::StoreBuilder().Build();
  MessagePtr item = testing::AddMessage(*f.online, "Contested");
  MessagePtr sameItem = f.publicStore->OpenMessage(item->EntryId());  // a version of the item itself
  MessagePtr other = testing::AddMessage(*f.online, "Someone else's");
  MessagePtr notice = RecordConflict(*item, {sameItem, other}, *f.online);
  MessagePtr stored = f.publicStore->OpenMessage(item->EntryId());
  EXPECT_TRUE(stored->GetOrThrow(tags::PR_CONFLICT_FLAG).Bool());
  auto atts = stored->Attachments();
  ASSERT_EQ(atts.size(), 2u);
  EXPECT_EQ(atts[0]->Method(), ATTACH_EMBEDDED_MSG);
  EXPECT_EQ(atts[0]->EmbeddedMessage()->SearchKey(), stored->SearchKey());
  EXPECT_NE(atts[1]->EmbeddedMessage()->SearchKey(), stored->SearchKey());
  EXPECT_EQ(notice->GetString(tags::PR_MESSAGE_CLASS), "IPM.Conflict.Message");
  EXPECT_EQ(f.profile->OpenMessage(notice->GetOrThrow(tags::PR_CONFLICT_ENTRYID).Bin())->Id(), item->Id());
}

}  // namespace
}  // namespace qv::mapi
