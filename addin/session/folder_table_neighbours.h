#pragma once
// What the folder-definition table and the loading of the folder set reach
// through the session: item field access for the tables' properties (and
// the client item of a CDO message, as the links' item creation gives it), and what the
// start-up knows of this workstation for the rights check of the shared
// folder definition cache.
#include "addin/folders/folder_cache_rights.h"
#include "addin/folders/folder_definition_store.h"
#include "addin/folders/folder_load_session.h"
#include "addin/folders/folder_rights.h"
#include "addin/dialogs/frm_status.h"
#include "addin/links/item_creation.h"
#include "addin/parameters/client_session.h"
#include "addin/parameters/folder_language.h"
#include "addin/stores/cached_folders.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/session_objects.h"
#include "addin/session/property_page_note.h"
#include "addin/stores/store_classification.h"

namespace qv::session {

class SessionDefinitionFields : public folders::DefinitionMessageFields {
 public:
  SessionDefinitionFields(runtime::ItemFields& fields, links::ItemCreation& creation)
      : fields_(fields), creation_(creation) {}
  Variant MAPIFieldValue(const Variant& message, const std::string& name) override;
  bool MAPIFieldExists(const Variant& message, const std::string& name) override;
  std::shared_ptr<void> HoldMessage(const Variant& message) override { return fields_.HoldMessageOf(message); }
  // ClientObject.MapiMessage2OutlookItem.
  Variant MapiMessage2OutlookItem(const Variant& message) override { return creation_.MapiMessage2OutlookItem(message); }
  void WriteUserProperty(const Variant& item, const std::string& name, const Variant& value) override;
  Variant FormFieldValue(const Variant& item, const std::string& name) override;

 private:
  runtime::ItemFields& fields_;
  links::ItemCreation& creation_;
};

// What the start-up noted of the folder property-page component (no
// workstation counts as an administrator's before the start-up has tried
// it); a root in a personal folders file is told by the store
// classification of clsGeneral's root.
class SessionWorkstationNotes : public folders::WorkstationNotes {
 public:
  SessionWorkstationNotes(runtime::SessionObjects& objects, stores::StoreClassification& classes,
                          const PropertyPageNote& propertyPage)
      : objects_(objects), classes_(classes), propertyPage_(propertyPage) {}
  bool PropertyPageFound() override { return propertyPage_.Found(); }
  bool RootInPersonalFile() override;

 private:
  runtime::SessionObjects& objects_;
  stores::StoreClassification& classes_;
  const PropertyPageNote& propertyPage_;
};

// The current user's rights on a folder, read through the folder rights.
class SessionFolderRightsSource : public folders::FolderRightsSource {
 public:
  explicit SessionFolderRightsSource(folders::FolderRights& rights) : rights_(rights) {}
  folders::clsPermissions ReadRights(const Variant& folder) override { return rights_.ReadRights(folder); }

 private:
  folders::FolderRights& rights_;
};

// The session start's side of the folder set's loading: the status
// window's cancel flag, clsCDO's online state, the cached folders'
// GetPublicFolder, the language check of the folder set and the
// folder-load script run for the session's ClientObject.
class SessionFolderLoad : public folders::FolderLoadSession {
 public:
  SessionFolderLoad(runtime::SessionObjects& objects, dialogs::StatusModuleState& status,
                    stores::CachedFolders& cached, modLanguage::FolderLanguage& language,
                    client_object::ClientSession& client)
      : objects_(objects), status_(status), cached_(cached), language_(language), client_(client) {}
  bool CancelRequested() override { return status_.bCancelProcess; }
  void RequestCancel() override { status_.bCancelProcess = true; }
  // False without clsCDO.
  bool OnLine() override;
  Variant GetPublicFolder(const Variant& folder) override { return cached_.TryGetPublicFolder(folder); }
  void CheckFolderLanguage(const Variant& rootMarker) override { language_.CheckFolderLanguageOnOpen(rootMarker); }
  void RunLoadFoldersScript(bool online, const std::string& storeLocation) override;

 private:
  runtime::SessionObjects& objects_;
  dialogs::StatusModuleState& status_;
  stores::CachedFolders& cached_;
  modLanguage::FolderLanguage& language_;
  client_object::ClientSession& client_;
};

}  // namespace qv::session
