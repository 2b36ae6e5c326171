// A store file keeps the named properties a lookup found missing, so that a
// form asking its items for fields they never had reads the map once. The
// kept misses answer as a connection opened afresh does (it keeps nothing)
// after every way a name can come: mapped by this store object, by another
// connection, in a transaction kept or undone, and for misses found inside
// a transaction or a shared read as well as outside.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/mapi/guid.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/sqlite/connection.h"
#include "platform/sqlite/read_scope.h"
#include "platform/sqlite/transaction.h"

namespace qv::mapi {
namespace {

using testing::TempDir;

NamedProp MissingName(const std::string& text) { return NamedProp::Name(psets::PS_PUBLIC_STRINGS, text); }

TEST(MissingNamedProperties, AnswerAsAFreshConnectionAfterEveryWayANameComes) {
  TempDir dir;
  const std::string path = dir.File("missing.qvstore");
  StorePtr mine = Store::Create(path, StoreKind::PersonalFile);
  StorePtr theirs = Store::Open(path);
  const char* const asked[] = {"qvA", "QVA", "qvB", "qvC", "qvD", "qvE", "qvF", "qvG", "qvH", "qvI", "qvNever"};
  struct Step {
    const char* what;
    std::function<void()> run;
  };
  const Step steps[] = {
      {"nothing mapped yet", [] {}},
      {"this store maps qvA", [&] { mine->TagFromName(MissingName("qvA"), PT_STRING8, true); }},
      {"another connection maps qvB", [&] { theirs->TagFromName(MissingName("qvB"), PT_STRING8, true); }},
      {"this store maps qvC in a transaction it undoes",
       [&] {
         sql::Transaction unit(mine->Db());
         mine->TagFromName(MissingName("qvC"), PT_STRING8, true);
       }},
      {"another connection maps qvC in a transaction it undoes",
       [&] {
         sql::Transaction unit(theirs->Db());
         theirs->TagFromName(MissingName("qvC"), PT_STRING8, true);
       }},
      {"this store maps qvD in a transaction it keeps",
       [&] {
         sql::Transaction unit(mine->Db());
         mine->TagFromName(MissingName("qvD"), PT_STRING8, true);
         unit.Commit();
       }},
      {"another connection maps qvE in a transaction it keeps",
       [&] {
         sql::Transaction unit(theirs->Db());
         theirs->TagFromName(MissingName("qvE"), PT_STRING8, true);
         unit.Commit();
       }},
      {"this store asks for qvF inside a transaction, then maps it there",
       [&] {
         sql::Transaction unit(mine->Db());
         EXPECT_EQ(mine->TagFromName(MissingName("qvF"), PT_STRING8, false), 0u);
         mine->TagFromName(MissingName("qvF"), PT_STRING8, true);
         unit.Commit();
       }},
      {"this store finds qvG missing inside a transaction, then another connection maps it",
       [&] {
         {
           sql::Transaction unit(mine->Db());
           EXPECT_EQ(mine->TagFromName(MissingName("qvG"), PT_STRING8, false), 0u);
           unit.Commit();
         }
         theirs->TagFromName(MissingName("qvG"), PT_STRING8, true);
       }},
      {"this store finds qvH missing inside a transaction, maps it there and undoes that",
       [&] {
         sql::Transaction unit(mine->Db());
         EXPECT_EQ(mine->TagFromName(MissingName("qvH"), PT_STRING8, false), 0u);
         mine->TagFromName(MissingName("qvH"), PT_STRING8, true);
       }},
      {"this store keeps qvI missing, another connection maps it, this store asks inside a transaction",
       [&] {
         EXPECT_EQ(mine->TagFromName(MissingName("qvI"), PT_STRING8, false), 0u);
         theirs->TagFromName(MissingName("qvI"), PT_STRING8, true);
         sql::Transaction unit(mine->Db());
         EXPECT_NE(mine->TagFromName(MissingName("qvI"), PT_STRING8, false), 0u);
         unit.Commit();
       }},
  };
  for (const Step& step : steps) {
    step.run();
    StorePtr fresh = Store::Open(path);
    // Twice: the first ask may read the map, the second is answered from
    // what the store kept.
    for (int round = 0; round < 2; ++round) {
      for (const char* name : asked) {
        EXPECT_EQ(mine->TagFromName(MissingName(name), PT_STRING8, false),
                  fresh->TagFromName(MissingName(name), PT_STRING8, false))
            << step.what << ", " << name << ", round " << round;
        EXPECT_EQ(theirs->TagFromName(MissingName(name), PT_LONG, false),
                  fresh->TagFromName(MissingName(name), PT_LONG, false))
            << step.what << ", " << name << " (the other connection), round " << round;
      }
    }
  }
  EXPECT_NE(mine->TagFromName(MissingName("qvF"), PT_STRING8, false), 0u);
  EXPECT_EQ(mine->TagFromName(MissingName("qvNever"), PT_STRING8, false), 0u);
}

TEST(MissingNamedProperties, AMissIsKeptUntilTheFileChanges) {
  TempDir dir;
  const std::string path = dir.File("kept.qvstore");
  StorePtr store = Store::Create(path, StoreKind::PersonalFile);
  EXPECT_EQ(store->TagFromName(MissingName("qvLater"), PT_STRING8, false), 0u);
  // A row put in behind the store's back on its own connection moves no
  // data version: the kept miss answers, which shows where it comes from.
  const std::string set = [] {
    std::string hex;
    for (std::uint8_t b : psets::PS_PUBLIC_STRINGS.bytes) {
      static const char* digits = "0123456789ABCDEF";
      hex += digits[b >> 4];
      hex += digits[b & 15];
    }
    return hex;
  }();
  store->Db().Exec("INSERT INTO names(guid, lid, name) VALUES(x'" + set + "', NULL, 'qvLater')");
  EXPECT_EQ(store->TagFromName(MissingName("qvLater"), PT_STRING8, false), 0u);
  // Another connection's commit moves it: the name is read again.
  StorePtr other = Store::Open(path);
  other->TagFromName(MissingName("qvOther"), PT_STRING8, true);
  EXPECT_NE(store->TagFromName(MissingName("qvLater"), PT_STRING8, false), 0u);
  // Asked to map a name it keeps as missing, the store maps it.
  EXPECT_EQ(store->TagFromName(MissingName("qvNew"), PT_STRING8, false), 0u);
  const PropTag made = store->TagFromName(MissingName("qvNew"), PT_STRING8, true);
  EXPECT_NE(made, 0u);
  EXPECT_EQ(store->TagFromName(MissingName("qvNew"), PT_STRING8, false), made);
}

// The name's row put in behind the store's back on its own connection, so
// that a kept miss shows where an answer comes from.
void PutNameRowBehindTheStore(const StorePtr& store, const std::string& text) {
  std::string hex;
  for (std::uint8_t b : psets::PS_PUBLIC_STRINGS.bytes) {
    static const char* digits = "0123456789ABCDEF";
    hex += digits[b >> 4];
    hex += digits[b & 15];
  }
  store->Db().Exec("INSERT INTO names(guid, lid, name) VALUES(x'" + hex + "', NULL, '" + text + "')");
}

TEST(MissingNamedProperties, AMissInsideATransactionIsKeptUntilTheFileChanges) {
  TempDir dir;
  const std::string path = dir.File("kept-inside.qvstore");
  StorePtr store = Store::Create(path, StoreKind::PersonalFile);
  {
    sql::Transaction unit(store->Db());
    EXPECT_EQ(store->TagFromName(MissingName("qvInside"), PT_STRING8, false), 0u);
    PutNameRowBehindTheStore(store, "qvInside");
    // Asked again in the same transaction: the kept miss answers.
    EXPECT_EQ(store->TagFromName(MissingName("qvInside"), PT_STRING8, false), 0u);
    // A name this store maps in it is found at once.
    const PropTag made = store->TagFromName(MissingName("qvMadeInside"), PT_STRING8, true);
    EXPECT_NE(made, 0u);
    EXPECT_EQ(store->TagFromName(MissingName("qvMadeInside"), PT_STRING8, false), made);
    unit.Commit();
  }
  // Kept past the commit while nobody else writes (the store's own commit
  // moves no data version)...
  EXPECT_EQ(store->TagFromName(MissingName("qvInside"), PT_STRING8, false), 0u);
  // ...and read again once another connection has committed.
  StorePtr other = Store::Open(path);
  other->TagFromName(MissingName("qvOther"), PT_STRING8, true);
  EXPECT_NE(store->TagFromName(MissingName("qvInside"), PT_STRING8, false), 0u);
  EXPECT_EQ(store->TagFromName(MissingName("qvInside"), PT_STRING8, false),
            Store::Open(path)->TagFromName(MissingName("qvInside"), PT_STRING8, false));
}

TEST(MissingNamedProperties, MissesFoundInsideTransactionsAnswerAsAFreshConnection) {
  TempDir dir;
  const std::string path = dir.File("inside.qvstore");
  StorePtr mine = Store::Create(path, StoreKind::PersonalFile);
  StorePtr theirs = Store::Open(path);
  const char* const asked[] = {"qvA", "qvB", "qvC", "qvD", "qvE", "qvF", "qvNever"};
  const auto ask = [&](const char* name) { return mine->TagFromName(MissingName(name), PT_STRING8, false); };
  const auto askAll = [&] {
    for (const char* name : asked) ask(name);
  };
  struct Step {
    const char* what;
    std::function<void()> run;
  };
  const Step steps[] = {
      {"misses kept in a unit, then another connection maps qvA",
       [&] {
         {
           sql::Transaction unit(mine->Db());
           askAll();
           askAll();
           unit.Commit();
         }
         theirs->TagFromName(MissingName("qvA"), PT_STRING8, true);
       }},
      {"this store maps qvB in a unit after missing it there, then undoes the unit",
       [&] {
         sql::Transaction unit(mine->Db());
         EXPECT_EQ(ask("qvB"), 0u);
         const PropTag made = mine->TagFromName(MissingName("qvB"), PT_STRING8, true);
         EXPECT_NE(made, 0u);
         EXPECT_EQ(ask("qvB"), made);
       }},
      {"this store maps qvC in a nested unit it undoes, the outer one kept",
       [&] {
         sql::Transaction unit(mine->Db());
         EXPECT_EQ(ask("qvC"), 0u);
         {
           sql::Transaction nested(mine->Db());
           EXPECT_NE(mine->TagFromName(MissingName("qvC"), PT_STRING8, true), 0u);
           EXPECT_NE(ask("qvC"), 0u);
         }
         EXPECT_EQ(ask("qvC"), 0u);
         unit.Commit();
       }},
      {"another connection maps qvC after the miss was kept in a unit", [&] {
         theirs->TagFromName(MissingName("qvC"), PT_STRING8, true);
       }},
      {"another connection maps qvD while this store's shared read that missed it lasts",
       [&] {
         sql::ReadScope read(mine->Db());
         EXPECT_EQ(ask("qvD"), 0u);
         theirs->TagFromName(MissingName("qvD"), PT_STRING8, true);
         // Its reads still see the file as it was when the read began.
         EXPECT_EQ(ask("qvD"), 0u);
       }},
      {"this store maps qvE in a unit after missing it there, and keeps it",
       [&] {
         sql::Transaction unit(mine->Db());
         EXPECT_EQ(ask("qvE"), 0u);
         mine->TagFromName(MissingName("qvE"), PT_STRING8, true);
         unit.Commit();
       }},
      {"another connection maps qvF in a unit it undoes, after this store missed it in one",
       [&] {
         {
           sql::Transaction unit(mine->Db());
           EXPECT_EQ(ask("qvF"), 0u);
           unit.Commit();
         }
         sql::Transaction theirUnit(theirs->Db());
         theirs->TagFromName(MissingName("qvF"), PT_STRING8, true);
       }},
  };
  for (const Step& step : steps) {
    step.run();
    StorePtr fresh = Store::Open(path);
    // Outside any transaction and inside one, twice each: the first ask may
    // read the map, the second is answered from what the store kept.
    for (int round = 0; round < 4; ++round) {
      std::optional<sql::Transaction> unit;
      if (round >= 2) unit.emplace(mine->Db());
      for (const char* name : asked) {
        EXPECT_EQ(ask(name), fresh->TagFromName(MissingName(name), PT_STRING8, false))
            << step.what << ", " << name << ", round " << round;
      }
    }
  }
  for (const char* name : {"qvA", "qvC", "qvD", "qvE"}) EXPECT_NE(ask(name), 0u) << name;
  for (const char* name : {"qvB", "qvF", "qvNever"}) EXPECT_EQ(ask(name), 0u) << name;
}

// The key a name is kept under is written over the last one asked: a
// shorter name after a longer one, an id after a name and a name after an
// id must each find their own entry, never a rest of the one before.
TEST(MissingNamedProperties, NamesOfEveryLengthAndKindAskedInTurnsAnswerAsAFreshConnection) {
  TempDir dir;
  const std::string path = dir.File("turns.qvstore");
  StorePtr mine = Store::Create(path, StoreKind::PersonalFile);
  const std::string longName(200, 'q');
  const NamedProp names[] = {
      MissingName("qvFolderAlias"),
      MissingName("qvFolder"),
      MissingName("qv"),
      MissingName("QVFOLDER"),
      MissingName(longName),
      MissingName(longName + "X"),
      MissingName("5"),
      MissingName("#5"),
      MissingName(""),
      NamedProp::Id(psets::PS_PUBLIC_STRINGS, 5),
      NamedProp::Id(psets::PS_PUBLIC_STRINGS, 55),
      NamedProp::Id(psets::PS_PUBLIC_STRINGS, 0xFFFFFFFFu),
      NamedProp::Id(psets::PSETID_Common, 5),
      NamedProp::Name(psets::PSETID_Common, "qvFolder"),
  };
  // Every other name is mapped, long and short ones in turns; the rest stay
  // missing and are kept as such.
  for (std::size_t i = 0; i < std::size(names); i += 2) {
    if (!names[i].IsId() && names[i].Text().empty()) continue;
    ASSERT_NE(mine->TagFromName(names[i], PT_STRING8, true), 0u) << i;
  }
  // "QVFOLDER" maps "qvFolder" too.
  ASSERT_NE(mine->TagFromName(names[3], PT_STRING8, true), 0u);
  // What each name is, asked first of a store object opened for it alone
  // (it has kept nothing, so its answer is the map's).
  std::vector<PropTag> expected;
  for (const NamedProp& name : names) expected.push_back(Store::Open(path)->TagFromName(name, PT_STRING8, false));
  const std::size_t n = std::size(names);
  // Forwards, backwards and in strides, twice each: the first ask may read
  // the map, the second is answered from what the store kept.
  for (int round = 0; round < 2; ++round) {
    for (std::size_t stride : {std::size_t{1}, n - 1, std::size_t{3}, std::size_t{5}}) {
      for (std::size_t k = 0, i = 0; k < n; ++k, i = (i + stride) % n) {
        EXPECT_EQ(mine->TagFromName(names[i], PT_STRING8, false), expected[i])
            << "name " << i << ", stride " << stride << ", round " << round;
      }
    }
  }
  // Eight names mapped to seven rows ("qvFolder" and "QVFOLDER" are one
  // name), the rest missing.
  EXPECT_EQ(std::count_if(expected.begin(), expected.end(), [](PropTag t) { return t != 0; }), 8);
  EXPECT_EQ(std::set<PropTag>(expected.begin(), expected.end()).size(), 8u);
  // A name in other case is the same name.
  EXPECT_NE(mine->TagFromName(names[1], PT_STRING8, false), 0u);
  EXPECT_EQ(mine->TagFromName(names[1], PT_STRING8, false), mine->TagFromName(names[3], PT_STRING8, false));
}

}  // namespace
}  // namespace qv::mapi
