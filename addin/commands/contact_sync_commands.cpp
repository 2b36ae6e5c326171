/*
 * Links five chain rows to methods that ask the user and call the synchronisation session. Three
 * of them first read the active explorer's folder and selection through ShownNow, afresh on each
 * run; the two that cover all contacts skip this and pass a null list. No selection is kept
 * between clicks.
 */
#include "addin/commands/contact_sync_commands.h"

#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/windows/message_box.h"

namespace qv::commands {

void ContactSyncCommands::RegisterRows(GeneralDispatcher& dispatcher) {
  // The rows refer back to this object, so it must outlive the dispatcher's use of them. Each row
  // tests SyncAvailable before its method runs; a direct call of the method skips that test.
  dispatcher.Register(ChainCommandName::kSynchronizeContact, synchronize_);
  dispatcher.Register(ChainCommandName::kOpenSyncContact, open_);
  dispatcher.Register(ChainCommandName::kSynchronizeAllContacts, synchronizeAll_);
  dispatcher.Register(ChainCommandName::kResynchronizeAllContacts, resynchronizeAll_);
  dispatcher.Register(ChainCommandName::kDeselectContacts, deselect_);
}

ContactSyncCommands::Shown ContactSyncCommands::ShownNow() {
  Shown shown;
  const Variant explorer = CallMember(objects_.Application, "ActiveExplorer");
  shown.folder = ValueOr([&] { return GetMember(explorer, "CurrentFolder"); }, Variant::Nothing());
  if (!shown.folder.HoldsObject()) return shown;
  Try([&] {
    const Variant selection = GetMember(explorer, "Selection");
    const long count = GetMember(selection, "Count").ToLong();
    for (long i = 1; i <= count; ++i) {
      Try([&] {
        // A failed read drops just that contact: of 3 selected with one unreadable, 2 remain, and
        // the sync prompt says {2}.
        shown.selection.push_back(CallMember(selection, "Item", {Variant::Long(static_cast<std::int32_t>(i))}));
      });
    }
  });
  return shown;
}

bool ContactSyncCommands::IsSyncFolder(const Variant& folder) {
  // A test that raises counts as no, so a folder that cannot be judged is refused.
  return ValueOr([&] { return session_.IsPublicContacts(folder); }, false) ||
         ValueOr([&] { return session_.IsPersonalContacts(folder); }, false);
}

std::int32_t ContactSyncCommands::Ask(const std::string& prompt, std::int32_t style) {
  return runtime::ShowMessage(boxes_, prompt, style);
}

void ContactSyncCommands::SynchronizeSelected() {
  const Shown shown = ShownNow();
  if (!shown.folder.HoldsObject() || shown.selection.empty() || !IsSyncFolder(shown.folder)) return;
  const std::string n = std::to_string(shown.selection.size());
  // Asked again to word the direction: personal contacts go to the Quorvel folder, the public ones
  // to the personal folder.
  const bool personal = ValueOr([&] { return session_.IsPersonalContacts(shown.folder); }, false);
  const std::string prompt = personal ? "Sync {" + n + "} selected Personal Contact(s) to the Quorvel Contacts folder?"
                                      : "Sync {" + n + "} selected Contact(s) to your Personal Contacts folder?";
  if (Ask(prompt, kSyncYesFirst) != static_cast<std::int32_t>(win::BoxResult::Yes)) return;
  // The list is a local of this call, so the pointer is valid only until this method returns.
  session_.Synchronize(&shown.selection, false);
}

void ContactSyncCommands::OpenSyncContact() {
  const Shown shown = ShownNow();
  if (!shown.folder.HoldsObject() || shown.selection.size() != 1) return;
  session_.OpenSyncContact(shown.selection.front());
}

void ContactSyncCommands::SynchronizeAll() {
  if (Ask(kSyncAllPrompt, kSyncYesFirst) != static_cast<std::int32_t>(win::BoxResult::Yes)) return;
  session_.Synchronize(nullptr, false);
}

void ContactSyncCommands::ResynchronizeAll() {
  if (Ask(kResyncAllPrompt, kSyncNoFirstWarn) != static_cast<std::int32_t>(win::BoxResult::Yes)) return;
  session_.Synchronize(nullptr, true);
}

void ContactSyncCommands::DeselectContacts() {
  const Shown shown = ShownNow();
  if (!shown.folder.HoldsObject() || shown.selection.empty()) return;
  const std::string object = shown.selection.size() == 1 ? "this Contact" : "selected Contacts";
  if (!IsSyncFolder(shown.folder)) return;
  if (Ask("Disable Quorvel Synchronization for {" + object + "}?", kSyncNoFirst) !=
      static_cast<std::int32_t>(win::BoxResult::Yes)) {
    return;
  }
  // This answer chooses how the synchronisation ends: No keeps the personal copies, Yes removes
  // them as well. Cancel stops nothing, even though the first question was answered Yes.
  const std::int32_t remove = Ask(kSyncRemovePrompt, kSyncRemoveStyle);
  if (remove == static_cast<std::int32_t>(win::BoxResult::No)) {
    session_.StopSync(shown.selection, false);
  } else if (remove == static_cast<std::int32_t>(win::BoxResult::Yes)) {
    session_.StopSync(shown.selection, true);
  }
}

}  // namespace qv::commands
