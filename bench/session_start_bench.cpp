// bench-links: quorvel_host addin_session platform_outlook platform_cdo platform_redemption platform_mapi platform_sqlite platform_windows platform_automation
// The product's start inside the program, in this process: the program's
// session (`quorvel --profile DIR` with no commands: the profile opened, the
// mail client started, the add-in connected, started and shut down again)
// on a set-up profile whose public folders hold the shipped default folder
// set, its data folders filled with 1,000, 10,000 and 100,000 items. The
// profile's per-user settings name the folder set's root, as a finished
// first start leaves them; one start before the timing writes what a first
// start writes (the folder definition cache). Timed by the process's CPU
// time; nothing in a start may grow with the number of items.
// Counters: product_started (1 when the add-in's session came up on the
// folder set: its ClientObject finds the set's Users folder), items, and
// user_ms and system_ms, the process's CPU time of one start in user and
// system mode.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/default_set_fill.h"
#include "host/commands.h"
#include "host/session_host.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/store.h"
#include "platform/outlook/folder_tree_file.h"
#include "platform/outlook/session.h"
#include "platform/outlook/view_control.h"
#include "platform/sqlite/transaction.h"
#include "platform/windows/event_loop.h"
#include "platform/windows/settings.h"
#include "testing/source_tree.h"

namespace {

// Before any benchmark runs, or any output is printed.
[[maybe_unused]] const bool kSessionStartFilesChecked = qv::bench::CheckDefaultSetFiles();

namespace fs = std::filesystem;

// The user the profiles are made for, as the program takes it from $USER.
std::string SessionStartUser() {
  const char* user = std::getenv("USER");
  return user && *user ? user : "user";
}

// A set-up profile with `count` items, its settings in the profile's
// folder ("settings.ini"), where the program keeps them. Made in a
// temporary folder removed at the end, or, when the environment names a
// folder in QUORVEL_BENCH_PROFILES, kept in "<that folder>/<count>" and
// taken from there by the next run (to look at one start from outside:
// `quorvel --profile <that folder>/<count>/profile`).
struct SessionStartProfile {
  fs::path dir;
  fs::path profile;
  std::unique_ptr<qv::win::Settings> settings;
  bool kept = false;
  ~SessionStartProfile() {
    std::error_code ignored;
    if (!kept) fs::remove_all(dir, ignored);
  }
};
// Written last into a kept folder: its profile is complete.
constexpr const char* kSessionStartMadeMark = "made";

SessionStartProfile& SessionStartProfileWith(int count) {
  static std::map<int, std::unique_ptr<SessionStartProfile>> made;
  auto& slot = made[count];
  if (slot) return *slot;
  slot = std::make_unique<SessionStartProfile>();
  const char* keptIn = std::getenv("QUORVEL_BENCH_PROFILES");
  slot->kept = keptIn && *keptIn;
  slot->dir = slot->kept ? fs::path(keptIn) / std::to_string(count)
                         : fs::temp_directory_path() /
                               ("qv-bench-session-start-" + std::to_string(std::random_device{}()));
  slot->profile = slot->dir / "profile";
  slot->settings = std::make_unique<qv::win::Settings>(slot->profile);
  if (slot->kept && fs::exists(slot->dir / kSessionStartMadeMark)) return *slot;
  std::error_code ignored;
  fs::remove_all(slot->dir, ignored);
  fs::create_directories(slot->profile);
  slot->settings = std::make_unique<qv::win::Settings>(slot->profile);

  qv::mapi::StoreOptions mailbox;
  const std::string alias = SessionStartUser();
  mailbox.ownerName = alias;
  mailbox.userName = alias;
  mailbox.alias = alias;
  auto profile = qv::mapi::Profile::OpenDirectory(slot->profile.string(), mailbox, true);
  const qv::mapi::FolderPtr root = qv::bench::MakeDefaultSet(profile);
  qv::bench::FillDefaultSet(root, count, false);
  qv::bench::SaveStartupRoot(*slot->settings, root);
  if (slot->kept) std::ofstream(slot->dir / kSessionStartMadeMark) << count << "\n";
  return *slot;
}

// One start of the program's session on the profile, commands from
// `commands`; what it printed goes to `out`. False when it did not end
// with status 0.
bool SessionStartRun(const SessionStartProfile& p, const std::string& commands, std::string& out) {
  qv::win::ScopedCurrent<qv::win::Settings> installSettings(*p.settings);
  qv::host::SessionSettings settings;
  settings.profileDir = p.profile.string();
  // A failed command (the check before the timing) leaves the status 0.
  settings.interactive = true;
  std::istringstream in(commands);
  std::ostringstream printed, errors;
  const int status = qv::host::RunSession(settings, in, printed, errors);
  out = printed.str() + errors.str();
  return status == 0;
}

rusage SessionStartUsage() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage;
}

double SessionStartMs(const timeval& t) {
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
}

void BM_SessionStart(benchmark::State& state) {
  qv::host::RegisterComponents();
  const int count = static_cast<int>(state.range(0));
  SessionStartProfile& p = SessionStartProfileWith(count);
  std::string out;
  // The first start writes the folder definition cache; this one also
  // tells whether the product came up on the folder set.
  if (!SessionStartRun(p, "eval Application.ClientObject.GetFolderByAlias(\"Users\").FolderPath\n", out)) {
    state.SkipWithError(("the session did not end with status 0: " + out).c_str());
    return;
  }
  const bool started = out.find("\\Quorvel\\System\\Users") != std::string::npos;
  const rusage before = SessionStartUsage();
  for (auto _ : state) {
    if (!SessionStartRun(p, "", out)) {
      state.SkipWithError(("the session did not end with status 0: " + out).c_str());
      break;
    }
  }
  const rusage after = SessionStartUsage();
  const double starts = std::max<double>(1, static_cast<double>(state.iterations()));
  state.counters["user_ms"] = (SessionStartMs(after.ru_utime) - SessionStartMs(before.ru_utime)) / starts;
  state.counters["system_ms"] = (SessionStartMs(after.ru_stime) - SessionStartMs(before.ru_stime)) / starts;
  state.counters["product_started"] = started ? 1 : 0;
  state.counters["items"] = count;
}
BENCHMARK(BM_SessionStart)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
