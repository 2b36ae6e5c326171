// bench-links: quorvel_host addin_session platform_outlook platform_forms platform_cdo platform_redemption platform_mapi platform_sqlite platform_windows platform_automation
// The explorer's "Switch Quorvel Folders" between two folder sets of the
// shipped default shape in the same public folders, each holding 100,000
// items, through the whole road of the product in this process: the
// explorer shows a folder of the other set (outside the timing: its folder
// switch enables the button), the button is clicked, the first stage and
// the dispatcher's chain reach the switch, which saves the lists of the set
// being left and starts the session on the other one. Timed by the
// thread's CPU time from the click until its messages are pumped.
// The reference is a start of the program's session over the same profile
// (the mail client started, the add-in connected and started on the first
// set), timed the same way in the same run: a switch must cost no more than
// a start, and neither may grow with the items.
// Counters: cpu_ms (one switch), first_switch_ms (the first switch of the
// session, which pays once for what the session reads of the second set),
// switched (switches that left the session on the set asked for, per
// switch: 1 when the road works), start_ms (one start, the reference),
// items (in each set), and ratio_vs_start (cpu_ms over start_ms; target at
// most 1).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "bench/default_set_fill.h"
#include "bench/program_session.h"
#include "bench/reference_ratio.h"
#include "host/commands.h"
#include "platform/outlook/explorer.h"
#include "platform/outlook/folder_tree_file.h"

