/*
 * Forwards the association wrapper's questions to the session's link, field, command-bar, folder
 * and search services. The classes hold references only, so those services must outlive them. An
 * absent recordset, folder class or message becomes 0, an empty list or false.
 */
#include "addin/session/association_wrapper_services.h"

#include "addin/commandbars/form_design_mode.h"
#include "addin/folders/folder_directory.h"
#include "platform/ado/recordset.h"

namespace qv::session {

long SessionAssociationWrapperLinks::LinkedItemCount(const Variant& item) {
  auto recordset = records_.GetLinksRecordset(item);
  return recordset ? recordset->RecordCount() : 0;
}

std::string SessionAssociationWrapperLinks::LinkList(const Variant& item) {
  return fields_.FormFieldValue(item, "qvLinks", true).ToString();
}

void SessionAssociationWrapperLinks::RebuildLinkFields(const Variant& wrapper) {
  rebuild_.UpdateQvLinks(wrapper, true, false);
}

bool SessionFormDesignMode::FormInDesignMode(const Variant& item) {
  return modCommandBar::FormInDesignMode(objects_, item);
}

std::vector<std::string> SessionAssociationSides::SidesOf(const std::string& associationAlias) {
  folders::FolderClassPtr folderClass = model_.Directory().GetFolderClassByAlias(associationAlias);
  return folderClass ? folderClass->Associations : std::vector<std::string>{};
}

bool SessionAssociationSides::FolderHoldsKey(const std::string& alias, const std::string& searchKey) {
  const Variant folder = model_.GetFolderByAlias(alias);
  const Variant found = search_.FindMessageByKeyField(stores::kKeySearchKey, searchKey, folder, false, false);
  // A hit needs both an object-typed Variant and a non-null pointer in it, so an empty object
  // reference counts as not held.
  return found.IsObject() && found.AsObject() != nullptr;
}

}  // namespace qv::session
