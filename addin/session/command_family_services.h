/*
 * Two adapters stand between the command families and the session. SessionLinkToWindows covers the
 * few window questions of the link-to buttons, and SessionCommandFamilies serves three interfaces
 * from one object, so that requests common to several families have one implementation. Both hold
 * references to session services and keep no results of their own, so each call reflects the
 * present state of those services. The services must therefore live at least as long as the
 * adapters.
 */
#pragma once
// The session's answers to what the first stage's own command families ask:
// the link-to buttons (Word as the mail editor, a window brought to the
// front), the new-item buttons, the search window's link buttons and the
// button wrapper's services, each over the subsystem that serves it.
#include <string>

#include "addin/commands/link_to_buttons.h"
#include "addin/commands/item_window_new_items.h"
#include "addin/commands/search_link_buttons.h"
#include "addin/commands/wrapper_services.h"
#include "addin/folders/folder_model.h"
#include "addin/inspectors/association_neighbours.h"
#include "addin/inspectors/associated_field_copying.h"
#include "addin/inspectors/contact_recipients.h"
#include "addin/inspectors/item_linking.h"
#include "addin/inspectors/property_change_handler.h"
#include "addin/inspectors/wrapper_registry.h"
#include "addin/links/link_list_rebuild.h"
#include "addin/links/link_records.h"
#include "addin/mail/smtp_address.h"
#include "addin/mail/recipient_entry.h"
#include "addin/parameters/parameter_loader.h"
#include "addin/runtime/field_prefix.h"
#include "addin/runtime/folder_aliases.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/item_lookup.h"
#include "addin/runtime/open_items.h"
#include "addin/runtime/registry_settings.h"
#include "addin/stores/folder_alias.h"
#include "addin/stores/mailbox_item.h"
#include "addin/stores/store_folders.h"

namespace qv::session {

// The registry and the log are needed only for the question about Word; the session objects serve
// both methods, as the source of the Application object and for finding the window by its caption.
class SessionLinkToWindows final : public commands::LinkToWindows {
 public:
  SessionLinkToWindows(modRegistry::RegistryModule& registry, modQVL::ExecutionLog& tracer,
                       const runtime::SessionObjects& objects)
      : registry_(registry), tracer_(tracer), objects_(objects) {}
  bool WordAsMailEditor() override;
  void BringWindowToFront(const std::string& caption) override;

