// bench-links: quorvel_host addin_session addin_sync_testsupport platform_outlook platform_forms platform_cdo platform_redemption platform_mapi platform_sqlite platform_ado platform_windows platform_automation
// The database import's two writing steps, through the session of the
// program in this process, on the shipped default folder set (whose
// contact, company and association forms carry the import's key fields).
//
// BM_ImportContacts: a database of 1,000 companies (qvCompanyID,
// CompanyName, City) and 10,000 contacts of 12 columns, one of them the
// link column qvCompanyID, imported as the run hands the tables to the
// steps (each opened by name, filtered to its key), then the link step:
// every contact joined to its company (the set associates contacts with
// companies, so by an association item). The reference, timed in turns in
// the same program: the same 21,000 items made through the client with
// the same fields and user properties (each contact's association item
// with the keys of its two items), and the links among the three (each
// linking the other two), each item saved after its links. Each run has a
// fresh profile of its own. Counters: cpu_ms (one import), client_cpu_ms,
// ratio_vs_client_create (target at most 1.5), contacts, companies,
// associations (made by the import). QUORVEL_BENCH_IMPORT_CONTACTS, when
// set, makes the database smaller for profiling (a tenth as many companies
// as contacts); the recorded figures use the default.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "addin/session/addin_session.h"
#include "addin/session/ol2000_connect.h"
#include "addin/sync/access_import_steps.h"
#include "addin/sync/test_support/import_sample_tables.h"
#include "bench/bench_environment.h"
#include "bench/default_set_fill.h"
#include "bench/program_session.h"
#include "bench/reference_ratio.h"
#include "host/commands.h"
#include "platform/ado/recordset.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace {

[[maybe_unused]] const bool kImportBenchFilesChecked = qv::bench::CheckDefaultSetFiles();

// The contacts of the sample database: the default unless the profiling
// variable asks for fewer (or more).
int ImportBenchContactCount() {
  const char* given = std::getenv("QUORVEL_BENCH_IMPORT_CONTACTS");
  if (given == nullptr || *given == '\0') return 10000;
  const int count = std::atoi(given);
  return count >= 10 ? count : 10000;
}

const int kImportContacts = ImportBenchContactCount();
const int kImportCompanies = kImportContacts / 10;
constexpr const char* kImportAssociations = "Associations Contacts to Companies";

qv::session::AddinSession* ImportBenchProduct(qv::bench::ProgramSession& s) {
  for (const auto& a : s.AddIns()) {
    if (auto* connect = dynamic_cast<qv::session::OL2000Connect*>(a.get())) return connect->Session();
  }
  return nullptr;
}

qv::Variant ImportBenchText(const std::string& text) { return qv::Variant(text); }

// A key: its letter and its number ("C12").
std::string ImportBenchKey(char letter, int number) {
  std::string key(1, letter);
  key += std::to_string(number);
  return key;
}

// The sample database, written once a program into a folder of its own.
struct ImportBenchDatabase {
  ImportBenchDatabase() {
    namespace fs = std::filesystem;
    dir = fs::temp_directory_path() / ("qv-import-bench-" + std::to_string(std::random_device{}()));
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) qv::bench::StopBenchmark("the sample database's folder " + dir.string() + " cannot be made");
    path = (dir / "sample.sqlite").string();
    qv::sync::test::SampleTable companies{"Companies", {{"qvCompanyID"}, {"CompanyName"}, {"City"}}, {}};
    for (int i = 0; i < kImportCompanies; ++i) {
      companies.rows.push_back({ImportBenchText(ImportBenchKey('C', i)), ImportBenchText("Company " + std::to_string(i)),
                                ImportBenchText("Town " + std::to_string(i % 37))});
    }
    qv::sync::test::SampleTable contacts{"Contacts",
                                         {{"qvContactID"},
                                          {"FirstName"},
                                          {"LastName"},
                                          {"FullName"},
                                          {"E-Mail"},
                                          {"Phone"},
                                          {"Fax"},
                                          {"Mobile"},
                                          {"City"},
                                          {"Zip"},
                                          {"JobTitle"},
                                          {"qvCompanyID"}},
                                         {}};
    for (int i = 0; i < kImportContacts; ++i) {
      const std::string n = std::to_string(i);
      contacts.rows.push_back({ImportBenchText(ImportBenchKey('K', i)), ImportBenchText("First" + n), ImportBenchText("Last" + n),
                               ImportBenchText("First" + n + " Last" + n), ImportBenchText("c" + n + "@example.org"),
                               ImportBenchText("555 " + n), ImportBenchText("556 " + n), ImportBenchText("557 " + n),
                               ImportBenchText("Town " + std::to_string(i % 37)), ImportBenchText(std::to_string(1000 + i % 900)),
                               ImportBenchText("Buyer"), ImportBenchText(ImportBenchKey('C', i % kImportCompanies))});
    }
    try {
      qv::sync::test::WriteSampleDatabase(path, {companies, contacts});
    } catch (const std::exception& e) {
      qv::bench::StopBenchmark("the sample database " + path + " cannot be written: " + e.what());
    }
  }
  ~ImportBenchDatabase() {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  std::filesystem::path dir;
  std::string path;
};

