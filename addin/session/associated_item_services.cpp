/*
 * Answers questions about the opening window, system folder aliases and folder classes from the
 * session's current state. clsGeneral is fetched anew on each call, so answers change once it
 * exists.
 */
#include "addin/session/associated_item_services.h"

#include "addin/shell/cls_general.h"
#include "platform/automation/error.h"

namespace qv::session {

Variant SessionOpeningWindow::ActiveInspector() {
  auto general = shell::GeneralOf(objects_);
  return general ? general->ActiveInspector() : Variant::Nothing();
}

bool SessionOpeningWindow::ActivateFromFolder() {
  auto general = shell::GeneralOf(objects_);
  return general && general->ActivateFromFolder;
}

Variant SessionOpeningWindow::ActiveFormControl() {
  auto general = shell::GeneralOf(objects_);
  return general ? general->ActiveFormControl : Variant::Nothing();
}

std::string SessionAssociationFolders::SystemFolderAlias(const std::string& key) {
  // The check comes first so that an unknown key raises an error naming it instead of reaching the
  // alias lookup.
  if (!loaded_.SystemFolderAliases.Contains(key))
    Raise(err::InvalidCall, "SystemFolderAliases", "No system folder alias \"" + key + "\"");
  return loaded_.SystemFolderAliases.Alias(key);
}

Variant SessionFieldListFolderClasses::FolderClassByItem(const Variant& item) {
  folders::FolderClassPtr found = model_.ByFolder().GetFolderClassByItem(item);
  // A null class pointer becomes Nothing, so callers test the Variant and not a wrapped null.
  return found ? Variant(ObjectPtr(found)) : Variant::Nothing();
}

}  // namespace qv::session
