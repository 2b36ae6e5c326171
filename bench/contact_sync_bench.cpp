// bench-links: quorvel_host addin_session platform_outlook platform_forms platform_cdo platform_redemption platform_mapi platform_sqlite platform_windows platform_automation
// The contact synchronisation and the folder recordsets, through the
// session of the program in this process, on the shipped default folder
// set.
//
// BM_StartupSyncUnchanged/N: the start-up's run (all flagged personal
// contacts, no reset) over N flagged contacts of the user's own Contacts
// whose pairs in the set's Contacts are unchanged since the last run (made
// by a first run before the timing): each pair is found and compared, and
// nothing is written. Targets: 1,000 pairs at most 100 ms, 10,000 at most
// ten times that (each pair's state row is found without a search from the
// first row). The reference, timed in turns in the same program: the same
// 2N items opened by EntryID (NameSpace.GetItemFromID). Counters: cpu_ms
// (one run), open_cpu_ms, ratio_vs_open (target at most 2), pairs.
//
// BM_FolderRecordsets: the report runner's road over 1,000 contacts of the
// set's Contacts: FolderFieldsToRS of the folder, then ItemDataToRSData of
// each contact into it. The reference: the same columns read by name from
// the same items. Counters: cpu_ms, field_reads_cpu_ms,
// ratio_vs_field_reads (target at most 2), columns, rows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "addin/session/addin_session.h"
#include "addin/session/ol2000_connect.h"
#include "addin/sync/contact_sync.h"
#include "addin/sync/folder_recordsets.h"
#include "bench/default_set_fill.h"
#include "bench/program_session.h"
#include "bench/reference_ratio.h"
#include "host/commands.h"
#include "platform/ado/fields.h"
#include "platform/ado/recordset.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace {

[[maybe_unused]] const bool kSyncBenchFilesChecked = qv::bench::CheckDefaultSetFiles();

qv::session::AddinSession* SyncBenchProduct(qv::bench::ProgramSession& s) {
  for (const auto& a : s.AddIns()) {
    if (auto* connect = dynamic_cast<qv::session::OL2000Connect*>(a.get())) return connect->Session();
  }
  return nullptr;
}

// The program on a fresh profile of the default set, with `count` flagged
// contacts in the user's own Contacts.
struct SyncBenchRun {
  explicit SyncBenchRun(int count)
      : session((qv::host::RegisterComponents(),
                 qv::bench::MadeBenchProfile("contact-sync-" + std::to_string(count), nullptr).profile)) {
    product = SyncBenchProduct(session);
    if (!product) return;
    const qv::Variant personal =
        qv::CallMember(session.NameSpace(), "GetDefaultFolder", {qv::Variant::Long(10)});
    const qv::Variant items = qv::GetMember(personal, "Items");
    for (int i = 0; i < count; ++i) {
      const qv::Variant item = qv::CallMember(items, "Add");
      qv::LetMember(item, "FullName", qv::Variant("Contact " + std::to_string(i)));
      qv::LetMember(item, "BusinessTelephoneNumber", qv::Variant("555 " + std::to_string(i)));
      const qv::Variant key = qv::CallMember(qv::GetMember(item, "UserProperties"), "Add",
                                             {qv::Variant(std::string("qvSearchKey")), qv::Variant::Long(1)});
      qv::LetMember(key, "Value", qv::Variant("KEY" + std::to_string(100000 + i)));
      qv::CallMember(item, "Save");
    }
  }
  qv::bench::ProgramSession session;
  qv::session::AddinSession* product = nullptr;
};

// The EntryIDs and StoreIDs of a folder's items.
void SyncBenchIds(const qv::Variant& folder, std::vector<std::pair<std::string, std::string>>& ids) {
  const std::string storeId = qv::GetMember(folder, "StoreID").ToString();
  const qv::Variant items = qv::GetMember(folder, "Items");
  const long n = qv::GetMember(items, "Count").ToLong();
  for (long i = 1; i <= n; ++i) {
    ids.emplace_back(qv::GetMember(qv::CallMember(items, "Item", {qv::Variant::Long(i)}), "EntryID").ToString(),
                     storeId);
  }
}

