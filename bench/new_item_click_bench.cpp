// bench-links: quorvel_host addin_session platform_outlook platform_forms platform_cdo platform_redemption platform_mapi platform_sqlite platform_windows platform_automation
// A person's click on the explorer's New Item (Tag "QVL New") in the
// Contacts folder of the shipped default folder set, through the whole road
// of the product in this process, at 1,000 and 100,000 items in the set's
// folders: the button's wrapper runs the first stage, the general dispatcher
// runs its chain down to New Item of the current folder, which makes a
// contact with the folder's own form and shows it; the item-window routing
// gives the window its wrapper, which builds the window's bars. Timed from
// the click until the window is open with its wrapper (the messages the
// click left pumped); the window is closed, discarding, outside the timing.
// The first click of the session, before the timing, also pays what the
// session does once (the folders' indexing, the first window's form): its
// CPU time is the counter first_click_ms.
// Counters: cpu_ms (the thread's CPU time of one click; target at most 10),
// wrapped (windows that got the product's "Quorvel Links" bar, per click:
// 1 when the road works), open_windows (item windows left open: 0), items,
// and ratio_vs_1k (the CPU time of a click over the one of the 1,000-item
// run in the same program: the click must not grow with the store).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>

#include "bench/contact_round_fixture.h"
#include "bench/default_set_fill.h"
#include "bench/reference_ratio.h"
#include "host/commands.h"
#include "platform/office/commandbar.h"
#include "platform/office/commandbars.h"
#include "platform/office/window.h"
#include "platform/outlook/explorer.h"
#include "platform/outlook/inspector.h"

namespace {

[[maybe_unused]] const bool kNewItemClickFilesChecked = qv::bench::CheckDefaultSetFiles();

std::map<int, double>& NewItemClickCpu() {
  static std::map<int, double> seconds;
  return seconds;
}

// Whether the window got the product's bars, which its wrapper builds.
bool NewItemClickWrapped(const qv::outlook::Inspector& window) {
  const auto& bars = window.Bars();
  if (!bars || !bars->IsOpen()) return false;
  for (const auto& bar : bars->Bars()->TopLevel()) {
    if (bar->Name() == "Quorvel Links") return true;
  }
  return false;
}

void BM_NewItemClick(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  qv::host::RegisterComponents();
  qv::bench::BenchProfile& p = qv::bench::MadeRoundProfile("new-item-click-" + std::to_string(size), size);
  qv::bench::RoundSession s(p.profile);
  const qv::mapi::FolderPtr contacts = qv::bench::DefaultSetFolder(s.Root(p.profile), "Contacts");
  s.Explorer().SetCurrentFolder(contacts);
  s.Loop().DoEvents();
  const auto newItem = s.Explorer().Bars()->FindClickable("QVL New");
  if (!newItem) {
    state.SkipWithError("the explorer has no New Item");
    return;
  }
  // One click: the window it opened, or null.
  auto clickOnce = [&](double& cpuSeconds) {
    s.Explorer().ActivateWindow();
    const std::size_t before = s.Client().InspectorList()->List().size();
    const double start = qv::bench::ThreadCpuSeconds();
    newItem->UserClick();
    s.Loop().DoEvents();
    cpuSeconds = qv::bench::ThreadCpuSeconds() - start;
    const auto windows = s.Client().InspectorList()->List();
    return windows.size() == before + 1 ? windows.back() : nullptr;
  };
  double firstClick = 0;
  if (const auto first = clickOnce(firstClick)) {
    first->Close(qv::outlook::olDiscard);
    s.Loop().DoEvents();
  } else {
    state.SkipWithError("the first click opened no window");
    return;
  }
  double cpu = 0;
  long wrapped = 0;
  for (auto _ : state) {
    double one = 0;
    const auto window = clickOnce(one);
    cpu += one;
    state.PauseTiming();
    if (!window) {
      state.SkipWithError("the click opened no window");
      break;
    }
    if (NewItemClickWrapped(*window)) ++wrapped;
    window->Close(qv::outlook::olDiscard);
    s.Loop().DoEvents();
    state.ResumeTiming();
  }
  const double clicks = std::max<double>(1, static_cast<double>(state.iterations()));
  NewItemClickCpu()[size] = cpu / clicks;
  state.counters["cpu_ms"] = cpu / clicks * 1e3;
  state.counters["first_click_ms"] = firstClick * 1e3;
  state.counters["wrapped"] = static_cast<double>(wrapped) / clicks;
  state.counters["open_windows"] = static_cast<double>(s.Client().InspectorList()->List().size());
  state.counters["items"] = size;
  const auto& perClick = NewItemClickCpu();
  if (auto small = perClick.find(1000); small != perClick.end() && small->second > 0) {
    state.counters["ratio_vs_1k"] = cpu / clicks / small->second;
  }
}
BENCHMARK(BM_NewItemClick)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
