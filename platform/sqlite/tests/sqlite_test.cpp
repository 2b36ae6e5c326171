/*
 * Runs the SQLite connection, its statements, transactions and read scopes against real databases,
 * in memory or in a temporary folder. One fixture gives a single in-memory connection with a table
 * t; another holds two connections to one write-ahead-logged file, so that what one commits shows
 * which state the other's reads are bound to. Failures are caught as AutomationError and compared
 * with the number and source the connection was given. A Stmt hands its statement back when it
 * ends, so several tests run the same text again to see in what state it came back.
 */
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/automation/error.h"
#include "platform/sqlite/database.h"
#include "platform/sqlite/identifier.h"
#include "platform/sqlite/read_scope.h"
#include "platform/sqlite/statement.h"
#include "platform/sqlite/test_support/temp_dir.h"
#include "platform/sqlite/test_support/unsynced_writes.h"
#include "platform/sqlite/transaction.h"
#include "platform/automation/test_support/raised.h"

namespace qv::sql {
namespace {

// The three special numbers stay 0, so damaged files and refused accesses are reported as 0x7001
// too.
const Failure kFailure{0x7001, "Test DB"};

// Each test gets a database of its own, since gtest builds the fixture anew. The UNIQUE name gives
// the tests an easy way to make a statement fail, and the untyped value column keeps whatever kind
// is bound.
class SqliteTest : public ::testing::Test {
 protected:
  SqliteTest() { db.Exec("CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, value)"); }

  // The temporary Stmt lives until the end of this expression, so its statement is back with the
  // connection before the next Insert asks for the same text.
  void Insert(const std::string& name) { Stmt(db, "INSERT INTO t(name) VALUES(?)").Bind(1, name).Run(); }
  std::vector<std::string> Names() {
    std::vector<std::string> out;
    // SQLite numbers the ids upwards as rows are added, so this order is the order of insertion.
    Stmt st(db, "SELECT name FROM t ORDER BY id");
    while (st.Step()) out.push_back(st.Text(0));
    return out;
  }

  Db db{":memory:", Db::Mode::Create, kFailure};
};

using sql::testing::TempDir;

TEST_F(SqliteTest, SqlThatDoesNotPrepareRaisesTheOwnersNumberWithSqlitesReason) {
  // The text is refused while the Stmt is being made, so no Step is needed to raise the error.
  AutomationError e = qv::testing::Raised([&] { Stmt(db, "SELECT x FROM nowhere"); });
  EXPECT_EQ(e.Number(), kFailure.number);
  EXPECT_EQ(e.Source(), kFailure.source);
  EXPECT_NE(e.Description().find("no such table: nowhere"), std::string::npos) << e.Description();
}

TEST_F(SqliteTest, SqliteKeepsNoCountOfTheMemoryItsStatementsTake) {
  // Kept, the count would take a process-wide lock twice for every block
  // a statement's cursors and values take, at every read of the stores.
  for (const char* name : {"a", "b", "c"}) Insert(name);
  EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "c"}));
  // Both start at -1, so a zero read below was written by SQLite and is not left from here.
  sqlite3_int64 used = -1;
  sqlite3_int64 highest = -1;
  ASSERT_EQ(sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &used, &highest, 0), SQLITE_OK);
  EXPECT_EQ(used, 0);
  EXPECT_EQ(highest, 0);
}

