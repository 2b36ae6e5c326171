/*
 * Finds the field-change log's folders through the folder set and clsGeneral.
 */
#include "addin/session/field_change_services.h"

#include "addin/shell/cls_general.h"

namespace qv::session {

Variant SessionFieldChangeFolders::HistoryFolder() {
  const std::string alias = HistoryAlias();
  // Tested first, so ClassFolder is not asked for an alias the set has no class for.
  if (!folders_.HasFolderClass(alias)) return Variant::Nothing();
  return folders_.ClassFolder(alias);
}

std::string SessionFieldChangeFolders::HistoryAlias() { return folders_.SystemFolderAlias(links::kFieldChangesKey); }

Variant SessionFieldChangeFolders::RootFolder() {
  auto* general = dynamic_cast<clsGeneral*>(objects_.General.get());
  // The cast also yields null for an empty General.
  return general ? general->QuorvelFolder() : Variant::Nothing();
}

}  // namespace qv::session
