/*
 * Gives the contact import a single object through which it reaches folders, items, links,
 * synchronisation and the status window. Plain requests are forwarded here, while those with
 * guards or several steps are in the source file. The only state of its own is the total for the
 * progress display, which ShowStatus stores when called with first set and SetProgress uses, so
 * that call has to come before any progress.
 */
#pragma once
// What the import of the mail client's contacts (ContactItem2QVContact)
// reaches of the session: the folder model, item field access, the links'
// lookups and safe items, the contact synchronisation's copy, the users'
// links, the association items, the companies, the status window and the
// product's box.
#include <string>

#include "addin/dialogs/status_cancel_service.h"
#include "addin/folders/folder_model.h"
#include "addin/inspectors/association_neighbours.h"
#include "addin/links/company_from_contact.h"
#include "addin/links/contact_lookup.h"
#include "addin/links/item_identity.h"
#include "addin/links/key_field_search.h"
#include "addin/links/user_links.h"
#include "addin/mail/contact_import.h"
#include "addin/parameters/parameter_store.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/status_window.h"
#include "addin/runtime/translator.h"
#include "addin/sync/contact_sync.h"

namespace qv::session {

// References to services that must outlive the import. The status window and the cancel service
// are separate parts, and ShowStatus uses both.
struct ContactImportParts {
  modQVL::ExecutionLog& tracer;
  runtime::MessageBoxes& boxes;
  runtime::Translator& translator;
  runtime::StatusWindow& status;
  stores::StatusCancel& cancel;
  folders::FolderModel& model;
  parameters::ParameterSession& parameters;
  runtime::ItemFields& fields;
  links::IdentityServices& identity;
  links::KeyFieldSearch& keyFields;
  links::ContactLookup& contactLookup;
  links::UserLinks& users;
  inspectors::AssociationItems& associations;
  links::CompanyFromContact& companies;
  sync::ContactSync& sync;
  sync::ContactSyncNeighbours& syncNeighbours;
};

// Two of the links' services find existing contacts: one by e-mail address, the other by a stored
// search key in a given folder.
class SessionContactImportServices : public mail::ContactImportNeighbours {
 public:
  explicit SessionContactImportServices(const ContactImportParts& parts) : p_(parts) {}

  modQVL::ExecutionLog& Tracer() override { return p_.tracer; }
  std::string AliasOfFolder(const Variant& folder) override;
  bool FolderClassExists(const std::string& alias) override;
  std::string FolderItemName(const std::string& alias) override;
  Variant FolderOf(const std::string& alias) override { return p_.model.GetFolderByAlias(alias); }
  std::string Email1Address(const Variant& contact) override;
  std::string SearchKey(const Variant& contact) override { return p_.identity.SearchKey(contact); }
  std::string FieldText(const Variant& item, const std::string& name) override;
  // Takes plain text and wraps it in a Variant, with the same last argument that MarkCopy passes
  // for its own properties.
  void WriteUserProperty(const Variant& item, const std::string& name, const std::string& value) override {
    p_.fields.WriteUserProperty(item, name, Variant(value), 1);
  }
  // The alias is fixed, so the search does not follow the folder being imported into.
  Variant FindContactByEMailAddress(const std::string& address) override {
    return p_.contactLookup.FindContactByEMailAddress(address, "Contacts");
  }
  Variant FindBySearchKey(const std::string& searchKey, const Variant& folder) override;
  // Only makes the copy; MarkCopy then writes the key and link properties and saves it.
  Variant CopySyncContact(const Variant& contact, const Variant& folder) override {
    return p_.sync.CopySyncContact(contact, folder);
  }
  void MarkCopy(const Variant& copy) override;
  void Synchronize(const Variant& copy) override;
  void LinkToUser(const Variant& copy) override;
  std::string CompanyName(const Variant& copy) override;
  // The true asks for the association between contact and company as well. The company returned is
  // dropped.
  void CreateCompany(const Variant& copy) override { p_.companies.CreateCompanyFromContact(copy, true); }
  void ShowStatus(const std::string& text, long count, bool first) override;
  void HideStatus() override { p_.status.Hide(); }
  // With a total of 40 stored by ShowStatus, a value of 10 is passed on as 10 and 40.
  void SetProgress(long value) override { p_.status.SetProgress(static_cast<int>(value), static_cast<int>(count_)); }
  // The check makes an early or repeated call do nothing.
  void UnloadStatus() override {
    if (p_.status.Loaded()) p_.status.Unload();
  }
  // Reports the cancel service's state and leaves it set; ClearCancel is the separate call that
  // resets it.
  bool CancelRequested() override { return p_.cancel.CancelRequested(); }
  void ClearCancel() override { p_.cancel.ClearCancel(); }
  // Uses the synchronisation's own pump, so the import needs no SessionCommandClient.
  void DoEvents() override { p_.syncNeighbours.DoEvents(); }
  std::int32_t Ask(const std::string& text, std::int32_t buttons) override;

 private:
  ContactImportParts p_;
  // Stays 0 until the first ShowStatus and keeps its value after the status window is hidden or
  // unloaded, until another first call replaces it.
  long count_ = 0;
};

}  // namespace qv::session
