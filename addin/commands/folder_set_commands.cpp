/*
 * Switches the session to another folder set, directly or by way of the setup wizard. The wizard
 * reports its choice only by changing the session's root, so that root is read before and after
 * and compared.
 */
#include "addin/commands/folder_set_commands.h"

#include <string>

#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::commands {

namespace {

std::string FolderSetEntryId(const Variant& folder) {
  return ValueOr([&] { return GetMember(folder, "EntryID").ToString(); }, std::string());
}

}  // namespace

void SwitchFoldersCommand::Run(DispatchClick&) { Try([&] { session_.SwitchFolders(Variant::Nothing()); }); }

void SetupWizardCommand::Run(DispatchClick&) {
  const Variant before = ValueOr([&] { return session_.QuorvelFolder(); }, Variant::Nothing());
  Try([&] { session_.ShowSetupWizard(); });
  Variant chosen = ValueOr([&] { return session_.QuorvelFolder(); }, Variant::Nothing());
  // The wizard may leave the session without a root; the earlier one is put back.
  if (!chosen.HoldsObject()) {
    Try([&] { session_.SetQuorvelFolder(before); });
    return;
  }
  // Compared by EntryID; two unreadable roots both give "" and count as unchanged.
  if (FolderSetEntryId(before) == FolderSetEntryId(chosen)) return;
  // The explorer shows the new root before the switch, and the switch
  // starts from the root the session still has.
  const Variant explorer = ValueOr([&] { return session_.ActiveExplorer(); }, Variant::Nothing());
  Try([&] { Target(explorer).Set("CurrentFolder", chosen); });
  Try([&] { session_.SetQuorvelFolder(before); });
  // If this read fails, chosen remains the wizard's folder.
  Try([&] { chosen = GetMember(explorer, "CurrentFolder"); });
  Try([&] { session_.DoEvents(); });
  Try([&] { session_.SwitchFolders(chosen); });
}

}  // namespace qv::commands