TEST_F(SqliteTest, AFailedStepNamesWhatFailedAndLeavesTheStatementUsable) {
  Insert("a");
  AutomationError e = qv::testing::Raised([&] { Stmt(db, "INSERT INTO t(name) VALUES(?)").Bind(1, "a").Run("Adding a row to t failed"); });
  EXPECT_EQ(e.Number(), kFailure.number);
  // A search backwards from position 0 can match only at the start, so this tests how the
  // description begins and leaves the rest to SQLite.
  EXPECT_EQ(e.Description().rfind("Adding a row to t failed: UNIQUE constraint failed", 0), 0u) << e.Description();
  // The cached statement went back reset: the same text runs again.
  Insert("b");
  EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(SqliteTest, ExecRaisesWithTheStatementInTheDescription) {
  AutomationError e = qv::testing::Raised([&] { db.Exec("DROP TABLE missing"); });
  EXPECT_EQ(e.Number(), kFailure.number);
  EXPECT_EQ(e.Description(), "DROP TABLE missing failed: no such table: missing");
}

TEST_F(SqliteTest, FailuresAreReportedAsTheOwnerSaysLast) {
  // Replaces number and source together on a connection that is already open; the one given to the
  // constructor no longer counts.
  db.ReportFailuresAs({0x7002, "Other"});
  AutomationError e = qv::testing::Raised([&] { db.Exec("nonsense"); });
  EXPECT_EQ(e.Number(), 0x7002);
  EXPECT_EQ(e.Source(), "Other");
}

TEST_F(SqliteTest, TryPrepareGivesNothingForTextSqliteRefuses) {
  EXPECT_FALSE(Stmt::TryPrepare(db, "SELECT rowid FROM missing").has_value());
  std::optional<Stmt> st = Stmt::TryPrepare(db, "SELECT count(*) FROM t");
  ASSERT_TRUE(st.has_value());
  // A count over an empty table still gives one row, holding 0.
  ASSERT_TRUE(st->Step());
  EXPECT_EQ(st->Int(0), 0);
}

TEST_F(SqliteTest, BoundValuesComeBackWithTheirKinds) {
  // Without a declared type the column converts nothing, so each value keeps the kind it was bound
  // with.
  db.Exec("CREATE TABLE v(x)");
  Stmt ins(db, "INSERT INTO v(x) VALUES(?)");
  // One more than 2 to the power 53, negated: a double cannot hold it exactly, so a detour through
  // floating point would change the value.
  ins.Bind(1, std::int64_t{-9007199254740993}).Run();
  ins.Bind(1, 2.5).Run();
  // The explicit length carries the nul and the b; taken as a C string, the text would end after
  // the a.
  ins.Bind(1, std::string_view("a\0b", 3)).Run();
  // A default string_view has a null data pointer, yet it has to arrive as empty text and not as
  // NULL. The empty Bytes below asks the same for a blob.
  ins.Bind(1, std::string_view()).Run();
  ins.Bind(1, Bytes{0x00, 0xFF, 0x10}).Run();
  ins.Bind(1, Bytes{}).Run();
  ins.BindBlob(1, std::string_view("\x01\x02", 2)).Run();
  ins.BindNull(1).Run();

  Stmt st(db, "SELECT x FROM v ORDER BY rowid");
  std::vector<ColumnKind> kinds;
  while (st.Step()) kinds.push_back(st.Kind(0));
  EXPECT_EQ(kinds, (std::vector<ColumnKind>{ColumnKind::Integer, ColumnKind::Real, ColumnKind::Text, ColumnKind::Text,
                                            ColumnKind::Blob, ColumnKind::Blob, ColumnKind::Blob, ColumnKind::Null}));
  // The first pass read only the kinds; this starts the same rows over to read their values.
  st.Reset();
  ASSERT_TRUE(st.Step());
  EXPECT_EQ(st.Int(0), -9007199254740993);
  ASSERT_TRUE(st.Step());
  EXPECT_EQ(st.Real(0), 2.5);
  ASSERT_TRUE(st.Step());
  EXPECT_EQ(st.Text(0), std::string("a\0b", 3));
  ASSERT_TRUE(st.Step());
  EXPECT_EQ(st.Text(0), "");
  EXPECT_FALSE(st.IsNull(0));
  ASSERT_TRUE(st.Step());
  EXPECT_EQ(st.Blob(0), (Bytes{0x00, 0xFF, 0x10}));
  ASSERT_TRUE(st.Step());
  EXPECT_TRUE(st.Blob(0).empty());
  EXPECT_FALSE(st.IsNull(0));
  ASSERT_TRUE(st.Step());
  EXPECT_EQ(st.BlobString(0), std::string("\x01\x02", 2));
  ASSERT_TRUE(st.Step());
  EXPECT_TRUE(st.IsNull(0));
  // Eight values went in, so the ninth Step finds no row.
  EXPECT_FALSE(st.Step());
}

// A backend's statement without a one-call read of its own: the reads
// the interface builds CellAt from.
class ForwardingQuery final : public Query {
 public:
  // Only a reference is kept, so the wrapped query has to outlive this one. Both stand on the same
  // row: a Step through either moves the other too.
  explicit ForwardingQuery(Query& q) : q_(q) {}
  void BindInt(int i, std::int64_t v) override { q_.BindInt(i, v); }
  void BindReal(int i, double v) override { q_.BindReal(i, v); }
  void BindText(int i, std::string_view text) override { q_.BindText(i, text); }
  void BindBlob(int i, std::string_view bytes) override { q_.BindBlob(i, bytes); }
  void BindNull(int i) override { q_.BindNull(i); }
  bool Step(std::string_view what) override { return q_.Step(what); }
  void Reset() override { q_.Reset(); }
  ColumnKind Kind(int col) const override { return q_.Kind(col); }
  std::int64_t Int(int col) const override { return q_.Int(col); }
  double Real(int col) const override { return q_.Real(col); }
  std::string_view TextView(int col) const override { return q_.TextView(col); }
  std::string_view BlobView(int col) const override { return q_.BlobView(col); }

 private:
  Query& q_;
};

// One value to store and the cell expected from it. The fields that do not belong to the kind are
// expected to be 0 or empty, so a cell that carries leftovers fails.
struct CellCase {
  const char* name;
  std::function<void(Stmt&)> bind;
  ColumnKind kind;
  std::int64_t integer;
  double real;
  std::string bytes;
};

TEST_F(SqliteTest, ACellReadInOneCallHoldsTheKindAndTheValueTheTypedReadsGive) {
  // Past a page: the value lies on overflow pages.
  const std::string large(70000, 'q');
  const std::vector<CellCase> cases = {
      {"integer", [](Stmt& s) { s.Bind(1, std::int64_t{-9007199254740993}); }, ColumnKind::Integer,
       -9007199254740993, 0, ""},
      {"real", [](Stmt& s) { s.Bind(1, -2.5); }, ColumnKind::Real, 0, -2.5, ""},
      {"text with a nul", [](Stmt& s) { s.Bind(1, std::string_view("a\0b", 3)); }, ColumnKind::Text, 0, 0,
       std::string("a\0b", 3)},
      {"empty text", [](Stmt& s) { s.Bind(1, std::string_view()); }, ColumnKind::Text, 0, 0, ""},
      {"long text", [&large](Stmt& s) { s.Bind(1, std::string_view(large)); }, ColumnKind::Text, 0, 0, large},
      {"bytes", [](Stmt& s) { s.Bind(1, Bytes{0x00, 0xFF, 0x10}); }, ColumnKind::Blob, 0, 0,
       std::string("\x00\xFF\x10", 3)},
      {"no bytes", [](Stmt& s) { s.Bind(1, Bytes{}); }, ColumnKind::Blob, 0, 0, ""},
      {"null", [](Stmt& s) { s.BindNull(1); }, ColumnKind::Null, 0, 0, ""},
  };
  db.Exec("CREATE TABLE v(x)");
  // Rows go in in the order of the cases and are read back by rowid, which pairs each row with its
  // case without storing the name.
  for (const CellCase& c : cases) {
    Stmt ins(db, "INSERT INTO v(x) VALUES(?)");
    c.bind(ins);
    ins.Run();
  }
  // The value is selected twice so that each way of reading has a column the other has not
  // touched. The query from TryPrepare belongs to the caller, hence the unique_ptr.
  std::unique_ptr<Query> raw(db.TryPrepare("SELECT x, x FROM v ORDER BY rowid"));
  ASSERT_TRUE(raw);
  ForwardingQuery forwarded(*raw);
  for (const CellCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Stepping the raw query is enough, as the forwarding one reads from the same statement.
    ASSERT_TRUE(raw->Step("reading"));
    // SQLite's own one-call read, then the interface's read through the
    // typed reads, on the other column of the same row.
    for (const Cell cell : {raw->CellAt(0), static_cast<const Query&>(forwarded).CellAt(1)}) {
      EXPECT_EQ(cell.kind, c.kind);
      EXPECT_EQ(cell.integer, c.integer);
      EXPECT_EQ(cell.real, c.real);
      EXPECT_EQ(cell.bytes, c.bytes);
    }
  }
  EXPECT_FALSE(raw->Step("reading"));
}

TEST_F(SqliteTest, AValueIsDataNeverSql) {
  // Pasted into the INSERT, the quote and parenthesis would end the value and the rest would run
  // as SQL. Bound, it is stored as written, and the same bound text finds it again.
  const std::string hostile = "x'); DROP TABLE t; --";
  Insert(hostile);
  EXPECT_EQ(Names(), std::vector<std::string>{hostile});
  Stmt st(db, "SELECT count(*) FROM t WHERE name = ?");
  st.Bind(1, hostile);
  ASSERT_TRUE(st.Step());
  EXPECT_EQ(st.Int(0), 1);
}

TEST_F(SqliteTest, ResetForgetsTheBoundParameters) {
  // SQLite reads an unbound parameter as NULL. With 1 bound the answer is 0; after Reset it is 1,
  // which a reset that kept the bindings would not give.
  Stmt st(db, "SELECT ? IS NULL");
  st.Bind(1, std::int64_t{1});
  ASSERT_TRUE(st.Step());
  EXPECT_EQ(st.Int(0), 0);
  st.Reset();
  ASSERT_TRUE(st.Step());
  EXPECT_EQ(st.Int(0), 1);
}

// A text bound in place finds and gives back what the copied text does;
// released, the cached statement keeps nothing of it (the sanitizers' build
// sees a read of the freed text).
TEST_F(SqliteTest, ATextBoundInPlaceAnswersAsACopiedOneAndIsForgottenOnRelease) {
  const std::vector<std::string> texts = {"", std::string("a\0b", 3), "806027522", std::string(5000, 'k')};
  for (const std::string& text : texts) Insert(text);
  // One row comes back in either case: for a match the count is 1 and max(name) is the name
  // itself, for no match the count is 0.
  const char* const sql = "SELECT count(*), max(name) FROM t WHERE name = ?";
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.size());
    std::int64_t copiedCount = 0;
    std::string copiedName;
    {
      Stmt st(db, sql);
      st.Bind(1, std::string_view(text));
      ASSERT_TRUE(st.Step());
      copiedCount = st.Int(0);
      copiedName = st.Text(1);
    }
    {
      // Held on the heap so that the text can be freed while the statement object still exists.
      auto kept = std::make_unique<std::string>(text);
      Stmt st(db, sql);
      st.BindInPlace(1, *kept);
      ASSERT_TRUE(st.Step());
      EXPECT_EQ(st.Int(0), copiedCount);
      EXPECT_EQ(st.Text(1), copiedName);
      EXPECT_FALSE(st.Step());
      // Has to come before the text is freed: until the parameter is unbound, the statement points
      // into that memory.
      st.Reset();
      kept.reset();
    }
    EXPECT_EQ(copiedCount, 1);
    EXPECT_EQ(copiedName, text);
    // The same cached statement, its parameter unbound: NULL matches nothing.
    Stmt again(db, sql);
    ASSERT_TRUE(again.Step());
    EXPECT_EQ(again.Int(0), 0);
  }
}

