// Durability: a save that has returned is on the disk (a power cut keeps
// it, not only a crash of the program), and a writer killed at any moment
// leaves a store that opens with every save it acknowledged.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/automation/test_support/heap_keeps.h"
#include "platform/automation/try.h"
#include "platform/mapi/errors.h"
#include "platform/mapi/test_support/child_process.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/mapi/unit_of_work.h"
#include "platform/sqlite/database.h"
#include "platform/sqlite/test_support/unsynced_writes.h"

namespace qv::mapi {
namespace {

using testing::AddMessage;
using testing::ChildProcess;
using testing::TempDir;

TEST(DurableStore, EveryWriteIsSyncedToTheDiskBeforeItReturns) {
  TempDir dir;
  sql::testing::UnsyncedWrites watch;
  std::string path = dir.File("durable.qvstore");
  StorePtr s = Store::Create(path, StoreKind::PersonalFile);
  EXPECT_EQ(watch.Files(), std::vector<std::string>{}) << "creating the store";
  FolderPtr inbox = s->GetDefaultFolder(DefaultFolder::Inbox);
  MessagePtr kept;
  struct Case {
    const char* name;
    std::function<void()> write;
  };
  const Case cases[] = {
      {"a new message saved", [&] { kept = AddMessage(*inbox, "first"); }},
      {"a message changed", [&] {
         kept->Set(tags::PR_SUBJECT, PropValue::String("changed"));
         kept->SaveChanges();
       }},
      {"a folder property", [&] { inbox->Set(tags::PR_COMMENT, PropValue::String("note")); }},
      {"a subfolder created", [&] { inbox->CreateSubfolder("Below"); }},
      {"a message moved", [&] { kept->MoveTo(*s->GetDefaultFolder(DefaultFolder::Drafts)); }},
      {"a message deleted", [&] { kept->Delete(DeleteMode::Hard); }},
      {"a store property", [&] { s->SetDisplayName("Renamed"); }},
      {"a named property mapped", [&] {
         s->TagFromName(NamedProp::Name(psets::PS_PUBLIC_STRINGS, "qvDurable"), PT_STRING8, true);
       }},
  };
  for (const auto& c : cases) {
    const long before = watch.Syncs();
    c.write();
    EXPECT_EQ(watch.Files(), std::vector<std::string>{}) << c.name;
    EXPECT_GT(watch.Syncs(), before) << c.name;
  }
  s.reset();
  StorePtr again = Store::Open(path);
  EXPECT_EQ(again->DisplayName(), "Renamed");
  EXPECT_EQ(watch.Files(), std::vector<std::string>{}) << "opening the store";
}

// A store whose writer was killed inside a transaction while the store
// was not yet in write-ahead logging (at its first opening, the switch to it
// is such a transaction) keeps that transaction's journal beside it. It
// opens, without the cut-off write, as SQLite undoes it.
TEST(DurableStore, AStoreLeftWithAWriteCutOffInsideItsTransactionOpensWithoutIt) {
  TempDir dir;
  const std::string path = dir.File("written.qvstore"), left = dir.File("left.qvstore");
  {
    StorePtr s = Store::Create(path, StoreKind::PersonalFile);
    FolderPtr inbox = s->GetDefaultFolder(DefaultFolder::Inbox);
    for (int i = 0; i < 3; ++i) AddMessage(*inbox, "kept " + std::to_string(i));
  }
  {
    sql::Db db(path, sql::Db::Mode::ReadWrite, {});
    db.Exec("PRAGMA journal_mode=DELETE");
    // Unsynced, the journal carries its header from the first change on, as
    // a synced one does once the commit has begun; the small cache writes
    // changed pages into the file before the end.
    db.Exec("PRAGMA synchronous=OFF; PRAGMA cache_size=2");
    db.Exec("BEGIN; UPDATE props SET value=NULL; DELETE FROM objects");
    std::filesystem::copy_file(path, left);
    std::filesystem::copy_file(path + "-journal", left + "-journal");
    db.Exec("ROLLBACK");
  }
  StorePtr opened;
  AutomationError caught(0);
  ASSERT_TRUE(Try([&] { opened = Store::Open(left); }, &caught)) << caught.Description();
  std::set<std::string> subjects;
  for (const auto& m : opened->GetDefaultFolder(DefaultFolder::Inbox)->Messages()) {
    subjects.insert(m->GetString(tags::PR_SUBJECT));
  }
  EXPECT_EQ(subjects, (std::set<std::string>{"kept 0", "kept 1", "kept 2"}));
  EXPECT_FALSE(std::filesystem::exists(left + "-journal"));
}

// A writer in a process of its own saves new items and counts up on one
// item, and tells after each save has returned; it is killed at a random
// moment, from the making of its profile on. The profile must then open with
// every item it told of and the count at least where it told.
TEST(DurableStore, AWriterKilledAtAnyMomentLosesNoAcknowledgedSave) {
  TempDir dir;
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("random seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> killAfterMs(0, 300);
  const std::string profile = (dir.Path() / "profile").string();
  std::set<std::string> told;
  long toldCount = -1;
  std::size_t toldInAll = 0;
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // Every third round on a fresh profile, killed at a moment counted from
    // the start, so the kill may come while its stores are made; the others
    // counted from when the writer has opened the profile, so it comes while
    // saves are made, however slow the machine.
    const bool fresh = round % 3 == 0;
    if (fresh) {
      std::filesystem::remove_all(profile);
      told.clear();
      toldCount = -1;
    }
    ChildProcess writer([&](const auto& send) {
      auto p = Profile::OpenDirectory(profile);
      FolderPtr inbox = p->DefaultStore()->GetDefaultFolder(DefaultFolder::Inbox);
      auto counters = inbox->Messages(true);
      MessagePtr counter = counters.empty() ? inbox->CreateMessage(true) : counters.front();
      long count = counter->Get(tags::PR_IMPORTANCE) ? counter->Get(tags::PR_IMPORTANCE)->Int() : 0;
      send("ready");
      for (int i = 0;; ++i) {
        if (i % 3 == 2) {
          counter->Set(tags::PR_IMPORTANCE, PropValue::Long(static_cast<std::int32_t>(++count)));
          counter->SaveChanges();
          send("count " + std::to_string(count));
        } else {
          std::string subject = "round " + std::to_string(round) + " item " + std::to_string(i);
          AddMessage(*inbox, subject);
          send("item " + subject);
        }
      }
      return 0;
    });
    std::vector<std::string> lines;
    if (!fresh) {
      lines = writer.ReadFor(std::chrono::seconds(60), 1);  // ready, or what failed
      ASSERT_EQ(lines.size(), 1u);
      ASSERT_EQ(lines[0], "ready");
      lines.clear();
    }
    for (auto& l : writer.ReadFor(std::chrono::milliseconds(killAfterMs(random)))) lines.push_back(std::move(l));
    for (auto& l : writer.Kill()) lines.push_back(std::move(l));
    std::erase(lines, "ready");
    for (const auto& l : lines) {
      ASSERT_TRUE(l.rfind("item ", 0) == 0 || l.rfind("count ", 0) == 0) << "the writer failed: " << l;
      ++toldInAll;
      if (l.rfind("item ", 0) == 0) told.insert(l.substr(5));
      else toldCount = std::stol(l.substr(6));
    }
    std::shared_ptr<Profile> p;
    AutomationError caught(0);
    ASSERT_TRUE(Try([&] { p = Profile::OpenDirectory(profile); }, &caught)) << caught.Description();
    FolderPtr inbox = p->DefaultStore()->GetDefaultFolder(DefaultFolder::Inbox);
    std::set<std::string> stored;
    for (const auto& m : inbox->Messages()) stored.insert(m->GetString(tags::PR_SUBJECT));
    for (const auto& subject : told) EXPECT_TRUE(stored.count(subject)) << "lost: " << subject;
    if (toldCount >= 0) {
      auto counters = inbox->Messages(true);
      ASSERT_FALSE(counters.empty());
      auto count = counters.front()->Get(tags::PR_IMPORTANCE);
      ASSERT_TRUE(count);
      EXPECT_GE(count->Int(), toldCount);
    }
  }
  // The kills came while saves were being made, not only before the first.
  EXPECT_GT(toldInAll, 0u);
}

// The pages a unit of work's saves keep in its statement journal are freed
// at its commit: the heap keeps them for the next unit rather than handing
// them back to the system at every commit.
// Saves wait in the log and are copied back into the file in batches: the
// log holds more than SQLite's thousand pages before a copy (so the file is
// synced less often), yet never much more than its bound, and what was
// copied is in the file itself.
TEST(DurableStore, TheLogIsCopiedBackIntoTheFileOnceItHoldsItsBound) {
  TempDir dir;
  const std::string path = dir.File("logged.qvstore");
  StorePtr s = Store::Create(path, StoreKind::PersonalFile);
  FolderPtr inbox = s->GetDefaultFolder(DefaultFolder::Inbox);
  // Some 64 pages a save; three times the bound in all.
  const std::string body(std::size_t{256} << 10, 'b');
  constexpr std::uintmax_t kFrame = 4096 + 24;
  const int saves = 3 * Store::kLogPagesBeforeCopy / 64;
  std::uintmax_t largestLog = 0;
  for (int i = 0; i < saves; ++i) {
    MessagePtr m = AddMessage(*inbox, "logged " + std::to_string(i));
    m->Set(tags::PR_BODY, PropValue::String(body + std::to_string(i)));
    m->SaveChanges();
    largestLog = std::max(largestLog, std::filesystem::file_size(path + "-wal"));
  }
  EXPECT_GT(largestLog, 2000 * kFrame);
  // The bound, and the one save that crosses it.
  EXPECT_LE(largestLog, (Store::kLogPagesBeforeCopy + 200) * kFrame);
  const std::uintmax_t written = static_cast<std::uintmax_t>(saves) * body.size();
  EXPECT_GE(std::filesystem::file_size(path), written - largestLog);
  s.reset();
  StorePtr again = Store::Open(path);
  EXPECT_EQ(again->GetDefaultFolder(DefaultFolder::Inbox)->Messages().size(), static_cast<std::size_t>(saves));
}

TEST(DurableStore, AnOpenedStoreFileLeavesFreedMemoryWithTheHeap) {
  if (!qv::testing::HeapReadable()) GTEST_SKIP() << "the sanitizer's heap cannot be read";
  TempDir dir;
  StorePtr s = Store::Create(dir.File("kept.qvstore"), StoreKind::PersonalFile);
  FolderPtr inbox = s->GetDefaultFolder(DefaultFolder::Inbox);
  {
    UnitOfWork unit(s);
    for (int i = 0; i < 20; ++i) AddMessage(*inbox, "in one unit " + std::to_string(i));
    unit.Commit();
  }
  EXPECT_TRUE(qv::testing::HeapKeepsFreedBlock(std::size_t{8} << 20));
}

}  // namespace
}  // namespace qv::mapi
