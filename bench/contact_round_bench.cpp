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
// round) and ratio_vs_1k (that CPU time over the one of the 1,000-item run
// in the same program: how the round grows with the store; CPU time, as the
// machine may be shared).
// BM_CreateContact: a new contact made through its form, as a person makes
// one: Items.Add in Contacts, its window shown (the form fills its lists
// and view controls), its name typed, saved and the window closed.
#include <benchmark/benchmark.h>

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
#include "bench/reference_ratio.h"
#include "host/commands.h"
#include "host/session_program_folder.h"
#include "platform/automation/object.h"
#include "platform/cdo/cdo.h"
#include "platform/forms/console_box_presenter.h"
#include "platform/forms/console_presenter.h"
#include "platform/forms/presenter.h"
#include "platform/mapi/addressbook.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/store.h"
#include "platform/outlook/addins.h"
#include "platform/outlook/application.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/explorer.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/folder_tree_file.h"
#include "platform/outlook/inspector.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session.h"
#include "platform/outlook/view_control.h"
#include "platform/redemption/redemption.h"
#include "platform/sqlite/transaction.h"
#include "platform/windows/event_loop.h"
#include "platform/windows/environment.h"
#include "platform/windows/presenter.h"
#include "platform/windows/service.h"
#include "platform/windows/settings.h"
#include "testing/source_tree.h"

namespace {

// Before any benchmark runs, or any output is printed.
[[maybe_unused]] const bool kContactRoundFilesChecked = qv::bench::CheckDefaultSetFiles();

namespace fs = std::filesystem;

constexpr int kContactRoundLinks = 20;
constexpr const char* kContactRoundName = "Round Contact";

std::string ContactRoundUser() {
  const char* user = std::getenv("USER");
  return user && *user ? user : "user";
}

// A set-up profile: the folder set in the public folders, filled, and the
// settings a finished first start leaves. Made in a temporary folder, or
// kept in "$QUORVEL_BENCH_PROFILES/contact-round" for the next run.
struct ContactRoundProfile {
  fs::path dir;
  fs::path profile;
  bool kept = false;
  ~ContactRoundProfile() {
    std::error_code ignored;
    if (!kept) fs::remove_all(dir, ignored);
  }
};
constexpr const char* kContactRoundMadeMark = "made";

std::shared_ptr<qv::mapi::Profile> ContactRoundOpenProfile(const fs::path& profile) {
  qv::mapi::StoreOptions mailbox;
  const std::string alias = ContactRoundUser();
  mailbox.ownerName = alias;
  mailbox.userName = alias;
  mailbox.alias = alias;
  auto opened = qv::mapi::Profile::OpenDirectory(profile.string(), mailbox, true);
  opened->SetCurrentUser(qv::mapi::AddressEntry::Exchange(alias, alias, alias + "@localhost"));
  return opened;
}

ContactRoundProfile& ContactRoundMadeProfile(int items) {
  static std::map<int, std::unique_ptr<ContactRoundProfile>> profiles;
  auto& made = profiles[items];
  if (made) return *made;
  made = std::make_unique<ContactRoundProfile>();
  const char* keptIn = std::getenv("QUORVEL_BENCH_PROFILES");
  made->kept = keptIn && *keptIn;
  const std::string name = "contact-round-" + std::to_string(items);
  made->dir = made->kept ? fs::path(keptIn) / name
                         : fs::temp_directory_path() / ("qv-bench-" + name + "-" + std::to_string(std::random_device{}()));
  made->profile = made->dir / "profile";
  if (made->kept && fs::exists(made->dir / kContactRoundMadeMark)) return *made;
  std::error_code ignored;
  fs::remove_all(made->dir, ignored);
  fs::create_directories(made->profile);

  auto profile = ContactRoundOpenProfile(made->profile);
  const qv::mapi::FolderPtr root = qv::bench::MakeDefaultSet(profile);
  qv::bench::FillDefaultSet(root, items, true);
  qv::win::Settings settings(made->profile);
  qv::bench::SaveStartupRoot(settings, root);
  if (made->kept) std::ofstream(made->dir / kContactRoundMadeMark) << items << "\n";
  return *made;
}

// The program's session on the profile, as `quorvel --profile DIR` runs
// it: the mail client started, the registered add-ins connected and
// started; shut down again when it goes.
class ContactRoundSession {
 public:
  explicit ContactRoundSession(const fs::path& profileDir)
      : settings_(profileDir), installSettings_(settings_), installLoop_(loop_) {
    profile_ = ContactRoundOpenProfile(profileDir);
    std::weak_ptr<qv::mapi::Profile> running = profile_;
    qv::cdo::RegisterProgIds(qv::cdo::ProfileProvider([running] { return running.lock(); }));
    qv::redemption::RegisterProgIds(qv::redemption::ProfileProvider([running] { return running.lock(); }));
    const fs::path programFolder = qv::host::ProgramFolderOf(profileDir);
    qv::host::PrepareProgramFolder(programFolder, qv::bench::RequireSourceFile("data/folder-set/default-folder-set.xml"),
                                   "11.0");
    qv::win::SetProgramFolder(programFolder);

    qv::outlook::SessionOptions options;
    options.version = "11.0";
    session_ = qv::outlook::Session::Create(profile_, options);
    qv::outlook::RegisterViewControlKind(session_);
    explorer_ = session_->ExplorerList()->Add(qv::outlook::DefaultFolder(*session_, qv::outlook::olFolderInbox));
    explorer_->Display();
    auto app = session_->App();
    for (const auto& r : qv::outlook::RegisteredAddIns()) {
      if ((r.loadBehavior & 1) == 0 || !r.factory) continue;
      auto addIn = r.factory();
      if (!addIn) continue;
      qv::Variant custom;
      addIn->OnConnection(qv::Variant(app), qv::outlook::kConnectStartup, qv::Variant::Nothing(), custom);
      addIns_.push_back(std::move(addIn));
    }
    app->Events().Raise("Startup");
    for (auto& a : addIns_) {
      qv::Variant custom;
      a->OnStartupComplete(custom);
    }
    app->Events().Raise("MAPILogonComplete");
    loop_.DoEvents();
  }
  ~ContactRoundSession() {
    session_->Quit();
    for (auto& a : addIns_) {
      qv::Variant custom;
      a->OnDisconnection(qv::outlook::kDisconnectHostShutdown, custom);
    }
    addIns_.clear();
  }

