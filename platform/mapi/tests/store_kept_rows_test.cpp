// The store keeps its named-property map and its folders' entry ids in
// memory once a row is read outside a transaction: an id given inside a
// transaction that is undone is never kept (the next name or folder may get
// it), a name another connection adds is found, names are matched with the
// store's own case folding, and a folder this store deletes is gone. The
// default folders found are kept the same way: each answer is checked
// against a read of the store after every kind of change.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/automation/error.h"
#include "platform/mapi/errors.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/guid.h"
#include "platform/mapi/message.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/store.h"
#include "platform/mapi/unit_of_work.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/sqlite/connection.h"
#include "platform/sqlite/transaction.h"

namespace qv::mapi {
namespace {

using testing::TempDir;

NamedProp PublicName(const std::string& text) { return NamedProp::Name(psets::PS_PUBLIC_STRINGS, text); }

TEST(NamedPropertyCache, AnIdGivenInAnUndoneTransactionIsNotKept) {
  TempDir dir;
  StorePtr store = Store::Create(dir.File("names.qvstore"), StoreKind::PersonalFile);
  PropTag undone = 0;
  {
    sql::Transaction unit(store->Db());
    undone = store->TagFromName(PublicName("qvUndone"), PT_STRING8, true);
    // Read back inside the transaction, both ways: the row is there but
    // not yet the store's.
    EXPECT_EQ(store->TagFromName(PublicName("qvUndone"), PT_STRING8, false), undone);
    ASSERT_TRUE(store->NameFromTag(undone));
    EXPECT_EQ(store->NameFromTag(undone)->Text(), "qvUndone");
  }  // rolled back
  EXPECT_EQ(store->TagFromName(PublicName("qvUndone"), PT_STRING8, false), 0u);
  EXPECT_FALSE(store->NameFromTag(undone));
  // The freed id goes to the next name, and both ways now answer with it.
  const PropTag next = store->TagFromName(PublicName("qvNext"), PT_STRING8, true);
  EXPECT_EQ(IdOf(next), IdOf(undone));
  EXPECT_EQ(store->TagFromName(PublicName("qvUndone"), PT_STRING8, false), 0u);
  ASSERT_TRUE(store->NameFromTag(next));
  EXPECT_EQ(store->NameFromTag(next)->Text(), "qvNext");
  EXPECT_EQ(store->TagFromName(PublicName("qvNext"), PT_LONG, false), WithType(next, PT_LONG));
}

TEST(NamedPropertyCache, KeepsNamedIdTellsWhatTheStoreAnswersFromMemory) {
  TempDir dir;
  StorePtr store = Store::Create(dir.File("names.qvstore"), StoreKind::PersonalFile);
  EXPECT_FALSE(store->KeepsNamedId(PublicName("qvMissing")));
  EXPECT_EQ(store->TagFromName(PublicName("qvMissing"), PT_STRING8, false), 0u);
  EXPECT_FALSE(store->KeepsNamedId(PublicName("qvMissing")));
  {
    sql::Transaction unit(store->Db());
    store->TagFromName(PublicName("qvUndone"), PT_STRING8, true);
    EXPECT_NE(store->TagFromName(PublicName("qvUndone"), PT_STRING8, false), 0u);
    EXPECT_FALSE(store->KeepsNamedId(PublicName("qvUndone")));
  }
  EXPECT_FALSE(store->KeepsNamedId(PublicName("qvUndone")));
  const PropTag made = store->TagFromName(PublicName("qvMade"), PT_STRING8, true);
  EXPECT_FALSE(store->KeepsNamedId(PublicName("qvMade")));
  EXPECT_EQ(store->TagFromName(PublicName("qvMade"), PT_LONG, false), WithType(made, PT_LONG));
  EXPECT_TRUE(store->KeepsNamedId(PublicName("qvMade")));
  // In the store's own letter case folding, as TagFromName finds it.
  EXPECT_TRUE(store->KeepsNamedId(PublicName("QVMADE")));
  // Kept: answered without the database.
  store->Db().Exec("DELETE FROM names");
  EXPECT_EQ(store->TagFromName(PublicName("qvMade"), PT_STRING8, false), made);
}

TEST(NamedPropertyCache, AnIdGivenInACommittedTransactionIsKeptOnceReadAfterIt) {
  TempDir dir;
  StorePtr store = Store::Create(dir.File("names.qvstore"), StoreKind::PersonalFile);
  PropTag made = 0;
  const std::size_t before = store->NamedCacheSize();
  {
    sql::Transaction unit(store->Db());
    made = store->TagFromName(NamedProp::Id(psets::PSETID_Address, 0x8083), PT_STRING8, true);
    EXPECT_EQ(store->TagFromName(NamedProp::Id(psets::PSETID_Address, 0x8083), PT_STRING8, false), made);
    EXPECT_EQ(store->NamedCacheSize(), before);
    unit.Commit();
  }
  EXPECT_EQ(store->TagFromName(NamedProp::Id(psets::PSETID_Address, 0x8083), PT_STRING8, false), made);
  ASSERT_TRUE(store->NameFromTag(made));
  EXPECT_EQ(store->NameFromTag(made)->Lid(), 0x8083u);
  EXPECT_EQ(store->NamedCacheSize(), before + 2);
  // Kept: answered without the database (the rows are never deleted; this
  // takes them away behind the store's back to show where the answer comes
  // from).
  store->Db().Exec("DELETE FROM names");
  EXPECT_EQ(store->TagFromName(NamedProp::Id(psets::PSETID_Address, 0x8083), PT_STRING8, false), made);
  ASSERT_TRUE(store->NameFromTag(made));
  EXPECT_EQ(store->NameFromTag(made)->set, psets::PSETID_Address);
}

TEST(NamedPropertyCache, ACommittedNameReadInsideATransactionIsKeptAndOneAddedInItIsNot) {
  TempDir dir;
  StorePtr store = Store::Create(dir.File("names.qvstore"), StoreKind::PersonalFile);
  // Added and committed, and not read back since: the store keeps nothing
  // of it yet.
  const PropTag committed = store->TagFromName(PublicName("qvCommitted"), PT_STRING8, true);
  const std::size_t before = store->NamedCacheSize();
  PropTag undone = 0;
  PropTag reused = 0;
  {
    sql::Transaction unit(store->Db());
    EXPECT_EQ(store->TagFromName(PublicName("qvCommitted"), PT_STRING8, false), committed);
    ASSERT_TRUE(store->NameFromTag(committed));
    EXPECT_EQ(store->NamedCacheSize(), before + 2);
    {
      // A unit inside the transaction, undone alone: its name's id is
      // freed and given to the next name added in the transaction.
      sql::Transaction inner(store->Db());
      undone = store->TagFromName(PublicName("qvUndone"), PT_STRING8, true);
      EXPECT_EQ(store->TagFromName(PublicName("qvUndone"), PT_STRING8, false), undone);
      ASSERT_TRUE(store->NameFromTag(undone));
    }
    EXPECT_EQ(store->TagFromName(PublicName("qvUndone"), PT_STRING8, false), 0u);
    reused = store->TagFromName(PublicName("qvReused"), PT_STRING8, true);
    EXPECT_EQ(IdOf(reused), IdOf(undone));
    ASSERT_TRUE(store->NameFromTag(reused));
    EXPECT_EQ(store->NameFromTag(reused)->Text(), "qvReused");
    EXPECT_EQ(store->TagFromName(PublicName("qvReused"), PT_STRING8, false), reused);
    EXPECT_EQ(store->NamedCacheSize(), before + 2);
  }  // rolled back
  // The added names are gone, both ways; the committed one is answered
  // from memory (the rows taken away behind the store's back show it).
  EXPECT_EQ(store->TagFromName(PublicName("qvReused"), PT_STRING8, false), 0u);
  EXPECT_EQ(store->TagFromName(PublicName("qvUndone"), PT_STRING8, false), 0u);
  EXPECT_FALSE(store->NameFromTag(reused));
  store->Db().Exec("DELETE FROM names");
  EXPECT_EQ(store->TagFromName(PublicName("qvCommitted"), PT_LONG, false), WithType(committed, PT_LONG));
  ASSERT_TRUE(store->NameFromTag(committed));
  EXPECT_EQ(store->NameFromTag(committed)->Text(), "qvCommitted");
}

TEST(NamedPropertyCache, ANameAddedInACommittedTransactionIsAnsweredInTheNextOne) {
  TempDir dir;
  StorePtr store = Store::Create(dir.File("names.qvstore"), StoreKind::PersonalFile);
  PropTag made = 0;
  {
    sql::Transaction unit(store->Db());
    made = store->TagFromName(PublicName("qvMade"), PT_STRING8, true);
    unit.Commit();
  }
  // Read first inside the next transaction, which is then undone: the row
  // stays, and so does the answer.
  {
    sql::Transaction unit(store->Db());
    EXPECT_EQ(store->TagFromName(PublicName("qvMade"), PT_STRING8, false), made);
    ASSERT_TRUE(store->NameFromTag(made));
    EXPECT_EQ(store->NameFromTag(made)->Text(), "qvMade");
  }
  EXPECT_EQ(store->TagFromName(PublicName("qvMade"), PT_STRING8, false), made);
  ASSERT_TRUE(store->NameFromTag(made));
  EXPECT_EQ(store->NameFromTag(made)->Text(), "qvMade");
  // The next name gets an id of its own.
  const PropTag next = store->TagFromName(PublicName("qvNext"), PT_STRING8, true);
  EXPECT_NE(IdOf(next), IdOf(made));
}

TEST(NamedPropertyCache, ANameAddedInAUnitIsKeptWhenTheUnitCommits) {
  TempDir dir;
  StorePtr store = Store::Create(dir.File("names.qvstore"), StoreKind::PersonalFile);
  PropTag made = 0;
  {
    UnitOfWork unit(store);
    made = store->TagFromName(PublicName("qvMade"), PT_STRING8, true);
    EXPECT_FALSE(store->KeepsNamedId(PublicName("qvMade")));
    unit.Commit();
  }
  // No lookup outside a transaction came between: the commit alone keeps it.
  EXPECT_TRUE(store->KeepsNamedId(PublicName("qvMade")));
  {
    UnitOfWork next(store);
    EXPECT_TRUE(store->KeepsNamedId(PublicName("qvMade")));
    // The rows taken away behind the store's back show the answers come
    // from memory, inside the next unit as after it.
    store->Db().Exec("DELETE FROM names");
    EXPECT_EQ(store->TagFromName(PublicName("qvMade"), PT_LONG, false), WithType(made, PT_LONG));
    ASSERT_TRUE(store->NameFromTag(made));
    EXPECT_EQ(store->NameFromTag(made)->Text(), "qvMade");
  }
  EXPECT_EQ(store->TagFromName(PublicName("QVMADE"), PT_STRING8, false), made);
}

TEST(NamedPropertyCache, ANameAddedInAnUndoneUnitIsNotKnownAfterIt) {
  TempDir dir;
  StorePtr store = Store::Create(dir.File("names.qvstore"), StoreKind::PersonalFile);
  PropTag undone = 0;
  {
    UnitOfWork unit(store);
    undone = store->TagFromName(PublicName("qvUndone"), PT_STRING8, true);
  }  // left without Commit
  EXPECT_FALSE(store->KeepsNamedId(PublicName("qvUndone")));
  EXPECT_EQ(store->TagFromName(PublicName("qvUndone"), PT_STRING8, false), 0u);
  EXPECT_FALSE(store->NameFromTag(undone));
  // Its id goes to the next unit's name, which is the one kept.
  PropTag next = 0;
  {
    UnitOfWork unit(store);
    next = store->TagFromName(PublicName("qvNext"), PT_STRING8, true);
    unit.Commit();
  }
  EXPECT_EQ(IdOf(next), IdOf(undone));
  EXPECT_FALSE(store->KeepsNamedId(PublicName("qvUndone")));
  EXPECT_EQ(store->TagFromName(PublicName("qvUndone"), PT_STRING8, false), 0u);
  ASSERT_TRUE(store->NameFromTag(next));
  EXPECT_EQ(store->NameFromTag(next)->Text(), "qvNext");
}

TEST(NamedPropertyCache, ANameUndoneInsideACommittedUnitIsNotKeptWithTheRest) {
  TempDir dir;
  StorePtr store = Store::Create(dir.File("names.qvstore"), StoreKind::PersonalFile);
  PropTag first = 0;
  PropTag undoneUnit = 0;
  PropTag undoneAlone = 0;
  PropTag reused = 0;
  {
    UnitOfWork unit(store);
    first = store->TagFromName(PublicName("qvFirst"), PT_STRING8, true);
    {
      UnitOfWork inner(store);
      undoneUnit = store->TagFromName(PublicName("qvUndoneUnit"), PT_STRING8, true);
    }
    {
      // As a save undone alone: a savepoint the store's units never see.
      sql::Transaction save(store->Db());
      undoneAlone = store->TagFromName(PublicName("qvUndoneAlone"), PT_STRING8, true);
    }
    reused = store->TagFromName(PublicName("qvReused"), PT_STRING8, true);
    unit.Commit();
  }
  EXPECT_EQ(IdOf(undoneAlone), IdOf(undoneUnit));
  EXPECT_EQ(IdOf(reused), IdOf(undoneUnit));
  for (const char* gone : {"qvUndoneUnit", "qvUndoneAlone"}) {
    SCOPED_TRACE(gone);
    EXPECT_FALSE(store->KeepsNamedId(PublicName(gone)));
    EXPECT_EQ(store->TagFromName(PublicName(gone), PT_STRING8, false), 0u);
  }
  for (const auto& [text, tag] : {std::pair{"qvFirst", first}, std::pair{"qvReused", reused}}) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(store->KeepsNamedId(PublicName(text)));
    EXPECT_EQ(store->TagFromName(PublicName(text), PT_STRING8, false), tag);
    ASSERT_TRUE(store->NameFromTag(tag));
    EXPECT_EQ(store->NameFromTag(tag)->Text(), text);
  }
}

TEST(NamedPropertyCache, AUnitCommittedInsideAnUndoneTransactionKeepsNothing) {
  TempDir dir;
  StorePtr store = Store::Create(dir.File("names.qvstore"), StoreKind::PersonalFile);
  {
    sql::Transaction outer(store->Db());
    {
      UnitOfWork unit(store);
      store->TagFromName(PublicName("qvInner"), PT_STRING8, true);
      unit.Commit();
    }
    EXPECT_FALSE(store->KeepsNamedId(PublicName("qvInner")));
  }  // rolled back, the unit's name with it
  EXPECT_FALSE(store->KeepsNamedId(PublicName("qvInner")));
  EXPECT_EQ(store->TagFromName(PublicName("qvInner"), PT_STRING8, false), 0u);
}

TEST(NamedPropertyCache, ANameAUnitCommitsIsSharedWithAnotherConnection) {
  TempDir dir;
  const std::string path = dir.File("shared.qvstore");
  StorePtr mine = Store::Create(path, StoreKind::PersonalFile);
  StorePtr theirs = Store::Open(path);
  EXPECT_EQ(theirs->TagFromName(PublicName("qvMine"), PT_STRING8, false), 0u);
  PropTag made = 0;
  {
    UnitOfWork unit(mine);
    made = mine->TagFromName(PublicName("qvMine"), PT_STRING8, true);
    unit.Commit();
  }
  EXPECT_EQ(theirs->TagFromName(PublicName("qvMine"), PT_STRING8, false), made);
  PropTag added = 0;
  {
    UnitOfWork unit(theirs);
    added = theirs->TagFromName(PublicName("qvTheirs"), PT_STRING8, true);
    unit.Commit();
  }
  EXPECT_NE(IdOf(added), IdOf(made));
  EXPECT_EQ(mine->TagFromName(PublicName("qvTheirs"), PT_STRING8, false), added);
  EXPECT_EQ(mine->TagFromName(PublicName("qvMine"), PT_STRING8, false), made);
  ASSERT_TRUE(mine->NameFromTag(added));
  EXPECT_EQ(mine->NameFromTag(added)->Text(), "qvTheirs");
}

TEST(NamedPropertyCache, ANameAnotherConnectionAddsIsFound) {
  TempDir dir;
  const std::string path = dir.File("shared.qvstore");
  StorePtr mine = Store::Create(path, StoreKind::PersonalFile);
  StorePtr theirs = Store::Open(path);
  // Not mapped yet: the miss is kept only until another connection commits.
  EXPECT_EQ(mine->TagFromName(PublicName("qvShared"), PT_STRING8, false), 0u);
  const PropTag added = theirs->TagFromName(PublicName("qvShared"), PT_STRING8, true);
  EXPECT_EQ(mine->TagFromName(PublicName("qvShared"), PT_STRING8, false), added);
  EXPECT_EQ(mine->TagFromName(PublicName("QVSHARED"), PT_STRING8, true), added);
  ASSERT_TRUE(mine->NameFromTag(added));
  EXPECT_EQ(mine->NameFromTag(added)->Text(), "qvShared");
  // And the other way: mine adds, theirs (which has read other names) finds it.
  const PropTag second = mine->TagFromName(PublicName("qvSecond"), PT_STRING8, true);
  EXPECT_NE(IdOf(second), IdOf(added));
  EXPECT_EQ(theirs->TagFromName(PublicName("qvSecond"), PT_STRING8, false), second);
}

TEST(NamedPropertyCache, NamesAreFoldedAsTheStoreFoldsThem) {
  struct Case {
    const char* made;
    const char* asked;
    bool same;
  };
  // The file store compares names without regard to the case of A-Z only.
  const Case cases[] = {
      {"qvSearchKey", "QVSEARCHKEY", true},
      {"qvSearchKey", "qvsearchkey", true},
      {"qvSearchKey", "qvSearchKey ", false},
      {"\xC3\x84pfel", "\xC3\xA4pfel", false},  // "Äpfel", "äpfel"
      {"\xC3\x84pfel", "\xC3\x84PFEL", true},   // "Äpfel", "ÄPFEL"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.made) + " / " + c.asked);
    TempDir dir;
    StorePtr store = Store::Create(dir.File("fold.qvstore"), StoreKind::PersonalFile);
    const PropTag made = store->TagFromName(PublicName(c.made), PT_STRING8, true);
    // Twice each: once read from the database, once from memory.
    for (int round = 0; round < 2; ++round) {
      EXPECT_EQ(store->TagFromName(PublicName(c.made), PT_STRING8, false), made);
      const PropTag asked = store->TagFromName(PublicName(c.asked), PT_STRING8, false);
      if (c.same) {
        EXPECT_EQ(asked, made);
      }
      else EXPECT_EQ(asked, 0u);
    }
    // The same name in another set is another property.
    EXPECT_EQ(store->TagFromName(NamedProp::Name(psets::PSETID_Common, c.made), PT_STRING8, false), 0u);
  }
}

TEST(FolderEntryIdCache, AFolderIdOfAnUndoneTransactionIsNotKeptAndADeletedFolderIsGone) {
  // A public store: a cached copy's entry id differs from a folder's of
  // the same row id.
  StorePtr store = Store::Create(":memory:", StoreKind::Public);
  FolderPtr all = store->GetDefaultFolder(DefaultFolder::PublicFolders);
  FolderPtr shared = all->CreateSubfolder("Shared");
  Bytes undoneId;
  ObjectId undoneRow = 0;
  {
    sql::Transaction unit(store->Db());
    FolderPtr copy = shared->CreateCachedCopy(1);
    undoneRow = copy->Id();
    undoneId = copy->EntryId();
  }  // rolled back
  FolderPtr next = all->CreateSubfolder("Next");
  ASSERT_EQ(next->Id(), undoneRow) << "the row id of the undone folder goes to the next";
  EXPECT_NE(next->EntryId(), undoneId);
  EXPECT_EQ(store->OpenFolder(next->EntryId())->Id(), next->Id());
  // Read twice (once kept), then deleted through the store: gone.
  const Bytes nextId = next->EntryId();
  EXPECT_EQ(next->EntryId(), nextId);
  FolderPtr held = store->FolderById(next->Id());
  next->Delete();
  try {
    held->EntryId();
    ADD_FAILURE() << "a deleted folder's entry id was answered";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), err::OBJECT_DELETED);
  }
}

