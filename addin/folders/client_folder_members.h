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
#include "addin/parameters/client_object_members.h"

namespace qv::folders {

inline constexpr const char* kFolderDirectoryFamily = "folders.directory";

// RegisterMembers adds the family to the session's member table (the
// session makes one over its folder model). A member called after this
// object has gone answers what it answers for nothing found.
class ClientFolderMembers {
 public:
  explicit ClientFolderMembers(FolderModel& model);
  ~ClientFolderMembers();
  // Adds the family to the session's member table; its members reach
  // what this object was made over for as long as it lives.
  void RegisterMembers(client_object::MemberTableBuilder& members) const;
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
