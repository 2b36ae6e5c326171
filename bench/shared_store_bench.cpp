// bench-links: platform_mapi_testsupport platform_mapi platform_pgsql_testsupport platform_pgsql platform_sqlite platform_automation
// Several programs on one shared public store, as several users work: on
// one store file (8 processes, the users of one machine) and on one
// PostgreSQL store over its Unix socket (8 and 32 processes, a company's
// users; the benchmark's own private cluster). Each process, for a fixed
// time, creates contacts,
// links each to one of a few companies the processes share (the contact's
// link list names the company, the company's names the contact back) and
// records a field-change history item, all in one unit of work a save, then
// changes the contact once more with its history. Reported: saves per second
// over all processes, the median and 99th-percentile latency of a save (the
// unit from its opening, which waits for the file's write lock, to its
// commit), and, checked after the run by a program that opens the file
// afresh, the acknowledged saves that are not there (`lost`) and the links
// that do not point back (`unlinked`); both must be 0.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/child_process.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/mapi/unit_of_work.h"
#include "platform/pgsql/test_support/cluster.h"

namespace {

using qv::mapi::Bytes;
using qv::mapi::FolderPtr;
using qv::mapi::MessagePtr;
using qv::mapi::PropValue;
using qv::mapi::StorePtr;
namespace tags = qv::mapi::tags;

// The link list ("key;key;") and the contact's key, in tags of the
// provider's own range.
constexpr qv::mapi::PropTag kSharedLinks = 0x6800001E;
constexpr qv::mapi::PropTag kSharedKey = 0x6801001E;
constexpr int kSharedCompanies = 16;

FolderPtr SharedBenchFolder(const StorePtr& store, const std::string& name) {
  FolderPtr all = store->GetDefaultFolder(qv::mapi::DefaultFolder::PublicFolders);
  FolderPtr found = all->FindSubfolder(name);
  return found ? found : all->CreateSubfolder(name);
}

void SharedBenchHistory(const FolderPtr& history, const std::string& key, const std::string& field,
                        const std::string& before, const std::string& after) {
  MessagePtr h = history->CreateMessage(false);
  h->Set(tags::PR_MESSAGE_CLASS, PropValue::String("IPM.Post.FieldChange"));
  h->Set(tags::PR_SUBJECT, PropValue::String(field));
  h->Set(tags::PR_BODY, PropValue::String(before + " -> " + after));
  h->Set(kSharedKey, PropValue::String(key));
  h->SaveChanges();
}

// One writer: until `seconds` have passed, a new contact linked both ways to
// a company and a change of it, each with its history, each one unit of
// work. Sends "ack <contact key> <company index> <latency us>" per save.
// The store file at `place`, or the server store `place` names.
StorePtr SharedBenchOpen(const std::string& place) {
  return qv::mapi::Store::IsServerTarget(place) ? qv::mapi::Store::Connect(place, qv::mapi::StoreKind::Public)
                                                : qv::mapi::Store::Open(place);
}

int SharedBenchWriter(const std::string& path, int writer, double seconds,
                      const std::function<void(const std::string&)>& send) {
  StorePtr store = SharedBenchOpen(path);
  FolderPtr contacts = SharedBenchFolder(store, "Contacts");
  FolderPtr companies = SharedBenchFolder(store, "Companies");
  FolderPtr history = SharedBenchFolder(store, "Field Changes");
  std::vector<Bytes> companyIds;
  for (const auto& c : companies->Messages()) companyIds.push_back(c->EntryId());
  std::mt19937 random(static_cast<unsigned>(writer) * 7919U + 17U);
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  for (int n = 0; Clock::now() < end; ++n) {
    const std::string key = std::string("w") + std::to_string(writer) + std::string("c") + std::to_string(n);
    const int company = static_cast<int>(random() % companyIds.size());
    auto started = Clock::now();
    {
      qv::mapi::UnitOfWork unit(store);
      MessagePtr contact = contacts->CreateMessage(false);
      contact->Set(tags::PR_MESSAGE_CLASS, PropValue::String("IPM.Contact"));
      contact->Set(tags::PR_SUBJECT, PropValue::String(std::string("Contact ") + key));
      contact->Set(kSharedKey, PropValue::String(key));
      contact->Set(kSharedLinks, PropValue::String(std::string("company") + std::to_string(company) + std::string(";")));
      contact->SaveChanges();
      // Read inside the unit, which holds the write lock: the latest state.
      MessagePtr linked = store->OpenMessage(companyIds[static_cast<std::size_t>(company)]);
      linked->Set(kSharedLinks, PropValue::String(linked->GetString(kSharedLinks) + key + ";"));
      linked->SaveChanges();
      SharedBenchHistory(history, key, "FullName", "", std::string("Contact ") + key);
      unit.Commit();
    }
    auto latency = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started).count();
    send("ack " + key + " " + std::to_string(company) + " " + std::to_string(latency));
    started = Clock::now();
    {
      qv::mapi::UnitOfWork unit(store);
      MessagePtr contact = contacts->OpenMessage(contacts->FindByProperty(kSharedKey, PropValue::String(key)).front());
      contact->Set(tags::PR_BODY, PropValue::String(std::string("changed by writer ") + std::to_string(writer)));
      contact->SaveChanges();
      SharedBenchHistory(history, key, "Body", "", "changed");
      unit.Commit();
    }
    latency = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started).count();
    send("ack " + key + " " + std::to_string(company) + " " + std::to_string(latency));
  }
  return 0;
}

