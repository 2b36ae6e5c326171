/*
 * Hands out the folder class the model's directory finds for an alias as an automation object, or
 * Nothing when there is none.
 */
#include "addin/session/role_adapters.h"

#include "addin/folders/folder_directory.h"
#include "platform/automation/object.h"

namespace qv::session {

Variant SessionFolderClassesByAlias::FolderClassByAlias(const std::string& alias, const std::string& second) {
  const folders::FolderClassPtr found = model_.Directory().GetFolderClassByAlias(alias, second);
  return found ? Variant(ObjectPtr(found)) : Variant::Nothing();
}

}  // namespace qv::session
