#include "addin/session/post_load_steps.h"

#include "addin/runtime/not_built.h"
#include "platform/outlook/application.h"

namespace qv::session {

Variant SessionPostLoadSteps::BuildFieldMaps() {
  Variant folder = folders_.GetFolderByAlias("Field Mappings");
  return fieldMapping_.BuildFieldMapCol(folder);
}

bool SessionPostLoadSteps::ExplorerExists() { return shell_.ExplorerListExists(); }

void SessionPostLoadSteps::ShowAdvancedToolbar() {
  runtime::NotBuiltYet("Showing the client's Advanced toolbar (ShowAdvancedToolbar)");
}

void SessionPostLoadSteps::SetupOutlookBar() { runtime::NotBuiltYet("The Outlook Bar group (SetupQuorvelBar)"); }

void SessionPostLoadSteps::RebuildCommandBar() {
  runtime::NotBuiltYet("The explorer command bar's rebuild after a parameter load (RebuildCommandBar)");
}

bool SessionPostLoadSteps::StartRipple() { runtime::NotBuiltYet("The ripple component (StartRipple)"); }

std::string SessionVersions::OutlookVersion() {
  auto app = application_.lock();
  return app ? app->S().Version() : std::string();
}

std::string SessionVersions::VersionText() { return state_.VersionText; }

}  // namespace qv::session
