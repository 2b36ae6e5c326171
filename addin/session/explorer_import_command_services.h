/*
 * Puts three command interfaces on one object, so the item, contact-import and sync commands share
 * the same view of the session. The parts arrive as a struct of references, and a call goes from
 * the command through its interface to one of those parts, either inline here or in the source
 * file. The object has no state besides the references, so what it answers depends on the parts at
 * the moment of the call.
 */
#pragma once
// What the explorer's import, new-item, mail-linking, contact-import and
// Sync menu commands ask of the session: the database import, the folder
// model, the mail linking with the mail timer's queue, the import of the
// mail client's contacts, the contact synchronisation and the Sync menu's
// state.
#include <cstdint>
#include <string>
#include <vector>

#include "addin/commands/contact_import_command.h"
#include "addin/commands/contact_sync_commands.h"
#include "addin/commands/explorer_item_commands.h"
#include "addin/folders/folder_model.h"
#include "addin/mail/contact_import.h"
#include "addin/mail/incoming_mail_link.h"
#include "addin/parameters/parameter_loader.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/show_message.h"
#include "addin/session/incoming_mail_queue.h"
#include "addin/shell/shell_session.h"
#include "addin/stores/store_folders.h"
#include "addin/sync/access_import.h"
#include "addin/sync/contact_sync.h"

namespace qv::session {

// Each member is a reference, so all of them must be bound when the struct is filled, in this
// order if that is done by position. Copying the struct copies the references and not the parts.
struct ExplorerImportCommandParts {
  runtime::SessionObjects& objects;
  modLanguage::ProductMessageBox& boxes;
  folders::FolderModel& model;
  // Read by parameter name at the moment of the question; this class never writes to it.
  const parameters::LoadedParameters& loaded;
  stores::StoreFolders& storeFolders;
  const shell::ShellSession& shell;
  sync::AccessImport& databaseImport;
  mail::IncomingMailLink& incomingMail;
  // May have no queue behind it, which is why Exists is asked before an entry is dropped.
  IncomingMailEntries& mailQueue;
  mail::ContactImport& contactImport;
  sync::ContactSync& contactSync;
};

class SessionExplorerImportCommands : public commands::ExplorerItemSession,
                                      public commands::ContactImportSession,
                                      public commands::ContactSyncSession {
 public:
  // The struct passed in may be a temporary, but the parts it refers to must outlive this object.
  explicit SessionExplorerImportCommands(const ExplorerImportCommandParts& parts) : p_(parts) {}

  // commands::ExplorerItemSession
  void ImportDatabase() override;
  Variant FolderByAlias(const std::string& alias) override;
  std::string AccountsAlias() override;
  // True means that the linking was cancelled, not that the mail was linked.
  bool LinkMailNow(const Variant& mail) override;
  void ForgetQueuedMail(const Variant& mail) override;

  // commands::ContactImportSession
  bool ImportAllowed() override;
  bool HasCompaniesClass() override;
  std::int32_t AskWithCaptions(const std::string& prompt, std::int32_t style,
                               const std::vector<std::string>& captions) override;
  void ImportContacts(const std::vector<Variant>& items, const commands::ContactImportChoice& choice) override;

  // commands::ContactSyncSession
  bool SyncAvailable() override { return p_.shell.SyncMenuBuilt; }
  bool IsPublicContacts(const Variant& folder) override;
  bool IsPersonalContacts(const Variant& folder) override;
  // A pointer, unlike the list of StopSync, so the caller can pass null in place of a list.
  void Synchronize(const std::vector<Variant>* contacts, bool compareAll) override;
  void OpenSyncContact(const Variant& contact) override { p_.contactSync.OpenSyncContact(contact); }
  void StopSync(const std::vector<Variant>& contacts, bool remove) override { p_.contactSync.StopSync(contacts, remove); }

 private:
  ExplorerImportCommandParts p_;
};

}  // namespace qv::session