TEST_F(SqliteTest, TheSameTextUsedInsideItselfGetsAStatementOfItsOwn) {
  Insert("a");
  Insert("b");
  std::vector<std::string> pairs;
  // The outer loop is still on a row when the inner one asks for the same text, so the cached
  // statement is busy. Sharing it would move the outer loop's position; with two statements, two
  // rows inside two rows give four pairs.
  Stmt outer(db, "SELECT name FROM t ORDER BY id");
  while (outer.Step()) {
    Stmt inner(db, "SELECT name FROM t ORDER BY id");
    while (inner.Step()) pairs.push_back(outer.Text(0) + inner.Text(0));
  }
  EXPECT_EQ(pairs, (std::vector<std::string>{"aa", "ab", "ba", "bb"}));
}

// A kept text's statement answers as one made from its text: on each
// connection its own, one of its own again while it is busy (used inside
// itself), and after statements of other texts and errors.
TEST_F(SqliteTest, AKeptTextAnswersAsItsTextOnEveryConnectionAndInsideItself) {
  // Static, so that the text takes its number once and not at every pass through the test.
  static const KeptSql kNames("SELECT name FROM t ORDER BY id");
  static const KeptSql kByName("SELECT id FROM t WHERE name=?1");
  Insert("a");
  Insert("b");
  // A second connection with different rows: a kept statement mixed up between connections would
  // answer a and b here instead of z.
  Db other(":memory:", Db::Mode::Create, kFailure);
  other.Exec("CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, value)");
  Stmt(other, "INSERT INTO t(name) VALUES('z')").Run();
  // The first round meets the texts for the first time on each connection; the later rounds find
  // statements that have run and been given back.
  for (int round = 0; round < 3; ++round) {
    std::vector<std::string> pairs;
    Stmt outer(db, kNames);
    while (outer.Step()) {
      Stmt inner(db, kNames);
      while (inner.Step()) pairs.push_back(outer.Text(0) + inner.Text(0));
    }
    EXPECT_EQ(pairs, (std::vector<std::string>{"aa", "ab", "ba", "bb"})) << "round " << round;
    std::vector<std::string> others;
    Stmt onOther(other, kNames);
    while (onOther.Step()) others.push_back(onOther.Text(0));
    EXPECT_EQ(others, std::vector<std::string>{"z"}) << "round " << round;
    // No row is named c at this point, so the last name checks that both statements agree on
    // finding nothing.
    for (const char* name : {"a", "b", "c"}) {
      Stmt kept(db, kByName);
      // The text of kByName given as plain SQL while kept is still in use, so both have to run
      // side by side without disturbing each other.
      Stmt plain(db, "SELECT id FROM t WHERE name=?1");
      kept.Bind(1, std::string_view(name));
      plain.Bind(1, std::string_view(name));
      const bool keptRow = kept.Step();
      ASSERT_EQ(keptRow, plain.Step()) << name;
      if (keptRow) {
        EXPECT_EQ(kept.Int(0), plain.Int(0)) << name;
      }
    }
    // A failed statement between the rounds leaves the kept ones usable.
    EXPECT_THROW(Stmt(db, "INSERT INTO t(name) VALUES('a')").Run(), AutomationError);
    // Writes between the rounds, undone at once, so that every round starts from a and b alone.
    Insert("c" + std::to_string(round));
    db.Exec("DELETE FROM t WHERE name LIKE 'c%'");
  }
  EXPECT_NE(kNames.Number(), kByName.Number());
}

