#pragma once
// The rights members forms' scripts and the other programs ask through
// ClientObject: Permissions, MessageCanModify, MessageCanCreate and
// MessageCanDelete, answered by the session's FolderRights (family
// "folders.rights").
#include <memory>

#include "addin/folders/folder_rights.h"

namespace qv::folders {

inline constexpr const char* kFolderRightsFamily = "folders.rights";

// Registers the family for its lifetime; the members leave with it. None of
// them raises: without a session the questions answer False and
// Permissions Nothing. The optional address entry of MessageCanCreate and
// MessageCanDelete is accepted and left as passed: the rights are always
// the session's current user's.
class ClientFolderRights {
 public:
  explicit ClientFolderRights(FolderRights& rights);
  ~ClientFolderRights();
  ClientFolderRights(const ClientFolderRights&) = delete;
  ClientFolderRights& operator=(const ClientFolderRights&) = delete;

 private:
  // What the registered members reach; cleared when the session ends, for a
  // table handed out before.
  struct Link {
    FolderRights* rights;
  };
  std::shared_ptr<Link> link_;
};

}  // namespace qv::folders
