/*
 * Resolves an alias to its folder class and that to its default field; a gap on the way gives an
 * empty string before the item is read.
 */
#include "addin/session/default_field_value.h"

namespace qv::session {

std::string DefaultFieldValueOf(folders::FolderModel& model, runtime::ItemFields& fields, const Variant& item,
                                const std::string& alias) {
  if (alias.empty()) return {};
  const folders::FolderClassPtr folderClass = model.FolderClassByKey(alias);
  if (!folderClass) return {};
  const std::string field = folderClass->DefaultField();
  if (field.empty()) return {};
  return fields.FormFieldValue(item, field, false).ToString();
}

}  // namespace qv::session
