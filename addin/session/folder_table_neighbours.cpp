/*
 * Carries the requests of the folder-definition table and the folder loading to item fields, store
 * classification, the CDO wrapper and the script runner. The field members are plain forwards,
 * while the two yes-or-no answers take a missing root or CDO wrapper as no instead of raising.
 */
#include "addin/session/folder_table_neighbours.h"

#include "addin/parameters/script_runner.h"
#include "addin/stores/cls_cdo.h"
#include "addin/stores/session_reads.h"
#include "platform/automation/object.h"

namespace qv::session {

Variant SessionDefinitionFields::MAPIFieldValue(const Variant& message, const std::string& name) {
  return fields_.MAPIFieldValue(message, name);
}

bool SessionDefinitionFields::MAPIFieldExists(const Variant& message, const std::string& name) {
  return fields_.MAPIFieldExists(message, name);
}

void SessionDefinitionFields::WriteUserProperty(const Variant& item, const std::string& name, const Variant& value) {
  fields_.WriteUserProperty(item, name, value);
}

Variant SessionDefinitionFields::FormFieldValue(const Variant& item, const std::string& name) {
  return fields_.FormFieldValue(item, name);
}

bool SessionWorkstationNotes::RootInPersonalFile() {
  Variant root = stores::QuorvelFolderOf(objects_);
  // The object test comes first, so IsPSTstore is not asked about a root that is not there yet.
  return root.HoldsObject() && classes_.IsPSTstore(root);
}

bool SessionFolderLoad::OnLine() {
  auto cdo = stores::CdoOf(objects_);
  // The null test must precede the call, since the wrapper may not have been made.
  return cdo && cdo->OnLine();
}

void SessionFolderLoad::RunLoadFoldersScript(bool online, const std::string& storeLocation) {
  scripts::RunLoadFoldersScript(client_, online, storeLocation);
}

}  // namespace qv::session
