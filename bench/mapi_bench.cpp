// bench-links: platform_mapi platform_mapi_testsupport platform_automation
// The message store at the sizes the product meets: a folder of 100,000 items;
// and what a save costs in a store file, synced to the disk at its commit.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>

#include "platform/mapi/folder.h"
#include "platform/mapi/guid.h"
#include "platform/mapi/message.h"
#include "platform/mapi/restriction.h"
#include "platform/mapi/store.h"
#include "platform/mapi/table.h"
#include "platform/sqlite/database.h"

namespace {

using namespace qv::mapi;

constexpr int kItems = 100000;

struct BigFolder {
  StorePtr store;
  FolderPtr folder;
  PropTag searchKeyProp = 0;
  std::vector<Bytes> entryIds;
  std::vector<std::string> keys;
};

void Fill(Folder& folder, PropTag userKey, int count, BigFolder* out) {
  for (int i = 0; i < count; ++i) {
    MessagePtr m = folder.CreateMessage();
    m->Set(tags::PR_SUBJECT, PropValue::String("Contact " + std::to_string(i)));
    m->Set(tags::PR_MESSAGE_CLASS, PropValue::String(i % 10 == 0 ? "IPM.Contact.Company" : "IPM.Contact"));
    m->Set(tags::PR_BODY, PropValue::String("Notes about contact number " + std::to_string(i)));
    std::string key = ToHex(m->SearchKey());
    m->Set(userKey, PropValue::String(key));
    m->SaveChanges();
    if (out) {
      out->entryIds.push_back(m->EntryId());
      out->keys.push_back(key);
    }
  }
}

// Built once: the 100,000-item folder shared by the read benchmarks.
BigFolder& Shared() {
  static std::unique_ptr<BigFolder> big = [] {
    auto b = std::make_unique<BigFolder>();
    b->store = Store::Create(":memory:", StoreKind::Mailbox);
    b->folder = b->store->GetDefaultFolder(DefaultFolder::Contacts);
    b->searchKeyProp = b->store->TagFromName(NamedProp::Name(psets::PS_PUBLIC_STRINGS, "qvSearchKey"), PT_STRING8, true);
    Fill(*b->folder, b->searchKeyProp, kItems, b.get());
    return b;
  }();
  return *big;
}

void BM_Create100k(benchmark::State& state) {
  for (auto _ : state) {
    StorePtr s = Store::Create(":memory:", StoreKind::Mailbox);
    FolderPtr f = s->GetDefaultFolder(DefaultFolder::Contacts);
    PropTag key = s->TagFromName(NamedProp::Name(psets::PS_PUBLIC_STRINGS, "qvSearchKey"), PT_STRING8, true);
    Fill(*f, key, kItems, nullptr);
    benchmark::DoNotOptimize(f->ContentCount());
  }
  state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_Create100k)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_OpenByEntryId(benchmark::State& state) {
  BigFolder& b = Shared();
  std::size_t i = 0;
  for (auto _ : state) {
    MessagePtr m = b.store->OpenMessage(b.entryIds[(i += 7919) % b.entryIds.size()]);
    benchmark::DoNotOptimize(m);
  }
}
BENCHMARK(BM_OpenByEntryId)->Unit(benchmark::kMicrosecond);

void BM_FindByUserProperty(benchmark::State& state) {
  BigFolder& b = Shared();
  std::size_t i = 0;
  for (auto _ : state) {
    auto ids = b.folder->FindByProperty(b.searchKeyProp, PropValue::String(b.keys[(i += 7919) % b.keys.size()]));
    if (ids.size() != 1) state.SkipWithError("not found");
  }
}
BENCHMARK(BM_FindByUserProperty)->Unit(benchmark::kMicrosecond);

void BM_TableRestrictIndexed(benchmark::State& state) {
  BigFolder& b = Shared();
  std::size_t i = 0;
  for (auto _ : state) {
    Table t(b.folder);
    t.Restrict(Restriction::Prop(tags::PR_SEARCH_KEY, RelOp::EQ,
                                 PropValue::Binary(*[&] {
                                   static Bytes k;
                                   TryFromHex(b.keys[(i += 7919) % b.keys.size()], k);
                                   return &k;
                                 }())));
    if (t.RowCount() != 1) state.SkipWithError("not found");
  }
}
BENCHMARK(BM_TableRestrictIndexed)->Unit(benchmark::kMicrosecond);

void BM_TableRestrictScan(benchmark::State& state) {
  BigFolder& b = Shared();
  for (auto _ : state) {
    Table t(b.folder);
    t.Restrict(Restriction::Content(tags::PR_MESSAGE_CLASS, PropValue::String("company"), FL_SUBSTRING | FL_IGNORECASE));
    if (t.RowCount() != kItems / 10) state.SkipWithError("wrong count");
  }
}
BENCHMARK(BM_TableRestrictScan)->Unit(benchmark::kMillisecond);

void BM_TableSortSubject(benchmark::State& state) {
  BigFolder& b = Shared();
  for (auto _ : state) {
    Table t(b.folder);
    t.Sort({{tags::PR_SUBJECT, false}});
    benchmark::DoNotOptimize(t.RowCount());
  }
}
BENCHMARK(BM_TableSortSubject)->Unit(benchmark::kMillisecond);

// One item saved in a store file, as a person saves an item: a new message
// with a subject, a body and a user property, committed. `durable` is how
// stores commit (the log synced at every commit, so a save that has returned
// survives a power cut); without it the log is synced only at checkpoints,
// the price of durability being the difference. Timed by the clock on the
// wall: the sync is waiting, not computing.
void BM_SaveToFile(benchmark::State& state, bool durable) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("qv-bench-save-" + std::to_string(std::random_device{}()));
  fs::create_directories(dir);
  {
    StorePtr s = Store::Create((dir / "bench.qvstore").string(), StoreKind::Mailbox);
    if (!durable) s->Db().Exec("PRAGMA synchronous=NORMAL");
    FolderPtr f = s->GetDefaultFolder(DefaultFolder::Contacts);
    PropTag key = s->TagFromName(NamedProp::Name(psets::PS_PUBLIC_STRINGS, "qvSearchKey"), PT_STRING8, true);
    for (auto _ : state) Fill(*f, key, 1, nullptr);
    state.SetItemsProcessed(state.iterations());
  }
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}
BENCHMARK_CAPTURE(BM_SaveToFile, durable, true)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_SaveToFile, synced_at_checkpoints, false)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
