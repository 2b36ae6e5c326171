#include "addin/inspectors/folder_classes_by_alias.h"

#include "platform/automation/object.h"

namespace qv::inspectors {

std::int32_t AssociationCount(const Variant& folderClass) {
  if (!folderClass.HoldsObject()) return 0;
  return GetMember(GetMember(folderClass, "Associations"), "Count").ToLong();
}

std::string AssociationAlias(const Variant& folderClass, std::int32_t position) {
  return CallMember(GetMember(folderClass, "Associations"), "Item", {Variant(position)}).ToString();
}

}  // namespace qv::inspectors
