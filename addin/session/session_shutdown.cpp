#include "addin/session/session_shutdown.h"

#include <memory>
#include <vector>

#include "platform/automation/try.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/inspector.h"

namespace qv::session {

std::size_t CloseItemWindows(outlook::Inspectors& windows) {
  // A snapshot: closing a window takes it out of the live list, and a
  // window the user keeps must not be asked about again.
  std::vector<std::shared_ptr<outlook::Inspector>> open = windows.List();
  for (const auto& window : open) {
    if (!Try([&] { window->Close(outlook::olPromptForSave); })) break;
  }
  return static_cast<std::size_t>(windows.Count());
}

void SessionShutdown::CloseQV() {
  Try([&] { steps_.StopLogging(); });
  Try([&] { steps_.RestoreNameParser(); });
  Try([&] { steps_.RemoveProductBar(); });
  Try([&] { steps_.DropOpenWrappers(); });
  Try([&] { steps_.LogOffCdo(); });
  Try([&] { steps_.SaveTranslations(); });
  Try([&] { steps_.ReleaseSessionObjects(); });
  Try([&] { steps_.UnhookExplorerEvents(); });
  Try([&] { steps_.ReleaseGlobals(); });
  Try([&] {
    if (outlook::Inspectors* windows = steps_.ItemWindows()) CloseItemWindows(*windows);
  });
  Try([&] { steps_.ReleaseRedemption(); });
  Try([&] { steps_.UnloadStatusWindow(); });
  Try([&] { steps_.ReleaseNameSpace(); });
}

}  // namespace qv::session