TEST_F(SqliteTest, AStatementMovedAwayIsReleasedOnce) {
  std::optional<Stmt> held;
  {
    Stmt st(db, "SELECT count(*) FROM t");
    // Moving leaves st without a query, so its end at the brace releases nothing. Were it released
    // there, held would go on with a statement the connection already counts as free.
    held.emplace(std::move(st));
  }
  ASSERT_TRUE(held->Step());
  EXPECT_EQ(held->Int(0), 0);
  held.reset();
  Stmt again(db, "SELECT count(*) FROM t");
  ASSERT_TRUE(again.Step());
}

TEST_F(SqliteTest, ATransactionLeftByAnExceptionRollsBack) {
  EXPECT_THROW(
      {
        Transaction tx(db);
        Insert("a");
        EXPECT_TRUE(db.InTransaction());
        throw std::runtime_error("interrupted");
      },
      std::runtime_error);
  // The exception left the block before any Commit, so the destructor of tx had to roll back while
  // the stack unwound. An open transaction here would swallow the statements that follow.
  EXPECT_FALSE(db.InTransaction());
  EXPECT_TRUE(Names().empty());
}

TEST_F(SqliteTest, ACommittedTransactionStays) {
  {
    Transaction tx(db);
    Insert("a");
    // Once this has ended the transaction, neither the second call nor the destructor may undo
    // anything.
    tx.Commit();
    tx.Commit();  // a second commit changes nothing
  }
  EXPECT_FALSE(db.InTransaction());
  EXPECT_EQ(Names(), std::vector<std::string>{"a"});
}

// A unit's BEGIN, COMMIT and savepoints are kept prepared: a BEGIN refused
// while another connection holds the write lock says so, and the same
// statements serve the units after it, nested ones too, on both connections.
TEST(SqliteUnits, ARefusedBeginSaysWhyAndTheUnitsAfterItCommit) {
  TempDir dir;
  const std::string path = dir.File("units.db");
  Db first(path, Db::Mode::Create, kFailure);
  // In write-ahead logging readers do not block a writer, so the two connections compete for the
  // write lock alone.
  first.Exec("PRAGMA journal_mode=WAL");
  first.Exec("CREATE TABLE t(name TEXT)");
  Db second(path, Db::Mode::ReadWrite, kFailure);
  // The refused BEGIN waits this long in each of the three rounds; the default would hold the test
  // up for ten seconds each time.
  second.SetBusyTimeout(20);
  auto names = [](Db& db) {
    std::vector<std::string> out;
    Stmt st(db, "SELECT name FROM t ORDER BY name");
    while (st.Step()) out.push_back(st.Text(0));
    return out;
  };
  auto add = [](Db& db, const std::string& name) { Stmt(db, "INSERT INTO t(name) VALUES(?)").Bind(1, name).Run(); };
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::string n = std::to_string(round);
    {
      Transaction holding(first);
      add(first, "a" + n);
      // The first connection holds the write lock until its Commit further down, so this BEGIN
      // runs out of time. The constructor raises, and no transaction is left on the second
      // connection.
      AutomationError e = qv::testing::Raised([&] { Transaction refused(second); });
      EXPECT_EQ(e.Number(), kFailure.number);
      EXPECT_EQ(e.Description().rfind("BEGIN IMMEDIATE failed: ", 0), 0u) << e.Description();
      EXPECT_NE(e.Description().find("is in use by another session"), std::string::npos) << e.Description();
      EXPECT_FALSE(second.InTransaction());
      holding.Commit();
    }
    {
      Transaction outer(second);
      add(second, "b" + n);
      {
        Transaction inner(second);
        add(second, "c" + n);
        inner.Commit();
      }
      {
        // Ends without Commit, so d goes back to the savepoint while b and c stay in the outer
        // unit.
        Transaction undone(second);
        add(second, "d" + n);
      }
      outer.Commit();
    }
    EXPECT_FALSE(second.InTransaction());
    // Built round by round and then sorted as the query sorts. After round 1 it is a0, a1, b0, b1,
    // c0, c1, with no d.
    std::vector<std::string> expected;
    for (int r = 0; r <= round; ++r) {
      for (const char* p : {"a", "b", "c"}) expected.push_back(p + std::to_string(r));
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names(first), expected);
    EXPECT_EQ(names(second), expected);
  }
}

TEST_F(SqliteTest, ANestedTransactionThatFailsIsUndoneAloneAndTheOuterOneDecides) {
  {
    Transaction outer(db);
    Insert("kept");
    try {
      Transaction inner(db);
      Insert("undone");
      // SQLite itself undoes just the failed INSERT. That "undone" goes as well is the work of the
      // inner unit, whose destructor runs on the way to the catch.
      Insert("kept");  // UNIQUE: fails half-way through the inner unit
      inner.Commit();
    } catch (const AutomationError&) {
    }
    EXPECT_TRUE(db.InTransaction());
    outer.Commit();
  }
  EXPECT_EQ(Names(), std::vector<std::string>{"kept"});
}

TEST_F(SqliteTest, ANestedCommitIsUndoneWithTheOuterTransaction) {
  {
    Transaction outer(db);
    {
      Transaction inner(db);
      Insert("inner");
      // Ends the inner unit only. The outer one has no Commit, so its rollback takes both names,
      // the committed inner one included.
      inner.Commit();
    }
    Insert("outer");
  }
  EXPECT_TRUE(Names().empty());
}

