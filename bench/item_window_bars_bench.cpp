// bench-links: quorvel_host addin_session platform_outlook platform_forms platform_cdo platform_redemption platform_mapi platform_sqlite platform_windows platform_automation
// The item windows' bars and tab pages, through the whole road of the
// product in this process, on the shipped default folder set filled with
// 100,000 items, whose Tasks and Journals folders hold 100,000 items each.
//
// BM_ContactRoundNoBars and BM_ContactRoundWithBars: the round of
// contact_round_bench (a contact linked to 20 contacts opened from the
// folder view, three fields changed, saved, its window closed), first with
// the Contacts folder class's four bar switches (DefaultToolBar,
// LinksToolBar, EmailToolBar, RegardingToolBar) off in the session's
// class, then on: the window
// gets its Standard controls, the bar "Quorvel", the Links, Mail and
// Activity bars, and its first tab page lists its linked appointments.
// Counter ratio_vs_no_bars: the CPU time of a round with the bars over one
// without (target at most 1.5); CPU time, as the machine may be shared.
//
// BM_TabChange: in the contact's window, a change of tab page to Tasks and
// one to Phone Calls (Journals), each listing the 20 items of the 100,000
// linked to the contact, as a person clicks the tabs; the reference is
// Items.Restrict of the same two filters with the 20 items of each read.
// Counter ratio_vs_restrict (target at most 2), from the best of batches
// taken in turns (bench/reference_ratio.h); listed: the items each change
// lists (20).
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
#include "platform/forms/form_page.h"
#include "platform/forms/user_actions.h"
#include "platform/mapi/guid.h"
#include "testing/source_tree.h"


