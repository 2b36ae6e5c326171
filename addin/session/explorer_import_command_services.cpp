/*
 * Answers the explorer commands' questions by passing each to the session part that can settle it,
 * mostly in a single call. The class keeps no results: parameters, folder classes and folders are
 * looked up again at every call, so a change in the session shows at the next question.
 * AccountsAlias picks the alias that HasCompaniesClass then tests, and FolderByAlias supplies the
 * folder that IsPublicContacts compares with. The two contacts tests differ in kind: one compares
 * with the folder set's folder, the other with the client's own default folder.
 */
#include "addin/session/explorer_import_command_services.h"

#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::session {

namespace {

// Outlook's number for the user's own Contacts folder (olFolderContacts), as GetDefaultFolder
// takes it.
constexpr std::int32_t kSyncPersonalContactsFolder = 10;

}  // namespace

void SessionExplorerImportCommands::ImportDatabase() { p_.databaseImport.ImportMDB("", "", ""); }

Variant SessionExplorerImportCommands::FolderByAlias(const std::string& alias) {
  return p_.model.Directory().GetFolderByAlias(alias);
}

// "Companies" wins when the model has that class. "Accounts" is returned in every other case, even
// when no such class exists, so the alias alone proves nothing; HasCompaniesClass looks it up for
// that reason.
std::string SessionExplorerImportCommands::AccountsAlias() {
  return p_.model.FolderClassByKey("Companies") ? "Companies" : "Accounts";
}

bool SessionExplorerImportCommands::LinkMailNow(const Variant& mail) {
  bool cancelled = false;
  // Linked now whatever "Link Incoming E-Mail" says; filed as the
  // parameters say.
  p_.incomingMail.LinkIncomingMail(mail, true, false, &cancelled);
  return cancelled;
}

// Without a queue the id is not even asked for, and a mail whose id comes back empty leaves the
// queue as it is.
void SessionExplorerImportCommands::ForgetQueuedMail(const Variant& mail) {
  if (!p_.mailQueue.Exists()) return;
  const std::string id = p_.storeFolders.conversion.SafeEntryID(mail);
  if (!id.empty()) p_.mailQueue.ForgetQueuedMail(id);
}

// A parameter that was never loaded is Empty and counts as allowed; only a value that converts to
// False forbids the import.
bool SessionExplorerImportCommands::ImportAllowed() {
  const Variant value = p_.loaded.Value("Import Contact Items into Quorvel");
  return value.IsEmpty() ? true : value.ToBool();
}

bool SessionExplorerImportCommands::HasCompaniesClass() {
  return p_.model.Directory().GetFolderClassByAlias(AccountsAlias()) != nullptr;
}

std::int32_t SessionExplorerImportCommands::AskWithCaptions(const std::string& prompt, std::int32_t style,
                                                            const std::vector<std::string>& captions) {
  std::string title;
  return p_.boxes.ShowMessage(prompt, style, title, captions);
}

void SessionExplorerImportCommands::ImportContacts(const std::vector<Variant>& items,
                                                   const commands::ContactImportChoice& choice) {
  mail::ContactImportOptions options;
  // Fixed here and not part of the caller's choice; the other three options are copied from it.
  options.silent = true;
  options.createCompanies = choice.createCompanies;
  options.allowDuplicates = choice.allowDuplicates;
  options.flagForSync = choice.flagForSync;
  p_.contactImport.ContactItem2QVContact(items, options);
}

bool SessionExplorerImportCommands::IsPublicContacts(const Variant& folder) {
  const Variant contacts = FolderByAlias("Contacts");
  // Without a Contacts folder in the folder set the answer is false, and no comparison is made.
  return contacts.HoldsObject() && p_.storeFolders.IsSameFolderOrItem(folder, contacts);
}

bool SessionExplorerImportCommands::IsPersonalContacts(const Variant& folder) {
  const Variant ns = CallMember(p_.objects.Application, "GetNamespace", {Variant("MAPI")});
  const std::string own =
      GetMember(CallMember(ns, "GetDefaultFolder", {Variant::Long(kSyncPersonalContactsFolder)}), "EntryID").ToString();
  // The ids are compared as text. The test for an empty id keeps a folder whose own EntryID also
  // reads as empty from passing as the personal Contacts, since "" would equal "".
  return !own.empty() && GetMember(folder, "EntryID").ToString() == own;
}

void SessionExplorerImportCommands::Synchronize(const std::vector<Variant>* contacts, bool compareAll) {
  bool reset = compareAll;
  // compareAll travels as the reset argument. The list is not checked here, so a null pointer
  // reaches SynchronizeContacts as null.
  p_.contactSync.SynchronizeContacts(contacts, reset);
}

}  // namespace qv::session
