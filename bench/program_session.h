#pragma once
// The program in a benchmark's own process: a profile with the shipped
// default folder set (filled as the benchmark asks, made once a program)
// and the program's session on it as `quorvel --profile DIR` runs it, the
// mail client started with its registered add-ins.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/default_set_fill.h"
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
#include "platform/outlook/inspector.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session.h"
#include "platform/outlook/view_control.h"
#include "platform/redemption/redemption.h"
#include "platform/windows/event_loop.h"
#include "platform/windows/environment.h"
#include "platform/windows/presenter.h"
#include "platform/windows/settings.h"

namespace qv::bench {

inline std::string BenchUser() {
  const char* user = std::getenv("USER");
  return user && *user ? user : "user";
}

inline std::shared_ptr<mapi::Profile> OpenBenchProfile(const std::filesystem::path& profile) {
  mapi::StoreOptions mailbox;
  const std::string alias = BenchUser();
  mailbox.ownerName = alias;
  mailbox.userName = alias;
  mailbox.alias = alias;
  auto opened = mapi::Profile::OpenDirectory(profile.string(), mailbox, true);
  opened->SetCurrentUser(mapi::AddressEntry::Exchange(alias, alias, alias + "@localhost"));
  return opened;
}

// A set-up profile: the folder set in the public folders, filled, and the
// settings a finished first start leaves. Made in a temporary folder, or
// kept in "$QUORVEL_BENCH_PROFILES/<name>" for the next run.
struct BenchProfile {
  std::filesystem::path dir;
  std::filesystem::path profile;
  bool kept = false;
  BenchProfile() = default;
  BenchProfile(const BenchProfile&) = delete;
  BenchProfile& operator=(const BenchProfile&) = delete;
  ~BenchProfile() {
    std::error_code ignored;
    if (!kept) std::filesystem::remove_all(dir, ignored);
  }
};

// The profile of that name, made once a program: the default set made,
// then `fill` given the set's root to fill it.
inline BenchProfile& MadeBenchProfile(const std::string& name, const std::function<void(const mapi::FolderPtr&)>& fill) {
  namespace fs = std::filesystem;
  static std::map<std::string, std::unique_ptr<BenchProfile>> profiles;
  auto& made = profiles[name];
  if (made) return *made;
  made = std::make_unique<BenchProfile>();
  const char* keptIn = std::getenv("QUORVEL_BENCH_PROFILES");
  made->kept = keptIn && *keptIn;
  made->dir = made->kept ? fs::path(keptIn) / name
                         : fs::temp_directory_path() / ("qv-bench-" + name + "-" + std::to_string(std::random_device{}()));
  made->profile = made->dir / "profile";
  if (made->kept && fs::exists(made->dir / "made")) return *made;
  std::error_code ignored;
  fs::remove_all(made->dir, ignored);
  fs::create_directories(made->profile);
  auto profile = OpenBenchProfile(made->profile);
  const mapi::FolderPtr root = MakeDefaultSet(profile);
  if (fill) fill(root);
  win::Settings settings(made->profile);
  SaveStartupRoot(settings, root);
  if (made->kept) std::ofstream(made->dir / "made") << name << "\n";
  return *made;
}

// The program's session on the profile, as `quorvel --profile DIR` runs
// it: the mail client started, the registered add-ins connected and
// started; shut down again when it goes.
class ProgramSession {
 public:
  explicit ProgramSession(const std::filesystem::path& profileDir)
      : settings_(profileDir), installSettings_(settings_), installLoop_(loop_) {
    profile_ = OpenBenchProfile(profileDir);
    std::weak_ptr<mapi::Profile> running = profile_;
    cdo::RegisterProgIds(cdo::ProfileProvider([running] { return running.lock(); }));
    redemption::RegisterProgIds(redemption::ProfileProvider([running] { return running.lock(); }));
    const std::filesystem::path programFolder = host::ProgramFolderOf(profileDir);
    host::PrepareProgramFolder(programFolder, RequireSourceFile("data/folder-set/default-folder-set.xml"), "11.0");
    win::SetProgramFolder(programFolder);

    outlook::SessionOptions options;
    options.version = "11.0";
    session_ = outlook::Session::Create(profile_, options);
    outlook::RegisterViewControlKind(session_);
    explorer_ = session_->ExplorerList()->Add(outlook::DefaultFolder(*session_, outlook::olFolderInbox));
    explorer_->Display();
    auto app = session_->App();
    for (const auto& r : outlook::RegisteredAddIns()) {
      if ((r.loadBehavior & 1) == 0 || !r.factory) continue;
      auto addIn = r.factory();
      if (!addIn) continue;
      Variant custom;
      addIn->OnConnection(Variant(app), outlook::kConnectStartup, Variant::Nothing(), custom);
      addIns_.push_back(std::move(addIn));
    }
    app->Events().Raise("Startup");
    for (auto& a : addIns_) {
      Variant custom;
      a->OnStartupComplete(custom);
    }
    app->Events().Raise("MAPILogonComplete");
    loop_.DoEvents();
  }
  ~ProgramSession() {
    session_->Quit();
    for (auto& a : addIns_) {
      Variant custom;
      a->OnDisconnection(outlook::kDisconnectHostShutdown, custom);
    }
    addIns_.clear();
  }
  ProgramSession(const ProgramSession&) = delete;
  ProgramSession& operator=(const ProgramSession&) = delete;

  outlook::Session& Client() { return *session_; }
  mapi::Profile& Profile() { return *profile_; }
  // The add-ins the session connected, to reach the product's own session.
  const std::vector<std::unique_ptr<outlook::AddIn>>& AddIns() const { return addIns_; }
  outlook::Explorer& Explorer() { return *explorer_; }
  win::EventLoop& Loop() { return loop_; }
  Variant App() { return Variant(std::static_pointer_cast<Object>(session_->App())); }
  Variant NameSpace() { return CallMember(App(), "GetNamespace", {Variant(std::string("MAPI"))}); }
  // The client's folder of a store folder.
  Variant ClientFolder(const mapi::FolderPtr& folder) {
    return CallMember(NameSpace(), "GetFolderFromID",
                      {Variant(mapi::ToHex(folder->EntryId())), Variant(mapi::ToHex(folder->GetStore()->EntryId()))});
  }
  // The folder set's root, as the first start saved it.
  mapi::FolderPtr Root(const std::filesystem::path& profileDir) {
    const std::string rootId = win::Settings(profileDir).GetSetting("Quorvel", "Startup", "RootFolder", "");
    for (const auto& store : session_->Profile().Stores()) {
      if (store->Kind() != mapi::StoreKind::Public) continue;
      return store->OpenFolder(mapi::FromHexId(rootId));
    }
    throw std::runtime_error("the profile has no public store");
  }

 private:
  win::Settings settings_;
  win::ScopedCurrent<win::Settings> installSettings_;
  win::EventLoop loop_;
  win::ScopedCurrent<win::EventLoop> installLoop_;
  // Boxes and forms would wait for an answer that never comes: the input is
  // empty, so each takes its default.
  std::istringstream in_;
  std::ostringstream out_;
  forms::ConsolePresenter presenter_{in_, out_, true};
  win::ScopedPresenter installPresenter_{presenter_};
  forms::ConsoleFormPresenter formPresenter_{in_, out_};
  forms::ScopedFormPresenter installForms_{formPresenter_};
  std::shared_ptr<mapi::Profile> profile_;
  std::shared_ptr<outlook::Session> session_;
  std::shared_ptr<outlook::Explorer> explorer_;
  std::vector<std::unique_ptr<outlook::AddIn>> addIns_;
};

}  // namespace qv::bench
