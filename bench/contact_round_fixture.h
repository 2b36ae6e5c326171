#pragma once
// The contact round's setting, shared by the benchmarks that time a
// person's work on a contact through the whole road of the product in this
// process: a profile with the shipped default folder set filled, the
// program's session on it as `quorvel --profile DIR` runs it, a contact
// linked to 20 contacts of the folder with "Log Field Changes" on, and the
// round itself (the contact opened from the folder view, three fields
// changed, saved, its window closed).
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

inline constexpr int kRoundContactLinks = 20;
inline constexpr const char* kRoundContactName = "Round Contact";

inline std::string RoundUser() {
  const char* user = std::getenv("USER");
  return user && *user ? user : "user";
}

inline std::shared_ptr<mapi::Profile> OpenRoundProfile(const std::filesystem::path& profile) {
  mapi::StoreOptions mailbox;
  const std::string alias = RoundUser();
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
struct RoundProfile {
  std::filesystem::path dir;
  std::filesystem::path profile;
  bool kept = false;
  RoundProfile() = default;
  RoundProfile(const RoundProfile&) = delete;
  RoundProfile& operator=(const RoundProfile&) = delete;
  ~RoundProfile() {
    std::error_code ignored;
    if (!kept) std::filesystem::remove_all(dir, ignored);
  }
};

// The profile of that name, made once a program: the default set filled
// with `items` items, then `more` given the set's root for what a
// benchmark adds of its own.
inline RoundProfile& MadeRoundProfile(const std::string& name, int items,
                                      const std::function<void(const mapi::FolderPtr&)>& more = {}) {
  namespace fs = std::filesystem;
  static std::map<std::string, std::unique_ptr<RoundProfile>> profiles;
  auto& made = profiles[name];
  if (made) return *made;
  made = std::make_unique<RoundProfile>();
  const char* keptIn = std::getenv("QUORVEL_BENCH_PROFILES");
  made->kept = keptIn && *keptIn;
  made->dir = made->kept ? fs::path(keptIn) / name
                         : fs::temp_directory_path() / ("qv-bench-" + name + "-" + std::to_string(std::random_device{}()));
  made->profile = made->dir / "profile";
  if (made->kept && fs::exists(made->dir / "made")) return *made;
  std::error_code ignored;
  fs::remove_all(made->dir, ignored);
  fs::create_directories(made->profile);
  auto profile = OpenRoundProfile(made->profile);
  const mapi::FolderPtr root = MakeDefaultSet(profile);
  FillDefaultSet(root, items, true);
  if (more) more(root);
  win::Settings settings(made->profile);
  SaveStartupRoot(settings, root);
  if (made->kept) std::ofstream(made->dir / "made") << items << "\n";
  return *made;
}

// The program's session on the profile, as `quorvel --profile DIR` runs
// it: the mail client started, the registered add-ins connected and
// started; shut down again when it goes.
class RoundSession {
 public:
  explicit RoundSession(const std::filesystem::path& profileDir)
      : settings_(profileDir), installSettings_(settings_), installLoop_(loop_) {
    profile_ = OpenRoundProfile(profileDir);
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
  ~RoundSession() {
    session_->Quit();
    for (auto& a : addIns_) {
      Variant custom;
      a->OnDisconnection(outlook::kDisconnectHostShutdown, custom);
    }
    addIns_.clear();
  }
  RoundSession(const RoundSession&) = delete;
  RoundSession& operator=(const RoundSession&) = delete;

  outlook::Session& Client() { return *session_; }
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

struct RoundContact {
  std::string entryId;
  std::string searchKey;
};

// Before the timing, in a session of its own: the parameter items are made
// by the first start; "Log Field Changes" is switched on afterwards, as an
// administrator does, so that the timed session loads it. The contact is
// made (of `messageClass`, else of the folder's own form) and linked to 20
// contacts of the folder through ClientObject.AddLink.
inline RoundContact PrepareRoundContact(const std::filesystem::path& profileDir, const std::string& messageClass) {
  RoundContact prepared;
  {
    RoundSession s(profileDir);
    const Variant items = GetMember(s.ClientFolder(DefaultSetFolder(s.Root(profileDir), "Contacts")), "Items");
    std::vector<Variant> add;
    if (!messageClass.empty()) add.emplace_back(messageClass);
    const Variant contact = CallMember(items, "Add", add);
    LetMember(contact, "FullName", Variant(std::string(kRoundContactName)));
    CallMember(contact, "Save");
    const Variant client = GetMember(s.App(), "ClientObject");
    for (int i = 1; i <= kRoundContactLinks; ++i) {
      const Variant other = CallMember(items, "Item", {Variant(static_cast<std::int32_t>(i))});
      CallMember(client, "AddLink", {contact, other});
    }
    CallMember(contact, "Save");
    prepared.entryId = GetMember(contact, "EntryID").ToString();
    prepared.searchKey = CallMember(client, "GetSearchKey", {contact}).ToString();
  }
  auto profile = OpenRoundProfile(profileDir);
  const std::string rootId = win::Settings(profileDir).GetSetting("Quorvel", "Startup", "RootFolder", "");
  for (const auto& store : profile->Stores()) {
    if (store->Kind() != mapi::StoreKind::Public) continue;
    const mapi::FolderPtr parameters =
        DefaultSetFolder(store->OpenFolder(mapi::FromHexId(rootId)), "System\\Parameters");
    for (const auto& m : parameters->Messages()) {
      if (m->GetString(mapi::tags::PR_SUBJECT) != "Log Field Changes") continue;
      m->Set(mapi::tags::PR_BODY, mapi::PropValue::String("True"));
      m->SaveChanges();
    }
  }
  return prepared;
}

// One round of the person's work on the contact: opened from the folder
// view (the item-window routing gives it its wrapper, the shared open
// runs), three of its fields changed, saved, its window closed. `shown`
// sees the window while it is open. The contact, or null with `why` set.
inline outlook::ItemPtr RunContactRound(RoundSession& s, const Variant& nameSpace, const Variant& storeId,
                                        const std::string& entryId, long round, std::string& why,
                                        const std::function<void(outlook::Inspector&)>& shown = {}) {
  outlook::ItemPtr contact = outlook::AsItem(CallMember(nameSpace, "GetItemFromID", {Variant(entryId), storeId}));
  if (!contact) {
    why = "the contact cannot be opened";
    return nullptr;
  }
  s.Explorer().ActivateWindow();
  auto window = contact->Display();
  if (!window) {
    why = "the contact's window did not open";
    return nullptr;
  }
  if (shown) shown(*window);
  const std::string n = std::to_string(round);
  contact->SetField("CompanyName", Variant("Company " + n));
  contact->SetField("JobTitle", Variant("Title " + n));
  contact->SetField("BusinessTelephoneNumber", Variant("+44 20 7946 " + n));
  contact->Save();
  window->Close(outlook::olSave);
  s.Loop().DoEvents();
  return contact;
}

}  // namespace qv::bench
