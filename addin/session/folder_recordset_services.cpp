#include "addin/session/folder_recordset_services.h"

#include "platform/automation/object.h"

namespace qv::session {

stores::FolderClassPtr SessionFolderRecordsetServices::FolderClassOf(const Variant& folder) {
  return p_.folderSet.GetFolderClassByFolder(folder);
}

std::string SessionFolderRecordsetServices::UserDefinedFields(const Variant& folder) {
  const Variant cdoFolder = p_.clientFolders.CdoFolderOf(folder);
  if (!cdoFolder.HoldsObject()) return {};
  bool withTypes = true;
  return p_.userFields.GetUserDefinedFields(cdoFolder, withTypes, std::string());
}

Variant SessionFolderRecordsetServices::SafeItem(const Variant& item) {
  bool save = false;
  return p_.identity.SafeItem(item, save);
}

bool SessionFolderRecordsetServices::SecureField(const std::string& name, const Variant& item) {
  return modQVL::SecureField(p_.tracer, name, item);
}

Variant SessionFolderRecordsetServices::FormFieldValue(const Variant& item, const std::string& name) {
  return p_.fields.FormFieldValue(item, name, true);
}

Variant SessionFolderRecordsetServices::FolderOfMessage(const Variant& message) {
  // The message's own folder in its own store, through the logged-on CDO
  // session: no other session is opened for it.
  const Variant session = runtime::RequireCdo(p_.objects).Session();
  return CallMember(session, "GetFolder", {GetMember(message, "FolderID"), GetMember(message, "StoreID")});
}

Variant SessionFolderRecordsetServices::LastModifierName(const Variant& safeItem) {
  // PR_LAST_MODIFIER_NAME.
  const Variant value = p_.fields.SafeFieldValue(safeItem, Variant(static_cast<std::int32_t>(0x3FFA001E)));
  // An empty name read is the modifier's name all the same; only a failed
  // read leaves the column to what the item said.
  return value.IsString() ? value : Variant();
}

void SessionFolderRecordsetServices::ShowMessage(const std::string& text) { runtime::ShowMessage(p_.boxes, text, 0); }

}  // namespace qv::session
