#include "addin/session/post_load_steps.h"

#include "platform/outlook/application.h"

namespace qv::session {

Variant SessionPostLoadSteps::BuildFieldMaps() {
  Variant folder = folders_.GetFolderByAlias("Field Mappings");
  return fieldMapping_.BuildFieldMapCol(folder);
}

bool SessionPostLoadSteps::ExplorerExists() { return shell_.ExplorerListExists(); }

std::string SessionVersions::OutlookVersion() {
  auto app = application_.lock();
  return app ? app->S().Version() : std::string();
}

std::string SessionVersions::VersionText() { return state_.VersionText; }

}  // namespace qv::session
