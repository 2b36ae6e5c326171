// bench-links: quorvel_host addin_session platform_outlook platform_forms platform_cdo platform_redemption platform_mapi platform_sqlite platform_windows platform_automation
// An item's history (ClientObject.GetItemHistory), through the session of
// the program in this process, on the shipped default folder set: a contact
// with 200 linked activities (50 each of Journals, E-Mail, Tasks and
// Appointments), each of those folders holding 100,000 items, called as a
// form's script calls it (by name, the default folder list).
//
// BM_ItemHistory: one call; the goal is at most 50 ms. Counters: cpu_ms
// (the best of three calls' thread CPU time), rows (must be 200),
// items_per_folder, columns.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/default_set_fill.h"
#include "bench/program_session.h"
#include "bench/reference_ratio.h"
#include "host/commands.h"
#include "platform/ado/fields.h"
#include "platform/ado/recordset.h"
#include "platform/automation/object.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/guid.h"
#include "platform/mapi/message.h"
#include "platform/mapi/store.h"
#include "platform/sqlite/transaction.h"

namespace {

[[maybe_unused]] const bool kHistoryBenchFilesChecked = qv::bench::CheckDefaultSetFiles();

constexpr int kHistoryFolderItems = 100000;
constexpr int kHistoryLinked = 200;
constexpr const char* kHistoryContactName = "History Contact";

struct HistoryFolderFill {
  const char* path;
  const char* messageClass;
};
constexpr HistoryFolderFill kHistoryFolders[] = {
    {"Journals", "IPM.Activity.QVJournal"},
    {"E-Mail", "IPM.Note"},
    {"Tasks", "IPM.Task.QVTask"},
    {"Appointments", "IPM.Appointment.QVAppointment"},
};

// The four activity folders filled, and a thousand contacts.
void HistoryBenchFill(const qv::mapi::FolderPtr& root) {
  for (const HistoryFolderFill& fill : kHistoryFolders) {
    qv::mapi::FolderPtr folder = qv::bench::DefaultSetFolder(root, fill.path);
    for (int done = 0; done < kHistoryFolderItems;) {
      qv::sql::Transaction batch(folder->GetStore()->Db());
      for (int i = 0; i < 5000 && done < kHistoryFolderItems; ++i, ++done) {
        auto m = folder->CreateMessage();
        m->Set(qv::mapi::tags::PR_MESSAGE_CLASS, qv::mapi::PropValue::String(fill.messageClass));
        m->Set(qv::mapi::tags::PR_SUBJECT, qv::mapi::PropValue::String(std::string(fill.path) + " " +
                                                                        std::to_string(done)));
        m->Set(qv::mapi::tags::PR_BODY, qv::mapi::PropValue::String("The notes of item " + std::to_string(done)));
        m->SaveChanges();
      }
      batch.Commit();
    }
  }
}

// Before the timing, in a session of its own: the contact made through the
// client, its search key read; then 50 items of each activity folder, spread
// over it, carry that key in their link lists.
std::string HistoryBenchPrepare(const std::filesystem::path& profileDir) {
  std::string key;
  {
    qv::bench::ProgramSession s(profileDir);
    const qv::Variant items =
        qv::GetMember(s.ClientFolder(qv::bench::DefaultSetFolder(s.Root(profileDir), "Contacts")), "Items");
    // A profile kept from an earlier run has its contact already.
    qv::Variant contact =
        qv::CallMember(items, "Find", {qv::Variant("[FullName] = '" + std::string(kHistoryContactName) + "'")});
    if (!contact.HoldsObject()) {
      contact = qv::CallMember(items, "Add");
      qv::LetMember(contact, "FullName", qv::Variant(std::string(kHistoryContactName)));
      qv::CallMember(contact, "Save");
    }
    key = qv::CallMember(qv::GetMember(s.App(), "ClientObject"), "GetSearchKey", {contact}).ToString();
  }
  if (key.empty()) return key;
  auto profile = qv::bench::OpenBenchProfile(profileDir);
  const std::string rootId = qv::win::Settings(profileDir).GetSetting("Quorvel", "Startup", "RootFolder", "");
  for (const auto& store : profile->Stores()) {
    if (store->Kind() != qv::mapi::StoreKind::Public) continue;
    const qv::mapi::FolderPtr root = store->OpenFolder(qv::mapi::FromHexId(rootId));
    for (const HistoryFolderFill& fill : kHistoryFolders) {
      qv::mapi::FolderPtr folder = qv::bench::DefaultSetFolder(root, fill.path);
      const auto messages = folder->Messages();
      const std::size_t each = kHistoryLinked / std::size(kHistoryFolders);
      qv::sql::Transaction batch(folder->GetStore()->Db());
      for (std::size_t i = 0; i < each; ++i) {
        const auto& m = messages.at(i * (messages.size() / each));
        const qv::mapi::PropTag tag = m->NamedTag(
            qv::mapi::NamedProp::Name(qv::mapi::psets::PS_PUBLIC_STRINGS, "qvLinks"), qv::mapi::PT_STRING8, true);
        m->Set(tag, qv::mapi::PropValue::String(key + ";"));
        m->SaveChanges();
      }
      batch.Commit();
    }
  }
  return key;
}

void BM_ItemHistory(benchmark::State& state) {
  qv::host::RegisterComponents();
  const std::filesystem::path profileDir = qv::bench::MadeBenchProfile("item-history", HistoryBenchFill).profile;
  static const std::string key = HistoryBenchPrepare(profileDir);
  if (key.empty()) {
    state.SkipWithError("the contact's search key could not be read");
    return;
  }
  qv::bench::ProgramSession s(profileDir);
  const qv::Variant client = qv::GetMember(s.App(), "ClientObject");
  const qv::Variant contacts =
      qv::GetMember(s.ClientFolder(qv::bench::DefaultSetFolder(s.Root(profileDir), "Contacts")), "Items");
  const qv::Variant contact = qv::CallMember(
      contacts, "Find", {qv::Variant("[FullName] = '" + std::string(kHistoryContactName) + "'")});
  if (!contact.HoldsObject()) {
    state.SkipWithError("the contact is not in the set's Contacts");
    return;
  }
  long rows = 0;
  long columns = 0;
  auto history = [&] {
    const qv::Variant rs = qv::CallMember(client, "GetItemHistory", {contact});
    auto typed = rs.HoldsObject() ? std::dynamic_pointer_cast<qv::ado::Recordset>(rs.AsObject()) : nullptr;
    rows = typed ? typed->RecordCount() : 0;
    columns = typed ? typed->Fields().Count() : 0;
  };
  history();
  if (rows != kHistoryLinked) {
    state.SkipWithError(("the history holds " + std::to_string(rows) + " rows, not " +
                         std::to_string(kHistoryLinked))
                            .c_str());
    return;
  }
  for (auto _ : state) history();
  double best = 1e9;
  for (int round = 0; round < 3; ++round) {
    const double a = qv::bench::ThreadCpuSeconds();
    history();
    best = std::min(best, qv::bench::ThreadCpuSeconds() - a);
  }
  state.counters["cpu_ms"] = best * 1000;
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["columns"] = static_cast<double>(columns);
  state.counters["items_per_folder"] = kHistoryFolderItems;
}
BENCHMARK(BM_ItemHistory)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
