#pragma once
// The routing of new item windows (addin/inspectors, InspectorRouting) as
// the session joins it: the session hub's NewInspector reaches it through
// SessionItemWindowRouting, and what it asks of its neighbours is answered
// by the session's parts - the parameters as loaded, the store session, the
// folder model, the links, the running hub and the explorer list. The
// neighbours other subsystems still have to build raise 91 saying what is
// missing (runtime::NotBuiltYet).
#include <memory>
#include <string>

#include "addin/commands/recent_commands.h"
#include "addin/folders/custom_field_posts.h"
#include "addin/folders/folder_model.h"
#include "addin/inspectors/associated_defaults.h"
#include "addin/inspectors/inspector_routing.h"
#include "addin/inspectors/item_linking.h"
#include "addin/inspectors/item_window_gates.h"
#include "addin/inspectors/item_wrapper_factory.h"
#include "addin/inspectors/new_item_contact_links.h"
#include "addin/inspectors/routing_neighbours.h"
#include "addin/inspectors/wrapper_registry.h"
#include "addin/links/system_links.h"
#include "addin/mail/mail_linking.h"
#include "addin/mail/outside_contact.h"
#include "addin/parameters/parameter_loader.h"
#include "addin/parameters/parameter_store.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/folder_aliases.h"
#include "addin/runtime/item_lookup.h"
#include "addin/runtime/session_objects.h"
#include "addin/session/hub_neighbours.h"
#include "addin/session/hub_services.h"
#include "addin/shell/shell_session.h"
#include "addin/stores/folder_alias.h"
#include "addin/stores/mailbox_item.h"
#include "addin/stores/store_classification.h"
#include "addin/stores/store_folders.h"

namespace qv::session {

// "Client Code" and the other held values as loaded (empty when the load
// holds none), "Link Outgoing E-Mail" as the load read it, "E-Mail Message
// Class Exclusions" read (and made empty when missing) through the
// parameter store; the system folder aliases loaded.
class SessionRoutingParameters : public inspectors::RoutingParameters, public stores::SystemFolderAliases {
 public:
  SessionRoutingParameters(parameters::ParameterSession& parameters, const parameters::LoadedParameters& loaded)
      : parameters_(parameters), loaded_(loaded) {}
  std::string Parameter(const std::string& name) override;
  // Raises 5 for a key the loaded "System Folder Aliases" lack.
  std::string SystemFolderAlias(const std::string& key) override;
  std::string AliasOf(const std::string& key) override { return SystemFolderAlias(key); }

 private:
  parameters::ParameterSession& parameters_;
  const parameters::LoadedParameters& loaded_;
};

// The store session's answers; the root of a folder comes from the running
// hub's root discovery (91 while no hub runs).
class SessionRoutingStores : public inspectors::RoutingStores {
 public:
  SessionRoutingStores(const runtime::SessionObjects& objects, stores::StoreClassification& classes,
                       stores::StoreFolders& folders, stores::MailboxItems& mailboxItems,
                       stores::FolderHelpers& helpers, HubServices& hub)
      : objects_(objects), classes_(classes), folders_(folders), mailboxItems_(mailboxItems), helpers_(helpers), hub_(hub) {}
  bool IsMailboxStore(const Variant& object) override { return classes_.IsMailboxStore(object); }
  bool IsPSTstore(const Variant& store) override { return classes_.IsPSTstore(store); }
  bool IsPersonalFolder(const Variant& item, std::int32_t which) override {
    return classes_.IsPersonalFolder(item, which);
  }
  bool IsSameFolderOrItem(const Variant& first, const Variant& second) override {
    return folders_.conversion.IsSameFolderOrItem(first, second);
  }
  Variant GetInfoStoreFromObject(const Variant& object) override { return classes_.GetInfoStoreFromObject(object); }
  Variant GetQuorvelStore() override { return classes_.GetQuorvelStore(); }
  Variant GetMailBoxItemFromPublic(const Variant& item) override { return mailboxItems_.GetMailBoxItemFromPublic(item); }
  std::string GetStoreOwnerAccount(const std::string& storeId) override {
    return classes_.GetStoreOwnerAccount(storeId);
  }
  Variant GetQvRootFromSubFolder(const Variant& folder) override;
  std::string GetFolderMessageClass(const Variant& folder) override { return helpers_.GetFolderMessageClass(folder); }
  Variant GetDefaultFolderFromFolder(const Variant& store, const Variant& cdoFolder, std::int32_t which) override {
    return folders_.conversion.GetDefaultFolderFromFolder(store, cdoFolder, which);
  }
  Variant OutlookFolder2MapiFolder(const Variant& folder) override;
  std::string PublicFoldersStoreName() override;

 private:
  const runtime::SessionObjects& objects_;
  stores::StoreClassification& classes_;
  stores::StoreFolders& folders_;
  stores::MailboxItems& mailboxItems_;
  stores::FolderHelpers& helpers_;
  HubServices& hub_;
};

// The folder model, its lookups by folder and alias as ClientObject answers
// them, and the folder helpers.
class SessionRoutingFolders : public inspectors::RoutingFolders {
 public:
  SessionRoutingFolders(const runtime::SessionObjects& objects, folders::FolderModel& model,
                        stores::StoreClassification& classes, stores::FolderHelpers& helpers,
                        folders::CustomFieldPosts& posts)
      : objects_(objects), model_(model), classes_(classes), helpers_(helpers), posts_(posts) {}
  bool FolderSetLoaded() override { return model_.FolderSetObject() != nullptr; }
  Variant GetFolderClassByFolder(const Variant& folder) override;
  Variant GetFolderByAlias(const std::string& alias) override { return model_.Directory().GetFolderByAlias(alias); }
  void AddToFolderCollection(const Variant& folder, const std::string& alias) override {
    helpers_.AddToFolderCollection(folder, alias);
  }
  bool IsPublicStore(const Variant& folder) override { return classes_.IsPublicStore(folder); }
  bool FolderPropertyPage() override;

