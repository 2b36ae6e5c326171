// bench-links: platform_mapi platform_sqlite platform_automation
// The program's start as a whole process: `quorvel --version` beside an
// empty C++ program built alongside (bench/startup_empty_program.cpp), each
// started with posix_spawn and timed by the CPU time (user + system) that
// wait4 reports for it; and a session's start and end on a profile whose
// Inbox holds 1,000, 10,000 and 100,000 items. The programs are found beside
// this one: ./startup_empty_program and ../host/quorvel.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/store.h"
#include "platform/sqlite/transaction.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path StartupBenchDir() { return fs::read_symlink("/proc/self/exe").parent_path(); }

// CPU time in milliseconds (user + system) of one run of `args`, its
// output thrown away and its input empty; negative when it could not run or
// did not end with status 0.
double StartupBenchRun(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

double StartupBenchMedian(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// `quorvel --version` and the empty program, one after the other in each
// iteration, so that the machine's load weighs on both alike. Counters (ms
// of CPU, medians over the iterations): quorvel_cpu_ms, empty_cpu_ms and
// difference_ms (the median of the differences of the pairs).
void BM_StartupVersion(benchmark::State& state) {
  const fs::path dir = StartupBenchDir();
  const std::string program = (dir.parent_path() / "host" / "quorvel").string();
  const std::string empty = (dir / "startup_empty_program").string();
  std::vector<double> programCpu, emptyCpu, difference;
  for (auto _ : state) {
    const double e = StartupBenchRun({empty});
    const double p = StartupBenchRun({program, "--version"});
    if (e < 0 || p < 0) {
      state.SkipWithError("a program did not run (build the targets quorvel and startup_empty_program)");
      break;
    }
    emptyCpu.push_back(e);
    programCpu.push_back(p);
    difference.push_back(p - e);
  }
  state.counters["quorvel_cpu_ms"] = StartupBenchMedian(programCpu);
  state.counters["empty_cpu_ms"] = StartupBenchMedian(emptyCpu);
  state.counters["difference_ms"] = StartupBenchMedian(difference);
}
BENCHMARK(BM_StartupVersion)->Iterations(300)->Unit(benchmark::kMillisecond)->UseRealTime();

// A profile directory whose Inbox holds `count` items, made once per size.
struct StartupProfile {
  fs::path dir;
  ~StartupProfile() {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
};

const fs::path& StartupProfileWith(int count) {
  static std::map<int, std::unique_ptr<StartupProfile>> made;
  auto& slot = made[count];
  if (!slot) {
    slot = std::make_unique<StartupProfile>();
    slot->dir = fs::temp_directory_path() / ("qv-bench-startup-" + std::to_string(std::random_device{}()));
    auto profile = qv::mapi::Profile::OpenDirectory(slot->dir.string());
    auto store = profile->DefaultStore();
    auto inbox = store->GetDefaultFolder(qv::mapi::DefaultFolder::Inbox);
    constexpr int kStartupBatch = 1000;
    for (int from = 0; from < count; from += kStartupBatch) {
      qv::sql::Transaction batch(store->Db());
      for (int i = from; i < count && i < from + kStartupBatch; ++i) {
        auto m = inbox->CreateMessage();
        m->Set(qv::mapi::tags::PR_MESSAGE_CLASS, qv::mapi::PropValue::String("IPM.Note"));
        m->Set(qv::mapi::tags::PR_SUBJECT, qv::mapi::PropValue::String("Message " + std::to_string(i)));
        m->Set(qv::mapi::tags::PR_BODY, qv::mapi::PropValue::String("The text of message " + std::to_string(i)));
        m->SaveChanges();
      }
      batch.Commit();
    }
  }
  return slot->dir;
}

// `quorvel --profile DIR` with empty input: the session starts (the
// explorer on the Inbox, the add-in loaded) and ends at once. Counter:
// cpu_ms, the median CPU time of a run.
void BM_StartupSession(benchmark::State& state) {
  const fs::path& profile = StartupProfileWith(static_cast<int>(state.range(0)));
  const std::string program = (StartupBenchDir().parent_path() / "host" / "quorvel").string();
  std::vector<double> cpu;
  for (auto _ : state) {
    const double c = StartupBenchRun({program, "--profile", profile.string()});
    if (c < 0) {
      state.SkipWithError("the session did not end with status 0");
      break;
    }
    cpu.push_back(c);
  }
  state.counters["cpu_ms"] = StartupBenchMedian(cpu);
}
BENCHMARK(BM_StartupSession)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
