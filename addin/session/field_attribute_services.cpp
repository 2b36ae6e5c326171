/*
 * Answers field-attribute questions from the folder model, finding the folder class by alias or by
 * item. No class gives nullopt, which stays distinct from a class that was found but whose
 * attribute list is empty.
 */
#include "addin/session/field_attribute_services.h"

#include "platform/automation/variant.h"

namespace qv::session {

std::optional<std::vector<std::string>> SessionFieldAttributeFolders::AttributesOfAlias(const std::string& alias) {
  const folders::FolderClassPtr found = model_.Directory().GetFolderClassByAlias(alias);
  if (!found) return std::nullopt;
  return found->FieldAttributes;
}

std::optional<std::vector<std::string>> SessionFieldAttributeFolders::AttributesOfItem(const Variant& item) {
  const folders::FolderClassPtr found = model_.ByFolder().GetFolderClassByItem(item);
  if (!found) return std::nullopt;
  return found->FieldAttributes;
}

std::string SessionFieldAttributeFolders::ActiveFolderAlias() { return model_.ByFolder().GetAliasByFolder(); }

}  // namespace qv::session
