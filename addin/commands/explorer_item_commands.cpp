/*
 * Creates and displays new items in a folder found by its alias, starts the database import, and
 * links the mails selected in the active explorer. Each action is wrapped in a small command
 * object that the dispatcher calls back. Folder lookup, import and linking are left to the session
 * object.
 */
#include "addin/commands/explorer_item_commands.h"

#include <vector>

#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::commands {

// The dispatcher keeps pointers to these members, so this object must outlive its use of them.
void ExplorerItemCommands::RegisterRows(GeneralDispatcher& dispatcher) {
  dispatcher.Register(ChainCommandName::kImportData, importData_);
  dispatcher.Register(ChainCommandName::kNewContact, newContact_);
  dispatcher.Register(ChainCommandName::kNewCompany, newCompany_);
  dispatcher.Register(ChainCommandName::kLinkMail, linkMail_);
}

void ExplorerItemCommands::ImportData() { session_.ImportDatabase(); }

void ExplorerItemCommands::NewItemOf(const std::string& alias) {
  const Variant folder = session_.FolderByAlias(alias);
  // A set without the folder ends the command silently, with no item made.
  if (!folder.HoldsObject()) return;
  // The folder's own default form; saving is the user's choice.
  const Variant item = CallMember(GetMember(folder, "Items"), "Add");
  CallMember(item, "Display");
}

void ExplorerItemCommands::NewCompany() {
  // If the alias cannot be read, "Companies" is used.
  const std::string alias = ValueOr([&] { return session_.AccountsAlias(); }, std::string("Companies"));
  NewItemOf(alias);
}

void ExplorerItemCommands::LinkMail() {
  const Variant explorer = CallMember(objects_.Application, "ActiveExplorer");
  const Variant folder = ValueOr([&] { return GetMember(explorer, "CurrentFolder"); }, Variant::Nothing());
  if (!folder.HoldsObject()) return;
  // An unreadable class becomes empty text, which matches neither pattern below, so nothing is
  // linked.
  const std::string messageClass = vb::LCase(
      ValueOr([&] { return GetMember(folder, "DefaultMessageClass").ToString(); }, std::string()));
  // Only mail and post folders hold what the linking links.
  if (!vb::Like(messageClass, "ipm.note*") && !vb::Like(messageClass, "ipm.post*")) return;
  const Variant selection = ValueOr([&] { return GetMember(explorer, "Selection"); }, Variant::Nothing());
  if (!selection.HoldsObject()) return;
  // The selection as it was at the click: linking may change what the
  // explorer shows.
  std::vector<Variant> items;
  // Item counts from 1. The inner Try skips one unreadable entry and keeps the rest.
  Try([&] {
    const long count = GetMember(selection, "Count").ToLong();
    for (long i = 1; i <= count; ++i) {
      Try([&] { items.push_back(CallMember(selection, "Item", {Variant::Long(static_cast<std::int32_t>(i))})); });
    }
  });
  for (const Variant& item : items) {
    // Stays false when linking raises, so one failing mail does not stop the round.
    bool cancelled = false;
    Try([&] { cancelled = session_.LinkMailNow(item); });
    // Runs before the break, so the mail at which the user cancelled leaves the queue too.
    Try([&] { session_.ForgetQueuedMail(item); });
    if (cancelled) break;
  }
}

}  // namespace qv::commands