void BM_StartupSyncUnchanged(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  SyncBenchRun run(count);
  if (!run.product) {
    state.SkipWithError("the product's session did not start");
    return;
  }
  qv::sync::ContactSync& sync = run.product->ContactSync();
  bool reset = false;
  const qv::sync::SyncCounts first = sync.SynchronizeContacts(nullptr, reset);
  if (first.added != count) {
    state.SkipWithError(("the first run made " + std::to_string(first.added) + " pairs").c_str());
    return;
  }
  qv::sync::SyncCounts counts;
  auto runOnce = [&] {
    bool noReset = false;
    counts = sync.SynchronizeContacts(nullptr, noReset);
  };
  std::vector<std::pair<std::string, std::string>> ids;
  const qv::Variant ns = run.session.NameSpace();
  SyncBenchIds(qv::CallMember(ns, "GetDefaultFolder", {qv::Variant::Long(10)}), ids);
  SyncBenchIds(qv::CallMember(qv::GetMember(run.session.App(), "ClientObject"), "GetFolderByAlias",
                              {qv::Variant(std::string("Contacts"))}),
               ids);
  long opened = 0;
  auto reference = [&] {
    opened = 0;
    for (const auto& [entryId, storeId] : ids) {
      opened += qv::CallMember(ns, "GetItemFromID", {qv::Variant(entryId), qv::Variant(storeId)}).HoldsObject();
    }
  };
  for (auto _ : state) runOnce();
  double best = 1e9;
  double bestReference = 1e9;
  for (int round = 0; round < 3; ++round) {
    const double a = qv::bench::ThreadCpuSeconds();
    runOnce();
    const double b = qv::bench::ThreadCpuSeconds();
    reference();
    const double c = qv::bench::ThreadCpuSeconds();
    best = std::min(best, b - a);
    bestReference = std::min(bestReference, c - b);
  }
  state.counters["pairs"] = static_cast<double>(count);
  state.counters["written"] = static_cast<double>(counts.added + counts.updated + counts.failed);
  state.counters["opened"] = static_cast<double>(opened);
  state.counters["cpu_ms"] = best * 1000;
  state.counters["open_cpu_ms"] = bestReference * 1000;
  state.counters["ratio_vs_open"] = bestReference > 0 ? best / bestReference : 0;
}
BENCHMARK(BM_StartupSyncUnchanged)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_FolderRecordsets(benchmark::State& state) {
  constexpr int kContacts = 1000;
  SyncBenchRun run(0);
  if (!run.product) {
    state.SkipWithError("the product's session did not start");
    return;
  }
  const qv::Variant folder = qv::CallMember(qv::GetMember(run.session.App(), "ClientObject"), "GetFolderByAlias",
                                            {qv::Variant(std::string("Contacts"))});
  const qv::Variant items = qv::GetMember(folder, "Items");
  for (int i = 0; i < kContacts; ++i) {
    const qv::Variant item = qv::CallMember(items, "Add");
    qv::LetMember(item, "FullName", qv::Variant("Contact " + std::to_string(i)));
    qv::LetMember(item, "CompanyName", qv::Variant("Company " + std::to_string(i % 50)));
    qv::LetMember(item, "BusinessTelephoneNumber", qv::Variant("555 " + std::to_string(i)));
    qv::CallMember(item, "Save");
  }
  std::vector<qv::Variant> contacts;
  for (long i = 1; i <= qv::GetMember(items, "Count").ToLong(); ++i) {
    contacts.push_back(qv::CallMember(items, "Item", {qv::Variant::Long(i)}));
  }
  qv::sync::FolderRecordsets& recordsets = run.product->FolderRecordsets();
  std::vector<std::string> columns;
  long rows = 0;
  auto road = [&] {
    const qv::Variant rs = recordsets.FolderFieldsToRS(folder);
    for (const qv::Variant& item : contacts) recordsets.ItemDataToRSData(item, rs);
    auto typed = std::dynamic_pointer_cast<qv::ado::Recordset>(rs.AsObject());
    rows = typed ? typed->RecordCount() : 0;
    if (columns.empty() && typed) {
      for (long c = 0; c < typed->Fields().Count(); ++c) {
        columns.push_back(typed->Fields().Item(qv::Variant(static_cast<std::int32_t>(c))).Name());
      }
    }
  };
  road();
  long read = 0;
  auto reference = [&] {
    read = 0;
    for (const qv::Variant& item : contacts) {
      for (const std::string& column : columns) {
        if (qv::Try([&] { qv::GetMember(item, column); })) ++read;
      }
    }
  };
  for (auto _ : state) road();
  double best = 1e9;
  double bestReference = 1e9;
  for (int round = 0; round < 3; ++round) {
    const double a = qv::bench::ThreadCpuSeconds();
    road();
    const double b = qv::bench::ThreadCpuSeconds();
    reference();
    const double c = qv::bench::ThreadCpuSeconds();
    best = std::min(best, b - a);
    bestReference = std::min(bestReference, c - b);
  }
  state.counters["columns"] = static_cast<double>(columns.size());
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["fields_read"] = static_cast<double>(read);
  state.counters["cpu_ms"] = best * 1000;
  state.counters["field_reads_cpu_ms"] = bestReference * 1000;
  state.counters["ratio_vs_field_reads"] = bestReference > 0 ? best / bestReference : 0;
}
BENCHMARK(BM_FolderRecordsets)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace
