#pragma once
// What the contact synchronisation reaches of the session: the user's own
// Contacts and the folder set's, item field access, the links' lookups and
// change keys, the item windows, the status window and the product's box;
// and where its state is kept (a hidden message of the user's own Contacts
// per folder set). Items are opened in the store the program is logged on
// to: no other logon is made for an item.
#include <string>
#include <vector>

#include "addin/dialogs/status_cancel_service.h"
#include "addin/folders/folder_model.h"
#include "addin/links/contact_lookup.h"
#include "addin/links/item_change_key.h"
#include "addin/links/item_identity.h"
#include "addin/links/key_field_search.h"
#include "addin/parameters/parameter_loader.h"
#include "addin/runtime/field_prefix.h"
#include "addin/runtime/folder_user_fields.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/item_lookup.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/repeated_text_translation.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/status_window.h"
#include "addin/runtime/translator.h"
#include "addin/session/hub_neighbours.h"
#include "addin/shell/shell_session.h"
#include "addin/stores/folder_alias.h"
#include "addin/stores/session_root.h"
#include "addin/stores/store_folders.h"
#include "addin/stores/store_services.h"
#include "addin/sync/contact_sync.h"

namespace qv::session {

struct ContactSyncParts {
  modQVL::ExecutionLog& tracer;
  runtime::SessionObjects& objects;
  runtime::MessageBoxes& boxes;
  runtime::Translator& translator;
  runtime::StatusWindow& status;
  stores::StatusCancel& cancel;
  folders::FolderModel& model;
  stores::StoreFolders& storeFolders;
  stores::FolderHelpers& folderHelpers;
  stores::SessionRoot& root;
  stores::StoreServices& store;
  parameters::LoadedParameters& loaded;
  runtime::ItemFields& fields;
  modQVL::FolderUserFields& userFields;
  runtime::FieldPrefix& prefix;
  links::IdentityServices& identity;
  links::ChangeKeys& changeKeys;
  runtime::ItemLookup& lookup;
  links::KeyFieldSearch& keyFields;
  links::ContactLookup& contactLookup;
};

class SessionContactSyncServices : public sync::ContactSyncNeighbours, public sync::SyncStateStorage {
 public:
  explicit SessionContactSyncServices(const ContactSyncParts& parts) : p_(parts), statusLines_(parts.translator) {}

  // The synchronisation's neighbours.
  modQVL::ExecutionLog& Tracer() override { return p_.tracer; }
  Variant PersonalContacts() override;
  Variant SharedContacts() override;
  bool SameFolder(const Variant& a, const Variant& b) override;
  bool FolderFieldExists(const Variant& folder, const std::string& name) override;
  std::vector<MappedField> ContactMap() override;
  std::optional<FolderKeyMap> FolderKeys(const Variant& folder, bool rootStore) override;
  std::vector<Variant> FlaggedContacts(const Variant& personal) override;
  std::optional<std::vector<std::string>> FlaggedContactIds(const Variant& personal) override;
  Variant PersonalContact(const std::string& entryId) override;
  std::string FieldText(const Variant& item, const std::string& name) override;
  std::string SearchKey(const Variant& item) override { return p_.identity.SearchKey(item); }
  std::string ChangeKey(const Variant& item) override { return p_.changeKeys.GetChangeKey(item); }
  std::string EntryID(const Variant& item) override;
  Variant ItemInRootStore(const std::string& entryId) override;
  bool InDeletedItems(const Variant& item) override;
  Variant FindByKeyField(const std::string& keyField, const std::string& value, const Variant& folder) override;
  Variant FindBySearchKey(const std::string& key, const Variant& folder) override;
  std::string FieldPrefix() override { return p_.prefix.Prefix(); }
  bool ContactWindowShown(const Variant& personal, const Variant& shared) override;
  Variant ReadProperty(const Variant& item, const std::string& property) override;
  void WriteProperties(const Variant& item, const std::vector<PropertyValue>& values) override;
  std::vector<UserProperty> UserProperties(const Variant& item) override;
  bool HasUserProperty(const Variant& item, const std::string& name) override;
  void WriteUserProperty(const Variant& item, const std::string& name, const Variant& value,
                         std::int32_t type) override;
  double ModificationTime(const Variant& item) override;
  std::string FolderMessageClass(const Variant& folder) override;
  void ResetIconIndex(const Variant& item) override;
  void ShowStatus(const std::string& caption, const std::string& text, long count) override;
  void SetStatus(const std::string& text, long progress) override;
  void CloseStatus() override;
  bool CancelRequested() override { return p_.cancel.CancelRequested(); }
  void ClearCancel() override { p_.cancel.ClearCancel(); }
  void DoEvents() override;
  std::int32_t Ask(const std::string& text, std::int32_t buttons) override;
  std::string Translate(const std::string& text) override { return p_.translator.Translate(text); }
  std::vector<Variant> Selection() override;

  // Where the state is kept.
  Stored Read() override;
  void Write(const std::string& xml) override;

 private:
  Variant Namespace();
  Variant StateMessage(const Variant& personal);
  // The personal folder's flagged contacts, newest first, as the client
  // lists them.
  Variant FlaggedItems(const Variant& personal);

  ContactSyncParts p_;
  long statusCount_ = 0;
  // The run's status lines, translated once for their fixed text.
  runtime::RepeatedTextTranslation statusLines_;
  std::string deletedItemsId_;
  // The store of the personal folder whose flagged contacts were last
  // listed by EntryID.
  std::string personalStoreId_;
};

// The synchronisation of all flagged personal contacts, no reset.
class SessionPersonalContactSync : public PersonalContactSync {
 public:
  explicit SessionPersonalContactSync(sync::ContactSync& sync) : sync_(sync) {}
  void SynchronizePersonalContacts() override {
    bool reset = false;
    sync_.SynchronizeContacts(nullptr, reset);
  }

 private:
  sync::ContactSync& sync_;
};

// The synchronisation at start-up: only when the default window's toolbar
// built its Sync menu and "Synchronize Personal Contacts" asks for it "On
// Startup" (any case).
class SessionStartupContactSync : public StartupContactSync {
 public:
  SessionStartupContactSync(sync::ContactSync& sync, const parameters::LoadedParameters& loaded,
                            const shell::ShellSession& shell)
      : sync_(sync), loaded_(loaded), shell_(shell) {}
  void SynchronizeContactsOnStartup() override;

 private:
  sync::ContactSync& sync_;
  const parameters::LoadedParameters& loaded_;
  const shell::ShellSession& shell_;
};

}  // namespace qv::session
