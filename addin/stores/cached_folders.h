#pragma once
// Folder resolution for cached public folders: which of a public folder's
// two forms to work in - the public folder itself, online, or the copy the
// client keeps in the user's cached or offline store - and the online
// public folder a cached copy stands for. Nothing here shows a box; a step
// that fails leaves the folder in hand.
//
// A cached copy's EntryID is its public folder's with "8" at character 43
// and "n00" (n = 0 to 9) as its last three characters.
#include <string>

#include "addin/stores/folder_conversion.h"
#include "addin/stores/folder_paths.h"
#include "addin/stores/store_classification.h"
#include "addin/stores/store_neighbours.h"
#include "platform/automation/variant.h"

namespace qv::stores {

// The cached copy number n of a public folder's EntryID; empty for an
// EntryID too short to have one.
std::string CachedCopyId(const std::string& entryId, int n);

class CachedFolders {
 public:
  CachedFolders(StoreContext& context, StoreClassification& classes, FolderPaths& paths)
      : ctx_(context), classes_(classes), paths_(paths) {}

  // The folder to work in for a client folder, a CDO folder or an EntryID
  // (opened in the root's store; Nothing when it does not open). Folders
  // outside a public store, and any folder while the client works online
  // with Exchange (connection mode 800), come back as they are. Clients of
  // version 9 and 10 working online (the store location contains "Online")
  // use the public folder a cached copy stands for. Otherwise the first
  // synchronised cached copy (n = 0 to 9) that leads back to the folder by
  // its path and search key is used; without one, the folder as it is.
  Variant ResolveFolder(const Variant& folder);
  // The online public folder a folder of the public store stands for (its
  // 0x663C0102), the folder itself without one or while cached and
  // disconnected (mode 400); Nothing outside a public store. Traced.
  Variant GetPublicFolder(const Variant& folder);
  // GetPublicFolder, Nothing when it fails.
  Variant TryGetPublicFolder(const Variant& folder);

 private:
  StoreContext& ctx_;
  StoreClassification& classes_;
  FolderPaths& paths_;
};

}  // namespace qv::stores