// `server`: a new database of the private cluster, else a new store file.
void SharedBenchSaves(benchmark::State& state, bool server) {
  const int writers = static_cast<int>(state.range(0));
  constexpr double kSeconds = 5.0;
  if (server && !qv::pg::testing::Cluster::Shared().Available()) {
    state.SkipWithError(qv::pg::testing::Cluster::Shared().WhyNot().c_str());
    return;
  }
  for (auto _ : state) {
    qv::mapi::testing::TempDir dir;
    const std::string path = server ? qv::pg::testing::Cluster::Shared().NewDatabase() : dir.File("public.qvstore");
    {
      StorePtr made = server ? qv::mapi::Store::Connect(path, qv::mapi::StoreKind::Public)
                             : qv::mapi::Store::Create(path, qv::mapi::StoreKind::Public);
      SharedBenchFolder(made, "Contacts");
      SharedBenchFolder(made, "Field Changes");
      FolderPtr companies = SharedBenchFolder(made, "Companies");
      for (int c = 0; c < kSharedCompanies; ++c) {
        MessagePtr m = companies->CreateMessage(false);
        m->Set(tags::PR_SUBJECT, PropValue::String(std::string("company") + std::to_string(c)));
        m->Set(kSharedKey, PropValue::String(std::string("company") + std::to_string(c)));
        m->SaveChanges();
      }
    }
    std::vector<std::unique_ptr<qv::mapi::testing::ChildProcess>> children;
    for (int w = 0; w < writers; ++w) {
      children.push_back(std::make_unique<qv::mapi::testing::ChildProcess>(
          [&path, w](const std::function<void(const std::string&)>& send) {
            return SharedBenchWriter(path, w, kSeconds, send);
          }));
    }
    std::vector<double> latencies;
    std::map<std::string, int> acknowledged;  // contact key -> company
    int failedWriters = 0;
    for (auto& child : children) {
      int status = -1;
      for (const auto& line : child->Wait(&status)) {
        std::istringstream in(line);
        std::string word, key;
        int company = 0;
        long long us = 0;
        if (!(in >> word >> key >> company >> us) || word != "ack") continue;
        acknowledged[key] = company;
        latencies.push_back(static_cast<double>(us) / 1000.0);
      }
      if (status != 0) ++failedWriters;
    }
    // The check, by a program that opens the store afresh.
    StorePtr check = SharedBenchOpen(path);
    std::map<std::string, std::string> contactLinks;
    for (const auto& m : SharedBenchFolder(check, "Contacts")->Messages()) {
      contactLinks[m->GetString(kSharedKey)] = m->GetString(kSharedLinks);
    }
    std::map<int, std::set<std::string>> companyLinks;
    for (const auto& m : SharedBenchFolder(check, "Companies")->Messages()) {
      const std::string name = m->GetString(kSharedKey);
      const int c = std::stoi(name.substr(7));
      std::istringstream list(m->GetString(kSharedLinks));
      for (std::string entry; std::getline(list, entry, ';');) companyLinks[c].insert(entry);
    }
    long lost = 0, unlinked = 0;
    for (const auto& [key, company] : acknowledged) {
      auto found = contactLinks.find(key);
      if (found == contactLinks.end()) {
        ++lost;
        continue;
      }
      if (found->second != std::string("company") + std::to_string(company) + std::string(";") || !companyLinks[company].count(key)) ++unlinked;
    }
    std::sort(latencies.begin(), latencies.end());
    auto percentile = [&](double p) {
      if (latencies.empty()) return 0.0;
      const auto at = static_cast<std::size_t>(p * static_cast<double>(latencies.size() - 1));
      return latencies[at];
    };
    state.SetIterationTime(kSeconds);
    state.counters["saves"] = static_cast<double>(latencies.size());
    state.counters["saves_per_s"] = static_cast<double>(latencies.size()) / kSeconds;
    state.counters["median_ms"] = percentile(0.5);
    state.counters["p99_ms"] = percentile(0.99);
    state.counters["lost"] = static_cast<double>(lost);
    state.counters["unlinked"] = static_cast<double>(unlinked);
    state.counters["failed_writers"] = failedWriters;
    if (lost != 0 || unlinked != 0 || failedWriters != 0) state.SkipWithError("saves lost or links broken");
  }
}
void BM_SharedFileSaves(benchmark::State& state) { SharedBenchSaves(state, false); }
void BM_ServerStoreSaves(benchmark::State& state) { SharedBenchSaves(state, true); }
BENCHMARK(BM_SharedFileSaves)->Arg(8)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ServerStoreSaves)->Arg(8)->Arg(32)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