// The kept default folder against a fresh read: both name the same folder,
// or both find none.
void ExpectKeptDefaultAsRead(Store& store, DefaultFolder which, const char* after) {
  const std::optional<ObjectId> read = store.ReadDefaultFolderId(which);
  std::optional<ObjectId> kept;
  try {
    kept = store.GetDefaultFolder(which)->Id();
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), err::NOT_FOUND) << after;
  }
  EXPECT_EQ(kept, read) << after;
}

TEST(DefaultFolderCache, AnswersAsTheStoreReadsAfterEachChange) {
  TempDir dir;
  const std::string path = dir.File("defaults.qvstore");
  StorePtr store = Store::Create(path, StoreKind::Mailbox);
  const ObjectId first = store->GetDefaultFolder(DefaultFolder::Calendar)->Id();
  ExpectKeptDefaultAsRead(*store, DefaultFolder::Calendar, "read twice");

  // Set through this store object.
  FolderPtr other = store->Root()->CreateSubfolder("Other Calendar", "IPF.Appointment");
  ExpectKeptDefaultAsRead(*store, DefaultFolder::Calendar, "a folder made");
  store->SetDefaultFolder(DefaultFolder::Calendar, *other);
  ExpectKeptDefaultAsRead(*store, DefaultFolder::Calendar, "set here");
  EXPECT_EQ(store->GetDefaultFolder(DefaultFolder::Calendar)->Id(), other->Id());

  // Set inside a transaction that is undone: the answer read inside it is
  // not kept.
  {
    sql::Transaction unit(store->Db());
    store->SetDefaultFolder(DefaultFolder::Calendar, *store->FolderById(first));
    EXPECT_EQ(store->GetDefaultFolder(DefaultFolder::Calendar)->Id(), first);
  }  // rolled back
  ExpectKeptDefaultAsRead(*store, DefaultFolder::Calendar, "an undone change");
  EXPECT_EQ(store->GetDefaultFolder(DefaultFolder::Calendar)->Id(), other->Id());

  // A message saved in it, and the default deleted in a unit that is
  // undone: the folder tree is as it was.
  {
    MessagePtr m = store->GetDefaultFolder(DefaultFolder::Calendar)->CreateMessage();
    m->SaveChanges();
  }
  ExpectKeptDefaultAsRead(*store, DefaultFolder::Calendar, "a message saved");
  {
    sql::Transaction unit(store->Db());
    other->Delete();
    ExpectKeptDefaultAsRead(*store, DefaultFolder::Calendar, "deleted inside a unit");
  }  // rolled back
  ExpectKeptDefaultAsRead(*store, DefaultFolder::Calendar, "a deletion undone");
  EXPECT_EQ(store->GetDefaultFolder(DefaultFolder::Calendar)->Id(), other->Id());

  // Set by another connection to the same file.
  {
    StorePtr theirs = Store::Open(path);
    theirs->SetDefaultFolder(DefaultFolder::Calendar, *theirs->FolderById(first));
  }
  ExpectKeptDefaultAsRead(*store, DefaultFolder::Calendar, "set by another connection");
  EXPECT_EQ(store->GetDefaultFolder(DefaultFolder::Calendar)->Id(), first);

  // The default folder deleted here: none is found.
  store->FolderById(first)->Delete();
  ExpectKeptDefaultAsRead(*store, DefaultFolder::Calendar, "deleted here");
  EXPECT_THROW(store->GetDefaultFolder(DefaultFolder::Calendar), AutomationError);
  // And the other kinds still answer as read.
  for (DefaultFolder which : {DefaultFolder::Inbox, DefaultFolder::Contacts, DefaultFolder::Tasks}) {
    ExpectKeptDefaultAsRead(*store, which, "another kind");
  }
}

TEST(DefaultFolderCache, AFolderAnotherConnectionDeletesIsGone) {
  TempDir dir;
  const std::string path = dir.File("defaults.qvstore");
  StorePtr store = Store::Create(path, StoreKind::Mailbox);
  const ObjectId contacts = store->GetDefaultFolder(DefaultFolder::Contacts)->Id();
  {
    StorePtr theirs = Store::Open(path);
    theirs->FolderById(contacts)->Delete();
  }
  ExpectKeptDefaultAsRead(*store, DefaultFolder::Contacts, "deleted by another connection");
  EXPECT_THROW(store->GetDefaultFolder(DefaultFolder::Contacts), AutomationError);
}

}  // namespace
}  // namespace qv::mapi