// The program on a fresh profile of the default set (one of its own for
// each run).
struct ImportBenchRun {
  explicit ImportBenchRun(const std::string& name)
      : session((qv::host::RegisterComponents(), qv::bench::MadeBenchProfile(name, nullptr).profile)) {
    product = ImportBenchProduct(session);
    if (!product) return;
    clientObject = qv::GetMember(session.App(), "ClientObject");
  }
  qv::Variant Folder(const std::string& alias) {
    return qv::CallMember(clientObject, "GetFolderByAlias", {qv::Variant(alias)});
  }
  long Count(const std::string& alias) { return qv::GetMember(qv::GetMember(Folder(alias), "Items"), "Count").ToLong(); }

  qv::bench::ProgramSession session;
  qv::session::AddinSession* product = nullptr;
  qv::Variant clientObject;
};

// One import of the two tables and its link step, as the run hands them.
qv::sync::ImportStepEnd ImportBenchImport(ImportBenchRun& run, const std::string& path) {
  qv::sync::test::SampleDatabase database(path);
  struct Quiet : qv::sync::ImportProgress {
    void SetStatus(const std::string&) override {}
    void SetProgress(long, long) override {}
    void DoEvents() override {}
    bool CancelRequested() override { return false; }
    std::int32_t ShowMessage(const std::string&, std::int32_t) override { return 1; }
  } progress;
  std::vector<qv::sync::ImportTable> tables;
  for (const auto& [table, key] : {std::pair<const char*, const char*>{"Companies", "qvCompanyID"},
                                   std::pair<const char*, const char*>{"Contacts", "qvContactID"}}) {
    const qv::Variant cls = qv::CallMember(run.clientObject, "GetFolderClassByAlias", {qv::Variant(std::string(table))});
    qv::LetMember(cls, "ConnectKeyField", qv::Variant(std::string(key)));
    tables.push_back({table, table, cls, run.Folder(table), key, database.Columns(table)});
  }
  const std::vector<qv::sync::ImportLink> links{{"Contacts", "qvCompanyID", "Companies"}};
  qv::sync::ImportRun importRun{database, progress, false, tables, links, {}, {}};
  for (const qv::sync::ImportTable& table : tables) {
    std::shared_ptr<qv::ado::Recordset> rows = database.OpenTable(table.table);
    rows->SetFilter(qv::Variant("[" + table.keyField + "] <> Null"));
    const qv::sync::ImportStepEnd end = run.product->ImportRecords().ImportRows(table, *rows, importRun);
    if (end != qv::sync::ImportStepEnd::Done) return end;
  }
  return run.product->ImportLinks().CreateLinks(importRun);
}

qv::Variant ImportBenchUser(const qv::Variant& item, const std::string& name, const std::string& value) {
  const qv::Variant property =
      qv::CallMember(qv::GetMember(item, "UserProperties"), "Add", {qv::Variant(name), qv::Variant::Long(1)});
  qv::LetMember(property, "Value", qv::Variant(value));
  return property;
}