TEST(SqliteFile, OpeningAFileThatIsNotThereReadOnlyRaisesWithItsPath) {
  TempDir dir;
  std::string path = dir.File("missing.db");
  AutomationError e = qv::testing::Raised([&] { Db(path, Db::Mode::ReadOnly, kFailure); });
  EXPECT_EQ(e.Number(), kFailure.number);
  EXPECT_EQ(e.Description().rfind("Could not open '" + path + "': ", 0), 0u) << e.Description();
  // A read-only opening may not leave a new empty file behind.
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(SqliteFile, ACreatedDatabaseIsKnownByItsHeaderAndOtherFilesAreNot) {
  TempDir dir;
  std::string path = dir.File("made.db");
  {
    // Closed at the end of the block, before the header is looked at. The table matters: a new
    // database without content is a file of zero bytes and has no header yet.
    Db db(path, Db::Mode::Create, kFailure);
    db.Exec("CREATE TABLE t(x)");
  }
  EXPECT_TRUE(Db::IsDatabaseFile(path));
  std::string text = dir.File("text.db");
  // Shares the first fourteen characters with SQLite's real header and differs at the digit, so a
  // check of a shorter beginning would accept it.
  std::ofstream(text) << "SQLite format 2 is not this one";
  EXPECT_FALSE(Db::IsDatabaseFile(text));
  EXPECT_FALSE(Db::IsDatabaseFile(dir.File("absent.db")));
}

TEST(SqliteFile, ANameWithANulCharacterIsRefused) {
  // SQLite takes a path as a C string and would stop at the nul, opening a file called a instead
  // of the name given.
  AutomationError e = qv::testing::Raised([&] { Db(std::string("a\0b", 3), Db::Mode::Create, kFailure); });
  EXPECT_EQ(e.Number(), kFailure.number);
}

// A page that does not parse is the owner's "damaged" error naming the file;
// an owner that chose no such number keeps its own.
TEST(SqliteFile, ADamagedFileRaisesTheOwnersDamagedNumberNamingTheFile) {
  TempDir dir;
  std::string path = dir.File("damaged.db");
  std::int64_t offset = 0;
  {
    Db db(path, Db::Mode::Create, kFailure);
    db.Exec("CREATE TABLE t(x); INSERT INTO t VALUES(1), (2);");
    Stmt size(db, "PRAGMA page_size");
    ASSERT_TRUE(size.Step());
    Stmt root(db, "SELECT rootpage FROM sqlite_master WHERE name='t'");
    ASSERT_TRUE(root.Step());
    // Pages count from 1, so page p begins at (p - 1) times the page size: root page 2 with pages
    // of 4096 bytes gives offset 4096.
    offset = (root.Int(0) - 1) * size.Int(0);
  }
  {
    // Opening for input and output together keeps the file's content; output alone would empty it.
    std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(offset);
    // Covers the start of the table's root page, where its header lies. Page 1 with the catalogue
    // stays whole, so the damage is met when the table itself is read.
    f << std::string(512, '\xA5');
  }
  // Damaged and denied get different numbers, so a mix-up of the two would show.
  const Failure withDamaged{0x7001, "Test DB", 0x7002, 0x7003};
  struct Case {
    Failure failure;
    std::int32_t number;
    bool namesTheFile;
  };
  for (const Case& c : {Case{withDamaged, 0x7002, true}, Case{kFailure, 0x7001, false}}) {
    Db db(path, Db::Mode::ReadWrite, c.failure);
    AutomationError e = qv::testing::Raised([&] {
      Stmt st(db, "SELECT x FROM t");
      while (st.Step()) {
      }
    });
    EXPECT_EQ(e.Number(), c.number) << e.Description();
    EXPECT_EQ(e.Description().find("(the file '" + path + "' is damaged)") != std::string::npos, c.namesTheFile)
        << e.Description();
    // Adding a row means reading the table's page first, so a write meets the same damage and
    // reports the same number.
    EXPECT_EQ(qv::testing::Raised([&] { db.Exec("INSERT INTO t VALUES(3)"); }).Number(), c.number);
  }
}

// What a writer killed inside its transaction leaves: the file, part of
// the transaction's pages already written into it (a small cache spills
// them), and the transaction's journal, copied aside while the writer still
// held them. Gives the size the file had before the transaction.
std::uintmax_t CutOffWriteCopy(const std::string& path, const std::string& copy) {
  Db db(path, Db::Mode::Create, kFailure);
  db.Exec("CREATE TABLE t(x); INSERT INTO t VALUES('committed')");
  // The size after the commit; whatever the copy has beyond it comes from the open transaction.
  const std::uintmax_t before = std::filesystem::file_size(path);
  // Unsynced, the journal carries its header from the first change on, as a
  // synced one does once the commit has begun.
  db.Exec("PRAGMA synchronous=OFF; PRAGMA cache_size=2");
  // A hundred rows of 2000 bytes make about 200 kB, far more than two cached pages hold, so SQLite
  // has to write pages into the file before any commit.
  db.Exec("BEGIN; UPDATE t SET x='cut off'; CREATE TABLE u(y);"
          "INSERT INTO u WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100) "
          "SELECT randomblob(2000) FROM n");
  // File and journal are copied while the transaction is open, because the ROLLBACK below restores
  // the original and removes its journal.
  std::filesystem::copy_file(path, copy);
  std::filesystem::copy_file(path + "-journal", copy + "-journal");
  db.Exec("ROLLBACK");
  return before;
}

TEST(SqliteFile, AWriteCutOffInsideItsTransactionIsUndoneSoThatReadOnlyReadersCanRead) {
  TempDir dir;
  const std::string path = dir.File("written.db"), left = dir.File("left.db");
  const std::uintmax_t before = CutOffWriteCopy(path, left);
  ASSERT_GT(std::filesystem::file_size(left), before) << "the cut-off write reached the file";
  {
    // SQLite's refusal that the undoing is for.
    Db reader(left, Db::Mode::ReadOnly, kFailure);
    // The refusal comes as soon as the statement is prepared, since SQLite has to read the
    // catalogue for that; no Step is needed.
    AutomationError e = qv::testing::Raised([&] { Stmt st(reader, "SELECT x FROM t"); });
    EXPECT_EQ(e.Number(), kFailure.number);
    EXPECT_NE(e.Description().find("attempt to write a readonly database"), std::string::npos) << e.Description();
  }
  EXPECT_TRUE(Db::UndoInterruptedWrite(left, kFailure));
  // The journal goes once its pages are back in the file. While it lay there, the read-only
  // connection above was refused.
  EXPECT_FALSE(std::filesystem::exists(left + "-journal"));
  Db reader(left, Db::Mode::ReadOnly, kFailure);
  std::vector<std::string> rows;
  Stmt st(reader, "SELECT x FROM t");
  while (st.Step()) rows.push_back(st.Text(0));
  EXPECT_EQ(rows, std::vector<std::string>{"committed"});
  // The table was created in the same transaction as the update, so the catalogue has to be back
  // in its earlier state as well.
  Stmt tables(reader, "SELECT count(*) FROM sqlite_master WHERE name='u'");
  ASSERT_TRUE(tables.Step());
  EXPECT_EQ(tables.Int(0), 0) << "the cut-off transaction's table is gone";
}

TEST(SqliteFile, WithoutAJournalThereIsNoWriteToUndoAndNothingIsOpened) {
  TempDir dir;
  const std::string path = dir.File("whole.db");
  {
    Db db(path, Db::Mode::Create, kFailure);
    db.Exec("CREATE TABLE t(x); INSERT INTO t VALUES(1)");
  }
  // Compared at the end: a write to the file by UndoInterruptedWrite would move this time.
  const auto written = std::filesystem::last_write_time(path);
  EXPECT_FALSE(Db::UndoInterruptedWrite(path, kFailure));
  // A file that does not exist has no journal either, and asking about it may not create it.
  EXPECT_FALSE(Db::UndoInterruptedWrite(dir.File("absent.db"), kFailure));
  EXPECT_FALSE(std::filesystem::exists(dir.File("absent.db")));
  EXPECT_EQ(std::filesystem::last_write_time(path), written);
}

// The watcher the durability tests rely on sees a commit that was not synced.
TEST(SqliteFile, TheWatcherOfUnsyncedWritesSeesWhatEachSyncSettingLeaves) {
  TempDir dir;
  struct Case {
    const char* synchronous;
    bool leavesUnsynced;
  };
  // In write-ahead logging NORMAL syncs the log at checkpoints and not at commits, so a commit
  // stays unsynced as with OFF. FULL syncs the log at each commit.
  for (const Case& c : {Case{"OFF", true}, Case{"NORMAL", true}, Case{"FULL", false}}) {
    std::string path = dir.File(std::string("watched-") + c.synchronous + ".db");
    // Made before the connection, which then opens through it; being declared first, it is also
    // destroyed after the connection has closed.
    testing::UnsyncedWrites watch;
    Db db(path, Db::Mode::Create, kFailure);
    db.Exec("PRAGMA journal_mode=WAL");
    db.Exec(std::string("PRAGMA synchronous=") + c.synchronous);
    db.Exec("CREATE TABLE t(x)");
    db.Exec("INSERT INTO t VALUES(1)");
    EXPECT_EQ(!watch.Files().empty(), c.leavesUnsynced) << c.synchronous;
    if (c.leavesUnsynced) {
      // The commits went into the log and no checkpoint has copied them on, so the database file
      // itself is not listed.
      EXPECT_EQ(watch.Files(), std::vector<std::string>{path + "-wal"}) << c.synchronous;
    }
  }
}

// A refused write is the owner's "denied" error, and a file operation that
// failed says so in the system's words.
TEST(SqliteFile, ARefusedWriteAndAFailedOpenSayWhatTheSystemSaid) {
  TempDir dir;
  std::string path = dir.File("kept.db");
  {
    Db db(path, Db::Mode::Create, kFailure);
    db.Exec("CREATE TABLE t(x)");
  }
  const Failure owner{0x7001, "Test DB", 0x7002, 0x7003};
  Db readOnly(path, Db::Mode::ReadOnly, owner);
  AutomationError refused = qv::testing::Raised([&] { readOnly.Exec("INSERT INTO t VALUES(1)"); });
  EXPECT_EQ(refused.Number(), 0x7003) << refused.Description();
  EXPECT_NE(refused.Description().find("readonly"), std::string::npos) << refused.Description();

  // SQLite creates files but not folders, so Create fails here too. A missing folder is neither
  // damage nor a refused access, hence the plain 0x7001 below.
  std::string nowhere = dir.File("missing-folder/new.db");
  AutomationError failed = qv::testing::Raised([&] { Db(nowhere, Db::Mode::Create, owner); });
  EXPECT_EQ(failed.Number(), 0x7001) << failed.Description();
  EXPECT_EQ(failed.Description().rfind("Could not open '" + nowhere + "': ", 0), 0u) << failed.Description();
  EXPECT_NE(failed.Description().find("(No such file or directory)"), std::string::npos) << failed.Description();
}

TEST(QuoteIdentifier, QuotesAndDoublesEmbeddedQuotes) {
  struct Case {
    std::string name, quoted;
  };
  // A lone quote gives four: the enclosing pair and the doubled one between. The single quote
  // stays as it is, having no meaning inside a quoted identifier.
  const Case cases[] = {
      {"Contacts", "\"Contacts\""},
      {"", "\"\""},
      {"a\"b", "\"a\"\"b\""},
      {"\"", "\"\"\"\""},
      {"x\"; DROP TABLE t; --", "\"x\"\"; DROP TABLE t; --\""},
      {"it's", "\"it's\""},
  };
  for (const Case& c : cases) EXPECT_EQ(QuoteIdentifier(c.name), c.quoted) << c.name;
}

TEST_F(SqliteTest, AQuotedNameWithQuotesNamesTheTableItSays) {
  const std::string name = "odd \"name\"; DROP TABLE t";
  db.Exec("CREATE TABLE " + QuoteIdentifier(name) + " (" + QuoteIdentifier("a\"b") + ")");
  // Once, because the text carries a table's name and would otherwise stay in the connection's
  // cache.
  Stmt(db, "INSERT INTO " + QuoteIdentifier(name) + " VALUES(?)", Stmt::Reuse::Once).Bind(1, std::int64_t{7}).Run();
  Stmt st(db, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name");
  std::vector<std::string> tables;
  while (st.Step()) tables.push_back(st.Text(0));
  // That t is still listed shows that the DROP inside the name was not run.
  EXPECT_EQ(tables, (std::vector<std::string>{name, "t"}));
}

TEST_F(SqliteTest, ACopyHoldsTheSourcesRowsAndChangesApartFromIt) {
  Insert("a");
  Insert("b");
  Db copy{":memory:", Db::Mode::Create, kFailure};
  copy.Exec("CREATE TABLE other(x)");
  copy.CopyFrom(db);
  std::vector<std::string> copied;
  // The statement lives in the loop's header, so it is finished and released before the copy is
  // written to.
  for (Stmt st(copy, "SELECT name FROM t ORDER BY id"); st.Step();) copied.push_back(st.Text(0));
  EXPECT_EQ(copied, (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(Stmt(copy, "SELECT 1 FROM sqlite_master WHERE name = 'other'").Step()) << "the copy replaces what was there";
  // Each side now gets a row the other lacks, which shows that the two share no pages after the
  // copy.
  Stmt(copy, "INSERT INTO t(name) VALUES('only in the copy')").Run();
  Insert("only in the source");
  EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "only in the source"}));
  EXPECT_FALSE(Stmt(copy, "SELECT 1 FROM t WHERE name = 'only in the source'").Step());
}

TEST_F(SqliteTest, TheImageOfADatabaseIsAFileThatHoldsTheSameAndNothingMore) {
  Insert("a");
  Insert("b");
  const std::string image = db.Image();
  TempDir dir;
  const std::string file = dir.File("image.db");
  // The temporary stream is closed at the end of this statement, so the bytes are in the file
  // before it is opened. Binary mode writes them unchanged.
  std::ofstream(file, std::ios::binary) << image;
  ASSERT_TRUE(Db::IsDatabaseFile(file));
  {
    Db read(file, Db::Mode::ReadOnly, kFailure);
    std::vector<std::string> names;
    for (Stmt st(read, "SELECT name FROM t ORDER BY id"); st.Step();) names.push_back(st.Text(0));
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));
  }
  // Taken as the database stood: later changes are not in it.
  Insert("later");
  // Looked for after a reader has opened and closed the file, so neither the image nor reading it
  // may have called for a journal or log.
  for (const char* beside : {"-journal", "-wal", "-shm"}) {
    EXPECT_FALSE(std::filesystem::exists(file + beside)) << beside;
  }
  Db again(file, Db::Mode::ReadOnly, kFailure);
  Stmt count(again, "SELECT COUNT(*) FROM t");
  ASSERT_TRUE(count.Step());
  // The two rows from before the image; "later" went into the source alone.
  EXPECT_EQ(count.Int(0), 2);
}
TEST_F(SqliteTest, ADatabaseLoadedFromAnImageHoldsItsRowsAndGrowsApartFromItsSource) {
  Insert("a");
  Insert("b");
  Db loaded{":memory:", Db::Mode::Create, kFailure};
  loaded.Exec("CREATE TABLE other(x)");
  loaded.LoadImage(db.Image());
  std::vector<std::string> names;
  for (Stmt st(loaded, "SELECT name FROM t ORDER BY id"); st.Step();) names.push_back(st.Text(0));
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(Stmt(loaded, "SELECT 1 FROM sqlite_master WHERE name = 'other'").Step()) << "the image replaces what was there";
  // Far more than the image held: the database grows in memory of its own.
  const std::string big(100000, 'x');
  // Fifty values of 100000 bytes are about 5 MB against an image of two short rows, so the memory
  // the image came in cannot be enough.
  for (int i = 0; i < 50; ++i) {
    Stmt(loaded, "INSERT INTO t(name, value) VALUES(?, ?)").Bind(1, "row " + std::to_string(i)).Bind(2, big).Run();
  }
  Stmt count(loaded, "SELECT COUNT(*) FROM t");
  ASSERT_TRUE(count.Step());
  // Two rows from the image and the fifty added.
  EXPECT_EQ(count.Int(0), 52);
  EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b"})) << "the source is left as it was";
}

