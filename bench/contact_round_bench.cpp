// bench-links: quorvel_host addin_session platform_outlook platform_forms platform_cdo platform_redemption platform_mapi platform_sqlite platform_windows platform_automation
// One round of a person's work on a contact, through the whole road of the
// product in this process, at 1,000, 10,000 and 100,000 items: the contact (linked to 20 other contacts) is
// opened from the folder view (the item-window routing gives it its wrapper,
// the shared open runs), three of its fields are changed (each change is
// noted as a pending field change), it is saved (the shared write writes the
// field-change history item into "System\Field Changes") and its window is
// closed (the wrapper ends and leaves the open-wrapper collection). The
// profile's public folders hold the shipped default folder set with that many
// items in its data folders, "Log Field Changes" is on. Timed by the wall
// clock of the rounds alone; the session starts before the timing.
// Counters: history_items (history items written per round: 1 when the road
// works), links (the contact's links), open_windows (item windows left open
// after the rounds: 0), items, cpu_ms (the CPU time of the thread for one
// round) and ratio_vs_1k (how the round grows with the store: its CPU time
// at this size over the one at 1,000 items, each the best of batches of
// rounds taken in turns, a session of each size opened for its batch, as
// reference_ratio.h times a reference: the machine may be shared, and a
// neighbour's load that came and went between the runs of two sizes would
// count for one size only).
// BM_CreateContact: a new contact made through its form, as a person makes
// one: Items.Add in Contacts, its window shown (the form fills its lists
// and view controls), its name typed, saved and the window closed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <map>
#include <string>

#include "bench/contact_round_fixture.h"
#include "bench/default_set_fill.h"
#include "bench/reference_ratio.h"
#include "host/commands.h"
#include "platform/automation/object.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/store.h"
#include "platform/outlook/inspector.h"
#include "platform/outlook/item.h"

