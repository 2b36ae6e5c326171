// Units of work on a store: writes made while one is open land at its
// Commit, together, or not at all (an error, or a kill at any moment); a
// second session on the same file waits for the lock instead of failing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/automation/try.h"
#include "platform/mapi/errors.h"
#include "platform/mapi/test_support/child_process.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/mapi/unit_of_work.h"
#include "platform/sqlite/database.h"
#include "platform/sqlite/statement.h"

namespace qv::mapi {
namespace {

using testing::AddMessage;
using testing::ChildProcess;
using testing::TempDir;

std::set<std::string> UnitSubjects(const FolderPtr& folder, bool associated = false) {
  std::set<std::string> out;
  for (const auto& m : folder->Messages(associated)) out.insert(m->GetString(tags::PR_SUBJECT));
  return out;
}

TEST(UnitOfWork, WritesLandAtTheCommitOrNotAtAll) {
  struct Case {
    const char* name;
    bool commit;
  } cases[] = {{"committed", true}, {"left without a commit", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StorePtr s = Store::Create(":memory:", StoreKind::PersonalFile);
    FolderPtr inbox = s->GetDefaultFolder(DefaultFolder::Inbox);
    MessagePtr kept = AddMessage(*inbox, "before");
    MessagePtr added;
    {
      UnitOfWork unit(s);
      EXPECT_TRUE(s->InUnitOfWork());
      added = AddMessage(*inbox, "added");
      kept->Set(tags::PR_SUBJECT, PropValue::String("changed"));
      kept->SaveChanges();
      inbox->CreateSubfolder("Made");
      if (c.commit) unit.Commit();
    }
    EXPECT_FALSE(s->InUnitOfWork());
    const std::set<std::string> expected =
        c.commit ? std::set<std::string>{"added", "changed"} : std::set<std::string>{"before"};
    EXPECT_EQ(UnitSubjects(inbox), expected);
    EXPECT_EQ(inbox->FindSubfolder("Made") != nullptr, c.commit);
    // The objects know what the store holds: undone, the new message is
    // new again and the changed one still carries its unsaved change.
    EXPECT_EQ(added->IsNew(), !c.commit);
    EXPECT_EQ(kept->IsModified(), !c.commit);
    EXPECT_EQ(kept->GetString(tags::PR_SUBJECT), "changed");
    // Saved again, each lands once, in its own place.
    added->SaveChanges();
    kept->SaveChanges();
    EXPECT_EQ(UnitSubjects(inbox), (std::set<std::string>{"added", "changed"}));
    EXPECT_EQ(inbox->Messages().size(), 2u);
  }
}

TEST(UnitOfWork, AnInnerUnitJoinsAndAFailedOneIsUndoneAlone) {
  StorePtr s = Store::Create(":memory:", StoreKind::PersonalFile);
  FolderPtr inbox = s->GetDefaultFolder(DefaultFolder::Inbox);
  {
    UnitOfWork outer(s);
    AddMessage(*inbox, "outer");
    {
      UnitOfWork kept(s);
      AddMessage(*inbox, "inner kept");
      kept.Commit();
    }
    {
      UnitOfWork failed(s);
      AddMessage(*inbox, "inner failed");
    }
    EXPECT_EQ(UnitSubjects(inbox), (std::set<std::string>{"outer", "inner kept"}));
  }
  EXPECT_TRUE(UnitSubjects(inbox).empty()) << "the outer unit decides for the inner ones it holds";
  {
    UnitOfWork outer(s);
    {
      UnitOfWork inner(s);
      AddMessage(*inbox, "inner");
      inner.Commit();
    }
    outer.Commit();
  }
  EXPECT_EQ(UnitSubjects(inbox), std::set<std::string>{"inner"});
}

// A full disk met half-way through a save inside a unit undoes that save
// alone: the unit keeps what it wrote before, goes on, and lands whole.
TEST(UnitOfWork, ASaveThatMeetsAFullDiskInsideAUnitIsUndoneAlone) {
  TempDir dir;
  StorePtr s = Store::Create(dir.File("full.qvstore"), StoreKind::PersonalFile);
  FolderPtr inbox = s->GetDefaultFolder(DefaultFolder::Inbox);
  const auto pages = [&] {
    sql::Stmt st(s->Db(), "PRAGMA page_count");
    st.Step();
    return st.Int(0);
  };
  {
    UnitOfWork unit(s);
    AddMessage(*inbox, "before");
    // Room for a page or two more: the many properties below need dozens.
    s->Db().Exec("PRAGMA max_page_count=" + std::to_string(pages() + 2));
    AutomationError caught(0);
    EXPECT_FALSE(Try(
        [&] {
          MessagePtr big = inbox->CreateMessage();
          big->Set(tags::PR_SUBJECT, PropValue::String("too big"));
          for (std::uint16_t i = 0; i < 400; ++i) {
            big->Set(MakeTag(static_cast<std::uint16_t>(0x6100 + i), PT_STRING8),
                     PropValue::String(std::string(100, static_cast<char>('a' + i % 26)) + std::to_string(i)));
          }
          big->SaveChanges();
        },
        &caught));
    s->Db().Exec("PRAGMA max_page_count=1073741823");
    AddMessage(*inbox, "after");
    unit.Commit();
  }
  EXPECT_EQ(UnitSubjects(inbox), (std::set<std::string>{"before", "after"}));
  s.reset();
  StorePtr again = Store::Open(dir.File("full.qvstore"));
  EXPECT_EQ(UnitSubjects(again->GetDefaultFolder(DefaultFolder::Inbox)), (std::set<std::string>{"before", "after"}));
}

TEST(UnitOfWork, AFailureInsideUndoesEverySaveOfTheUnit) {
  StorePtr s = Store::Create(":memory:", StoreKind::PersonalFile);
  FolderPtr inbox = s->GetDefaultFolder(DefaultFolder::Inbox);
  int saves = 0;
  s->SetFaultHook([&](std::string_view stage) {
    if (stage == "message.commit" && ++saves == 3) throw AutomationError(err::DISK_ERROR, "MAPI", "disk full");
  });
  EXPECT_FALSE(Try([&] {
    UnitOfWork unit(s);
    for (int i = 0; i < 5; ++i) AddMessage(*inbox, "message " + std::to_string(i));
    unit.Commit();
  }));
  s->SetFaultHook({});
  EXPECT_TRUE(UnitSubjects(inbox).empty());
}

// A second session on the same file (here a second store object, as a
// second program has) waits for the first one's unit instead of failing;
// one kept waiting past its patience is told the file is in use.
TEST(UnitOfWork, ASecondSessionWaitsForTheLock) {
  TempDir dir;
  const std::string path = dir.File("shared.qvstore");
  Store::Create(path, StoreKind::PersonalFile);
  ChildProcess holder([&](const auto& send) {
    StorePtr first = Store::Open(path);
    UnitOfWork unit(first);
    AddMessage(*first->GetDefaultFolder(DefaultFolder::Inbox), "first");
    send("holding");
    ::usleep(400 * 1000);
    unit.Commit();
    send("released");
    return 0;
  });
  ASSERT_EQ(holder.ReadFor(std::chrono::seconds(60), 1), std::vector<std::string>{"holding"});
  StorePtr second = Store::Open(path);
  AutomationError caught(0);
  EXPECT_TRUE(Try([&] { AddMessage(*second->GetDefaultFolder(DefaultFolder::Inbox), "second"); }, &caught))
      << caught.Description();
  int status = -1;
  holder.Wait(&status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(UnitSubjects(second->GetDefaultFolder(DefaultFolder::Inbox)), (std::set<std::string>{"first", "second"}));

  // Held for longer than the waiting one's patience.
  ChildProcess stubborn([&](const auto& send) {
    StorePtr first = Store::Open(path);
    UnitOfWork unit(first);
    AddMessage(*first->GetDefaultFolder(DefaultFolder::Inbox), "stubborn");
    send("holding");
    ::pause();
    return 0;
  });
  ASSERT_EQ(stubborn.ReadFor(std::chrono::seconds(60), 1), std::vector<std::string>{"holding"});
  second->File()->SetBusyTimeout(100);
  EXPECT_FALSE(Try([&] { AddMessage(*second->GetDefaultFolder(DefaultFolder::Inbox), "refused"); }, &caught));
  EXPECT_EQ(caught.Number(), err::DISK_ERROR);
  EXPECT_NE(caught.Description().find("is in use by another session"), std::string::npos) << caught.Description();
  stubborn.Kill();
  EXPECT_EQ(UnitSubjects(second->GetDefaultFolder(DefaultFolder::Inbox)), (std::set<std::string>{"first", "second"}))
      << "neither the refused save nor the killed holder's write is there";
}

// A writer in a process of its own makes, in one unit each, a folder with a
// dozen messages and renames it into place (as a folder set is built), and
// tells after each unit has committed; it is killed at a random moment. The
// store must then hold every set it told of, each whole, and no part of one.
TEST(UnitOfWork, AKillAtAnyMomentLeavesNoPartOfAUnit) {
  TempDir dir;
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("random seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> killAfterMs(0, 300);
  const std::string path = dir.File("sets.qvstore");
  Store::Create(path, StoreKind::PersonalFile);
  std::set<std::string> told;
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ChildProcess writer([&](const auto& send) {
      StorePtr s = Store::Open(path);
      FolderPtr root = s->Root();
      send("ready");
      for (int i = 0;; ++i) {
        const std::string name = "set " + std::to_string(round) + "." + std::to_string(i);
        UnitOfWork unit(s);
        FolderPtr set = root->CreateSubfolder(name + " (building)");
        for (int m = 0; m < 12; ++m) AddMessage(*set, "parameter " + std::to_string(m), "IPM.Note", true);
        set->CreateSubfolder("Contacts");
        set->SetName(name);
        unit.Commit();
        send("made " + name);
      }
      return 0;
    });
    ASSERT_EQ(writer.ReadFor(std::chrono::seconds(60), 1), std::vector<std::string>{"ready"});
    // Every other round counts the moment from the first unit made, so that
    // kills come between units on however slow a machine; the others from
    // the start, so that they come in the first one too.
    auto lines = round % 2 == 1 ? writer.ReadFor(std::chrono::seconds(60), 1) : std::vector<std::string>{};
    for (auto& l : writer.ReadFor(std::chrono::milliseconds(killAfterMs(random)))) lines.push_back(std::move(l));
    for (auto& l : writer.Kill()) lines.push_back(std::move(l));
    for (const auto& l : lines) {
      ASSERT_EQ(l.rfind("made ", 0), 0u) << "the writer failed: " << l;
      told.insert(l.substr(5));
    }
    StorePtr s = Store::Open(path);
    std::set<std::string> sets;
    for (const auto& f : s->Root()->Subfolders()) {
      const std::string name = f->Name();
      if (name.rfind("set ", 0) != 0) continue;
      EXPECT_EQ(name.find("(building)"), std::string::npos) << "part of a set: " << name;
      EXPECT_EQ(f->Messages(true).size(), 12u) << name;
      EXPECT_TRUE(f->FindSubfolder("Contacts")) << name;
      sets.insert(name);
    }
    for (const auto& name : told) EXPECT_TRUE(sets.count(name)) << "lost: " << name;
  }
  EXPECT_GT(told.size(), 0u);
}

// Store files in stores.list that cannot be opened are passed over, each
// named with the reason, and stay listed; the profile opens with the rest.
TEST(ProfileOpening, AListedStoreThatCannotBeOpenedIsPassedOverAndNamed) {
  TempDir dir;
  const std::string profileDir = (dir.Path() / "profile").string();
  const std::string good = dir.File("good.qvstore"), damaged = dir.File("damaged.qvstore"),
                    foreign = dir.File("foreign.qvstore"), empty = dir.File("empty.qvstore"),
                    gone = dir.File("gone.qvstore");
  {
    auto p = Profile::OpenDirectory(profileDir);
    for (const auto& f : {good, damaged, gone}) p->CreateStoreFile(f);
  }
  {
    // One page of the catalogue overwritten.
    std::fstream f(damaged, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(100);
    f << std::string(3996, '\xA5');
  }
  { sql::Db other(foreign, sql::Db::Mode::Create, {}); other.Exec("CREATE TABLE t(x)"); }
  std::ofstream(empty).flush();
  std::filesystem::remove(gone);
  {
    std::ofstream list(std::filesystem::path(profileDir) / "stores.list", std::ios::app);
    list << foreign << "\n" << empty << "\n";
  }
  std::shared_ptr<Profile> p;
  AutomationError caught(0);
  ASSERT_TRUE(Try([&] { p = Profile::OpenDirectory(profileDir); }, &caught)) << caught.Description();
  std::vector<std::string> opened;
  for (const auto& s : p->Stores()) opened.push_back(s->Path());
  EXPECT_NE(std::find(opened.begin(), opened.end(), good), opened.end());
  const auto& problems = p->OpeningProblems();
  ASSERT_EQ(problems.size(), 3u);
  for (const auto& passed : std::vector<std::pair<std::string, std::string>>{
           {damaged, "damaged"}, {foreign, "not a personal folders file"}, {empty, "empty"}}) {
    const std::string& file = passed.first;
    const std::string& why = passed.second;
    SCOPED_TRACE(file);
    EXPECT_EQ(std::find(opened.begin(), opened.end(), file), opened.end());
    const bool named = std::any_of(problems.begin(), problems.end(), [&](const std::string& text) {
      return text.find(file) != std::string::npos && text.find(why) != std::string::npos;
    });
    EXPECT_TRUE(named) << ::testing::PrintToString(problems);
  }
  std::ifstream list(std::filesystem::path(profileDir) / "stores.list");
  std::string text((std::istreambuf_iterator<char>(list)), {});
  EXPECT_EQ(text, good + "\n" + damaged + "\n" + foreign + "\n" + empty + "\n")
      << "the one gone is dropped, the ones passed over stay listed";
}

// A store file attached for a task only is out of the profile at the next
// opening when the program is killed before detaching it; one still
// attached when the task ends normally stays.
TEST(ProfileOpening, AFileAttachedForATaskDoesNotOutliveAKill) {
  TempDir dir;
  const std::string profileDir = (dir.Path() / "profile").string();
  const std::string task = dir.File("task.qvstore"), kept = dir.File("kept.qvstore");
  Store::Create(task, StoreKind::PersonalFile);
  Store::Create(kept, StoreKind::PersonalFile);
  Profile::OpenDirectory(profileDir);
  ChildProcess wizard([&](const auto& send) {
    auto p = Profile::OpenDirectory(profileDir);
    Profile::TemporaryAttachments forNow(*p);
    p->AttachStoreFile(task);
    send("attached");
    ::pause();
    return 0;
  });
  ASSERT_EQ(wizard.ReadFor(std::chrono::seconds(60), 1), std::vector<std::string>{"attached"});
  wizard.Kill();
  auto attached = [](const std::shared_ptr<Profile>& p, const std::string& path) {
    return std::any_of(p->Stores().begin(), p->Stores().end(), [&](const StorePtr& s) { return s->Path() == path; });
  };
  {
    auto p = Profile::OpenDirectory(profileDir);
    EXPECT_FALSE(attached(p, task)) << "killed before detaching: no longer the profile's";
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(profileDir) / "stores.temporary"));
    Profile::TemporaryAttachments forNow(*p);
    p->AttachStoreFile(task);
    p->AttachStoreFile(kept);
    p->DetachStore(*p->Stores().at(p->Stores().size() - 2));
  }
  auto p = Profile::OpenDirectory(profileDir);
  EXPECT_FALSE(attached(p, task)) << "detached during the task";
  EXPECT_TRUE(attached(p, kept)) << "still attached when the task ended";
}

}  // namespace
}  // namespace qv::mapi
