#pragma once
// The rights members forms' scripts and the other programs ask through
// ClientObject: Permissions, MessageCanModify, MessageCanCreate and
// MessageCanDelete, answered by the session's FolderRights (family
// "folders.rights").
#include <memory>

#include "addin/folders/folder_rights.h"
#include "addin/parameters/client_object_members.h"

namespace qv::folders {

inline constexpr const char* kFolderRightsFamily = "folders.rights";

// RegisterMembers adds the family to the session's member table. None of
// its members raises: without a session the questions answer False and
// Permissions Nothing. The optional address entry of MessageCanCreate and
// MessageCanDelete is accepted and left as passed: the rights are always
// the session's current user's.
class ClientFolderRights {
 public:
  explicit ClientFolderRights(FolderRights& rights);
  ~ClientFolderRights();
  // Adds the family to the session's member table; its members reach
  // what this object was made over for as long as it lives.
  void RegisterMembers(client_object::MemberTableBuilder& members) const;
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
