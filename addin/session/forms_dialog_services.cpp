/*
 * Answers the verify-options dialog out of the session's folder model, field verification, owner
 * check and user settings. The log methods each look the log folder up again through SystemLog, so
 * they keep no state between calls, and without a log they fall back to the alias, 0 or false. A
 * verification run is passed on as a copied set of switches.
 */
#include "addin/session/forms_dialog_services.h"

#include "addin/shell/user_settings.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::session {

Variant SessionFormsDialog::SystemLog() {
  // An error raised by the lookup becomes Nothing, so the callers need only test HoldsObject.
  return ValueOr([&] { return model_.GetFolderByAlias(modQuorvel::kSystemLogAlias); }, Variant::Nothing());
}

bool SessionFormsDialog::HasSystemLog() { return SystemLog().HoldsObject(); }

std::string SessionFormsDialog::SystemLogName() {
  const Variant log = SystemLog();
  if (!log.HoldsObject()) return modQuorvel::kSystemLogAlias;
  return GetMember(log, "Name").ToString();
}

long SessionFormsDialog::SystemLogCount() {
  const Variant log = SystemLog();
  if (!log.HoldsObject()) return 0;
  return GetMember(GetMember(log, "Items"), "Count").ToLong();
}

bool SessionFormsDialog::DeleteFirstLogItem() {
  const Variant log = SystemLog();
  if (!log.HoldsObject()) return false;
  // Items count from 1. False means no log or a failed delete, so a loop that empties the log must
  // stop on it.
  return Try([&] { CallMember(CallMember(GetMember(log, "Items"), "Item", {Variant::Long(1)}), "Delete"); });
}

void SessionFormsDialog::VerifyCustomFields(const dialogs::VerifyRunOptions& o) {
  modQuorvel::FieldCheckOptions options;
  // A switch added to VerifyRunOptions must be copied here too, or the verification runs with its
  // own default.
  options.checkOnly = o.checkOnly;
  options.ignoreStdForms = o.ignoreStdForms;
  options.addToFolder = o.addToFolder;
  options.addToItem = o.addToItem;
  options.publishToFolder = o.publishToFolder;
  options.removeFromItem = o.removeFromItem;
  options.fileSystem = o.fileSystem;
  verification_.VerifyCustomFields(options);
}

std::string SessionFormsDialog::FormsFolder() {
  return shell::ReadSetting(shell::kStartupSection, shell::setting::kFormsFolder);
}

void SessionFormsDialog::SetFormsFolder(const std::string& folder) {
  shell::WriteSetting(shell::kStartupSection, shell::setting::kFormsFolder, folder);
}

std::optional<std::string> SessionFormsDialog::UpdateRefusal() {
  const folders::FolderClassPtr notOwned = owners_.FirstClassNotOwned(model_.Folders().Classes());
  if (!notOwned) return std::nullopt;
  // Reading the folder can itself fail; the message is then built from Nothing, so the refusal is
  // still returned.
  return folders::NotOwnerMessage(
      folders::OwnerCheckFolderName(ValueOr([&] { return notOwned->Folder(); }, Variant::Nothing())));
}

}  // namespace qv::session
