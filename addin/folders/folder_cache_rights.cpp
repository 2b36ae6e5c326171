#include "addin/folders/folder_cache_rights.h"

#include "addin/stores/session_reads.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::folders {

FolderClassPtr FolderCacheRightsCheck::RootClass() {
  const std::string rootId = ValueOr(
      [&] { return GetMember(stores::QuorvelFolderOf(objects_), "EntryID").ToString(); }, std::string());
  if (!rootId.empty()) {
    for (const FolderClassPtr& cls : model_.Folders().Classes()) {
      if (cls->FolderID() == rootId) return cls;
    }
  }
  return model_.Folders().Item(std::string(kRootFolderAlias));
}

bool FolderCacheRightsCheck::MayWriteFolderCache() {
  if (ValueOr([&] { return notes_.RootInPersonalFile(); }, false)) return true;
  if (!ValueOr([&] { return notes_.PropertyPageFound(); }, false)) return false;
  FolderClassPtr root = RootClass();
  return root && root->Permissions().FolderOwner;
}

}  // namespace qv::folders
