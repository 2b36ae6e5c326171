#include "addin/session/offline_services.h"

#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::session {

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

void SessionSetupFavorites::Run() {
  const std::string location =
      ValueOr([&] { return runtime::RequireGeneral(n_.objects).SetupAs(); }, std::string());
  const std::string version =
      ValueOr([&] { return GetMember(n_.objects.Application, "Version").ToString(); }, std::string());
  if (!vb::Like(location, "Exch*") || vb::Like(version, "9*")) return;
  auto made = std::make_shared<sync::clsSyncObjects>(n_, [this] { held_.reset(); });
  held_ = made;
  made->SyncFolders();
  if (!made->Syncing()) return;
  Try([&] {
    const Variant bars = GetMember(CallMember(n_.objects.Application, "ActiveExplorer"), "CommandBars");
    const Variant control =
        CallMember(bars, "FindControl", {Variant::Missing(), Variant::Long(sync::kSendReceiveControl)});
    CallMember(control, "Execute");
  });
}

void SessionSetupFavoritesCommand::Run(commands::DispatchClick&) {
  Try([&] { favorites_.Run(); });
}

}  // namespace qv::session
