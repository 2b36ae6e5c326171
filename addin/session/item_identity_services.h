#pragma once
// What the links' item conversions and form removal ask of the store session
// and the folder model, answered by the session's own parts.
#include <string>
#include <vector>

#include "addin/folders/folder_model.h"
#include "addin/links/item_conversions.h"
#include "addin/stores/folder_alias.h"
#include "addin/stores/folder_conversion.h"

namespace qv::session {

// The CDO message of an item from the store's conversions, a folder's
// default form from the folder helpers.
class SessionConversionStores : public links::ConversionStores {
 public:
  SessionConversionStores(stores::FolderConversion& conversion, stores::FolderHelpers& helpers)
      : conversion_(conversion), helpers_(helpers) {}
  Variant OutlookMessage2MapiMessage(const Variant& item, std::string& storeId) override {
    return conversion_.OutlookMessage2MapiMessage(item, storeId);
  }
  std::string GetFolderMessageClass(const Variant& folder) override { return helpers_.GetFolderMessageClass(folder); }

 private:
  stores::FolderConversion& conversion_;
  stores::FolderHelpers& helpers_;
};

// The folder set and a folder's CDO form.
class SessionConversionFolders : public links::ConversionFolders {
 public:
  explicit SessionConversionFolders(folders::FolderModel& model) : model_(model) {}
  std::vector<stores::FolderClassPtr> FolderSet() override { return model_.Classes(); }
  Variant OutlookFolder2MapiFolder(const Variant& folder) override;

 private:
  folders::FolderModel& model_;
};

}  // namespace qv::session
