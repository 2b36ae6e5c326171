// A store file keeps the named properties a lookup found missing, so that a
// form asking its items for fields they never had reads the map once. The
// kept misses answer as a connection opened afresh does (it keeps nothing)
// after every way a name can come: mapped by this store object, by another
// connection, in a transaction kept or undone.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/mapi/guid.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/sqlite/connection.h"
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
  const char* const asked[] = {"qvA", "QVA", "qvB", "qvC", "qvD", "qvE", "qvF", "qvNever"};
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

}  // namespace
}  // namespace qv::mapi
