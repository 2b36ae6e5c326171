// bench-links: platform_mapi platform_sqlite platform_automation
// Finding an item by a key property (Folder::FindByProperty, what Items.Find
// and every table restriction on an indexed property start from) in folders
// of 1,000, 10,000 and 100,000 items, in memory and in a store file, side by
// side with the floor under it: one indexed SQLite point lookup on the
// store's own key table over the same connection. `ratio_vs_sqlite` is the
// find's CPU time over the lookup's, both measured in alternating blocks in
// the same run so that the machine's load weighs on both alike.
// Also what an item costs in memory and what opening a store file costs as
// the folder grows.
#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/mapi/folder.h"
#include "platform/mapi/guid.h"
#include "platform/mapi/message.h"
#include "platform/mapi/store.h"
#include "platform/sqlite/database.h"
#include "platform/sqlite/statement.h"
#include "platform/sqlite/transaction.h"

namespace {

namespace fs = std::filesystem;
using qv::mapi::FolderPtr;
using qv::mapi::PropTag;
using qv::mapi::PropValue;
using qv::mapi::StorePtr;

double FindBenchThreadCpuNs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e9 + static_cast<double>(ts.tv_nsec);
}

// Resident memory of the process in bytes.
double FindBenchResidentBytes() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// A folder of `count` contacts, each with the user property qvSearchKey
// holding a key of its own (lower case, as the index keeps text).
struct KeyedFolder {
  fs::path dir;  // empty: the store is in memory
  StorePtr store;
  FolderPtr folder;
  PropTag keyTag = 0;
  std::vector<std::string> keys;
  double residentGrowth = 0;  // bytes the process grew by while the items were made (in memory)

  ~KeyedFolder() {
    folder.reset();
    store.reset();
    std::error_code ignored;
    if (!dir.empty()) fs::remove_all(dir, ignored);
  }
};

std::string FindBenchKey(int i) {
  char text[32];
  std::snprintf(text, sizeof text, "k%08x", static_cast<unsigned>(i) * 2654435761u);
  return text;
}

void FillKeyedFolder(KeyedFolder& k, int count) {
  k.keys.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) k.keys.push_back(FindBenchKey(i));
  const double before = FindBenchResidentBytes();
  // Saved a thousand at a time in one transaction each: the store's
  // durable commit per save would make building 100,000 items on disk take
  // many minutes, and the reads measured here do not depend on it.
  constexpr int kBatch = 1000;
  for (int from = 0; from < count; from += kBatch) {
    qv::sql::Transaction batch(k.store->Db());
    for (int i = from; i < count && i < from + kBatch; ++i) {
      auto m = k.folder->CreateMessage();
      m->Set(qv::mapi::tags::PR_MESSAGE_CLASS, PropValue::String("IPM.Contact"));
      m->Set(qv::mapi::tags::PR_SUBJECT, PropValue::String("Contact " + std::to_string(i)));
      m->Set(qv::mapi::tags::PR_BODY, PropValue::String("Notes about contact number " + std::to_string(i)));
      m->Set(k.keyTag, PropValue::String(k.keys[static_cast<std::size_t>(i)]));
      m->SaveChanges();
    }
    batch.Commit();
  }
  k.residentGrowth = FindBenchResidentBytes() - before;
}

// Built once per size and kind, shared by the benchmarks.
KeyedFolder& SharedKeyedFolder(int count, bool onDisk) {
  static std::map<std::pair<int, bool>, std::unique_ptr<KeyedFolder>> built;
  auto& slot = built[{count, onDisk}];
  if (!slot) {
    slot = std::make_unique<KeyedFolder>();
    std::string path = ":memory:";
    if (onDisk) {
      slot->dir = fs::temp_directory_path() / ("qv-bench-find-" + std::to_string(std::random_device{}()));
      fs::create_directories(slot->dir);
      path = (slot->dir / "find.qvstore").string();
    }
    slot->store = qv::mapi::Store::Create(path, qv::mapi::StoreKind::Mailbox);
    slot->folder = slot->store->GetDefaultFolder(qv::mapi::DefaultFolder::Contacts);
    slot->keyTag = slot->store->TagFromName(
        qv::mapi::NamedProp::Name(qv::mapi::psets::PS_PUBLIC_STRINGS, "qvSearchKey"), qv::mapi::PT_STRING8, true);
    FillKeyedFolder(*slot, count);
  }
  return *slot;
}

