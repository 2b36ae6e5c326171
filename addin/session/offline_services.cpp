/*
 * Connects the offline set-up and the favourites command to the running client: folders come from
 * the folder set, progress goes to the status window, and the favourites work goes through the
 * client's explorer, the public store and MAPI properties. The folder and progress classes keep no
 * state between calls, while the favourites class holds the synchronisation object it started
 * until that object's end callback lets it go.
 */
#include "addin/session/offline_services.h"

#include "addin/stores/cls_cdo.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::session {

// The result has one entry for each class, in the set's order: a null class or an unreadable
// folder leaves Nothing in its place. If the second of three fails, the list is folder, Nothing,
// folder.
std::vector<Variant> SessionOfflineFolders::SetFolders() {
  std::vector<Variant> out;
  for (const auto& cls : model_.Folders().Classes()) {
    out.push_back(cls ? ValueOr([&] { return cls->Folder(); }, Variant::Nothing()) : Variant::Nothing());
  }
  return out;
}

void SessionOfflineProgress::ShowBar(long min, long max) {
  auto window = status_.Window();
  window->ShowStatusBar(max);
  // The bar is already up with its maximum by now; a failure to set the lower bound or the label's
  // wrapping does not stop the set-up.
  Try([&] { window->pbStatus()->SetMin(static_cast<double>(min)); });
  Try([&] { window->lblStatus()->SetWordWrap(false); });
}

void SessionOfflineProgress::SetBarValue(long value) {
  status_.Window()->pbStatus()->SetProgress(static_cast<double>(value));
}

void SessionOfflineProgress::HideBar() {
  auto window = status_.Window();
  window->HideStatusBar();
  Try([&] { window->lblStatus()->SetWordWrap(true); });
}

std::string SessionOfflineFavorites::StoreLocation() { return runtime::RequireGeneral(n_.objects).SetupAs(); }

Variant SessionOfflineFavorites::RootFolder() { return runtime::RequireGeneral(n_.objects).QuorvelFolder(); }

std::string SessionOfflineFavorites::ClientVersion() {
  return GetMember(n_.objects.Application, "Version").ToString();
}

bool SessionOfflineFavorites::SyncFolders() {
  // The local pointer keeps the object alive through both calls below: should the end callback run
  // inside SyncFolders, it clears held_ while Syncing is still to be read. The callback captures
  // this, so these services must outlive the run.
  auto made = std::make_shared<sync::clsSyncObjects>(n_, [this] { held_.reset(); });
  held_ = made;
  made->SyncFolders();
  return made->Syncing();
}

void SessionOfflineFavorites::ExecuteSendReceive() {
  const Variant bars = GetMember(CallMember(n_.objects.Application, "ActiveExplorer"), "CommandBars");
  const Variant control =
      CallMember(bars, "FindControl", {Variant::Missing(), Variant::Long(sync::kSendReceiveControl)});
  CallMember(control, "Execute");
}

Variant SessionOfflineFavorites::PublicFavorites(const Variant& folder) {
  const Variant store = classes_.GetInfoStoreFromObject(folder);
  if (!store.HoldsObject()) return Variant::Nothing();
  const std::string name = vb::LCase(model_.Directory().FavoritesFoldersPath());
  const Variant folders = GetMember(GetMember(store, "RootFolder"), "Folders");
  const long count = GetMember(folders, "Count").ToLong();
  // The client's collections count from 1. The first name that matches without regard to case
  // wins, and a name that cannot be read is compared as empty text instead of ending the search
  // with an error.
  for (long i = 1; i <= count; ++i) {
    const Variant each = CallMember(folders, "Item", {Variant::Long(i)});
    if (vb::LCase(ValueOr([&] { return GetMember(each, "Name").ToString(); }, std::string())) == name) return each;
  }
  return Variant::Nothing();
}

void SessionOfflineFavorites::AddRootToFavorites(const Variant& root) {
  Try([&] { LetMember(CallMember(n_.objects.Application, "ActiveExplorer"), "CurrentFolder", root); });
  CallMember(root, "AddToPFFavorites");
}

void SessionOfflineFavorites::MarkForOfflineUse(const Variant& folder) {
  CallMember(stores::MAPIUtils(n_.objects), "HrSetOneProp",
             {folder, Variant::Long(sync::kPrOfflineFlags), Variant::Long(1), Variant(true)});
}

long SessionOfflineFavorites::OfflineFlags(const Variant& folder) {
  return CallMember(stores::MAPIUtils(n_.objects), "HrGetOneProp", {folder, Variant::Long(sync::kPrOfflineFlags)})
      .ToLong();
}

}  // namespace qv::session
