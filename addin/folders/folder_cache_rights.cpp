/*
 * Decides who may write the cache: a root in a personal file settles it at once; otherwise each
 * check must pass, and an unreadable answer counts as no.
 */
#include "addin/folders/folder_cache_rights.h"

#include "addin/stores/session_reads.h"
#include "platform/automation/try.h"

namespace qv::folders {

bool FolderCacheRightsCheck::MayWriteFolderCache() {
  if (ValueOr([&] { return notes_.RootInPersonalFile(); }, false)) return true;
  if (!ValueOr([&] { return notes_.PropertyPageFound(); }, false)) return false;
  const Variant root = stores::QuorvelFolderOf(objects_);
  if (!root.HoldsObject()) return false;
  return ValueOr([&] { return rights_.ReadRights(root).FolderOwner; }, false);
}

}  // namespace qv::folders
