// bench-links: quorvel_host addin_session platform_outlook platform_forms platform_cdo platform_redemption platform_mapi platform_sqlite platform_windows platform_automation
// A person's click on "Relate&d Items" / Journals (Tag "Related Journals")
// of a contact's links bar, through the whole road of the product in this
// process: the contact is linked to 5 companies, and the Journals folder of
// the shipped default folder set holds 100,000 journal entries, 50 of which
// name one of those companies in their link list (10 each). The button's
// wrapper runs the first stage, the general dispatcher runs its chain down
// to the related list, which searches the journals linked to each company
// and fills the window's "Related" list. Timed from the click until the
// list is filled (the messages the click left pumped).
// Counters: cpu_ms (the thread's CPU time of one click), listed (entries of
// the list after a click: 50 when the road works), journals, and
// ratio_vs_sqlite: the click's CPU time over the same search made directly
// with SQLite over the same rows in the same program - the journals whose
// link list holds one of the 5 keys, found through the store's own index of
// list entries, and each one's name read (reference_ratio.h: best batches,
// taken in turns). Target: at most 2. The store keeps the messages it
// reads while it is unchanged, so the clicks above read none of the matches'
// rows again; cold_cpu_ms and cold_ratio_vs_sqlite are the same click right
// after another connection to the store committed a change (another
// program saving a journal), when nothing kept stands: the best of batches
// of such clicks, only the clicks timed, over the SQL search's best batch.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "bench/contact_round_fixture.h"
#include "bench/default_set_fill.h"
#include "bench/reference_ratio.h"
#include "host/commands.h"
#include "platform/automation/vbruntime.h"
#include "platform/mapi/entryid.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/guid.h"
#include "platform/mapi/message.h"
#include "platform/mapi/proptags.h"
#include "platform/mapi/store.h"
#include "platform/office/combobox.h"
#include "platform/office/commandbars.h"
#include "platform/office/window.h"
#include "platform/outlook/inspector.h"
#include "platform/outlook/item.h"
#include "platform/sqlite/statement.h"
#include "platform/sqlite/transaction.h"

