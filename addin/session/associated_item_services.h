#pragma once
// The session's answers to what the associated-item defaults of the item
// windows ask (inspectors::AssociatedDefaults): clsGeneral's record of the
// window a new item is opened from, the folder model's aliases, the loaded
// system folder aliases and the store session's info stores; and the
// companies folder's alias the field copying between associated items
// (inspectors::AssociatedFieldCopy) keeps out of the custom fields.
#include <string>

#include "addin/folders/folder_model.h"
#include "addin/inspectors/associated_defaults.h"
#include "addin/inspectors/associated_field_copying.h"
#include "addin/links/field_list_copy.h"
#include "addin/parameters/parameter_loader.h"
#include "addin/runtime/session_objects.h"
#include "addin/stores/folder_session_values.h"
#include "addin/stores/store_classification.h"

namespace qv::session {

// clsGeneral's ActiveInspector, ActivateFromFolder and ActiveFormControl;
// before clsGeneral is made there is no window and no control, and the
// opening does not count as one from a folder view.
class SessionOpeningWindow : public inspectors::OpeningWindowState {
 public:
  explicit SessionOpeningWindow(const runtime::SessionObjects& objects) : objects_(objects) {}
  Variant ActiveInspector() override;
  bool ActivateFromFolder() override;
  Variant ActiveFormControl() override;

 private:
  const runtime::SessionObjects& objects_;
};

class SessionAssociationFolders : public inspectors::SystemFolderAliasMap,
                                  public inspectors::UserInfoStores {
 public:
  SessionAssociationFolders(folders::FolderModel& model, const parameters::LoadedParameters& loaded,
                            stores::StoreClassification& classes)
      : model_(model), loaded_(loaded), classes_(classes) {}
  // Raises 5 for a key the loaded "System Folder Aliases" lack.
  std::string SystemFolderAlias(const std::string& key) override;
  Variant GetCurrentUserStore() override { return classes_.GetCurrentUserStore(); }
  Variant GetInfoStoreFromObject(const Variant& object) override { return classes_.GetInfoStoreFromObject(object); }

 private:
  folders::FolderModel& model_;
  const parameters::LoadedParameters& loaded_;
  stores::StoreClassification& classes_;
};

// The folder model's classes as the links' field-list copying reads them:
// the class of an item's folder.
class SessionFieldListFolderClasses : public links::FieldListFolderClasses {
 public:
  explicit SessionFieldListFolderClasses(folders::FolderModel& model) : model_(model) {}
  Variant FolderClassByItem(const Variant& item) override;

 private:
  folders::FolderModel& model_;
};

// The companies folder's alias as the root discovery set it; "Companies"
// before the first discovery of the session.
class SessionCompanyFolderAlias : public inspectors::CompanyFolderAlias {
 public:
  explicit SessionCompanyFolderAlias(const stores::FolderSessionValues& values) : values_(values) {}
  std::string CompanyAlias() override { return values_.AccountsAlias.empty() ? "Companies" : values_.AccountsAlias; }

 private:
  const stores::FolderSessionValues& values_;
};

}  // namespace qv::session