// The same items made through the client: the companies, then each contact
// with its association item and the links of both.
void ImportBenchClientCreate(ImportBenchRun& run) {
  const qv::Variant companyItems = qv::GetMember(run.Folder("Companies"), "Items");
  std::vector<qv::Variant> companies;
  for (int i = 0; i < kImportCompanies; ++i) {
    const qv::Variant item = qv::CallMember(companyItems, "Add");
    qv::LetMember(item, "CompanyName", qv::Variant("Company " + std::to_string(i)));
    qv::LetMember(item, "BusinessAddressCity", qv::Variant("Town " + std::to_string(i % 37)));
    ImportBenchUser(item, "qvCompanyID", ImportBenchKey('C', i));
    qv::CallMember(item, "Save");
    companies.push_back(item);
  }
  const qv::Variant contactItems = qv::GetMember(run.Folder("Contacts"), "Items");
  const qv::Variant associationItems = qv::GetMember(run.Folder(kImportAssociations), "Items");
  for (int i = 0; i < kImportContacts; ++i) {
    const std::string n = std::to_string(i);
    const qv::Variant& company = companies[static_cast<std::size_t>(i % kImportCompanies)];
    const qv::Variant item = qv::CallMember(contactItems, "Add");
    qv::LetMember(item, "FirstName", qv::Variant("First" + n));
    qv::LetMember(item, "LastName", qv::Variant("Last" + n));
    qv::LetMember(item, "FullName", qv::Variant("First" + n + " Last" + n));
    qv::LetMember(item, "Email1Address", qv::Variant("c" + n + "@example.org"));
    qv::LetMember(item, "BusinessTelephoneNumber", qv::Variant("555 " + n));
    qv::LetMember(item, "BusinessFaxNumber", qv::Variant("556 " + n));
    qv::LetMember(item, "MobileTelephoneNumber", qv::Variant("557 " + n));
    qv::LetMember(item, "BusinessAddressCity", qv::Variant("Town " + std::to_string(i % 37)));
    qv::LetMember(item, "BusinessAddressPostalCode", qv::Variant(std::to_string(1000 + i % 900)));
    qv::LetMember(item, "JobTitle", qv::Variant(std::string("Buyer")));
    ImportBenchUser(item, "qvContactID", ImportBenchKey('K', i));
    ImportBenchUser(item, "qvCompanyID", ImportBenchKey('C', i % kImportCompanies));
    qv::CallMember(item, "Save");
    const qv::Variant association = qv::CallMember(associationItems, "Add");
    std::string title = "First";
    title += n;
    title += " Last";
    title += n;
    title += " - Company ";
    title += std::to_string(i % kImportCompanies);
    qv::LetMember(association, "FullName", qv::Variant(title));
    ImportBenchUser(association, "qvContactID", ImportBenchKey('K', i));
    ImportBenchUser(association, "qvCompanyID", ImportBenchKey('C', i % kImportCompanies));
    ImportBenchUser(association, "qvAssociatingEntryID", qv::GetMember(item, "EntryID").Text());
    ImportBenchUser(association, "qvAssociatedEntryID", qv::GetMember(company, "EntryID").Text());
    qv::CallMember(qv::GetMember(association, "Links"), "Add", {item});
    qv::CallMember(qv::GetMember(association, "Links"), "Add", {company});
    qv::CallMember(association, "Save");
    // Each of the two items links the other and the association item.
    for (const auto& [from, to] : {std::pair<const qv::Variant*, const qv::Variant*>{&item, &company},
                                   std::pair<const qv::Variant*, const qv::Variant*>{&company, &item}}) {
      qv::CallMember(qv::GetMember(*from, "Links"), "Add", {*to});
      qv::CallMember(qv::GetMember(*from, "Links"), "Add", {association});
      qv::CallMember(*from, "Save");
    }
  }
}

void BM_ImportContacts(benchmark::State& state) {
  static ImportBenchDatabase database;
  long contacts = 0;
  long companies = 0;
  long associations = 0;
  int round = 0;
  // Each run on a fresh set: the import, then the client's making.
  auto import = [&] {
    ImportBenchRun run("import-" + std::to_string(round));
    if (!run.product) qv::bench::StopBenchmark("the product's session did not start");
    const double a = qv::bench::ThreadCpuSeconds();
    const qv::sync::ImportStepEnd end = ImportBenchImport(run, database.path);
    const double b = qv::bench::ThreadCpuSeconds();
    if (end != qv::sync::ImportStepEnd::Done) qv::bench::StopBenchmark("the import did not run to its end");
    contacts = run.Count("Contacts");
    companies = run.Count("Companies");
    associations = run.Count(kImportAssociations);
    return b - a;
  };
  auto client = [&] {
    ImportBenchRun run("client-" + std::to_string(round));
    if (!run.product) qv::bench::StopBenchmark("the product's session did not start");
    const double a = qv::bench::ThreadCpuSeconds();
    ImportBenchClientCreate(run);
    return qv::bench::ThreadCpuSeconds() - a;
  };
  double best = 1e9;
  double bestClient = 1e9;
  for (auto _ : state) {
    best = std::min(best, import());
    bestClient = std::min(bestClient, client());
    ++round;
  }
  state.counters["contacts"] = static_cast<double>(contacts);
  state.counters["companies"] = static_cast<double>(companies);
  state.counters["associations"] = static_cast<double>(associations);
  state.counters["cpu_ms"] = best * 1000;
  state.counters["client_cpu_ms"] = bestClient * 1000;
  state.counters["ratio_vs_client_create"] = bestClient > 0 ? best / bestClient : 0;
}
BENCHMARK(BM_ImportContacts)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace
