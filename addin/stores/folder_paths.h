#pragma once
// Folder paths: a folder's place as the client's MAPIFolder.FolderPath writes
// it ("\\" + the top-level folder's name, then each folder's name down to
// the folder, separated by "\"), built by hand where the client has no
// FolderPath (version 9); the folder at a path; a CDO folder found by name
// below a set of folders.
#include <string>

#include "addin/stores/folder_conversions.h"
#include "addin/stores/store_neighbours.h"
#include "platform/automation/variant.h"

namespace qv::stores {

class FolderPaths {
 public:
  // `resolver` gives the folder to work in (ResolveFolder).
  FolderPaths(StoreContext& context, FolderConversions& resolver) : ctx_(context), resolver_(resolver) {}

  // The path of the folder ResolveFolder gives for it: its FolderPath, or on
  // a client of version 9 without one, BuildFolderPath. Empty on failure.
  std::string GetFolderPathByFolder(const Variant& folder);
  // The same for a value that must hold a folder: a value that holds no
  // object shows "GetFolderPath - <source>", a line break, the number, a TAB
  // and the description, and gives "".
  std::string GetFolderPath(const Variant& folder);
  // "\\" + the names from the top-level folder down, when that path leads
  // back to a folder (GetFolderByPath); else "".
  std::string BuildFolderPath(const Variant& folder);
  // The folder at the path: doubled backslashes count once, leading empty
  // parts are skipped, the first name is a top-level folder of the
  // NameSpace and every later part (an empty one included) a subfolder.
  // Nothing when a part is not found or no part is named.
  Variant GetFolderByPath(const std::string& path);
  // The first CDO folder of the collection whose name equals `name` without
  // regard to case, else the first found below each folder in turn (a level
  // is searched whole before the search goes deeper). An error shows the
  // source, a line break, the number, a TAB and the description, and gives
  // Nothing.
  Variant FindCDOFolderByName(const std::string& name, const Variant& folders);

 private:
  StoreContext& ctx_;
  FolderConversions& resolver_;
};

}  // namespace qv::stores