namespace {

// Before any benchmark runs, or any output is printed.
[[maybe_unused]] const bool kContactRoundFilesChecked = qv::bench::CheckDefaultSetFiles();

qv::bench::BenchProfile& ContactRoundMadeProfile(int items) {
  return qv::bench::MadeRoundProfile("contact-round-" + std::to_string(items), items);
}

// A new contact of the "IPM.Contact" class, in a session of its own.
std::string ContactRoundPrepare(const std::filesystem::path& profileDir) {
  return qv::bench::PrepareRoundContact(profileDir, "IPM.Contact").entryId;
}

// The entries of the contact's link list ("qvLinks").
long ContactRoundLinks(const qv::Variant& contact) {
  qv::Variant property =
      qv::CallMember(qv::GetMember(contact, "UserProperties"), "Find", {qv::Variant(std::string("qvLinks"))});
  const std::string list = property.IsNothing() ? std::string() : qv::GetMember(property, "Value").ToString();
  long count = 0;
  std::size_t from = 0;
  while (from < list.size()) {
    const std::size_t cut = std::min(list.find(';', from), list.size());
    if (cut > from) ++count;
    from = cut + 1;
  }
  return count;
}

// The contact each size's rounds work on, prepared once a program.
const std::string& ContactRoundEntryId(int size, const std::filesystem::path& profileDir) {
  static std::map<int, std::string> prepared;
  auto& entryId = prepared[size];
  if (entryId.empty()) entryId = ContactRoundPrepare(profileDir);
  return entryId;
}

// CPU seconds of one round in a batch of `rounds`, in a session of its own
// on the profile of `size` items, after two rounds that warm it; 0 with
// `why` set when a round fails.
double ContactRoundBatchSeconds(int size, int rounds, std::string& why) {
  qv::bench::BenchProfile& p = ContactRoundMadeProfile(size);
  const std::string& entryId = ContactRoundEntryId(size, p.profile);
  qv::bench::RoundSession s(p.profile);
  const qv::mapi::FolderPtr root = s.Root(p.profile);
  const qv::Variant nameSpace = s.NameSpace();
  const qv::Variant storeId(qv::mapi::ToHex(root->GetStore()->EntryId()));
  constexpr int kWarming = 2;
  double start = 0;
  for (int round = 1; round <= kWarming + rounds; ++round) {
    if (round == kWarming + 1) start = qv::bench::ThreadCpuSeconds();
    if (!qv::bench::RunContactRound(s, nameSpace, storeId, entryId, round, why)) return 0;
  }
  return (qv::bench::ThreadCpuSeconds() - start) / rounds;
}

// A round's CPU time at `size` over the one at 1,000 items: the best batch
// of each, taken in turns.
double ContactRoundRatioVs1k(int size, std::string& why) {
  constexpr int kTurns = 3;
  constexpr int kRoundsPerBatch = 30;
  double best = std::numeric_limits<double>::max();
  double bestAt1k = std::numeric_limits<double>::max();
  for (int turn = 0; turn < kTurns; ++turn) {
    const double here = ContactRoundBatchSeconds(size, kRoundsPerBatch, why);
    const double at1k = ContactRoundBatchSeconds(1000, kRoundsPerBatch, why);
    if (here <= 0 || at1k <= 0) return 0;
    best = std::min(best, here);
    bestAt1k = std::min(bestAt1k, at1k);
  }
  return best / bestAt1k;
}

void BM_ContactRound(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  qv::host::RegisterComponents();
  qv::bench::BenchProfile& p = ContactRoundMadeProfile(size);
  const std::string& entryId = ContactRoundEntryId(size, p.profile);
  {
    qv::bench::RoundSession s(p.profile);
    qv::mapi::FolderPtr root = s.Root(p.profile);
    qv::mapi::FolderPtr history = qv::bench::DefaultSetFolder(root, "System\\Field Changes");
    const long historyBefore = history->ContentCount();
    qv::Variant nameSpace = s.NameSpace();
    const qv::Variant storeId(qv::mapi::ToHex(root->GetStore()->EntryId()));
    long links = 0;
    long round = 0;
    const double cpuBefore = qv::bench::ThreadCpuSeconds();
    for (auto _ : state) {
      ++round;
      std::string why;
      qv::outlook::ItemPtr contact = qv::bench::RunContactRound(s, nameSpace, storeId, entryId, round, why);
      if (!contact) {
        state.SkipWithError(why.c_str());
        return;
      }
      if (round == 1) links = ContactRoundLinks(qv::Variant(std::static_pointer_cast<qv::Object>(contact)));
    }
    const double rounds = std::max<double>(1, static_cast<double>(state.iterations()));
    state.counters["cpu_ms"] = (qv::bench::ThreadCpuSeconds() - cpuBefore) / rounds * 1e3;
    state.counters["history_items"] = static_cast<double>(history->ContentCount() - historyBefore) / rounds;
    state.counters["links"] = static_cast<double>(links);
    state.counters["open_windows"] = static_cast<double>(s.Client().InspectorList()->List().size());
    state.counters["items"] = size;
  }
  if (size == 1000) {
    state.counters["ratio_vs_1k"] = 1;
    return;
  }
  // Each batch opens a session of its own, so this one has gone first.
  std::string why;
  const double ratio = ContactRoundRatioVs1k(size, why);
  if (ratio <= 0) {
    state.SkipWithError(why.c_str());
    return;
  }
  state.counters["ratio_vs_1k"] = ratio;
}
BENCHMARK(BM_ContactRound)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CreateContact(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  qv::host::RegisterComponents();
  qv::bench::BenchProfile& p = ContactRoundMadeProfile(size);
  // The profile made ready once a program ("Log Field Changes" on), as for the rounds.
  ContactRoundEntryId(size, p.profile);
  qv::bench::RoundSession s(p.profile);
  qv::mapi::FolderPtr root = s.Root(p.profile);
  qv::mapi::FolderPtr folder = qv::bench::DefaultSetFolder(root, "Contacts");
  const long before = folder->ContentCount();
  qv::Variant items = qv::GetMember(s.ClientFolder(folder), "Items");
  long made = 0;
  const double cpuBefore = qv::bench::ThreadCpuSeconds();
  for (auto _ : state) {
    ++made;
    qv::outlook::ItemPtr contact = qv::outlook::AsItem(qv::CallMember(items, "Add"));
    if (!contact) {
      state.SkipWithError("no contact was made");
      break;
    }
    s.Explorer().ActivateWindow();
    auto window = contact->Display();
    if (!window) {
      state.SkipWithError("the new contact's window did not open");
      break;
    }
    contact->SetField("FullName", qv::Variant("New Contact " + std::to_string(made)));
    contact->Save();
    window->Close(qv::outlook::olSave);
    s.Loop().DoEvents();
  }
  const double rounds = std::max<double>(1, static_cast<double>(state.iterations()));
  state.counters["cpu_ms"] = (qv::bench::ThreadCpuSeconds() - cpuBefore) / rounds * 1e3;
  state.counters["saved"] = static_cast<double>(folder->ContentCount() - before) / rounds;
  state.counters["open_windows"] = static_cast<double>(s.Client().InspectorList()->List().size());
  state.counters["items"] = size;
}
BENCHMARK(BM_CreateContact)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