 private:
  modRegistry::RegistryModule& registry_;
  modQVL::ExecutionLog& tracer_;
  const runtime::SessionObjects& objects_;
};

// The services SessionCommandFamilies draws on, gathered so that its constructor takes one
// argument. All members are references, so each must be bound when the bundle is made and none can
// be pointed elsewhere later. A braced list relies on the order of the members, so a new one must
// be added at the same place in both.
struct CommandFamilyParts {
  modQVL::ExecutionLog& tracer;
  runtime::SessionObjects& objects;
  runtime::StatusWindow& status;
  const parameters::LoadedParameters& loaded;
  stores::SystemFolderAliases& systemAliases;
  stores::StoreFolders& storeFolders;
  folders::FolderModel& folderModel;
  runtime::FolderAliases& folderAliases;
  runtime::ItemFolderAliases& itemAliases;
  runtime::ItemIdentity& identity;
  runtime::ItemFields& fields;
  runtime::FieldPrefix& prefix;
  runtime::ItemLookup& itemLookup;
  runtime::OpenItems& openItems;
  inspectors::OpenWrapperRegistry& wrappers;
  inspectors::ContactRecipients& contactRecipients;
  inspectors::ItemLinking& linking;
  inspectors::AssociationItems& associationItems;
  inspectors::PropertyChangeHandler& propertyChange;
  links::AssociationLinkFields& linkFields;
  links::LinkRecords& linkRecords;
  stores::MailboxItems& mailboxItems;
  mail::SmtpAddress& smtp;
  // The mail's attendee entry (AddAttendee).
  mail::RecipientEntry& recipients;
  // The session's alias of the companies folder.
  inspectors::CompanyFolderAlias& companyAlias;
};

// One class implements three interfaces. In C++ a single override serves every base that declares
// a virtual function with the same signature, so changing a shared method changes the behaviour of
// each family that uses it. The class is final, so no further class can override these answers.
class SessionCommandFamilies final : public commands::NewItemButtonServices,
                                     public commands::WrapperServicePorts,
                                     public commands::SearchLinkPorts {
 public:
  explicit SessionCommandFamilies(const CommandFamilyParts& parts) : p_(parts) {}

  // Shared by the families.
  std::string AliasByFolder(const Variant& folder) override { return p_.folderAliases.GetAliasByFolder(folder); }
  // The conversion is reached through the store folders and has no member of its own in the
  // bundle.
  std::string SafeEntryID(const Variant& item) override { return p_.storeFolders.conversion.SafeEntryID(item); }
  Variant TabPages(const Variant& itemWrapper) override;
  Variant ControlByName(const Variant& itemWrapper, const std::string& name) override;
  void DoEvents(const Variant& caller) override;
  std::string FieldText(const Variant& item, const std::string& name) override;
  void WriteUserProperty(const Variant& item, const std::string& name, const std::string& value) override;
  // The alias comes from the session's company alias service. The links bar's method of the same
  // name asks the folder model for "Companies" instead, so a change to one does not reach the
  // other.
  std::string AccountsAlias() override { return p_.companyAlias.CompanyAlias(); }
  Variant ItemFromID(const std::string& entryId) override;

  // commands::NewItemButtonServices
  bool SimulateAltN() override { return p_.loaded.Flag("Simulate ALT-N"); }
  // This reads the system aliases directly and does not check that a folder with that alias
  // exists.
  std::string EmailAlias() override { return p_.systemAliases.AliasOf("E-mail"); }
  Variant ResolveFolder(const Variant& folder) override { return p_.storeFolders.ResolveFolder(folder); }
  // Both aliases go to the directory in the order given, and the directory does the matching;
  // nothing is tried here when it finds no folder.
  Variant AssociationFolder(const std::string& first, const std::string& second) override {
    return p_.folderModel.Directory().GetFolderByAlias(first, second);
  }
  std::string DefaultForm(const Variant& folder) override;
  void AddContactRecipient(const Variant& item, const Variant& contact) override {
    p_.contactRecipients.AddContactRecipient(item, contact);
  }
  void ClearItemChanged(const Variant& item) override { p_.wrappers.ClearItemChanged(item); }

  // commands::WrapperServicePorts
  std::string SearchKey(const Variant& item) override { return p_.identity.SearchKey(item); }
  // This is a question about the name alone: no field type is passed, so a field of any type is
  // asked about in the same way.
  bool FieldExists(const Variant& item, const std::string& name) override {
    return modQVL::FormFieldExists(p_.tracer, item, name);
  }
  void AddLink(const Variant& item, const Variant& linked) override { p_.linking.AddLink(item, linked); }
  std::string FolderAliasByItem(const Variant& item) override { return p_.itemAliases.GetFolderAliasByItem(item); }
  // The overload without arguments passes Missing as the caller and leaves the work to the other
  // one, so both go through the same message pump. Because both are declared in this class,
  // neither hides the other.
  void DoEvents() override { DoEvents(Variant::Missing()); }

  // commands::SearchLinkPorts
  Variant ItemWrapperOf(const Variant& item) override;
  void SetItemEventManager(const Variant& item, const std::string& text, bool force) override;
  std::string SmtpAddress(const Variant& contact) override;
  bool ResolveRecipients(const Variant& appointment) override;
  // The last argument is fixed to true for every attendee added this way, so the search window's
  // buttons cannot choose it.
  void AddAttendee(const Variant& appointment, const std::string& address) override {
    p_.recipients.AddAttendee(appointment, address, true);
  }
  std::string Prefix() override { return p_.prefix.Prefix(); }
  Variant FolderClassByItem(const Variant& item) override;
  std::string FirstLinkedEntryID(const Variant& item) override;
  Variant NamespaceItem(const std::string& entryId, const std::string& storeId) override;
  // The mailbox items service makes the whole decision; its answer is returned untested, so the
  // caller has to check that it holds an object.
  Variant MailboxItemFromPublic(const Variant& item) override { return p_.mailboxItems.GetMailBoxItemFromPublic(item); }
  void CreateAssociationItem(const Variant& associating, const Variant& associated, const Variant& associationItem,
                             bool save) override;
  void LinksChanged(const Variant& wrapper, const Variant& item) override;
  void SetWindowTopMost(const std::string& caption) override;

 private:
  // The bundle is held by value, which copies its references. The struct passed to the constructor
  // may be a temporary, but the services behind it may not.
  CommandFamilyParts p_;
};

}  // namespace qv::session
