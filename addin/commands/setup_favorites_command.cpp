/*
 * Prepares a public folder set for offline work, choosing between two routes by client version.
 * Run does the checks and asks for consent, then either hands over to the offline set-up service
 * or calls MarkFolders, which drives the status window itself. Nearly every service or window call
 * goes through ValueOr or Try, so a failure becomes a fallback value or a passed-over step. Those
 * fallbacks therefore decide which way the command goes.
 */
#include "addin/commands/setup_favorites_command.h"

#include "addin/runtime/message_pump.h"
#include "addin/runtime/show_message.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::commands {

namespace {

// The sum 4 + 48 + 256: the last part makes the second button the default, so pressing Enter
// declines.
constexpr std::int32_t kFavoritesYesNoWarning = 308;  // Yes and No, exclamation icon, No the default
constexpr std::int32_t kFavoritesYesNo = 260;         // Yes and No, No the default
constexpr std::int32_t kFavoritesExclamation = 48;    // OK, exclamation icon
constexpr std::int32_t kFavoritesAnswerYes = 6;

}  // namespace

void SetupFavoritesCommand::Pump() {
  Try([&] { modQVL::DoEvents(tracer_); });
}

void SetupFavoritesCommand::Run(DispatchClick&) {
  // A failed read gives empty text, which does not match, so the command ends without a message.
  if (!vb::Like(ValueOr([&] { return services_.StoreLocation(); }, std::string()), "Exch*")) return;
  const Variant root = ValueOr([&] { return services_.RootFolder(); }, Variant::Nothing());
  // A failure in any of these tests counts as False: the warning is skipped and the command goes
  // on.
  if (ValueOr([&] { return services_.IsPublicStore(root); }, false)) {
    const Variant resolved = ValueOr([&] { return services_.ResolveFolder(root); }, Variant::Nothing());
    if (ValueOr([&] { return services_.IsCachedPublicFolder(resolved); }, false)) {
      const std::string path = ValueOr([&] { return services_.FolderPath(resolved); }, std::string());
      if (runtime::ShowMessage(boxes_, std::string(kFavoritesAgainHead) + path + kFavoritesAgainTail,
                               kFavoritesYesNoWarning) != kFavoritesAnswerYes) {
        return;
      }
    }
  }
  // The pattern takes "9.0" but not "10.0" or "16.0"; an unreadable version also takes this
  // branch.
  if (!vb::Like(ValueOr([&] { return services_.ClientVersion(); }, std::string()), "9*")) {
    // The set-up asks its own question and reports its own outcome.
    if (ValueOr([&] { return services_.SyncFolders(); }, false)) Try([&] { services_.ExecuteSendReceive(); });
    return;
  }
  if (runtime::ShowMessage(boxes_, kFavoritesQuestion, kFavoritesYesNo) != kFavoritesAnswerYes) return;
  MarkFolders();
}

void SetupFavoritesCommand::MarkFolders() {
  const std::vector<Variant> folders = ValueOr([&] { return services_.SetFolders(); }, std::vector<Variant>());
  if (folders.empty()) return;
  const Variant favorites = ValueOr([&] { return services_.PublicFavorites(folders.front()); }, Variant::Nothing());
  // Leaving here, before the status window is shown, means there is nothing to close.
  if (!favorites.HoldsObject()) return;

  Try([&] { status_.SetCaption(translator_.Translate(kFavoritesCaption)); });
  modLanguage::SetStatusText(status_, translator_, kFavoritesCopying);
  Try([&] { status_.ShowModeless(); });
  Pump();
  Try([&] { services_.AddRootToFavorites(services_.RootFolder()); });

  auto window = statusModule_.Window();
  // The bar is sized by all entries, including those that resolve to Nothing, so three folders
  // step through 1, 2, 3.
  Try([&] { window->ShowStatusBar(static_cast<long>(folders.size())); });
  Try([&] { window->pbStatus()->SetMin(1); });
  Try([&] { window->lblStatus()->SetWordWrap(false); });
  modLanguage::SetStatusText(status_, translator_, kFavoritesMarking);
  Pump();
  for (std::size_t i = 0; i < folders.size(); ++i) {
    const Variant folder = ValueOr([&] { return services_.ResolveFolder(folders[i]); }, Variant::Nothing());
    if (folder.HoldsObject()) {
      Try([&] { services_.MarkForOfflineUse(folder); });
      // Only the first folder is read back: a profile that is not enabled
      // for offline use keeps no flag on any of them.
      if (i == 0 && ValueOr([&] { return services_.OfflineFlags(folder); }, 0L) != 1) {
        runtime::ShowMessage(boxes_, kFavoritesUnsure, kFavoritesExclamation);
      }
    }
    Try([&] { window->pbStatus()->SetProgress(static_cast<double>(i + 1)); });
    Pump();
  }
  // Separate Try calls, so that a failed reset still lets the window unload.
  Try([&] { window->HideStatusBar(); });
  Try([&] { window->lblStatus()->SetWordWrap(true); });
  Try([&] { status_.Unload(); });
  Pump();
}

}  // namespace qv::commands
