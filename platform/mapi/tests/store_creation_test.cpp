// Making a store is all or nothing: a kill or a full disk while a profile's
// stores are made leaves nothing that a later start refuses, a file whose
// making never finished is made again, and a file that holds anything is
// never replaced.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/automation/try.h"
#include "platform/mapi/errors.h"
#include "platform/mapi/test_support/child_process.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/sqlite/database.h"

namespace qv::mapi {
namespace {

using testing::AddMessage;
using testing::ChildProcess;
using testing::TempDir;

// Callers take this text before a step that must fail and compare it afterwards, so a change to
// the file's content shows up.
std::string CreationFileText(const std::string& path) { return testing::WholeFile(path); }

// The connection is a local, so it is gone before the caller opens the same path as a store or
// profile.
void CreationSql(const std::string& path, const std::string& text) {
  sql::Db db(path, sql::Db::Mode::Create, {});
  db.Exec(text);
}

// Names in the folder that a store's making left behind.
std::vector<std::string> CreationLeftovers(const std::filesystem::path& folder) {
  std::vector<std::string> out;
  // Only the folder itself is listed, not its subfolders, and a folder that does not exist makes
  // the iterator throw.
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    if (e.path().filename().string().find(".creating-") != std::string::npos) out.push_back(e.path().string());
  }
  return out;
}

TEST(StoreCreation, AStoreWhoseMakingNeverFinishedIsMadeAgainByItsProfile) {
  struct Case {
    const char* name;
    std::function<void(const std::string& mailbox)> make;
  };
  const Case cases[] = {
      {"an empty file", [](const std::string& p) { std::ofstream(p, std::ios::binary); }},
      {"an empty database", [](const std::string& p) { CreationSql(p, "PRAGMA user_version=7"); }},
      {"the tables without the identity",
       [](const std::string& p) {
         // Both tables exist but meta has no rows, so the file has the shape of a store and
         // nothing in it yet.
         CreationSql(p, "CREATE TABLE meta(key TEXT PRIMARY KEY, value); CREATE TABLE objects(id INTEGER PRIMARY KEY)");
       }},
      {"a temporary file left beside", [](const std::string& p) { std::ofstream(p + ".creating-0A0B0C0D") << "x"; }},
  };
  TempDir dir;
  int n = 0;
  for (const auto& c : cases) {
    // The counter gives each case a folder of its own, profile1 to profile4, so what one case
    // leaves cannot affect the next.
    std::filesystem::path profile = dir.Path() / ("profile" + std::to_string(++n));
    std::filesystem::create_directories(profile);
    std::string mailbox = (profile / "mailbox.qvstore").string();
    c.make(mailbox);
    std::shared_ptr<Profile> p;
    AutomationError caught(0);
    // An assertion rather than an expectation, because p is dereferenced next and would still be
    // null after a failure.
    ASSERT_TRUE(Try([&] { p = Profile::OpenDirectory(profile.string()); }, &caught))
        << c.name << ": " << caught.Description();
    EXPECT_EQ(p->DefaultStore()->GetDefaultFolder(DefaultFolder::Inbox)->Name(), "Inbox") << c.name;
    // The last case planted mailbox.qvstore.creating-0A0B0C0D itself, so an empty list there shows
    // that opening the profile also cleared an older leftover.
    EXPECT_EQ(CreationLeftovers(profile), std::vector<std::string>{}) << c.name;
    // Opened as it is, such a file is reported as never completed.
    if (std::string(c.name) != "a temporary file left beside") {
      std::string other = (profile / "other.qvstore").string();
      c.make(other);
      EXPECT_TRUE(Store::IsUnfinished(other)) << c.name;
      EXPECT_FALSE(Try([&] { Store::Open(other); }, &caught)) << c.name;
      EXPECT_EQ(caught.Number(), err::CORRUPT_DATA) << c.name;
      EXPECT_NE(caught.Description().find("never completed"), std::string::npos) << c.name << ": " << caught.Description();
      // Create succeeds although the path exists and the open just failed; the next test expects
      // COLLISION from the same call when the file has content.
      EXPECT_TRUE(Try([&] { Store::Create(other, StoreKind::PersonalFile); })) << c.name;
      EXPECT_FALSE(Store::IsUnfinished(other)) << c.name;
    }
  }
}

TEST(StoreCreation, AFileThatHoldsAnythingIsNeverMadeAgain) {
  struct Case {
    const char* name;
    std::function<void(const std::string& mailbox)> make;
    // Text that the error's description must contain.
    const char* says;
  };
  const Case cases[] = {
      {"a store that lost its identity",
       [](const std::string& p) {
         {
           // The inner block releases the store before the second connection takes its identity
           // away.
           StorePtr s = Store::Create(p, StoreKind::Mailbox);
           AddMessage(*s->GetDefaultFolder(DefaultFolder::Inbox), "precious");
         }
         sql::Db db(p, sql::Db::Mode::ReadWrite, {});
         // The table stays but loses its rows, as in the unfinished case above; here the saved
         // message remains, so the file must count as damaged instead.
         db.Exec("DELETE FROM meta");
       },
       "is damaged"},
      {"someone else's database", [](const std::string& p) { CreationSql(p, "CREATE TABLE people(name); INSERT INTO people VALUES('Ann')"); },
       "not a personal folders file"},
      {"a text file", [](const std::string& p) { std::ofstream(p) << "notes"; }, "not a personal folders file"},
  };
  TempDir dir;
  int n = 0;
  for (const auto& c : cases) {
    std::filesystem::path profile = dir.Path() / ("kept" + std::to_string(++n));
    std::filesystem::create_directories(profile);
    std::string mailbox = (profile / "mailbox.qvstore").string();
    c.make(mailbox);
    const std::string before = CreationFileText(mailbox);
    bool unfinished = false;
    // If IsUnfinished throws an AutomationError, Try absorbs it and the flag stays false, so
    // either a plain no or an error is accepted.
    Try([&] { unfinished = Store::IsUnfinished(mailbox); });
    EXPECT_FALSE(unfinished) << c.name;
    AutomationError caught(0);
    EXPECT_FALSE(Try([&] { Profile::OpenDirectory(profile.string()); }, &caught)) << c.name;
    EXPECT_EQ(caught.Number(), err::CORRUPT_DATA) << c.name;
    EXPECT_NE(caught.Description().find(c.says), std::string::npos) << c.name << ": " << caught.Description();
    EXPECT_EQ(ErrorNumberOf([&] { Store::Create(mailbox, StoreKind::Mailbox); }), err::COLLISION) << c.name;
    // Compared last, so it covers the check, the profile's opening and the refused Create
    // together.
    EXPECT_EQ(CreationFileText(mailbox), before) << c.name;
  }
}

// A file-size limit stands for a full disk: writes past it fail as they do
// when the disk has no room left.
TEST(StoreCreation, AFullDiskWhileAProfileIsMadeLeavesNothingThatLaterStartsRefuse) {
  TempDir dir;
  std::uintmax_t whole = 0;
  {
    std::string probe = dir.File("whole.qvstore");
    Store::Create(probe, StoreKind::Mailbox);
    whole = std::filesystem::file_size(probe);
  }
  // The limit applies to each file separately. For a finished store of 40960 bytes the three would
  // be 4096, 20480 and 40959, so the last is one byte short of enough.
  const rlim_t limits[] = {4096, static_cast<rlim_t>(whole / 2), static_cast<rlim_t>(whole - 1)};
  int n = 0;
  for (rlim_t limit : limits) {
    std::filesystem::path profile = dir.Path() / ("full" + std::to_string(++n));
    // The limit lowers the hard maximum too and stays with the process, so it is set in a child
    // and the parent can still write freely. Ignoring SIGXFSZ makes an oversized write return an
    // error instead of killing the child.
    ChildProcess child([&](const auto& send) {
      ::signal(SIGXFSZ, SIG_IGN);
      rlimit r{limit, limit};
      // A status of 3 keeps a failed setup apart from the 1 expected below.
      if (::setrlimit(RLIMIT_FSIZE, &r) != 0) return 3;
      Profile::OpenDirectory(profile.string());
      send("made");
      return 0;
    });
    int status = 0;
    auto lines = child.Wait(&status);
    EXPECT_EQ(status, 1) << "limit " << limit;
    ASSERT_EQ(lines.size(), 1u) << "limit " << limit;
    // Searching backwards from position 0 tests for a prefix, and the trailing space stops a
    // longer number with the same first digits from matching.
    EXPECT_EQ(lines[0].rfind("error " + std::to_string(err::DISK_ERROR) + " ", 0), 0u) << lines[0];
    // Room again: the next start makes the profile.
    std::shared_ptr<Profile> p;
    AutomationError caught(0);
    // The same folder the child failed in, now opened without a limit.
    ASSERT_TRUE(Try([&] { p = Profile::OpenDirectory(profile.string()); }, &caught))
        << "limit " << limit << ": " << caught.Description();
    EXPECT_EQ(p->Stores().size(), 2u);
    EXPECT_EQ(p->DefaultStore()->GetDefaultFolder(DefaultFolder::Inbox)->Name(), "Inbox");
    EXPECT_EQ(CreationLeftovers(profile), std::vector<std::string>{}) << "limit " << limit;
  }
}

// Saving a message over an earlier message file replaces it whole: a full
// disk on the way leaves the earlier file as it was.
TEST(StoreCreation, AMessageFileSavedOverAnotherKeepsItWhenTheDiskIsFull) {
  TempDir dir;
  const std::string file = dir.File("kept.msg");
  // The store lives in memory, so the message file is the only file these saves write.
  StorePtr s = Store::Create(":memory:", StoreKind::PersonalFile);
  MessagePtr first = AddMessage(*s->Root(), "the first version");
  first->SaveAsFile(file);
  const std::string before = CreationFileText(file);
  MessagePtr second = AddMessage(*s->Root(), "the second version");
  // The body alone is 200000 characters, meant to push the second save well past a limit set to
  // the first file's size.
  second->Set(tags::PR_BODY, PropValue::String(std::string(200000, 'x')));
  ChildProcess child([&](const auto& send) {
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit r{static_cast<rlim_t>(before.size()), static_cast<rlim_t>(before.size())};
    if (::setrlimit(RLIMIT_FSIZE, &r) != 0) return 3;
    second->SaveAsFile(file);
    send("saved");
    return 0;
  });
  int status = 0;
  auto lines = child.Wait(&status);
  EXPECT_EQ(status, 1) << (lines.empty() ? "" : lines[0]);
  // Equal bytes show that the failed save neither shortened nor partly overwrote the earlier file.
  EXPECT_EQ(CreationFileText(file), before);
  EXPECT_EQ(Message::LoadFromFile(file)->GetString(tags::PR_SUBJECT), "the first version");
  // The parent has no limit, so the same save now goes through and replaces the file.
  second->SaveAsFile(file);
  EXPECT_EQ(Message::LoadFromFile(file)->GetString(tags::PR_SUBJECT), "the second version");
  EXPECT_EQ(CreationLeftovers(dir.Path()), std::vector<std::string>{});
}

}  // namespace
}  // namespace qv::mapi
