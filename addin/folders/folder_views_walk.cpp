/*
 * Adapts the folder set loader to the walk interface the views use: it hands the loader a fresh
 * walk to fill and copies only alias and folder of each entry, in walk order.
 */
#include "addin/folders/folder_views_walk.h"

#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::folders {

std::vector<SystemFolderEntry> LoaderFolderWalk::OutlookFoldersHierarchy(const Variant& rootFolder) {
  FolderWalk walk;
  Variant subfolders = ValueOr([&] { return GetMember(rootFolder, "Folders"); }, Variant::Nothing());
  loader_.OutlookFoldersHierarchy(rootFolder, subfolders, walk);
  std::vector<SystemFolderEntry> entries;
  entries.reserve(walk.entries.size());
  for (const FolderWalkEntry& entry : walk.entries) entries.push_back({entry.alias, entry.folder});
  return entries;
}

}  // namespace qv::folders
