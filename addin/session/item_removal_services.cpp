#include "addin/session/item_removal_services.h"

#include "addin/stores/cls_cdo.h"
#include "platform/automation/object.h"

namespace qv::session {

std::string SessionDeletionFolders::AliasOfItem(const Variant& item) {
  const folders::FolderClassPtr folderClass = model_.ByFolder().GetFolderClassByItem(item);
  return folderClass ? folderClass->FolderAlias() : std::string();
}

links::DeletionFolderKind SessionDeletionFolders::KindOfMessageFolder(const Variant& message) {
  const Variant parentId = GetMember(CallMember(message, "Fields", {Variant::Long(links::kDeletionParentEntryIdTag)}),
                                     "Value");
  const Variant folder =
      CallMember(stores::CdoSession(objects_), "GetFolder", {parentId, GetMember(message, "StoreID")});
  links::DeletionFolderKind kind;
  const folders::FolderClassPtr folderClass = model_.ByFolder().GetFolderClassByFolder(folder, false);
  if (!folderClass) return kind;
  kind.inFolderSet = true;
  kind.association = folderClass->Associations.size() == 2;
  return kind;
}

}  // namespace qv::session
