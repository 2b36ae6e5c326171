/*
 * Turns the folder object's questions into lookups in the folder model, the loaded aliases and the
 * store session, raising an error where a class, an alias entry or the CDO wrapper is absent and
 * the caller needs a value.
 */
#include "addin/session/qv_folders_services.h"

#include "addin/stores/cls_cdo.h"
#include "platform/automation/error.h"

namespace qv::session {

namespace {

// Shared by OnLine and CdoInfoStore, so neither of them dereferences a null wrapper.
std::shared_ptr<clsCDO> QvServicesCdo(const runtime::SessionObjects& objects) {
  auto cdo = stores::CdoOf(objects);
  if (!cdo) Raise(err::ObjectNotSet, "clsQvFolders", "The CDO session wrapper is not made yet");
  return cdo;
}

}  // namespace

bool SessionQvFolderSet::HasFolderClass(const std::string& alias) {
  // Asks the directory, while ClassFolder looks the class up by key in the model; ClassFolder
  // therefore makes a check of its own.
  return model_.Directory().GetFolderClassByAlias(alias) != nullptr;
}

Variant SessionQvFolderSet::ClassFolder(const std::string& alias) {
  folders::FolderClassPtr folderClass = model_.FolderClassByKey(alias);
  if (!folderClass) Raise(err::InvalidCall, "colFolders", "The folder set has no class \"" + alias + "\"");
  return folderClass->Folder();
}

Variant SessionQvFolderSet::GetFolderByAlias(const std::string& alias) {
  return model_.Directory().GetFolderByAlias(alias);
}

std::string SessionQvFolderSet::SystemFolderAlias(const std::string& key) {
  if (!loaded_.SystemFolderAliases.Contains(key))
    Raise(err::InvalidCall, "SystemFolderAliases", "No system folder alias \"" + key + "\"");
  return loaded_.SystemFolderAliases.Alias(key);
}

Variant SessionQvFolderStores::CdoSession() { return stores::CdoSession(objects_); }

bool SessionQvFolderStores::OnLine() { return QvServicesCdo(objects_)->OnLine(); }

std::string SessionQvFolderStores::CdoInfoStore() { return QvServicesCdo(objects_)->InfoStore(); }

}  // namespace qv::session
