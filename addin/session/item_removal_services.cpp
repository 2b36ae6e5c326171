/*
 * Gathers the items related to one about to be removed, and tells the deletion what kind of folder
 * an item or message lies in. The search starts with the association queries' result and extends
 * that same collection with messages reached through association folders, using IDs to keep
 * repeats out. Folder questions go to the folder model, after a CDO session has opened the folder
 * when only a message is at hand.
 */
#include "addin/session/item_removal_services.h"

#include <set>

#include "addin/stores/cls_cdo.h"
#include "platform/automation/object.h"
#include "platform/automation/vbruntime.h"

namespace qv::session {

Variant SessionRelatedItemSearch::FindRelatedItems(const Variant& item, const std::string& searchKey) {
  const Variant found = queries_.FindRelatedItems(searchKey, Variant::Nothing(), Variant::Nothing());
  if (!found.HoldsObject()) return found;
  std::set<std::string> ids;
  for (long i = 1; i <= GetMember(found, "Count").ToLong(); ++i) {
    // Records the IDs already found before anything is added; automation collections count from 1.
    ids.insert(GetMember(CallMember(found, "Item", {Variant::Long(i)}), "ID").ToString());
  }
  const folders::FolderClassPtr own = model_.ByFolder().GetFolderClassByItem(item);
  // Without a class for the item's folder there is no alias to match, so the first result stands
  // alone.
  if (!own) return found;
  const std::string alias = vb::LCase(own->FolderAlias());
  for (const folders::FolderClassPtr& folderClass : model_.Folders().Classes()) {
    const std::vector<std::string>& sides = folderClass->Associations;
    // With the alias "contacts", a folder joining "Contacts" and "Projects" passes, while one
    // joining "Projects" and "Tasks" is skipped.
    if (sides.size() != 2 || (vb::LCase(sides[0]) != alias && vb::LCase(sides[1]) != alias)) continue;
    const Variant associations = queries_.GetItemAssociations(item, folderClass->FolderAlias());
    if (!associations.HoldsObject()) continue;
    for (long i = 1; i <= GetMember(associations, "Count").ToLong(); ++i) {
      std::string storeId;
      const Variant message =
          conversion_.OutlookMessage2MapiMessage(CallMember(associations, "Item", {Variant::Long(i)}), storeId);
      // insert reports true only for a new ID, so a message reached through two association
      // folders is added once.
      if (message.HoldsObject() && ids.insert(GetMember(message, "ID").ToString()).second) {
        CallMember(found, "Add", {message});
      }
    }
  }
  return found;
}

std::string SessionDeletionFolders::AliasOfItem(const Variant& item) {
  const folders::FolderClassPtr folderClass = model_.ByFolder().GetFolderClassByItem(item);
  return folderClass ? folderClass->FolderAlias() : std::string();
}

links::DeletionFolderKind SessionDeletionFolders::KindOfMessageFolder(const Variant& message) {
  const Variant parentId = GetMember(CallMember(message, "Fields", {Variant::Long(links::kDeletionParentEntryIdTag)}),
                                     "Value");
  // The parent's entry ID and the message's StoreID together identify the folder to open.
  const Variant folder =
      CallMember(stores::CdoSession(objects_), "GetFolder", {parentId, GetMember(message, "StoreID")});
  links::DeletionFolderKind kind;
  const folders::FolderClassPtr folderClass = model_.ByFolder().GetFolderClassByFolder(folder, false);
  if (!folderClass) return kind;
  kind.inFolderSet = true;
  // Two associated aliases mark an association folder, the same test the related-item search uses.
  kind.association = folderClass->Associations.size() == 2;
  return kind;
}

}  // namespace qv::session
