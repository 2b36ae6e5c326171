// One store file that several programs open at once (a public store the
// profiles of several users of one machine share): what one commits reaches
// the others' change feeds, a save over another's newer save is refused,
// ids and change keys stay unique across processes, two programs making the
// store at once both end up on the one store, and a writer killed in the
// middle of its saves leaves every save it acknowledged and a readable file.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/automation/try.h"
#include "platform/mapi/acl.h"
#include "platform/mapi/addressbook.h"
#include "platform/mapi/change_feed.h"
#include "platform/mapi/errors.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/shared_file.h"
#include "platform/mapi/test_support/child_process.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/mapi/unit_of_work.h"

namespace qv::mapi {
namespace {

using testing::AddMessage;
using testing::ChildProcess;
using testing::TempDir;
using Kind = ContentChange::Kind;

FolderPtr SharedFolder(const StorePtr& store) {
  FolderPtr all = store->GetDefaultFolder(DefaultFolder::PublicFolders);
  FolderPtr found = all->FindSubfolder("Shared");
  return found ? found : all->CreateSubfolder("Shared");
}

TEST(SharedStoreFile, AnotherSessionsCommitsReachTheFeedAndOwnWritesDoNot) {
  TempDir dir;
  const std::string path = dir.File("public.qvstore");
  StorePtr mine = Store::Create(path, StoreKind::Public);
  StorePtr theirs = Store::Open(path);
  FolderPtr myFolder = SharedFolder(mine);
  FolderPtr theirFolder = theirs->OpenFolder(myFolder->EntryId());
  auto feed = OpenChangeFeed(mine);
  feed->Watch(myFolder->Id());
  EXPECT_TRUE(feed->Watches(myFolder->Id()));
  EXPECT_TRUE(feed->Take().empty());

  // Theirs: added, then changed, then deleted; each seen as it was.
  MessagePtr added = AddMessage(*theirFolder, "theirs");
  EXPECT_EQ(feed->Take(), (std::vector<ContentChange>{{Kind::Added, myFolder->Id(), added->Id()}}));
  EXPECT_TRUE(feed->Take().empty()) << "a change is told once";
  added->Set(tags::PR_SUBJECT, PropValue::String("theirs, changed"));
  added->SaveChanges();
  EXPECT_EQ(feed->Take(), (std::vector<ContentChange>{{Kind::Changed, myFolder->Id(), added->Id()}}));

  // Mine: announced by their writer already, never told again; also when
  // theirs and mine land between two looks.
  MessagePtr own = AddMessage(*myFolder, "mine");
  EXPECT_TRUE(feed->Take().empty());
  own->Set(tags::PR_SUBJECT, PropValue::String("mine, changed"));
  own->SaveChanges();
  MessagePtr second = AddMessage(*theirFolder, "theirs again");
  MessagePtr mineToo = AddMessage(*myFolder, "mine too");
  EXPECT_EQ(feed->Take(), (std::vector<ContentChange>{{Kind::Added, myFolder->Id(), second->Id()}}));

  // Their change to an item I saved before is theirs.
  MessagePtr ownSeenByThem = theirs->OpenMessage(own->EntryId());
  ownSeenByThem->Set(tags::PR_SUBJECT, PropValue::String("mine, changed by them"));
  ownSeenByThem->SaveChanges();
  added->Delete(DeleteMode::Hard);
  EXPECT_EQ(feed->Take(), (std::vector<ContentChange>{{Kind::Removed, myFolder->Id(), added->Id()},
                                                      {Kind::Changed, myFolder->Id(), own->Id()}}));
  // A folder not watched tells nothing.
  feed->Unwatch(myFolder->Id());
  AddMessage(*theirFolder, "unwatched");
  EXPECT_TRUE(feed->Take().empty());
}

// An item this session added that another session changed before the
// next look: the add was told by its writer, the other's change is told as
// a change (before, the item counted as this session's alone and the
// other's change never reached the feed).
TEST(SharedStoreFile, AnotherSessionsChangeToAnItemAddedHereSinceTheLastLookIsTold) {
  TempDir dir;
  const std::string path = dir.File("public.qvstore");
  StorePtr mine = Store::Create(path, StoreKind::Public);
  StorePtr theirs = Store::Open(path);
  FolderPtr myFolder = SharedFolder(mine);
  auto feed = OpenChangeFeed(mine);
  feed->Watch(myFolder->Id());
  EXPECT_TRUE(feed->Take().empty());
  MessagePtr own = AddMessage(*myFolder, "mine");
  MessagePtr seenByThem = theirs->OpenMessage(own->EntryId());
  seenByThem->Set(tags::PR_SUBJECT, PropValue::String("mine, changed by them"));
  seenByThem->SaveChanges();
  EXPECT_EQ(feed->Take(), (std::vector<ContentChange>{{Kind::Changed, myFolder->Id(), own->Id()}}));
  // Added here and changed here again: still this session's own.
  MessagePtr again = AddMessage(*myFolder, "mine again");
  again->Set(tags::PR_SUBJECT, PropValue::String("mine again, changed"));
  again->SaveChanges();
  EXPECT_TRUE(feed->Take().empty());
}

TEST(SharedStoreFile, ASaveOverAnotherSessionsNewerSaveIsRefusedAndLosesNothing) {
  TempDir dir;
  const std::string path = dir.File("public.qvstore");
  StorePtr a = Store::Create(path, StoreKind::Public);
  StorePtr b = Store::Open(path);
  MessagePtr made = AddMessage(*SharedFolder(a), "contact");
  MessagePtr inA = a->OpenMessage(made->EntryId());
  MessagePtr inB = b->OpenMessage(made->EntryId());
  inB->Set(tags::PR_SUBJECT, PropValue::String("B's name"));
  inB->SaveChanges();
  inA->Set(tags::PR_SUBJECT, PropValue::String("A's name"));
  AutomationError why(0);
  EXPECT_FALSE(Try([&] { inA->SaveChanges(); }, &why));
  EXPECT_EQ(why.Number(), err::OBJECT_CHANGED) << why.Description();
  // B's save stands; A keeps its edit, to be saved on purpose or dropped.
  EXPECT_EQ(a->OpenMessage(made->EntryId())->GetString(tags::PR_SUBJECT), "B's name");
  EXPECT_TRUE(inA->IsModified());
  EXPECT_EQ(inA->GetString(tags::PR_SUBJECT), "A's name");
}

TEST(SharedStoreFile, ProcessesSavingAtOnceGetIdsAndChangeKeysOfTheirOwn) {
  TempDir dir;
  const std::string path = dir.File("public.qvstore");
  StorePtr made = Store::Create(path, StoreKind::Public);
  const Bytes folderId = SharedFolder(made)->EntryId();
  constexpr int kWriters = 4;
  constexpr int kSaves = 40;
  std::vector<std::unique_ptr<ChildProcess>> writers;
  for (int w = 0; w < kWriters; ++w) {
    writers.push_back(std::make_unique<ChildProcess>([&, w](const std::function<void(const std::string&)>& send) {
      StorePtr s = Store::Open(path);
      FolderPtr folder = s->OpenFolder(folderId);
      for (int i = 0; i < kSaves; ++i) {
        MessagePtr m = AddMessage(*folder, std::string("w").append(std::to_string(w)).append("-").append(std::to_string(i)));
        // A second save of each, so that change keys are given at once too.
        m->Set(tags::PR_BODY, PropValue::String("again"));
        m->SaveChanges();
        send(ToHex(m->EntryId()));
      }
      return 0;
    }));
  }
  std::set<std::string> acknowledged;
  for (auto& w : writers) {
    int status = -1;
    for (const auto& line : w->Wait(&status)) acknowledged.insert(line);
    EXPECT_EQ(status, 0);
  }
  EXPECT_EQ(acknowledged.size(), std::size_t{kWriters * kSaves});
  StorePtr check = Store::Open(path);
  std::set<std::string> keys;
  std::size_t count = 0;
  for (const auto& m : check->OpenFolder(folderId)->Messages()) {
    ++count;
    keys.insert(ToHex(m->ChangeKey()));
    EXPECT_TRUE(acknowledged.count(ToHex(m->EntryId()))) << ToHex(m->EntryId());
  }
  EXPECT_EQ(count, std::size_t{kWriters * kSaves});
  EXPECT_EQ(keys.size(), count) << "every save gave a change key of its own";
}

TEST(SharedStoreFile, ASaveWaitsForAnotherProgramsLongWriteInsteadOfFailing) {
  TempDir dir;
  const std::string path = dir.File("public.qvstore");
  StorePtr mine = Store::Create(path, StoreKind::Public);
  const Bytes folderId = SharedFolder(mine)->EntryId();
  ChildProcess holder([&](const std::function<void(const std::string&)>& send) {
    StorePtr s = Store::Open(path);
    UnitOfWork unit(s);
    AddMessage(*s->OpenFolder(folderId), "held");
    send("holding");
    ::usleep(1500 * 1000);
    unit.Commit();
    return 0;
  });
  ASSERT_EQ(holder.ReadFor(std::chrono::seconds(20), 1), std::vector<std::string>{"holding"});
  MessagePtr waited = AddMessage(*mine->OpenFolder(folderId), "waited");
  int status = -1;
  holder.Wait(&status);
  EXPECT_EQ(status, 0);
  std::set<std::string> subjects;
  for (const auto& m : mine->OpenFolder(folderId)->Messages()) subjects.insert(m->GetString(tags::PR_SUBJECT));
  EXPECT_EQ(subjects, (std::set<std::string>{"held", "waited"}));
}

TEST(SharedStoreFile, ProgramsStartingOnANewSharedStoreAtOnceAllOpenTheOneStore) {
  TempDir dir;
  const std::string shared = dir.File("shared/public.qvstore");
  constexpr int kPrograms = 4;
  std::vector<std::unique_ptr<ChildProcess>> programs;
  for (int p = 0; p < kPrograms; ++p) {
    programs.push_back(std::make_unique<ChildProcess>([&, p](const std::function<void(const std::string&)>& send) {
      auto profile = Profile::OpenDirectory(dir.File("profile" + std::to_string(p)), {}, true, shared);
      send(ToHex(profile->PublicStore()->DatabaseGuid()));
      return 0;
    }));
  }
  std::set<std::string> stores;
  for (auto& program : programs) {
    int status = -1;
    const auto lines = program->Wait(&status);
    EXPECT_EQ(status, 0) << (lines.empty() ? std::string() : lines.back());
    for (const auto& l : lines) stores.insert(l);
  }
  EXPECT_EQ(stores.size(), 1U) << "one store made, the others opened it";
  EXPECT_EQ(ToHex(Store::Open(shared)->DatabaseGuid()), *stores.begin());
  // Nothing of the making is left beside it.
  for (const auto& entry : std::filesystem::directory_iterator(dir.File("shared"))) {
    EXPECT_EQ(entry.path().filename().string().find(".creating-"), std::string::npos) << entry.path();
  }
}

TEST(SharedStoreFile, AWriterKilledMidSavesKeepsEveryAcknowledgedSaveAndTheOthersGoOn) {
  TempDir dir;
  const std::string path = dir.File("public.qvstore");
  StorePtr other = Store::Create(path, StoreKind::Public);
  const Bytes folderId = SharedFolder(other)->EntryId();
  ChildProcess writer([&](const std::function<void(const std::string&)>& send) {
    StorePtr s = Store::Open(path);
    FolderPtr folder = s->OpenFolder(folderId);
    for (int i = 0; i < 1000000; ++i) {
      MessagePtr m = AddMessage(*folder, "saved " + std::to_string(i));
      send(ToHex(m->EntryId()));
    }
    return 0;
  });
  // Kill it while it saves, the other session saving in between.
  std::vector<std::string> acknowledged = writer.ReadFor(std::chrono::seconds(20), 25);
  ASSERT_EQ(acknowledged.size(), 25U);
  AddMessage(*other->OpenFolder(folderId), "the other session's");
  for (const auto& line : writer.Kill()) acknowledged.push_back(line);
  // The other session goes on, on the same connection: reads and saves.
  FolderPtr folder = other->OpenFolder(folderId);
  MessagePtr after = AddMessage(*folder, "after the kill");
  std::set<std::string> present;
  for (const auto& m : folder->Messages()) present.insert(ToHex(m->EntryId()));
  for (const auto& eid : acknowledged) EXPECT_TRUE(present.count(eid)) << "acknowledged and lost: " << eid;
  EXPECT_TRUE(present.count(ToHex(after->EntryId())));
  // A program that starts now reads the file whole.
  StorePtr fresh = Store::Open(path);
  EXPECT_EQ(fresh->OpenFolder(folderId)->Messages().size(), folder->Messages().size());
}

TEST(SharedStoreFile, TheAccessListsHoldForEachUserOnAStoreThatEnforcesThem) {
  TempDir dir;
  const std::string path = dir.File("public.qvstore");
  const AddressEntry ann = AddressEntry::Exchange("ann", "ann", "ann@localhost");
  const AddressEntry bob = AddressEntry::Exchange("bob", "bob", "bob@localhost");
  StorePtr asAnn = Store::Create(path, StoreKind::Public);
  asAnn->SetSessionUser(ann.EntryId(), ann.name);
  FolderPtr folder = SharedFolder(asAnn);
  // Default: read, create, edit any, delete own only; Bob's own entry
  // may not even edit.
  AclEntry everyone;
  everyone.rights = rights::ReadAny | rights::Create | rights::EditAny | rights::DeleteOwned | rights::Visible;
  WriteAcl(*folder, {everyone});
  struct Case {
    const char* name;
    std::int32_t bobsRights;  // -1: no entry of his own, the Default's
    bool enforced;
    bool bobDeletesAnns, bobEditsAnns, bobCreates, bobDeletesHisOwn;
  } cases[] = {
      {"Default's rights", -1, true, false, true, true, true},
      {"his own entry: read only", rights::ReadAny | rights::Visible, true, false, false, false, false},
      {"his own entry: delete any", rights::ReadAny | rights::Create | rights::DeleteAny, true, true, false, true, true},
      {"a store that does not enforce", rights::ReadAny, false, true, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<AclEntry> acl{everyone};
    if (c.bobsRights >= 0) {
      AclEntry his;
      his.memberEntryId = bob.EntryId();
      his.memberName = bob.name;
      his.rights = c.bobsRights;
      acl.push_back(his);
    }
    WriteAcl(*folder, acl);
    MessagePtr annsItem = AddMessage(*folder, "Ann's company");
    MessagePtr bobsOwn = AddMessage(*folder, "Bob's own");
    // Bob's item, as if he had saved it first.
    bobsOwn->Set(tags::PR_CREATOR_ENTRYID, PropValue::Binary(bob.EntryId()));
    bobsOwn->SaveChanges();
    StorePtr asBob = Store::Open(path);
    asBob->SetSessionUser(bob.EntryId(), bob.name);
    asBob->EnforceAccessLists(c.enforced);
    auto tried = [&](const std::function<void()>& step) {
      AutomationError why(0);
      const bool done = Try(step, &why);
      if (!done) {
        EXPECT_EQ(why.Number(), err::NO_ACCESS) << why.Description();
        EXPECT_NE(why.Description().find("bob may not"), std::string::npos) << why.Description();
        EXPECT_NE(why.Description().find("Shared"), std::string::npos) << why.Description();
      }
      return done;
    };
    MessagePtr annsSeenByBob = asBob->OpenMessage(annsItem->EntryId());
    annsSeenByBob->Set(tags::PR_BODY, PropValue::String("Bob was here"));
    EXPECT_EQ(tried([&] { annsSeenByBob->SaveChanges(); }), c.bobEditsAnns);
    EXPECT_EQ(tried([&] { asBob->OpenMessage(annsItem->EntryId())->Delete(DeleteMode::Soft); }), c.bobDeletesAnns);
    EXPECT_EQ(tried([&] { AddMessage(*asBob->OpenFolder(folder->EntryId()), "Bob's new"); }), c.bobCreates);
    EXPECT_EQ(tried([&] { asBob->OpenMessage(bobsOwn->EntryId())->Delete(DeleteMode::Hard); }), c.bobDeletesHisOwn);
    // What was refused is all there.
    if (!c.bobDeletesAnns) {
      EXPECT_EQ(asAnn->OpenMessage(annsItem->EntryId())->GetString(tags::PR_SUBJECT), "Ann's company");
    }
  }
}

TEST(SharedStoreFile, NetworkFileSystemsAreToldFromLocalOnes) {
  struct Case {
    long type;
    const char* name;
  } cases[] = {{0x6969, "nfs"},       {0xFF534D42, "cifs"}, {0xFE534D42, "smb2"}, {0x517B, "smb"},
               {0x00C36400, "ceph"},  {0xEF53, ""},         {0x01021994, ""},     {0x58465342, ""},
               {0x9123683E, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(NetworkFileSystemName(c.type), c.name);
  }
  TempDir dir;
  EXPECT_EQ(NetworkFileSystemOf(dir.File("not/made/yet.qvstore")), "") << "the test folder is local";
}

// A profile naming a server store opens it (server_store_test.cpp); one no
// server answers is refused by name.
TEST(SharedStoreFile, AServerStoreThatCannotBeReachedIsRefusedByName) {
  TempDir dir;
  const std::string target = "postgresql:///crm?host=" + dir.File("no-server");
  AutomationError why(0);
  EXPECT_FALSE(Try([&] { Profile::OpenDirectory(dir.File("p"), {}, true, target); }, &why));
  EXPECT_EQ(why.Number(), err::NETWORK_ERROR);
  EXPECT_NE(why.Description().find(target), std::string::npos) << why.Description();
}

}  // namespace
}  // namespace qv::mapi
