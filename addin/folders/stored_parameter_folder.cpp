/*
 * Takes the contents' mark of a parameter folder from the folder object it holds.
 */
#include "addin/folders/stored_parameter_folder.h"

#include "addin/runtime/folder_contents_mark.h"

namespace qv::folders {

std::optional<runtime::FolderContentsMark> StoredParameterFolder::ContentsMark() {
  return runtime::ClientFolderContentsMark(Folder());
}

}  // namespace qv::folders
