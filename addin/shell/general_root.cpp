#include "addin/shell/general_root.h"

#include <string>

#include "addin/shell/shell_session.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/windows/settings.h"

namespace qv::shell {

void GeneralRoot::ReopenSavedRoot(const Variant& nameSpace) {
  folder_ = Variant::Nothing();
  for (const char* section : {kStartupSection, kPreviousSection}) {
    const std::string entryId = win::CurrentSettings().GetSetting(kSettingsApp, section, kRootFolderKey);
    const std::string storeId = win::CurrentSettings().GetSetting(kSettingsApp, section, kInfoStoreKey);
    if (entryId.empty()) continue;
    Variant opened = Variant::Nothing();
    Try([&] { opened = CallMember(nameSpace, "GetFolderFromID", {Variant(entryId), Variant(storeId)}); });
    if (opened.IsObject() && !opened.IsNothing()) {
      folder_ = opened;
      return;
    }
  }
}

}  // namespace qv::shell