// Two connections to one file in write-ahead logging, as two sessions on a
// profile: what one sees of the other's commits shows whether its reads run
// in one transaction.
class ReadScopeTest : public ::testing::Test {
 protected:
  ReadScopeTest() {
    // In write-ahead logging the writer can commit while the reader's transaction is open. With a
    // rollback journal that commit would wait for the reader's lock and fail.
    for (Db* d : {&reader, &writer}) {
      d->Exec("PRAGMA journal_mode=WAL");
    }
    writer.Exec("CREATE TABLE IF NOT EXISTS t(id INTEGER PRIMARY KEY, name TEXT)");
    Add(writer, "a");
  }
  static void Add(Db& d, const std::string& name) { Stmt(d, "INSERT INTO t(name) VALUES(?)").Bind(1, name).Run(); }
  // The statement is given back on return, so between two counts it is the scope, and not an
  // unfinished statement, that can hold a read open.
  static std::int64_t Count(Db& d) {
    Stmt st(d, "SELECT COUNT(*) FROM t");
    st.Step();
    return st.Int(0);
  }

  // Declared before the connections and so destroyed after them: both files are closed when the
  // folder is removed.
  TempDir dir;
  // Comes before the reader, which opens the file this one has created.
  Db writer{dir.File("shared.db"), Db::Mode::Create, kFailure};
  Db reader{dir.File("shared.db"), Db::Mode::ReadWrite, kFailure};
};

