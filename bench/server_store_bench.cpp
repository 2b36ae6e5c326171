// bench-links: platform_mapi platform_pgsql platform_pgsql_testsupport PostgreSQL::PostgreSQL
// Finding an item by a key property (Folder::FindByProperty) in a server
// store's Contacts folder of 10,000 items, side by side with its floor: a
// bare prepared libpq SELECT of the same index row over the same connection.
// `ratio_vs_libpq` is the find's wall time over the SELECT's (the server's
// work and the round trip are most of both), each the best of batches taken
// in turns so a neighbour's load counts for neither; `cpu_ratio_vs_libpq` the
// same in this thread's CPU time (the client's own cost). The server is
// QUORVEL_BENCH_PG (a postgresql:// URI of an empty database) or else a
// private cluster started for the run; without either the benchmark stops
// with a message and status 2.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/automation/error.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/store.h"
#include "platform/pgsql/connection.h"
#include "platform/pgsql/test_support/cluster.h"
#include "platform/sqlite/transaction.h"

namespace {

using qv::mapi::FolderPtr;
using qv::mapi::PropTag;
using qv::mapi::PropValue;
using qv::mapi::StorePtr;

[[noreturn]] void StopServerBench(const std::string& why) {
  std::fflush(stdout);
  std::fprintf(stderr, "server_store_bench: %s\n", why.c_str());
  std::exit(2);
}

double ServerBenchCpu() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
double ServerBenchWall() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string ServerBenchKey(int i) {
  char text[32];
  std::snprintf(text, sizeof text, "k%08x", static_cast<unsigned>(i) * 2654435761u);
  return text;
}

struct KeyedServerFolder {
  StorePtr store;
  FolderPtr folder;
  PropTag keyTag = 0;
  std::vector<std::string> keys;
};

KeyedServerFolder& SharedServerFolder() {
  static std::unique_ptr<KeyedServerFolder> made;
  if (made) return *made;
  std::string uri;
  if (const char* given = std::getenv("QUORVEL_BENCH_PG"); given && *given) {
    uri = given;
  } else {
    auto& cluster = qv::pg::testing::Cluster::Shared();
    if (!cluster.Available()) StopServerBench("no server: " + cluster.WhyNot() + ", and QUORVEL_BENCH_PG is not set");
    uri = cluster.NewDatabase();
  }
  made = std::make_unique<KeyedServerFolder>();
  try {
    made->store = qv::mapi::Store::Connect(uri, qv::mapi::StoreKind::Mailbox);
  } catch (const qv::AutomationError& e) {
    StopServerBench(e.Description());
  }
  made->folder = made->store->GetDefaultFolder(qv::mapi::DefaultFolder::Contacts);
  made->keyTag = made->store->TagFromName(
      qv::mapi::NamedProp::Name(qv::mapi::psets::PS_PUBLIC_STRINGS, "qvSearchKey"), qv::mapi::PT_STRING8, true);
  constexpr int kItems = 10000, kBatch = 1000;
  for (int from = 0; from < kItems; from += kBatch) {
    qv::sql::Transaction batch(made->store->Db());
    for (int i = from; i < from + kBatch; ++i) {
      made->keys.push_back(ServerBenchKey(i));
      auto m = made->folder->CreateMessage();
      m->Set(qv::mapi::tags::PR_MESSAGE_CLASS, PropValue::String("IPM.Contact"));
      m->Set(qv::mapi::tags::PR_SUBJECT, PropValue::String("Contact " + std::to_string(i)));
      m->Set(made->keyTag, PropValue::String(made->keys.back()));
      m->SaveChanges();
    }
    batch.Commit();
  }
  return *made;
}

// The floor: the store's index row read by a prepared statement of libpq's
// own, over the store's connection; the key travels as the store keeps it
// (its kind, then the folded text).
class BareSelect {
 public:
  explicit BareSelect(KeyedServerFolder& k) {
    auto& conn = static_cast<qv::pg::Connection&>(k.store->Db());
    pg_ = conn.Handle();
    PGresult* res = PQprepare(pg_, "bench_bare", "SELECT obj FROM keys WHERE folder=$1 AND tag=$2 AND key=$3", 3,
                              nullptr);
    if (!res || PQresultStatus(res) != PGRES_COMMAND_OK) StopServerBench(PQerrorMessage(pg_));
    PQclear(res);
    folder_ = std::to_string(k.folder->Id());
    tag_ = std::to_string(k.keyTag);
  }
  std::size_t Find(const std::string& key) {
    const std::string tagged = "t" + key;
    const char* values[3] = {folder_.c_str(), tag_.c_str(), tagged.data()};
    const int lengths[3] = {0, 0, static_cast<int>(tagged.size())};
    const int formats[3] = {0, 0, 1};
    PGresult* res = PQexecPrepared(pg_, "bench_bare", 3, values, lengths, formats, 1);
    const std::size_t n = res && PQresultStatus(res) == PGRES_TUPLES_OK ? static_cast<std::size_t>(PQntuples(res)) : 0;
    PQclear(res);
    return n;
  }

 private:
  PGconn* pg_ = nullptr;
  std::string folder_, tag_;
};

void BM_ServerFindByKey(benchmark::State& state) {
  KeyedServerFolder& k = SharedServerFolder();
  static BareSelect bare(k);
  std::size_t i = 0;
  auto next = [&]() -> const std::string& { return k.keys[(i += 7919) % k.keys.size()]; };
  for (auto _ : state) {
    if (k.folder->FindByProperty(k.keyTag, PropValue::String(next())).size() != 1) state.SkipWithError("not found");
  }
  // In turns: batches of finds and of bare SELECTs, the best of each.
  constexpr int kRounds = 15, kBatch = 200;
  double bestFind = std::numeric_limits<double>::max(), bestBare = bestFind;
  double bestFindCpu = bestFind, bestBareCpu = bestFind;
  std::size_t found = 0;
  for (int r = 0; r < kRounds; ++r) {
    for (int turn = 0; turn < 2; ++turn) {
      const bool finds = (turn + r) % 2 == 0;
      const double w0 = ServerBenchWall(), c0 = ServerBenchCpu();
      for (int b = 0; b < kBatch; ++b) {
        found += finds ? k.folder->FindByProperty(k.keyTag, PropValue::String(next())).size() : bare.Find(next());
      }
      const double wall = (ServerBenchWall() - w0) / kBatch, cpu = (ServerBenchCpu() - c0) / kBatch;
      (finds ? bestFind : bestBare) = std::min(finds ? bestFind : bestBare, wall);
      (finds ? bestFindCpu : bestBareCpu) = std::min(finds ? bestFindCpu : bestBareCpu, cpu);
    }
  }
  if (found != 2u * kRounds * kBatch) state.SkipWithError("a key was not found");
  state.counters["find_us"] = bestFind * 1e6;
  state.counters["libpq_us"] = bestBare * 1e6;
  state.counters["ratio_vs_libpq"] = bestFind / bestBare;
  state.counters["cpu_ratio_vs_libpq"] = bestFindCpu / bestBareCpu;
}
BENCHMARK(BM_ServerFindByKey)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
