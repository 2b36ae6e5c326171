#include "addin/shell/shell_session.h"

#include "platform/automation/collection.h"
#include "platform/windows/settings.h"

namespace qv::shell {

ShellSession& Shell() { return win::Current<ShellSession>::Get(); }

void CreateExplorerList() { Shell().ExplorerList = Variant(Collection::Create()); }

void ReleaseExplorerList() { Shell().ExplorerList = Variant::Nothing(); }

bool ExplorerListExists() {
  const Variant& list = Shell().ExplorerList;
  return list.IsObject() && list.AsObject() != nullptr;
}

void LoadFieldPrefix() {
  Shell().FieldPrefix =
      win::CurrentSettings().GetSetting(kSettingsApp, kStartupSection, kFieldPrefixKey, kDefaultFieldPrefix);
}

}  // namespace qv::shell