TEST_F(ReadScopeTest, ReadsInAScopeSeeOneStateOfTheFileAndTheNextScopeSeesLaterCommits) {
  {
    // Opening the scope reads nothing yet. The count after it begins the transaction and fixes the
    // state, so b, committed later, stays unseen until the outer scope ends.
    ReadScope scope(reader);
    EXPECT_EQ(Count(reader), 1);
    EXPECT_FALSE(reader.InTransaction()) << "a shared read is no transaction a unit of work would join";
    Add(writer, "b");
    EXPECT_EQ(Count(reader), 1) << "the second read is in the first one's transaction";
    {
      ReadScope inner(reader);
      EXPECT_EQ(Count(reader), 1) << "a nested scope joins it";
    }
    EXPECT_EQ(Count(reader), 1) << "the inner scope's end does not end it";
  }
  EXPECT_EQ(Count(reader), 2) << "it ends with the last scope";
  // Without a scope each statement reads the latest commit.
  Add(writer, "c");
  EXPECT_EQ(Count(reader), 3);
}

// A kept text's statement reads what the file holds now: commits of the
// other connection and of its own between its runs, in and out of a scope.
TEST_F(ReadScopeTest, AKeptTextReadsTheLatestCommitsOfEitherConnection) {
  static const KeptSql kCount("SELECT COUNT(*) FROM t");
  const auto count = [](Db& d) {
    Stmt st(d, kCount);
    st.Step();
    return st.Int(0);
  };
  // Each round adds three rows: one by the writer, one by the writer inside the scope and one by
  // the reader. The count after the rounds is therefore 4, 7 and 10.
  std::int64_t expected = 1;
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(count(reader), expected);
    Add(writer, "w" + std::to_string(round));
    ++expected;
    EXPECT_EQ(count(reader), expected) << "round " << round;
    {
      ReadScope scope(reader);
      EXPECT_EQ(count(reader), expected);
      Add(writer, "in scope " + std::to_string(round));
      EXPECT_EQ(count(reader), expected) << "the scope's one state";
    }
    // The row committed during the scope is counted only now, as the scope's end let go of the
    // older state.
    ++expected;
    EXPECT_EQ(count(reader), expected) << "round " << round;
    Add(reader, "r" + std::to_string(round));
    ++expected;
    EXPECT_EQ(count(writer), expected) << "round " << round;
    EXPECT_EQ(count(reader), expected) << "round " << round;
  }
}

