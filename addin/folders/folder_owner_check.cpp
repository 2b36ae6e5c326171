/*
 * Finds the first folder in a list on which the current user lacks the owner right, and words the
 * refusal that names it. Both searches share Owns, which asks FolderRights about one folder at a
 * time, and stop at the first failure in list order.
 */
#include "addin/folders/folder_owner_check.h"

#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::folders {

bool FolderOwnerCheck::Owns(const Variant& folder) {
  return ValueOr([&] { return rights_.ReadRights(folder).FolderOwner; }, false);
}

Variant FolderOwnerCheck::FirstNotOwned(const std::vector<Variant>& folders) {
  for (const Variant& folder : folders) {
    if (!folder.HoldsObject()) continue;
    if (!Owns(folder)) return folder;
  }
  return Variant::Nothing();
}

FolderClassPtr FolderOwnerCheck::FirstClassNotOwned(const std::vector<FolderClassPtr>& classes) {
  for (const FolderClassPtr& cls : classes) {
    if (!cls) continue;
    // A class whose Folder call raises is treated like one without a folder and passed over; only
    // a folder in hand can be reported as not owned.
    const Variant folder = ValueOr([&] { return cls->Folder(); }, Variant::Nothing());
    if (!folder.HoldsObject()) continue;
    if (!Owns(folder)) return cls;
  }
  return nullptr;
}

std::string OwnerCheckFolderName(const Variant& folder) {
  return ValueOr([&] { return GetMember(folder, "Name").ToString(); }, std::string());
}

std::string NotOwnerMessage(const std::string& folderName) {
  return "This option changes the Quorvel Folders for every user, and only an owner of each folder it changes may "
         "apply it. You are not an owner of the folder {" +
         folderName + "}. Nothing has been changed.";
}

}  // namespace qv::folders
