#pragma once
// The folder directory and the lookups by folder and item as forms' scripts
// and the other programs ask them through ClientObject (family
// "folders.directory"): folder classes, folders and paths by alias or pair,
// the folder set, the root folder, default folders, CDO folders, the
// Exchange server and the public folder names; aliases, classes, paths,
// parents and top-level aliases by folder and item; a class's member by
// name; a free alias for a new folder.
#include <memory>

#include "addin/folders/folder_model.h"

namespace qv::folders {

inline constexpr const char* kFolderDirectoryFamily = "folders.directory";

// Registers the family for its lifetime (the session makes one over its
// folder model); the members leave with it. A member called after the
// session's folder model has gone answers what it answers for nothing found.
class ClientFolderMembers {
 public:
  explicit ClientFolderMembers(FolderModel& model);
  ~ClientFolderMembers();
  ClientFolderMembers(const ClientFolderMembers&) = delete;
  ClientFolderMembers& operator=(const ClientFolderMembers&) = delete;

 private:
  // What the registered members reach; cleared when the session ends, for a
  // table handed out before.
  struct Link {
    FolderModel* model;
  };
  std::shared_ptr<Link> link_;
};

}  // namespace qv::folders
