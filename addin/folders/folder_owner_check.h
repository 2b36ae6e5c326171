#pragma once
// The owner right that a change of the whole folder set asks for: the
// saved folder defaults written or restored, fields added to every folder,
// forms republished. Such a change reaches every user of the set, so it runs
// only for a user who owns every folder it changes (the owner right of the
// folder's access list, read now for the session's current user through
// FolderRights; a folder whose rights cannot be read is not owned). The
// check answers the first folder the user does not own, so that the refusal
// can name it, and changes nothing itself.
#include <string>
#include <vector>

#include "addin/folders/folder_class.h"
#include "addin/folders/folder_rights.h"
#include "platform/automation/variant.h"

namespace qv::folders {

class FolderOwnerCheck {
 public:
  explicit FolderOwnerCheck(FolderRights& rights) : rights_(rights) {}

  // The first of the folders (client or CDO folders, in the order given)
  // whose owner right the current user lacks; Nothing when he owns them
  // all. Nothing in the list (a Nothing entry) is passed over.
  Variant FirstNotOwned(const std::vector<Variant>& folders);

  // The same over folder classes: the first class whose folder the user
  // does not own; nullptr when he owns them all. A class without a folder
  // is passed over: no run changes a folder it cannot reach.
  FolderClassPtr FirstClassNotOwned(const std::vector<FolderClassPtr>& classes);

 private:
  bool Owns(const Variant& folder);

  FolderRights& rights_;
};

// The folder's name as the refusal shows it ("" when it cannot be read).
std::string OwnerCheckFolderName(const Variant& folder);

// The refusal of a change of the whole folder set, naming the folder the
// user does not own (the name between braces, kept out of translation).
std::string NotOwnerMessage(const std::string& folderName);

}  // namespace qv::folders