 private:
  void RequireClientObject() const;

  const runtime::SessionObjects& objects_;
  folders::FolderModel& model_;
  stores::StoreClassification& classes_;
  stores::FolderHelpers& helpers_;
  folders::CustomFieldPosts& posts_;
};

// The links' system-links test.
class SessionRoutingLinks : public inspectors::RoutingLinks {
 public:
  explicit SessionRoutingLinks(runtime::FolderAliases& aliases) : aliases_(aliases) {}
  bool HasSystemLinks(const Variant& item, bool includeUsers) override {
    return links::HasSystemLinks(aliases_, item, includeUsers);
  }

 private:
  runtime::FolderAliases& aliases_;
};

// The mail linking: a reply started from a folder view links the selected
// mail as an opened mail is linked (not on the user's request), the
// incoming-mail queue lets go of a mail opened in a window, and the client's
// standard contact made from a read mail is offered to the set's Contacts
// (AddToQVContacts).
class SessionRoutingMailLinking : public inspectors::RoutingMailLinking {
 public:
  SessionRoutingMailLinking(mail::MailLinking& linking, mail::IncomingMailQueue& queue,
                            mail::OutsideContacts& contacts)
      : linking_(linking), queue_(queue), contacts_(contacts) {}
  bool AddToQVContacts(const Variant& inspector) override { return contacts_.AddToQVContacts(inspector); }
  void LinkIncomingEmail(const Variant& item) override { linking_.LinkIncomingEmail(item, false); }
  void ForgetQueuedMail(const std::string& key) override { queue_.ForgetQueuedMail(key); }

 private:
  mail::MailLinking& linking_;
  mail::IncomingMailQueue& queue_;
  mail::OutsideContacts& contacts_;
};

// The session hub that runs, the explorer windows' toolbars and the
// explorer list.
class SessionRoutingHub : public inspectors::RoutingSession {
 public:
  SessionRoutingHub(HubServices& hub, shell::ShellSession& shell, ExplorerToolbars& toolbars,
                    commands::HeldRecentItem& heldRecent)
      : hub_(hub), shell_(shell), toolbars_(toolbars), heldRecent_(heldRecent) {}
  bool SessionRunning() override;
  bool ValidQuorvelSession(const Variant& item, bool& keep) override;
  Variant ExplorerControl(const std::string& tag) override { return toolbars_.ToolbarControl(tag); }
  std::string FirstExplorerCaption() override;
  // Lets go of the recent item "Email Recent" held for the new mail.
  void ReleaseHeldRecentItem() override { heldRecent_.Release(); }

 private:
  HubServices& hub_;
  shell::ShellSession& shell_;
  ExplorerToolbars& toolbars_;
  commands::HeldRecentItem& heldRecent_;
};

// The opening defaults: the associated item and alias of a new wrapper
// (AssociatedDefaults) and the contacts a new appointment or task links
// (NewItemContactLinks).
class SessionOpenDefaults : public inspectors::ItemOpenDefaults {
 public:
  SessionOpenDefaults(inspectors::AssociatedDefaults& associated, inspectors::NewItemContactLinks& contactLinks)
      : associated_(associated), contactLinks_(contactLinks) {}
  void SetItemClassDefaults(const Variant& wrapper) override { associated_.SetItemClassDefaults(wrapper); }
  void LinkNewItemFromContacts(const Variant& item) override { contactLinks_.LinkNewItemFromContacts(item); }

 private:
  inspectors::AssociatedDefaults& associated_;
  inspectors::NewItemContactLinks& contactLinks_;
};

// What the routing is made with.
struct ItemRoutingNeighbours {
  modQVL::ExecutionLog& tracer;
  runtime::SessionObjects& objects;
  runtime::SessionState& state;
  runtime::MessageBoxes& boxes;
  runtime::ItemIdentity& identity;
  modTimer::TimerModule& timers;
  const runtime::DeferredActionNeighbours& deferredActions;
  inspectors::InspectorSession& inspectors;
  inspectors::OpenWrapperRegistry& registry;
  inspectors::ItemWrapperFactory& wrappers;
  inspectors::RoutingParameters& parameters;
  inspectors::RoutingStores& stores;
  inspectors::RoutingFolders& folders;
  inspectors::FolderClassesByAlias& folderClasses;
  inspectors::RoutingLinks& links;
  inspectors::ItemLinking& linking;
  runtime::ItemLookup& lookup;
  inspectors::RoutingMailLinking& mail;
  inspectors::RoutingSession& session;
  inspectors::ItemOpenDefaults& defaults;
  inspectors::WrapperClose& close;
};

// The hub's NewInspector and UpdateVisibleInspectors.
class SessionItemWindowRouting : public ItemWindowRouting {
 public:
  explicit SessionItemWindowRouting(const ItemRoutingNeighbours& n);
  void NewInspector(const Variant& inspector) override { routing_.NewInspector(inspector); }
  void UpdateVisibleInspectors() override { registry_.UpdateVisibleInspectors(); }

 private:
  inspectors::OpenWrapperRegistry& registry_;
  inspectors::ItemWindowGates gates_;
  inspectors::InspectorRouting routing_;
};

}  // namespace qv::session