// The floor: the index read alone, as the store keeps it.
std::size_t SqlitePointLookup(KeyedFolder& k, const std::string& key) {
  qv::sql::Stmt st(k.store->Db(), "SELECT obj FROM keys WHERE folder=? AND tag=? AND key=?");
  st.Bind(1, std::int64_t{k.folder->Id()}).Bind(2, std::int64_t{k.keyTag}).Bind(3, std::string_view(key));
  std::size_t n = 0;
  while (st.Step()) ++n;
  return n;
}

std::size_t StoreFind(KeyedFolder& k, const std::string& key) {
  return k.folder->FindByProperty(k.keyTag, PropValue::String(key)).size();
}

void BM_FindByProperty(benchmark::State& state, bool onDisk) {
  const int count = static_cast<int>(state.range(0));
  KeyedFolder& k = SharedKeyedFolder(count, onDisk);
  const std::size_t n = k.keys.size();
  std::size_t i = 0;
  for (auto _ : state) {
    if (StoreFind(k, k.keys[(i += 7919) % n]) != 1) state.SkipWithError("not found");
  }
  // Side by side: alternating blocks of finds and point lookups, each of
  // keys not touched just before (so neither block reads pages the other
  // has just brought into the cache), the first block of a round taking
  // turns.
  constexpr int kRounds = 64, kBlock = 128;
  double findNs = 0, sqliteNs = 0;
  std::size_t found = 0;
  for (int r = 0; r < kRounds; ++r) {
    for (int turn = 0; turn < 2; ++turn) {
      const bool finds = (turn + r) % 2 == 0;
      const double t0 = FindBenchThreadCpuNs();
      for (int b = 0; b < kBlock; ++b) {
        const std::string& key = k.keys[(i += 7919) % n];
        found += finds ? StoreFind(k, key) : SqlitePointLookup(k, key);
      }
      (finds ? findNs : sqliteNs) += FindBenchThreadCpuNs() - t0;
    }
  }
  if (found != 2u * kRounds * kBlock) state.SkipWithError("a key was not found");
  const double ops = kRounds * kBlock;
  state.counters["find_us"] = findNs / ops / 1e3;
  state.counters["sqlite_us"] = sqliteNs / ops / 1e3;
  state.counters["ratio_vs_sqlite"] = findNs / sqliteNs;
}
BENCHMARK_CAPTURE(BM_FindByProperty, memory, false)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FindByProperty, file, true)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// What an item of the folder above costs in an in-memory store: the growth
// of the process while the items were made, and the database's own pages.
void BM_InMemoryStoreSize(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  KeyedFolder& k = SharedKeyedFolder(count, false);
  double pages = 0, pageSize = 0;
  for (auto _ : state) {
    qv::sql::Stmt pc(k.store->Db(), "PRAGMA page_count", qv::sql::Stmt::Reuse::Once);
    if (pc.Step()) pages = static_cast<double>(pc.Int(0));
    qv::sql::Stmt ps(k.store->Db(), "PRAGMA page_size", qv::sql::Stmt::Reuse::Once);
    if (ps.Step()) pageSize = static_cast<double>(ps.Int(0));
  }
  state.counters["resident_bytes_per_item"] = k.residentGrowth / count;
  state.counters["database_bytes_per_item"] = pages * pageSize / count;
}
BENCHMARK(BM_InMemoryStoreSize)->Arg(100000)->Iterations(1);

// Opening a store file whose Contacts folder holds `count` items, as a
// session's start does, up to the first find in it.
void BM_OpenStoreFile(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  KeyedFolder& k = SharedKeyedFolder(count, true);
  const std::string path = (k.dir / "find.qvstore").string();
  std::size_t i = 0;
  for (auto _ : state) {
    StorePtr s = qv::mapi::Store::Open(path);
    FolderPtr f = s->GetDefaultFolder(qv::mapi::DefaultFolder::Contacts);
    if (f->FindByProperty(k.keyTag, PropValue::String(k.keys[(i += 7919) % k.keys.size()])).size() != 1) {
      state.SkipWithError("not found");
    }
  }
}
BENCHMARK(BM_OpenStoreFile)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
