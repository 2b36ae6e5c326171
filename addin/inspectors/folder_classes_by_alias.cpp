/*
 * Reads the aliases a folder class joins: a missing class counts as zero aliases, but asking for a
 * single alias requires the class, so callers test the count first.
 */
#include "addin/inspectors/folder_classes_by_alias.h"

#include "addin/runtime/addin_objects.h"
#include "addin/runtime/folder_class_face.h"

namespace qv::inspectors {

std::int32_t AssociationCount(const Variant& folderClass) {
  if (!folderClass.HoldsObject()) return 0;
  return static_cast<std::int32_t>(runtime::RequireAddinObject<runtime::FolderClassFace>(folderClass).Associations.size());
}

std::string AssociationAlias(const Variant& folderClass, std::int32_t position) {
  return runtime::FolderListItem(runtime::RequireAddinObject<runtime::FolderClassFace>(folderClass).Associations,
                                 position);
}

}  // namespace qv::inspectors
