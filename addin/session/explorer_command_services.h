/*
 * Lets one object answer three groups of explorer commands, which share its access to the active
 * explorer, the MAPI namespace and the root folder. Short answers are forwarded inline to the
 * service concerned, and those with several steps are in the source file. The object keeps no
 * state of its own: it copies a bundle of references, so the services behind them must outlive it.
 */
#pragma once
// The session's answers to the explorer's recent-items, folder-set and
// folder navigation commands.
#include <cstdint>
#include <string>

#include "addin/commandbars/recent_items.h"
#include "addin/commands/folder_navigation.h"
#include "addin/commands/folder_set_commands.h"
#include "addin/commands/recent_commands.h"
#include "addin/inspectors/item_linking.h"
#include "addin/inspectors/property_change_handler.h"
#include "addin/inspectors/wrapper_registry.h"
#include "addin/mail/smtp_address.h"
#include "addin/parameters/parameter_loader.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/open_items.h"
#include "addin/runtime/session_objects.h"
#include "addin/session/hub_services.h"
#include "addin/shell/shell_session.h"
#include "addin/stores/root_discovery.h"
#include "addin/stores/session_root.h"
#include "addin/stores/store_classification.h"
#include "addin/stores/store_folders.h"
#include "platform/automation/vbruntime.h"

namespace qv::session {

// The members are references, so the whole bundle has to be filled when it is made and cannot be
// assigned afterwards; it owns none of the services.
struct ExplorerCommandParts {
  modQVL::ExecutionLog& tracer;
  runtime::SessionObjects& objects;
  const parameters::LoadedParameters& loaded;
  modQVL::RecentItems& recentItems;
  runtime::ItemIdentity& identity;
  mail::SmtpAddress& smtp;
  inspectors::ItemLinking& linking;
  runtime::OpenItems& openItems;
  inspectors::PropertyChangeHandler& propertyChange;
  inspectors::OpenWrapperRegistry& wrappers;
  shell::ShellSession& shell;
  stores::SessionRoot& root;
  stores::SetupWizard& wizard;
  stores::StoreFolders& storeFolders;
  stores::StoreClassification& storeClasses;
  // Its running hub is looked up at the moment of a switch, so it may still be unset when this
  // bundle is made.
  HubServices& hub;
};

// Where several bases declare a function with the same signature, a single override here serves
// them all; changing such a function affects each command group that uses it.
class SessionExplorerCommands final : public commands::RecentCommandsSession,
                                      public commands::FolderSetSession,
                                      public commands::FolderNavigationSession {
 public:
  // Copies the references and not the services, so the bundle passed in may be a temporary.
  explicit SessionExplorerCommands(const ExplorerCommandParts& parts) : p_(parts) {}

  // Shared.
  Variant ActiveExplorer() override;
  // Pending window messages are handled before this returns, so other handlers may have run and
  // state read earlier may be out of date.
  void DoEvents() override;

  // commands::RecentCommandsSession
  Variant ItemFromRecent(const std::string& text) override { return p_.recentItems.GetItemFromRecent(text); }
  Variant SafeItem(const Variant& item) override {
    // The identity service needs a variable for its save flag; the flag ends here and the caller
    // sees only the item.
    bool save = false;
    return p_.identity.SafeItem(item, save);
  }
  Variant NewOutboxItem() override;
  std::string SmtpAddress(const Variant& contact) override { return p_.smtp.GetSMTPAddress(contact); }
  // Lower-casing lets callers compare without regard to how the setting was typed: "Ask" and "ASK"
  // both give "ask".
  std::string LinkOutgoingEMail() override { return vb::LCase(p_.loaded.gsLinkOutgoingEMail); }
  void AddLink(const Variant& item, const Variant& linked) override { p_.linking.AddLink(item, linked); }
  void LinksChanged(const Variant& item) override;
  void ClearItemChanged(const Variant& item) override { p_.wrappers.ClearItemChanged(item); }
  std::int32_t RecentCount() override;
  Variant ActiveExplorerControl(const std::string& tag) override;
  void ClearRecentList() override;

  // commands::FolderSetSession
  void SwitchFolders(const Variant& target) override;
  // RootFolder below gives the same folder under the name the navigation commands use; both read
  // the session root on each call, so they cannot drift apart.
  Variant QuorvelFolder() override { return p_.root.QuorvelFolder(); }
  void SetQuorvelFolder(const Variant& root) override { p_.root.SetQuorvelFolder(root); }
  void ShowSetupWizard() override { p_.wizard.ShowModal(); }

  // commands::FolderNavigationSession
  Variant RootFolder() override { return p_.root.QuorvelFolder(); }
  Variant ResolveFolder(const Variant& folder) override { return p_.storeFolders.ResolveFolder(folder); }
  bool IsFolderSynchronized(const Variant& folder) override { return p_.storeClasses.IsFolderSynchronized(folder); }
  Variant FirstExplorer() override;
  Variant FolderFromId(const std::string& entryId, const std::string& storeId) override;
  // The number goes to Outlook unchanged, so it has to be one of its OlDefaultFolders values, such
  // as 4 for the Outbox.
  Variant DefaultFolder(std::int32_t which) override;

 private:
  Variant NameSpace();

  ExplorerCommandParts p_;
};

}  // namespace qv::session