namespace {

[[maybe_unused]] const bool kRelatedFilesChecked = qv::bench::CheckDefaultSetFiles();

constexpr int kRelatedJournals = 100000;
constexpr int kRelatedCompanies = 5;
constexpr int kRelatedLinkedJournals = 50;
// What the store's index of list entries keys an entry under (a type no
// property has; platform/mapi/store.h).
constexpr std::uint16_t kRelatedListEntryType = 0x0E1E;

// The set filled as the other benchmarks fill it, its Journals folder then
// topped up to 100,000 entries.
void RelatedFill(const qv::mapi::FolderPtr& root) {
  qv::bench::FillDefaultSet(root, 10000, true);
  const qv::mapi::FolderPtr journals = qv::bench::DefaultSetFolder(root, "Journals");
  int count = static_cast<int>(journals->Messages().size());
  constexpr int kBatch = 1000;
  while (count < kRelatedJournals) {
    qv::sql::Transaction batch(journals->GetStore()->Db());
    for (int i = 0; i < kBatch && count < kRelatedJournals; ++i, ++count) {
      auto m = journals->CreateMessage();
      const std::string name = "Journal " + std::to_string(count);
      m->Set(qv::mapi::tags::PR_MESSAGE_CLASS, qv::mapi::PropValue::String("IPM.Activity.QVJournal"));
      m->Set(qv::mapi::tags::PR_SUBJECT, qv::mapi::PropValue::String(name));
      m->Set(qv::mapi::tags::PR_BODY, qv::mapi::PropValue::String("The notes of " + name));
      m->SaveChanges();
    }
    batch.Commit();
  }
}

struct RelatedPrepared {
  std::string contactId;
  std::vector<std::string> companyKeys;
};

// In a session of its own: 5 companies and the contact linked to them
// through ClientObject.AddLink and the client's own links; then 50
// journals, every 2,000th, given one company's key in their link list.
RelatedPrepared RelatedPrepare(const std::filesystem::path& profileDir) {
  RelatedPrepared prepared;
  {
    qv::bench::RoundSession s(profileDir);
    const qv::mapi::FolderPtr root = s.Root(profileDir);
    const qv::Variant client = qv::GetMember(s.App(), "ClientObject");
    const qv::Variant companies =
        qv::GetMember(s.ClientFolder(qv::bench::DefaultSetFolder(root, "Companies")), "Items");
    const qv::Variant contacts = qv::GetMember(s.ClientFolder(qv::bench::DefaultSetFolder(root, "Contacts")), "Items");
    const qv::Variant contact = qv::CallMember(contacts, "Add");
    qv::LetMember(contact, "FullName", qv::Variant(std::string("Related Contact")));
    qv::CallMember(contact, "Save");
    for (int i = 0; i < kRelatedCompanies; ++i) {
      const qv::Variant company = qv::CallMember(companies, "Add");
      qv::LetMember(company, "CompanyName", qv::Variant("Related Company " + std::to_string(i)));
      qv::CallMember(company, "Save");
      prepared.companyKeys.push_back(qv::CallMember(client, "GetSearchKey", {company}).ToString());
      qv::CallMember(client, "AddLink", {contact, company});
      qv::CallMember(qv::GetMember(contact, "Links"), "Add", {company});
    }
    qv::CallMember(contact, "Save");
    prepared.contactId = qv::GetMember(contact, "EntryID").ToString();
  }
  auto profile = qv::bench::OpenBenchProfile(profileDir);
  const std::string rootId = qv::win::Settings(profileDir).GetSetting("Quorvel", "Startup", "RootFolder", "");
  for (const auto& store : profile->Stores()) {
    if (store->Kind() != qv::mapi::StoreKind::Public) continue;
    const qv::mapi::FolderPtr journals =
        qv::bench::DefaultSetFolder(store->OpenFolder(qv::mapi::FromHexId(rootId)), "Journals");
    const auto messages = journals->Messages();
    const std::size_t step = messages.size() / kRelatedLinkedJournals;
    qv::sql::Transaction batch(store->Db());
    for (int i = 0; i < kRelatedLinkedJournals; ++i) {
      const auto& m = messages.at(static_cast<std::size_t>(i) * step);
      const qv::mapi::PropTag tag = m->NamedTag(
          qv::mapi::NamedProp::Name(qv::mapi::psets::PS_PUBLIC_STRINGS, "qvLinks"), qv::mapi::PT_STRING8, true);
      const std::string& key = prepared.companyKeys[static_cast<std::size_t>(i % kRelatedCompanies)];
      m->Set(tag, qv::mapi::PropValue::String(key + ";"));
      m->SaveChanges();
    }
    batch.Commit();
  }
  return prepared;
}

// The same search in SQL alone, over the store's own rows: the journals
// whose link list holds one of the keys (the index of list entries), and
// each one's subject read, as the list shows it.
std::size_t RelatedSqlSearch(const qv::mapi::FolderPtr& journals, qv::mapi::PropTag listTag,
                             const std::vector<std::string>& keys) {
  qv::sql::Stmt st(journals->GetStore()->Db(),
                   "SELECT DISTINCT k.obj, p.value FROM keys k JOIN props p ON p.obj = k.obj AND p.tag = ?"
                   " WHERE k.folder = ? AND k.tag = ? AND k.key IN (?, ?, ?, ?, ?) ORDER BY p.value");
  st.Bind(1, std::int64_t{qv::mapi::tags::PR_SUBJECT})
      .Bind(2, std::int64_t{journals->Id()})
      .Bind(3, std::int64_t{listTag});
  std::vector<std::string> folded;
  for (const auto& key : keys) folded.push_back(qv::vb::LCase(key));
  for (int i = 0; i < kRelatedCompanies; ++i) st.Bind(4 + i, std::string_view(folded[static_cast<std::size_t>(i)]));
  std::size_t n = 0, bytes = 0;
  while (st.Step()) {
    ++n;
    if (st.Kind(1) == qv::sql::ColumnKind::Text) bytes += st.Text(1).size();
    if (st.Kind(1) == qv::sql::ColumnKind::Blob) bytes += st.BlobString(1).size();
  }
  benchmark::DoNotOptimize(bytes);
  return n;
}

void BM_RelatedJournals(benchmark::State& state) {
  qv::host::RegisterComponents();
  qv::bench::BenchProfile& p = qv::bench::MadeBenchProfile("related-items", RelatedFill);
  static std::unique_ptr<RelatedPrepared> prepared;
  if (!prepared) prepared = std::make_unique<RelatedPrepared>(RelatedPrepare(p.profile));
  qv::bench::RoundSession s(p.profile);
  const qv::mapi::FolderPtr root = s.Root(p.profile);
  const qv::mapi::FolderPtr journals = qv::bench::DefaultSetFolder(root, "Journals");
  const qv::Variant storeId(qv::mapi::ToHex(root->GetStore()->EntryId()));
  qv::outlook::ItemPtr contact = qv::outlook::AsItem(
      qv::CallMember(s.NameSpace(), "GetItemFromID", {qv::Variant(prepared->contactId), storeId}));
  if (!contact) {
    state.SkipWithError("the contact cannot be opened");
    return;
  }
  s.Explorer().ActivateWindow();
  auto window = contact->Display();
  s.Loop().DoEvents();
  if (!window || !window->Bars()) {
    state.SkipWithError("the contact's window did not open");
    return;
  }
  const auto related = window->Bars()->FindClickable("Related Journals");
  const auto list = window->Bars()->FindChoosable("Related");
  if (!related || !list) {
    state.SkipWithError("the contact's window has no related list");
    return;
  }
  auto clickOnce = [&] {
    window->ActivateWindow();
    related->UserClick();
    s.Loop().DoEvents();
  };
  clickOnce();
  if (list->Entries().size() != static_cast<std::size_t>(kRelatedLinkedJournals)) {
    state.SkipWithError(("the list holds " + std::to_string(list->Entries().size()) + " entries").c_str());
    return;
  }
  double cpu = 0;
  for (auto _ : state) {
    const double start = qv::bench::ThreadCpuSeconds();
    clickOnce();
    cpu += qv::bench::ThreadCpuSeconds() - start;
  }
  const double clicks = std::max<double>(1, static_cast<double>(state.iterations()));
  state.counters["cpu_ms"] = cpu / clicks * 1e3;
  state.counters["listed"] = static_cast<double>(list->Entries().size());
  state.counters["journals"] = kRelatedJournals;

  const qv::mapi::PropTag links = journals->GetStore()->TagFromName(
      qv::mapi::NamedProp::Name(qv::mapi::psets::PS_PUBLIC_STRINGS, "qvLinks"), qv::mapi::PT_STRING8, false);
  const qv::mapi::PropTag listTag = qv::mapi::MakeTag(qv::mapi::IdOf(links), kRelatedListEntryType);
  std::size_t sqlFound = 0;
  const double ratio = qv::bench::RatioOfBest(clickOnce, [&] { sqlFound = RelatedSqlSearch(journals, listTag, prepared->companyKeys); });
  if (sqlFound != static_cast<std::size_t>(kRelatedLinkedJournals)) {
    state.SkipWithError(("the SQL search found " + std::to_string(sqlFound)).c_str());
  }
  state.counters["ratio_vs_sqlite"] = ratio;

  // Another connection saves a journal no link names before each timed click.
  const qv::mapi::StorePtr theirs = qv::mapi::Store::Open(journals->GetStore()->Path());
  const qv::mapi::MessagePtr touched = theirs->MessageById(journals->ContentIds().at(1));
  int edits = 0;
  double coldBest = std::numeric_limits<double>::max();
  constexpr int kColdRounds = 5;
  constexpr int kColdClicks = 10;
  for (int round = 0; round < kColdRounds; ++round) {
    double took = 0;
    for (int i = 0; i < kColdClicks; ++i) {
      touched->Set(qv::mapi::tags::PR_SUBJECT, qv::mapi::PropValue::String("Touched " + std::to_string(++edits)));
      touched->SaveChanges();
      const double start = qv::bench::ThreadCpuSeconds();
      clickOnce();
      took += qv::bench::ThreadCpuSeconds() - start;
    }
    coldBest = std::min(coldBest, took / kColdClicks);
  }
  auto sqlSearch = [&] { sqlFound = RelatedSqlSearch(journals, listTag, prepared->companyKeys); };
  const std::int64_t sqlCalls = qv::bench::CallsPerBatch(sqlSearch, 0.01);
  double sqlBest = std::numeric_limits<double>::max();
  for (int round = 0; round < kColdRounds; ++round) {
    sqlBest = std::min(sqlBest, qv::bench::SecondsOfCalls(sqlSearch, sqlCalls) / static_cast<double>(sqlCalls));
  }
  if (list->Entries().size() != static_cast<std::size_t>(kRelatedLinkedJournals)) {
    state.SkipWithError("after another connection's commit the list changed");
  }
  state.counters["cold_cpu_ms"] = coldBest * 1e3;
  state.counters["cold_ratio_vs_sqlite"] = sqlBest > 0 ? coldBest / sqlBest : 0;
  window->Close(qv::outlook::olDiscard);
  s.Loop().DoEvents();
}
BENCHMARK(BM_RelatedJournals)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

}  // namespace