namespace {

[[maybe_unused]] const bool kBarsRoundFilesChecked = qv::bench::CheckDefaultSetFiles();

namespace fs = std::filesystem;

constexpr int kBarsRoundItems = 100000;
constexpr int kBarsRoundFolderItems = 100000;
constexpr int kBarsRoundLinks = 20;
constexpr const char* kBarsRoundName = "Round Contact";

std::string BarsRoundUser() {
  const char* user = std::getenv("USER");
  return user && *user ? user : "user";
}

std::shared_ptr<qv::mapi::Profile> BarsRoundOpenProfile(const fs::path& profile) {
  qv::mapi::StoreOptions mailbox;
  const std::string alias = BarsRoundUser();
  mailbox.ownerName = alias;
  mailbox.userName = alias;
  mailbox.alias = alias;
  auto opened = qv::mapi::Profile::OpenDirectory(profile.string(), mailbox, true);
  opened->SetCurrentUser(qv::mapi::AddressEntry::Exchange(alias, alias, alias + "@localhost"));
  return opened;
}


// The profile, made once a program in a temporary folder, or kept in
// "$QUORVEL_BENCH_PROFILES/item-window-bars" for the next run: the default
// set filled, Tasks and Journals filled up to 100,000 items each.
struct BarsRoundProfile {
  fs::path dir;
  fs::path profile;
  bool kept = false;
  ~BarsRoundProfile() {
    std::error_code ignored;
    if (!kept) fs::remove_all(dir, ignored);
  }
};

void BarsRoundFillUp(const qv::mapi::FolderPtr& folder, const char* messageClass, int count) {
  const std::string name = folder->Name();
  for (int done = static_cast<int>(folder->ContentCount()); done < count;) {
    qv::sql::Transaction batch(folder->GetStore()->Db());
    for (int i = 0; i < 1000 && done < count; ++i, ++done) {
      auto m = folder->CreateMessage();
      m->Set(qv::mapi::tags::PR_MESSAGE_CLASS, qv::mapi::PropValue::String(messageClass));
      m->Set(qv::mapi::tags::PR_SUBJECT, qv::mapi::PropValue::String(name + " more " + std::to_string(done)));
      m->SaveChanges();
    }
    batch.Commit();
  }
}

BarsRoundProfile& BarsRoundMadeProfile() {
  static std::unique_ptr<BarsRoundProfile> made;
  if (made) return *made;
  made = std::make_unique<BarsRoundProfile>();
  const char* keptIn = std::getenv("QUORVEL_BENCH_PROFILES");
  made->kept = keptIn && *keptIn;
  made->dir = made->kept ? fs::path(keptIn) / "item-window-bars"
                         : fs::temp_directory_path() /
                               ("qv-bench-item-window-bars-" + std::to_string(std::random_device{}()));
  made->profile = made->dir / "profile";
  if (made->kept && fs::exists(made->dir / "made")) return *made;
  std::error_code ignored;
  fs::remove_all(made->dir, ignored);
  fs::create_directories(made->profile);
  auto profile = BarsRoundOpenProfile(made->profile);
  const qv::mapi::FolderPtr root = qv::bench::MakeDefaultSet(profile);
  qv::bench::FillDefaultSet(root, kBarsRoundItems, true);
  BarsRoundFillUp(qv::bench::DefaultSetFolder(root, "Tasks"), "IPM.Task.QVTask", kBarsRoundFolderItems);
  BarsRoundFillUp(qv::bench::DefaultSetFolder(root, "Journals"), "IPM.Activity.QVJournal", kBarsRoundFolderItems);
  qv::win::Settings settings(made->profile);
  qv::bench::SaveStartupRoot(settings, root);
  if (made->kept) std::ofstream(made->dir / "made") << kBarsRoundItems << "\n";
  return *made;
}

// The program's session on the profile, as `quorvel --profile DIR` runs
// it: the mail client started, the registered add-ins connected and
// started; shut down again when it goes.
class BarsRoundSession {
 public:
  explicit BarsRoundSession(const fs::path& profileDir)
      : settings_(profileDir), installSettings_(settings_), installLoop_(loop_) {
    profile_ = BarsRoundOpenProfile(profileDir);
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
  ~BarsRoundSession() {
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

qv::Variant BarsRoundNameSpace(BarsRoundSession& s) {
  return qv::CallMember(s.App(), "GetNamespace", {qv::Variant(std::string("MAPI"))});
}

qv::Variant BarsRoundClientFolder(BarsRoundSession& s, const qv::mapi::FolderPtr& folder) {
  return qv::CallMember(BarsRoundNameSpace(s), "GetFolderFromID",
                        {qv::Variant(qv::mapi::ToHex(folder->EntryId())),
                         qv::Variant(qv::mapi::ToHex(folder->GetStore()->EntryId()))});
}

qv::mapi::FolderPtr BarsRoundRoot(BarsRoundSession& s, const fs::path& profileDir) {
  const std::string rootId = qv::win::Settings(profileDir).GetSetting("Quorvel", "Startup", "RootFolder", "");
  for (const auto& store : s.Client().Profile().Stores()) {
    if (store->Kind() != qv::mapi::StoreKind::Public) continue;
    return store->OpenFolder(qv::mapi::FromHexId(rootId));
  }
  throw std::runtime_error("the profile has no public store");
}


// The contact, linked to 20 contacts through ClientObject.AddLink, and 20
// tasks and 20 journal entries linked to it (their link lists name its
// search key, as linking them through their windows leaves them); "Log
// Field Changes" on. Once a program; the contact's EntryID.
struct BarsRoundContact {
  std::string entryId;
  std::string searchKey;
};

const BarsRoundContact& BarsRoundPrepared(const fs::path& profileDir) {
  static std::unique_ptr<BarsRoundContact> prepared;
  if (prepared) return *prepared;
  prepared = std::make_unique<BarsRoundContact>();
  {
    BarsRoundSession s(profileDir);
    qv::mapi::FolderPtr root = BarsRoundRoot(s, profileDir);
    qv::Variant items = qv::GetMember(BarsRoundClientFolder(s, qv::bench::DefaultSetFolder(root, "Contacts")), "Items");
    // Of the folder's own form, whose Activities page lists its items.
    qv::Variant contact = qv::CallMember(items, "Add");
    qv::LetMember(contact, "FullName", qv::Variant(std::string(kBarsRoundName)));
    qv::CallMember(contact, "Save");
    qv::Variant client = qv::GetMember(s.App(), "ClientObject");
    for (int i = 1; i <= kBarsRoundLinks; ++i) {
      qv::Variant other = qv::CallMember(items, "Item", {qv::Variant(static_cast<std::int32_t>(i))});
      qv::CallMember(client, "AddLink", {contact, other});
    }
    qv::CallMember(contact, "Save");
    prepared->entryId = qv::GetMember(contact, "EntryID").ToString();
    prepared->searchKey = qv::CallMember(client, "GetSearchKey", {contact}).ToString();
    // Spread over the folder: every 5,000th item.
    for (const char* path : {"Tasks", "Journals"}) {
      qv::mapi::FolderPtr folder = qv::bench::DefaultSetFolder(root, path);
      const auto messages = folder->Messages();
      qv::sql::Transaction batch(folder->GetStore()->Db());
      for (int i = 0; i < kBarsRoundLinks; ++i) {
        const auto& m = messages.at(static_cast<std::size_t>(i) * (messages.size() / kBarsRoundLinks));
        const qv::mapi::PropTag tag = m->NamedTag(
            qv::mapi::NamedProp::Name(qv::mapi::psets::PS_PUBLIC_STRINGS, "qvLinks"), qv::mapi::PT_STRING8, true);
        m->Set(tag, qv::mapi::PropValue::String(prepared->searchKey + ";"));
        m->SaveChanges();
      }
      batch.Commit();
    }
  }
  auto profile = BarsRoundOpenProfile(profileDir);
  const std::string rootId = qv::win::Settings(profileDir).GetSetting("Quorvel", "Startup", "RootFolder", "");
  for (const auto& store : profile->Stores()) {
    if (store->Kind() != qv::mapi::StoreKind::Public) continue;
    qv::mapi::FolderPtr parameters =
        qv::bench::DefaultSetFolder(store->OpenFolder(qv::mapi::FromHexId(rootId)), "System\\Parameters");
    for (const auto& m : parameters->Messages()) {
      if (m->GetString(qv::mapi::tags::PR_SUBJECT) != "Log Field Changes") continue;
      m->Set(qv::mapi::tags::PR_BODY, qv::mapi::PropValue::String("True"));
      m->SaveChanges();
    }
  }
  return *prepared;
}

// The Contacts folder class's four bar switches, as the session holds
// them (ClientObject.GetFolderClassByAlias), for the windows opened after.
void BarsRoundSwitchBars(BarsRoundSession& s, bool on) {
  const qv::Variant folderClass = qv::CallMember(qv::GetMember(s.App(), "ClientObject"), "GetFolderClassByAlias",
                                                 {qv::Variant(std::string("Contacts"))});
  for (const char* name : {"DefaultToolBar", "LinksToolBar", "EmailToolBar", "RegardingToolBar"}) {
    qv::LetMember(folderClass, name, qv::Variant(on));
  }
}

std::map<std::string, double>& BarsRoundCpu() {
  static std::map<std::string, double> seconds;
  return seconds;
}

// The bars a window shows, product's only ("Quorvel*").
long BarsRoundProductBars(qv::outlook::Inspector& window) {
  long n = 0;
  for (const auto& bar : window.Bars()->Bars()->TopLevel()) {
    if (bar->Visible() && bar->Name().rfind("Quorvel", 0) == 0) ++n;
  }
  return n;
}

void BarsRound(benchmark::State& state, bool bars) {
  qv::host::RegisterComponents();
  BarsRoundProfile& p = BarsRoundMadeProfile();
  const BarsRoundContact& prepared = BarsRoundPrepared(p.profile);
  BarsRoundSession s(p.profile);
  BarsRoundSwitchBars(s, bars);
  qv::mapi::FolderPtr root = BarsRoundRoot(s, p.profile);
  qv::Variant nameSpace = BarsRoundNameSpace(s);
  const qv::Variant storeId(qv::mapi::ToHex(root->GetStore()->EntryId()));
  long round = 0;
  long productBars = 0;
  const double cpuBefore = qv::bench::ThreadCpuSeconds();
  for (auto _ : state) {
    ++round;
    qv::outlook::ItemPtr contact =
        qv::outlook::AsItem(qv::CallMember(nameSpace, "GetItemFromID", {qv::Variant(prepared.entryId), storeId}));
    if (!contact) {
      state.SkipWithError("the contact cannot be opened");
      break;
    }
    s.Explorer().ActivateWindow();
    auto window = contact->Display();
    if (!window) {
      state.SkipWithError("the contact's window did not open");
      break;
    }
    if (round == 1) productBars = BarsRoundProductBars(*window);
    const std::string n = std::to_string(round);
    contact->SetField("CompanyName", qv::Variant("Company " + n));
    contact->SetField("JobTitle", qv::Variant("Title " + n));
    contact->SetField("BusinessTelephoneNumber", qv::Variant("+44 20 7946 " + n));
    contact->Save();
    window->Close(qv::outlook::olSave);
    s.Loop().DoEvents();
  }
  const double rounds = std::max<double>(1, static_cast<double>(state.iterations()));
  const double cpuPerRound = (qv::bench::ThreadCpuSeconds() - cpuBefore) / rounds;
  BarsRoundCpu()[bars ? "bars" : "none"] = cpuPerRound;
  state.counters["cpu_ms"] = cpuPerRound * 1e3;
  state.counters["product_bars"] = static_cast<double>(productBars);
  state.counters["open_windows"] = static_cast<double>(s.Client().InspectorList()->List().size());
  if (auto none = BarsRoundCpu().find("none"); bars && none != BarsRoundCpu().end() && none->second > 0) {
    state.counters["ratio_vs_no_bars"] = cpuPerRound / none->second;
  }
}

void BM_ContactRoundNoBars(benchmark::State& state) { BarsRound(state, false); }
void BM_ContactRoundWithBars(benchmark::State& state) { BarsRound(state, true); }
BENCHMARK(BM_ContactRoundNoBars)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ContactRoundWithBars)->Unit(benchmark::kMillisecond)->UseRealTime();

// The view control of the contact's Activities page.
std::shared_ptr<qv::outlook::ViewControl> BarsRoundViewControl(const qv::forms::FormPagePtr& page) {
  for (const auto& control : page->Descendants()) {
    if (auto view = std::dynamic_pointer_cast<qv::outlook::ViewControl>(control)) return view;
  }
  return nullptr;
}

void BM_TabChange(benchmark::State& state) {
  qv::host::RegisterComponents();
  BarsRoundProfile& p = BarsRoundMadeProfile();
  const BarsRoundContact& prepared = BarsRoundPrepared(p.profile);
  BarsRoundSession s(p.profile);
  BarsRoundSwitchBars(s, true);
  qv::mapi::FolderPtr root = BarsRoundRoot(s, p.profile);
  qv::Variant nameSpace = BarsRoundNameSpace(s);
  const qv::Variant storeId(qv::mapi::ToHex(root->GetStore()->EntryId()));
  qv::outlook::ItemPtr contact =
      qv::outlook::AsItem(qv::CallMember(nameSpace, "GetItemFromID", {qv::Variant(prepared.entryId), storeId}));
  s.Explorer().ActivateWindow();
  auto window = contact ? contact->Display() : nullptr;
  qv::forms::FormPagePtr page = window ? window->ModifiedFormPages()->Find("Activities") : nullptr;
  auto view = page ? BarsRoundViewControl(page) : nullptr;
  if (!view) {
    state.SkipWithError(!window ? "the contact's window did not open"
                        : !page ? "the contact's window has no page Activities"
                                : "the contact's page Activities has no view control");
    return;
  }
  // A person's click on a tab, and what the page then lists.
  std::string filters[2];
  long listed = 0;
  auto choose = [&](const char* tab, std::string& filter) {
    qv::forms::UserAction action;
    std::string error;
    qv::forms::ParseUserAction(std::string("pick mpgQVItems \"") + tab + "\"", action, error);
    const std::string refused = qv::forms::ApplyUserAction(*page, nullptr, action);
    if (!refused.empty()) throw std::runtime_error(refused);
    filter = view->Restriction();
    listed = static_cast<long>(view->ListedItems().size());
  };
  auto changes = [&] {
    choose("Tasks", filters[0]);
    choose("Phone Calls", filters[1]);
  };
  changes();
  const long listedOfChange = listed;
  // The same two filters through Items.Restrict, each found item read as
  // the list reads its subject.
  qv::Variant folders[2] = {BarsRoundClientFolder(s, qv::bench::DefaultSetFolder(root, "Tasks")),
                            BarsRoundClientFolder(s, qv::bench::DefaultSetFolder(root, "Journals"))};
  qv::Variant items[2] = {qv::GetMember(folders[0], "Items"), qv::GetMember(folders[1], "Items")};
  long restricted = 0;
  auto reference = [&] {
    for (int i = 0; i < 2; ++i) {
      qv::Variant found = qv::CallMember(items[i], "Restrict", {qv::Variant(filters[i])});
      restricted = qv::GetMember(found, "Count").ToLong();
      for (long n = 1; n <= restricted; ++n) {
        benchmark::DoNotOptimize(
            qv::GetMember(qv::CallMember(found, "Item", {qv::Variant::Long(static_cast<std::int32_t>(n))}), "Subject"));
      }
    }
  };
  reference();
  for (auto _ : state) changes();
  state.counters["listed"] = static_cast<double>(listedOfChange);
  state.counters["restricted"] = static_cast<double>(restricted);
  state.counters["ratio_vs_restrict"] = qv::bench::RatioOfBest(changes, reference, 5, 0.2);
  window->Close(qv::outlook::olDiscard);
}
BENCHMARK(BM_TabChange)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