namespace {

[[maybe_unused]] const bool kFolderSwitchFilesChecked = qv::bench::CheckDefaultSetFiles();

constexpr int kFolderSwitchItems = 100000;
constexpr const char* kFolderSwitchSecondName = "Second Set";

// The profile: the default set, its twin under another name, both filled;
// the settings name the first as the root. Made once a program in a
// temporary folder.
struct FolderSwitchProfile {
  std::filesystem::path dir;
  std::filesystem::path profile;
  ~FolderSwitchProfile() {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
};

qv::mapi::FolderPtr FolderSwitchTwin(const std::shared_ptr<qv::mapi::Profile>& profile) {
  qv::mapi::FolderPtr publicFolders;
  for (const auto& store : profile->Stores()) {
    if (store->Kind() == qv::mapi::StoreKind::Public) {
      publicFolders = store->GetDefaultFolder(qv::mapi::DefaultFolder::PublicFolders);
    }
  }
  qv::win::EventLoop loop;
  qv::win::ScopedCurrent<qv::win::EventLoop> installLoop(loop);
  auto client = qv::outlook::Session::Create(profile);
  qv::outlook::RegisterViewControlKind(client);
  auto tree = qv::outlook::LoadFolderTree(qv::bench::RequireSourceFile("data/folder-set/default-folder-set.xml"));
  tree.folders.at(0).name = kFolderSwitchSecondName;
  return qv::outlook::CreateFolderTree(*client, tree, publicFolders).at(0);
}

FolderSwitchProfile& FolderSwitchMadeProfile() {
  static std::unique_ptr<FolderSwitchProfile> made;
  if (made) return *made;
  made = std::make_unique<FolderSwitchProfile>();
  made->dir = std::filesystem::temp_directory_path() / ("qv-bench-folder-switch-" + std::to_string(std::random_device{}()));
  made->profile = made->dir / "profile";
  std::filesystem::create_directories(made->profile);
  auto profile = qv::bench::OpenBenchProfile(made->profile);
  const qv::mapi::FolderPtr first = qv::bench::MakeDefaultSet(profile);
  const qv::mapi::FolderPtr second = FolderSwitchTwin(profile);
  qv::bench::FillDefaultSet(first, kFolderSwitchItems, true);
  qv::bench::FillDefaultSet(second, kFolderSwitchItems, true);
  qv::win::Settings settings(made->profile);
  qv::bench::SaveStartupRoot(settings, first);
  return *made;
}

double& FolderSwitchStartSeconds() {
  static double seconds = 0;
  return seconds;
}

// The reference: one start of the program's session over the profile.
void BM_StartOverTheProfile(benchmark::State& state) {
  qv::host::RegisterComponents();
  FolderSwitchProfile& p = FolderSwitchMadeProfile();
  // The first start writes what a first start writes (the folder cache).
  { qv::bench::ProgramSession warm(p.profile); }
  double cpu = 0;
  for (auto _ : state) {
    const double start = qv::bench::ThreadCpuSeconds();
    auto session = std::make_unique<qv::bench::ProgramSession>(p.profile);
    cpu += qv::bench::ThreadCpuSeconds() - start;
    state.PauseTiming();
    session.reset();
    state.ResumeTiming();
  }
  const double starts = std::max<double>(1, static_cast<double>(state.iterations()));
  FolderSwitchStartSeconds() = cpu / starts;
  state.counters["cpu_ms"] = cpu / starts * 1e3;
  state.counters["items"] = kFolderSwitchItems;
}
BENCHMARK(BM_StartOverTheProfile)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FolderSwitch(benchmark::State& state) {
  qv::host::RegisterComponents();
  FolderSwitchProfile& p = FolderSwitchMadeProfile();
  qv::bench::ProgramSession s(p.profile);
  const qv::mapi::FolderPtr roots[2] = {s.Root(p.profile),
                                        s.Root(p.profile)->GetStore()->GetDefaultFolder(
                                            qv::mapi::DefaultFolder::PublicFolders)->FindSubfolder(
                                            kFolderSwitchSecondName)};
  const qv::Variant client = GetMember(s.App(), "ClientObject");
  // Shows a folder of the set `to` and clicks the switch; the thread's CPU
  // seconds of the click, and whether the session is on that set after it.
  auto switchTo = [&](int to, double& cpuSeconds) {
    s.Explorer().SetCurrentFolder(qv::bench::DefaultSetFolder(roots[to], "Contacts"));
    s.Loop().DoEvents();
    const qv::Variant button = CallMember(GetMember(qv::Variant(std::static_pointer_cast<qv::Object>(s.Client().App())),
                                                    "ActiveExplorer"),
                                          "CommandBars");
    const qv::Variant control =
        CallMember(button, "FindControl", {qv::Variant(), qv::Variant(), qv::Variant(std::string("Switch Quorvel Folders"))});
    const double start = qv::bench::ThreadCpuSeconds();
    CallMember(control, "Execute");
    s.Loop().DoEvents();
    cpuSeconds = qv::bench::ThreadCpuSeconds() - start;
    const std::string users =
        GetMember(CallMember(client, "GetFolderByAlias", {qv::Variant(std::string("Users"))}), "FolderPath").ToString();
    const std::string rootName = roots[to]->Name();
    return users.find("\\" + rootName + "\\") != std::string::npos;
  };
  double firstSwitch = 0;
  if (!switchTo(1, firstSwitch)) {
    state.SkipWithError("the first switch did not reach the second set");
    return;
  }
  double back = 0;
  switchTo(0, back);
  int at = 0;
  double cpu = 0;
  long switched = 0;
  for (auto _ : state) {
    const int to = 1 - at;
    double one = 0;
    if (switchTo(to, one)) ++switched;
    cpu += one;
    at = to;
  }
  const double switches = std::max<double>(1, static_cast<double>(state.iterations()));
  state.counters["cpu_ms"] = cpu / switches * 1e3;
  state.counters["first_switch_ms"] = firstSwitch * 1e3;
  state.counters["switched"] = static_cast<double>(switched) / switches;
  state.counters["items"] = kFolderSwitchItems;
  const double startSeconds = FolderSwitchStartSeconds();
  if (startSeconds > 0) {
    state.counters["start_ms"] = startSeconds * 1e3;
    state.counters["ratio_vs_start"] = cpu / switches / startSeconds;
  }
}
BENCHMARK(BM_FolderSwitch)->Iterations(6)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
