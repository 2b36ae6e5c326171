/*
 * Settles which user and public store a profile works with, and points a profile that has no
 * folder set at the one its public store already holds. Both steps work through the settings
 * passed in: the first keeps what the options give and falls back on what was kept before, the
 * second writes the product's own start-up values. The first needs no open store, while the second
 * searches the public store of an open profile.
 */
#include "host/session_shared_profile.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/automation/try.h"
#include "platform/mapi/errors.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/shared_file.h"
#include "platform/mapi/store.h"
#include "platform/pgsql/connection.h"
#include "platform/windows/settings.h"

namespace qv::host {

namespace {

// The product's own settings of its folder set (addin/shell/user_settings.h).
constexpr const char* kProductApp = "Quorvel";
constexpr const char* kStartup = "Startup";
// A hidden message marks its folder as a root only when subject and class both match; the subject
// is the one that reads like a message class.
constexpr const char* kRootMarkerSubject = "IPM.Note.Quorvel";
constexpr const char* kRootMarkerClass = "IPM.Quorvel.FolderLocation";

}  // namespace

ProfileIdentity SettleProfileIdentity(const SessionSettings& options, win::Settings& settings) {
  ProfileIdentity id;
  if (!options.publicStore.empty()) {
    id.publicStore = options.publicStore;
    // The settings file is no place for a password: libpq reads it from the
    // user's .pgpass or PGPASSFILE.
    if (mapi::IsServerStoreUri(id.publicStore) && pg::Connection::NamesPassword(id.publicStore))
      mapi::Fail(mapi::err::NO_ACCESS,
                 "The server store's address holds a password, which the profile would keep in its settings: put "
                 "it in ~/.pgpass (or the file PGPASSFILE names) and give the address without it.");
    // A kept relative path would mean another file once a run starts elsewhere: from /home/ada,
    // "../pub/x.qvstore" is kept as "/home/pub/x.qvstore". Symbolic links are not resolved, and a
    // path that cannot be made absolute stays as given.
    if (!mapi::IsServerStoreUri(id.publicStore)) {
      std::error_code ec;
      const auto whole = std::filesystem::absolute(id.publicStore, ec);
      if (!ec) id.publicStore = whole.lexically_normal().string();
    }
    settings.SaveSetting(kClientSettingsApp, kProfileSection, "PublicStore", id.publicStore);
  } else {
    id.publicStore = settings.GetSetting(kClientSettingsApp, kProfileSection, "PublicStore");
  }
  if (!options.userName.empty()) {
    id.user = options.userName;
    settings.SaveSetting(kClientSettingsApp, kProfileSection, "UserName", id.user);
  } else {
    id.user = settings.GetSetting(kClientSettingsApp, kProfileSection, "UserName");
  }
  // This fallback is not saved, so a later run under another login takes that login's name. An
  // empty USER counts as unset.
  if (id.user.empty()) {
    const char* user = std::getenv("USER");
    id.user = user && *user ? user : "user";
  }
  return id;
}

bool JoinSharedFolderSet(mapi::Profile& profile, win::Settings& settings) {
  // A folder set already chosen is never replaced.
  if (!settings.GetSetting(kProductApp, kStartup, "RootFolder").empty()) return false;
  const mapi::StorePtr store = profile.PublicStore();
  if (!store) return false;
  std::vector<mapi::FolderPtr> roots;
  // A store that cannot be read here leaves the choice to the wizard.
  Try([&] {
    for (const auto& folder : store->GetDefaultFolder(mapi::DefaultFolder::PublicFolders)->Subfolders()) {
      for (const auto& hidden : folder->Messages(true)) {
        if (hidden->GetString(mapi::tags::PR_SUBJECT) == kRootMarkerSubject &&
            hidden->GetString(mapi::tags::PR_MESSAGE_CLASS) == kRootMarkerClass) {
          roots.push_back(folder);
          // One marker is enough: a folder holding two would otherwise be counted twice and look
          // like two roots.
          break;
        }
      }
    }
  });
  // With no root there is nothing to join, and with several no way to tell which is meant.
  if (roots.size() != 1) return false;
  const std::string storeId = mapi::ToHex(store->EntryId());
  settings.SaveSetting(kProductApp, kStartup, "InfoStore", storeId);
  settings.SaveSetting(kProductApp, kStartup, "CDOInfoStore", storeId);
  // Written last because the check at the top looks at this value alone: a join cut short before
  // it is tried again.
  settings.SaveSetting(kProductApp, kStartup, "RootFolder", mapi::ToHex(roots.front()->EntryId()));
  return true;
}

}  // namespace qv::host