  qv::outlook::Session& Client() { return *session_; }
  qv::outlook::Explorer& Explorer() { return *explorer_; }
  qv::win::EventLoop& Loop() { return loop_; }
  qv::Variant App() { return qv::Variant(std::static_pointer_cast<qv::Object>(session_->App())); }

 private:
  qv::win::Settings settings_;
  qv::win::ScopedCurrent<qv::win::Settings> installSettings_;
  qv::win::EventLoop loop_;
  qv::win::ScopedCurrent<qv::win::EventLoop> installLoop_;
  // Boxes and forms would wait for an answer that never comes: the input is
  // empty, so each takes its default.
  std::istringstream in_;
  std::ostringstream out_;
  qv::forms::ConsolePresenter presenter_{in_, out_, true};
  qv::win::ScopedPresenter installPresenter_{presenter_};
  qv::forms::ConsoleFormPresenter formPresenter_{in_, out_};
  qv::forms::ScopedFormPresenter installForms_{formPresenter_};
  std::shared_ptr<qv::mapi::Profile> profile_;
  std::shared_ptr<qv::outlook::Session> session_;
  std::shared_ptr<qv::outlook::Explorer> explorer_;
  std::vector<std::unique_ptr<qv::outlook::AddIn>> addIns_;
};

qv::Variant ContactRoundNameSpace(ContactRoundSession& s) {
  return qv::CallMember(s.App(), "GetNamespace", {qv::Variant(std::string("MAPI"))});
}

qv::Variant ContactRoundClientFolder(ContactRoundSession& s, const qv::mapi::FolderPtr& folder) {
  return qv::CallMember(ContactRoundNameSpace(s), "GetFolderFromID",
                        {qv::Variant(qv::mapi::ToHex(folder->EntryId())),
                         qv::Variant(qv::mapi::ToHex(folder->GetStore()->EntryId()))});
}

qv::mapi::FolderPtr ContactRoundRoot(ContactRoundSession& s, const fs::path& profileDir) {
  const std::string rootId = qv::win::Settings(profileDir).GetSetting("Quorvel", "Startup", "RootFolder", "");
  for (const auto& store : s.Client().Profile().Stores()) {
    if (store->Kind() != qv::mapi::StoreKind::Public) continue;
    return store->OpenFolder(qv::mapi::FromHexId(rootId));
  }
  throw std::runtime_error("the profile has no public store");
}

// Before the timing, in a session of its own: the parameter items are made
// by the first start; "Log Field Changes" is switched on afterwards, as an
// administrator does, so that the timed session loads it. The contact is
// made and linked to 20 contacts of the folder through ClientObject.AddLink.
std::string ContactRoundPrepare(const fs::path& profileDir) {
  std::string entryId;
  {
    ContactRoundSession s(profileDir);
    qv::mapi::FolderPtr root = ContactRoundRoot(s, profileDir);
    qv::Variant contacts = ContactRoundClientFolder(s, qv::bench::DefaultSetFolder(root, "Contacts"));
    qv::Variant items = qv::GetMember(contacts, "Items");
    qv::Variant contact = qv::CallMember(items, "Add", {qv::Variant(std::string("IPM.Contact"))});
    qv::LetMember(contact, "FullName", qv::Variant(std::string(kContactRoundName)));
    qv::CallMember(contact, "Save");
    qv::Variant client = qv::GetMember(s.App(), "ClientObject");
    for (int i = 1; i <= kContactRoundLinks; ++i) {
      qv::Variant other = qv::CallMember(items, "Item", {qv::Variant(static_cast<std::int32_t>(i))});
      qv::CallMember(client, "AddLink", {contact, other});
    }
    qv::CallMember(contact, "Save");
    entryId = qv::GetMember(contact, "EntryID").ToString();
  }
  auto profile = ContactRoundOpenProfile(profileDir);
  qv::win::Settings settings(profileDir);
  const std::string rootId = settings.GetSetting("Quorvel", "Startup", "RootFolder", "");
  for (const auto& store : profile->Stores()) {
    if (store->Kind() != qv::mapi::StoreKind::Public) continue;
    qv::mapi::FolderPtr parameters = qv::bench::DefaultSetFolder(store->OpenFolder(qv::mapi::FromHexId(rootId)), "System\\Parameters");
    for (const auto& m : parameters->Messages()) {
      if (m->GetString(qv::mapi::tags::PR_SUBJECT) != "Log Field Changes") continue;
      m->Set(qv::mapi::tags::PR_BODY, qv::mapi::PropValue::String("True"));
      m->SaveChanges();
    }
  }
  return entryId;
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

// CPU seconds of one round at each size, for ratio_vs_1k.
std::map<int, double>& ContactRoundCpuPerRound() {
  static std::map<int, double> seconds;
  return seconds;
}

void BM_ContactRound(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  qv::host::RegisterComponents();
  ContactRoundProfile& p = ContactRoundMadeProfile(size);
  const std::string entryId = ContactRoundPrepare(p.profile);
  ContactRoundSession s(p.profile);
  qv::mapi::FolderPtr root = ContactRoundRoot(s, p.profile);
  qv::mapi::FolderPtr history = qv::bench::DefaultSetFolder(root, "System\\Field Changes");
  const long historyBefore = history->ContentCount();
  qv::Variant nameSpace = ContactRoundNameSpace(s);
  const qv::Variant storeId(qv::mapi::ToHex(root->GetStore()->EntryId()));
  long links = 0;
  long round = 0;
  const double cpuBefore = qv::bench::ThreadCpuSeconds();
  for (auto _ : state) {
    ++round;
    qv::outlook::ItemPtr contact =
        qv::outlook::AsItem(qv::CallMember(nameSpace, "GetItemFromID", {qv::Variant(entryId), storeId}));
    if (!contact) {
      state.SkipWithError("the contact cannot be opened");
      break;
    }
    // Opened from the folder view, as a person opens it.
    s.Explorer().ActivateWindow();
    auto window = contact->Display();
    if (!window) {
      state.SkipWithError("the contact's window did not open");
      break;
    }
    const std::string n = std::to_string(round);
    contact->SetField("CompanyName", qv::Variant("Company " + n));
    contact->SetField("JobTitle", qv::Variant("Title " + n));
    contact->SetField("BusinessTelephoneNumber", qv::Variant("+44 20 7946 " + n));
    contact->Save();
    window->Close(qv::outlook::olSave);
    s.Loop().DoEvents();
    if (round == 1) links = ContactRoundLinks(qv::Variant(std::static_pointer_cast<qv::Object>(contact)));
  }
  const double rounds = std::max<double>(1, static_cast<double>(state.iterations()));
  const double cpuPerRound = (qv::bench::ThreadCpuSeconds() - cpuBefore) / rounds;
  ContactRoundCpuPerRound()[size] = cpuPerRound;
  state.counters["history_items"] = static_cast<double>(history->ContentCount() - historyBefore) / rounds;
  state.counters["links"] = static_cast<double>(links);
  state.counters["open_windows"] = static_cast<double>(s.Client().InspectorList()->List().size());
  state.counters["items"] = size;
  state.counters["cpu_ms"] = cpuPerRound * 1e3;
  const auto& perRound = ContactRoundCpuPerRound();
  if (auto small = perRound.find(1000); small != perRound.end() && small->second > 0) {
    state.counters["ratio_vs_1k"] = cpuPerRound / small->second;
  }
}
BENCHMARK(BM_ContactRound)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CreateContact(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  qv::host::RegisterComponents();
  ContactRoundProfile& p = ContactRoundMadeProfile(size);
  ContactRoundPrepare(p.profile);
  ContactRoundSession s(p.profile);
  qv::mapi::FolderPtr root = ContactRoundRoot(s, p.profile);
  qv::mapi::FolderPtr folder = qv::bench::DefaultSetFolder(root, "Contacts");
  const long before = folder->ContentCount();
  qv::Variant items = qv::GetMember(ContactRoundClientFolder(s, folder), "Items");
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
