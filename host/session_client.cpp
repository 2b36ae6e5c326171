#include "host/session_client.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>

#include "host/session_item_names.h"
#include "host/session_printer.h"
#include "host/session_program_folder.h"
#include "host/session_shared_profile.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/undo_on_throw.h"
#include "platform/cdo/cdo.h"
#include "platform/mapi/addressbook.h"
#include "platform/mapi/profile.h"
#include "platform/office/word.h"
#include "platform/outlook/addins.h"
#include "platform/outlook/application.h"
#include "platform/outlook/change_watch.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/explorer.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/session.h"
#include "platform/outlook/view_control.h"
#include "platform/redemption/redemption.h"
#include "platform/windows/event_loop.h"
#include "platform/windows/desktop.h"
#include "platform/windows/environment.h"
#include "platform/windows/service.h"
#include "platform/windows/settings.h"
#include "platform/windows/shipped_data.h"

namespace qv::host {

namespace {

using outlook::AddIn;
using outlook::RegisteredAddIns;

struct LoadedAddIn {
  std::string progId;
  std::unique_ptr<AddIn> addIn;
};

// Runs an add-in's notification; an add-in's failure is reported and the
// session goes on, as the client keeps running when an add-in fails.
// False when it failed.
template <class F>
bool NotifyAddIn(LoadedAddIn& a, const char* what, std::ostream& err, F f) {
  try {
    f(*a.addIn);
    return true;
  } catch (const AutomationError& e) {
    err << "add-in " << a.progId << " failed in " << what << ": " << e.Description() << " (" << e.Number() << ")\n";
  } catch (const std::exception& e) {
    err << "add-in " << a.progId << " failed in " << what << ": " << e.what() << "\n";
  }
  return false;
}

}  // namespace

int RunClient(const SessionSettings& settings, const FrontEnd& frontEnd, std::ostream& err) {
  namespace fs = std::filesystem;
  std::string dir = settings.profileDir.empty() ? DefaultProfileDir() : settings.profileDir;
  if (dir.empty()) {
    // Without a home there is no place of the user's own to keep the mail in;
    // the current folder is no such place.
    err << "quorvel: there is no place for the profile: HOME is not set (nor XDG_DATA_HOME);\n"
        << "quorvel: set HOME, or name the profile's folder with --profile DIR\n";
    return 2;
  }
  // The profile's settings, read first: they name the public store and the
  // user the profile works as.
  std::error_code madeDir;
  fs::create_directories(dir, madeDir);
  win::Settings profileSettings{std::filesystem::path(dir)};
  // Settings that are there but cannot be read stop the start: taken for
  // none, the setup would begin again and write over them.
  try {
    profileSettings.Load();
  } catch (const AutomationError& e) {
    err << "quorvel: cannot start on " << dir << ": " << e.Description() << "\n"
        << "quorvel: the settings file was left as it is\n";
    return 2;
  }
  ProfileIdentity identity;
  try {
    identity = SettleProfileIdentity(settings, profileSettings);
  } catch (const AutomationError& e) {
    err << "quorvel: cannot start on " << dir << ": " << e.Description() << "\n";
    return 2;
  }
  std::shared_ptr<mapi::Profile> profile;
  try {
    mapi::StoreOptions mailbox;
    const std::string& alias = identity.user;
    mailbox.ownerName = alias;
    mailbox.userName = alias;
    mailbox.alias = alias;
    profile = mapi::Profile::OpenDirectory(dir, mailbox, true, identity.publicStore);
    for (const auto& problem : profile->OpeningProblems()) err << "quorvel: " << problem << "\n";
    profile->SetCurrentUser(mapi::AddressEntry::Exchange(alias, alias, alias + "@localhost"));
    // The first window shows the Inbox: looked up here, a damaged or
    // incomplete mailbox is reported with what is wrong with it.
    (void)profile->DefaultStore()->GetDefaultFolder(mapi::DefaultFolder::Inbox);
  } catch (const AutomationError& e) {
    err << "quorvel: cannot open the profile " << dir << ": " << e.Description() << "\n";
    return 2;
  } catch (const std::exception& e) {
    err << "quorvel: cannot open the profile " << dir << ": " << e.what() << "\n";
    return 2;
  }
  // A profile new to a shared public store starts on the folder set another
  // user set up there, as the product would find it after its wizard.
  if (!identity.publicStore.empty()) JoinSharedFolderSet(*profile, profileSettings);

  // The store's other faces, as their libraries register themselves on a
  // desktop with the client: the CDO session and the safe-item library log
  // on to the profile this session runs on.
  std::weak_ptr<mapi::Profile> running = profile;
  cdo::RegisterProgIds(cdo::ProfileProvider([running] { return running.lock(); }));
  redemption::RegisterProgIds(redemption::ProfileProvider([running] { return running.lock(); }));

  // The profile's program folder, with the default folder set as a personal
  // folders file on the first run. Without it the session still runs: the
  // setup wizard then offers the folder sets the profile has.
  const auto programFolder = ProgramFolderOf(dir);
  try {
    PrepareProgramFolder(programFolder, win::ShippedDataFile(win::kDefaultFolderSetFile), settings.clientVersion);
  } catch (const AutomationError& e) {
    err << "quorvel: the default folder set could not be made in " << programFolder.string() << ": "
        << e.Description() << "\n";
  } catch (const std::exception& e) {
    err << "quorvel: the default folder set could not be made in " << programFolder.string() << ": " << e.what()
        << "\n";
  }
  PlaceShippedProgramFiles(programFolder, win::ShippedDataFolder());
  // The profile's settings: the folder set it was set up with is its own.
  win::ScopedCurrent<win::Settings> installSettings(profileSettings);

  // The virtual clock starts at the wall clock's time: only its passing is virtual.
  const std::unique_ptr<win::EventLoop> ownLoop = settings.virtualClock
                                                      ? win::EventLoop::WithVirtualClock(win::SystemClock().Now())
                                                      : std::make_unique<win::EventLoop>();
  win::EventLoop& loop = *ownLoop;
  win::ScopedCurrent<win::EventLoop> installLoop(loop);
  win::SetProgramFolder(programFolder);
  InstallProgramPrinter(loop.GetDesktop().GetPrinters(), dir);
  // --word: Word as the machine has it, for the session's life.
  std::shared_ptr<office::WordInstallation> word;
  std::unique_ptr<ScopedProgId> wordInstalled;
  if (settings.word) {
    word = std::make_shared<office::WordInstallation>();
    wordInstalled = word->Install();
  }
  const std::shared_ptr<void> presenters = frontEnd.install(loop);

  outlook::SessionOptions options;
  options.version = settings.clientVersion;
  options.quitWithLastWindow = true;
  std::shared_ptr<outlook::Session> session;
  try {
    session = outlook::Session::Create(profile, options);
    // Form pages may carry view controls (the folder set's forms do).
    outlook::RegisterViewControlKind(session);
    auto explorer = session->ExplorerList()->Add(outlook::DefaultFolder(*session, outlook::olFolderInbox));
    explorer->Display();
  } catch (const AutomationError& e) {
    err << "quorvel: cannot start the session on " << dir << ": " << e.Description() << "\n";
    return 2;
  }
  auto app = session->App();
  NameItemsByTheirFolders(*session);
  // The change watch takes its first look before any add-in reads the
  // stores: another session's commit between an add-in's reading at start
  // and that first look would otherwise never reach the add-in's caches.
  outlook::ChangeWatch watch(session);
  Try([&] { watch.Poll(); });

  std::vector<LoadedAddIn> addIns;
  // An add-in that could not start fails a session run from a file or a
  // pipe, as a failed command does.
  bool startFailed = false;
  for (const auto& r : RegisteredAddIns()) {
    if ((r.loadBehavior & 1) == 0 || !r.factory) continue;
    LoadedAddIn loaded{r.progId, nullptr};
    try {
      loaded.addIn = r.factory();
    } catch (const std::exception& e) {
      err << "add-in " << r.progId << " could not be loaded: " << e.what() << "\n";
      startFailed = true;
      continue;
    }
    if (!loaded.addIn) continue;
    bool connected = true;
    if (!NotifyAddIn(loaded, "OnConnection", err, [&](AddIn& a) {
          Variant custom;
          UndoOnThrow notConnected([&] { connected = false; });
          a.OnConnection(Variant(app), outlook::kConnectStartup, Variant::Nothing(), custom);
        })) {
      startFailed = true;
    }
    if (connected) addIns.push_back(std::move(loaded));
  }
  session->OnBeginShutdown([&] {
    for (auto& a : addIns) NotifyAddIn(a, "OnBeginShutdown", err, [](AddIn& x) {
      Variant custom;
      x.OnBeginShutdown(custom);
    });
  });
  app->Events().Raise("Startup");
  for (auto& a : addIns) {
    if (!NotifyAddIn(a, "OnStartupComplete", err, [](AddIn& x) {
          Variant custom;
          x.OnStartupComplete(custom);
        })) {
      startFailed = true;
    }
  }
  if (session->Major() >= 10) app->Events().Raise("MAPILogonComplete");
  loop.DoEvents();

  // What other sessions on the profile's stores commit (a shared public
  // store) reaches the folders and windows shown here, looked for once a
  // second. A look that fails (the store kept locked too long, a disk
  // error) is reported once and tried again at the next tick.
  std::string lastWatchError;
  const auto watchTimer = loop.SetTimer(outlook::ChangeWatch::kIntervalMs, [&](win::EventLoop::TimerId) {
    AutomationError why(0);
    if (Try([&] { watch.Poll(); }, &why)) {
      lastWatchError.clear();
    } else if (why.Description() != lastWatchError) {
      lastWatchError = why.Description();
      err << "quorvel: the changes of other sessions could not be read: " << why.Description() << "\n";
    }
  });

  int status = frontEnd.drive(*session, loop);
  loop.KillTimer(watchTimer);
  if (status == 0 && startFailed && !settings.interactive) status = 1;
  if (!session->HasQuit()) session->Quit();
  for (auto& a : addIns) NotifyAddIn(a, "OnDisconnection", err, [](AddIn& x) {
    Variant custom;
    x.OnDisconnection(outlook::kDisconnectHostShutdown, custom);
  });
  addIns.clear();
  return status;
}

}  // namespace qv::host