TEST_F(ReadScopeTest, AWriteInAScopeCommitsAtOnceAndLaterReadsSeeNewCommits) {
  const std::vector<std::pair<const char*, std::function<void()>>> writes = {
      {"a writing statement", [&] { Add(reader, "from the reader"); }},
      {"a transaction",
       [&] {
         Transaction tx(reader);
         Add(reader, "in a unit");
         tx.Commit();
       }},
      {"a plain statement", [&] { reader.Exec("INSERT INTO t(name) VALUES('plain')"); }},
  };
  for (const auto& [what, write] : writes) {
    ReadScope scope(reader);
    // Taken inside the scope, so the shared read is open when the write comes. It is 1, 4 and 7 in
    // turn, each pass adding three rows.
    const std::int64_t before = Count(reader);
    Add(writer, "meanwhile");
    // The reader's state is now older than the writer's commit, and SQLite refuses to write from
    // such a state. The shared read has to end before the write begins.
    write();
    EXPECT_EQ(Count(writer), before + 2) << what << ": the other connection sees the write before the scope ends";
    EXPECT_EQ(Count(reader), before + 2) << what << ": the reads after it see the latest commits";
    // The reader's count just above began a new shared read, so this row stays unseen until the
    // next pass.
    Add(writer, "after");
    EXPECT_EQ(Count(reader), before + 2) << what << ": and share a transaction again";
  }
}

// The data version a connection keeps inside a transaction answers as the
// file's own pragma does, through scopes, units of work, writes of either
// connection and their ends.
TEST_F(ReadScopeTest, TheDataVersionAnswersAsTheFileDoesInAndOutOfTransactions) {
  const auto plain = [](Db& d) {
    Stmt st(d, "PRAGMA data_version");
    st.Step();
    return st.Int(0);
  };
  std::int64_t last = reader.DataVersion();
  // Asks for the kept value, the file's own and the kept one again, then compares with the
  // previous check. Because last moves on each time, moved speaks of what happened since the check
  // before, not since the start.
  const auto check = [&](const std::string& what, bool moved) {
    const std::int64_t kept = reader.DataVersion();
    EXPECT_EQ(kept, plain(reader)) << what;
    EXPECT_EQ(kept, reader.DataVersion()) << what << ": asked twice";
    if (moved) {
      EXPECT_NE(kept, last) << what << ": the other connection's commit is seen";
    } else {
      EXPECT_EQ(kept, last) << what << ": nothing new is seen";
    }
    last = kept;
  };
  Add(writer, "b");
  check("a commit of the other connection, no scope", true);
  {
    ReadScope scope(reader);
    EXPECT_EQ(Count(reader), 2);
    check("a scope's first read", false);
    Add(writer, "c");
    check("a commit of the other connection inside the scope", false);
    // The write ends the shared read that hid c, so the next question sees that commit. The
    // reader's own row does not move the number: SQLite's data_version reacts to other
    // connections.
    Add(reader, "d");
    check("a write of this connection ends the scope's read", true);
    Add(writer, "e");
    check("the read the question began again holds its state of the file", false);
    // The rows a, b, c and d: e was committed after the previous check had begun a new shared
    // read.
    EXPECT_EQ(Count(reader), 4);
  }
  check("the scope's end", true);
  {
    // The writer has committed nothing since the last check, so beginning, writing and committing
    // a unit here all leave the number alone.
    Transaction tx(reader);
    check("a unit of work's beginning", false);
    Add(reader, "g");
    check("a write in the unit", false);
    tx.Commit();
  }
  check("the unit's own commit", false);
  {
    Transaction tx(reader);
    Add(reader, "undone");
    check("a unit to be undone", false);
  }
  Add(writer, "h");
  check("a commit of the other connection after a unit undone", true);
  {
    ReadScope scope(reader);
    check("a scope's first question", false);
    Add(writer, "i");
    {
      // The unit gives up the scope's older state and begins at the latest commit, so i, committed
      // after the scope's first question, becomes visible here.
      Transaction tx(reader);
      check("a unit in a scope ends the scope's read", true);
      tx.Commit();
    }
    Add(writer, "j");
    check("after the unit, the next read sees the other connection's commits", true);
  }
}

TEST_F(ReadScopeTest, AUnitOfWorkLeftWithoutCommitInAScopeIsUndoneAlone) {
  ReadScope scope(reader);
  EXPECT_EQ(Count(reader), 1);
  {
    // Ends the scope's shared read and opens a transaction of its own, so the rollback has just
    // this unit to undo. The scope stays open, and the count after it reads under it again.
    Transaction tx(reader);
    Add(reader, "undone");
  }
  EXPECT_FALSE(reader.InTransaction());
  EXPECT_EQ(Count(reader), 1);
  EXPECT_EQ(Count(writer), 1);
}

}  // namespace
}  // namespace qv::sql
