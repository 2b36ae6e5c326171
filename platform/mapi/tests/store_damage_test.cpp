// A store file damaged after it was written - one page overwritten, a table
// dropped - is reported as a damaged store (MAPI_E_CORRUPT_DATA naming the
// file), never as a disk error or as someone else's file, and whatever
// reads it gets that error instead of a crash.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>

#include "platform/automation/try.h"
#include "platform/mapi/errors.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/sqlite/statement.h"

namespace qv::mapi {
namespace {

using testing::AddMessage;
using testing::TempDir;

// A store file with a few messages in its Inbox, closed.
std::string DamageSeedStore(const TempDir& dir, const std::string& name) {
  std::string path = dir.File(name);
  StorePtr s = Store::Create(path, StoreKind::PersonalFile);
  FolderPtr inbox = s->GetDefaultFolder(DefaultFolder::Inbox);
  for (int i = 0; i < 3; ++i) AddMessage(*inbox, "message " + std::to_string(i));
  return path;
}

// Where a table's or index's first page lies in the file.
std::int64_t DamageRootPageOffset(const std::string& path, const std::string& object) {
  sql::Db db(path, sql::Db::Mode::ReadWrite, {});
  sql::Stmt size(db, "PRAGMA page_size");
  EXPECT_TRUE(size.Step());
  const std::int64_t pageSize = size.Int(0);
  sql::Stmt root(db, "SELECT rootpage FROM sqlite_master WHERE name=?");
  root.Bind(1, std::string_view(object));
  EXPECT_TRUE(root.Step()) << object;
  return (root.Int(0) - 1) * pageSize;
}

void DamageBytes(const std::string& path, std::int64_t offset, std::size_t count) {
  std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
  ASSERT_TRUE(f);
  f.seekp(offset);
  f << std::string(count, '\xA5');
}

void DamageExec(const std::string& path, const std::string& sqlText) {
  sql::Db db(path, sql::Db::Mode::ReadWrite, {});
  db.Exec(sqlText);
}

// Everything a session reads first: the root, the default folders and the
// Inbox's messages.
void DamageReadAll(const std::string& path) {
  StorePtr s = Store::Open(path);
  for (const auto& f : s->Root()->Subfolders()) (void)f->Name();
  FolderPtr inbox = s->GetDefaultFolder(DefaultFolder::Inbox);
  for (const auto& m : inbox->Messages()) (void)m->GetString(tags::PR_SUBJECT);
}

TEST(DamagedStore, IsReportedAsDamagedWhereverTheDamageIsMet) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> damage;
  };
  const Case cases[] = {
      {"a page of the properties", [](const std::string& p) { DamageBytes(p, DamageRootPageOffset(p, "props"), 4096); }},
      {"a page of the objects", [](const std::string& p) { DamageBytes(p, DamageRootPageOffset(p, "objects"), 4096); }},
      {"a page of the store's identity", [](const std::string& p) { DamageBytes(p, DamageRootPageOffset(p, "meta"), 4096); }},
      {"the catalogue of tables", [](const std::string& p) { DamageBytes(p, 100, 3996); }},
      {"the objects dropped", [](const std::string& p) { DamageExec(p, "DROP TABLE objects"); }},
      {"the properties dropped", [](const std::string& p) { DamageExec(p, "DROP TABLE props"); }},
      {"the property index dropped", [](const std::string& p) { DamageExec(p, "DROP TABLE keys"); }},
      {"the identity dropped", [](const std::string& p) { DamageExec(p, "DROP TABLE meta"); }},
  };
  TempDir dir;
  int n = 0;
  for (const auto& c : cases) {
    std::string path = DamageSeedStore(dir, "damaged" + std::to_string(++n) + ".qvstore");
    c.damage(path);
    AutomationError caught(0);
    EXPECT_FALSE(Try([&] { DamageReadAll(path); }, &caught)) << c.name;
    EXPECT_EQ(caught.Number(), err::CORRUPT_DATA) << c.name << ": " << caught.Description();
    EXPECT_NE(caught.Description().find("is damaged"), std::string::npos) << c.name << ": " << caught.Description();
    EXPECT_NE(caught.Description().find(path), std::string::npos) << c.name << ": " << caught.Description();
  }
}

TEST(DamagedStore, AnUndamagedStoreStillOpensAfterTheChecks) {
  TempDir dir;
  std::string path = DamageSeedStore(dir, "sound.qvstore");
  EXPECT_TRUE(Try([&] { DamageReadAll(path); }));
  StorePtr s = Store::Open(path);
  EXPECT_EQ(s->GetDefaultFolder(DefaultFolder::Inbox)->ContentCount(), 3);
}

}  // namespace
}  // namespace qv::mapi
