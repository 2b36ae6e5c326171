// A connection whose log appends are gathered into one write holds, shows
// and syncs what a connection that writes each append as it comes does:
// another connection reads every commit at once, whatever the sync setting;
// a synced commit leaves nothing unsynced; a transaction that spills into
// the log before its commit, or is undone, or outgrows what is gathered,
// ends as it would have.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/sqlite/database.h"
#include "platform/sqlite/statement.h"
#include "platform/sqlite/test_support/temp_dir.h"
#include "platform/sqlite/test_support/unsynced_writes.h"

namespace qv::sql {
namespace {

const Failure kBatchedLogFailure{0x7002, "Batched log test"};

// Rows whose values spread over many pages: a commit of a few of them
// writes more than one part of what is gathered.
std::string BatchedLogValue(int row) { return std::string(static_cast<std::size_t>(700 + row % 300), static_cast<char>('a' + row % 26)); }

void BatchedLogInsert(Db& db, int from, int count) {
  Stmt ins(db, "INSERT INTO t(id, v) VALUES(?, ?)");
  for (int i = from; i < from + count; ++i) {
    ins.Bind(1, std::int64_t{i}).Bind(2, BatchedLogValue(i));
    ins.Run();
  }
}

// Every row as id and value, in id order, and whether SQLite finds the
// file sound.
std::vector<std::string> BatchedLogRows(Db& db) {
  std::vector<std::string> rows;
  Stmt st(db, "SELECT id, v FROM t ORDER BY id");
  while (st.Step()) rows.push_back(std::to_string(st.Int(0)) + "=" + st.Text(1));
  return rows;
}
std::string BatchedLogCheck(Db& db) {
  Stmt st(db, "PRAGMA integrity_check");
  return st.Step() ? st.Text(0) : std::string();
}

void BatchedLogSetUp(Db& db, const char* synchronous) {
  db.Exec("PRAGMA journal_mode=WAL");
  db.Exec(std::string("PRAGMA synchronous=") + synchronous);
}

TEST(BatchedLog, AnotherConnectionReadsEveryCommitAtOnceWhateverTheSyncSetting) {
  sql::testing::TempDir dir;
  for (const char* synchronous : {"OFF", "NORMAL", "FULL"}) {
    SCOPED_TRACE(synchronous);
    const std::string batchedPath = dir.File(std::string("batched-") + synchronous + ".db");
    const std::string directPath = dir.File(std::string("direct-") + synchronous + ".db");
    {
      Db batched(batchedPath, Db::Mode::Create, kBatchedLogFailure, Db::LogWrites::Batched);
      Db direct(directPath, Db::Mode::Create, kBatchedLogFailure, Db::LogWrites::Direct);
      BatchedLogSetUp(batched, synchronous);
      BatchedLogSetUp(direct, synchronous);
      for (Db* db : {&batched, &direct}) db->Exec("CREATE TABLE t(id INTEGER PRIMARY KEY, v TEXT)");
      Db reader(batchedPath, Db::Mode::ReadWrite, kBatchedLogFailure);
      int next = 0;
      for (const int count : {1, 40, 300, 3}) {
        for (Db* db : {&batched, &direct}) {
          db->Exec("BEGIN");
          BatchedLogInsert(*db, next, count);
          db->Exec("COMMIT");
        }
        next += count;
        EXPECT_EQ(BatchedLogRows(reader), BatchedLogRows(direct)) << "after a commit of " << count;
        EXPECT_EQ(BatchedLogRows(batched), BatchedLogRows(direct));
      }
      // A change from the other connection, then the batched one's again.
      reader.Exec("DELETE FROM t WHERE id % 7 = 0");
      direct.Exec("DELETE FROM t WHERE id % 7 = 0");
      for (Db* db : {&batched, &direct}) db->Exec("UPDATE t SET v = v || 'x' WHERE id % 5 = 0");
      EXPECT_EQ(BatchedLogRows(reader), BatchedLogRows(direct));
      for (Db* db : {&batched, &direct}) db->Exec("PRAGMA wal_checkpoint(TRUNCATE)");
    }
    Db batchedAgain(batchedPath, Db::Mode::ReadWrite, kBatchedLogFailure);
    Db directAgain(directPath, Db::Mode::ReadWrite, kBatchedLogFailure);
    EXPECT_EQ(BatchedLogCheck(batchedAgain), "ok");
    EXPECT_EQ(BatchedLogRows(batchedAgain), BatchedLogRows(directAgain));
  }
}

TEST(BatchedLog, ASyncedCommitLeavesNothingUnsyncedAsADirectOneDoes) {
  sql::testing::TempDir dir;
  for (const Db::LogWrites log : {Db::LogWrites::Direct, Db::LogWrites::Batched}) {
    const bool batched = log == Db::LogWrites::Batched;
    SCOPED_TRACE(batched ? "batched" : "direct");
    testing::UnsyncedWrites watch;
    const std::string path = dir.File(batched ? "synced-batched.db" : "synced-direct.db");
    Db db(path, Db::Mode::Create, kBatchedLogFailure, log);
    BatchedLogSetUp(db, "FULL");
    db.Exec("CREATE TABLE t(id INTEGER PRIMARY KEY, v TEXT)");
    for (const int count : {1, 200}) {
      const long syncs = watch.Syncs();
      db.Exec("BEGIN");
      BatchedLogInsert(db, count * 1000, count);
      db.Exec("COMMIT");
      EXPECT_EQ(watch.Files(), std::vector<std::string>{}) << "a commit of " << count;
      EXPECT_GT(watch.Syncs(), syncs);
    }
  }
}

TEST(BatchedLog, ATransactionThatSpillsIsUndoneOrKeptWholeAndReadsItsOwnRowsMeanwhile) {
  sql::testing::TempDir dir;
  const std::string path = dir.File("spilled.db");
  {
    Db db(path, Db::Mode::Create, kBatchedLogFailure, Db::LogWrites::Batched);
    BatchedLogSetUp(db, "FULL");
    // A page cache of a few pages: the transaction's pages go into the log
    // long before its commit, and are read back from there.
    db.Exec("PRAGMA cache_size=8");
    db.Exec("CREATE TABLE t(id INTEGER PRIMARY KEY, v TEXT)");
    Db reader(path, Db::Mode::ReadWrite, kBatchedLogFailure);
    db.Exec("BEGIN");
    BatchedLogInsert(db, 0, 2000);
    EXPECT_EQ(BatchedLogRows(db).size(), 2000u);
    EXPECT_EQ(BatchedLogRows(reader).size(), 0u) << "nothing committed yet";
    db.Exec("ROLLBACK");
    EXPECT_EQ(BatchedLogRows(db).size(), 0u);
    EXPECT_EQ(BatchedLogRows(reader).size(), 0u);
    // More than is ever gathered at once (several MiB).
    db.Exec("BEGIN");
    Stmt ins(db, "INSERT INTO t(id, v) VALUES(?, ?)");
    for (int i = 0; i < 12000; ++i) {
      ins.Bind(1, std::int64_t{i}).Bind(2, BatchedLogValue(i));
      ins.Run();
    }
    db.Exec("COMMIT");
    const std::vector<std::string> rows = BatchedLogRows(reader);
    ASSERT_EQ(rows.size(), 12000u);
    EXPECT_EQ(rows[11999], "11999=" + BatchedLogValue(11999));
    EXPECT_EQ(BatchedLogCheck(reader), "ok");
  }
  Db again(path, Db::Mode::ReadOnly, kBatchedLogFailure);
  EXPECT_EQ(BatchedLogRows(again).size(), 12000u);
  EXPECT_EQ(BatchedLogCheck(again), "ok");
}

}  // namespace
}  // namespace qv::sql
