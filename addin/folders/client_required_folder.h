#pragma once
// ClientObject's RequiredFolder for forms' scripts and the other programs
// (family "folders.required"), answered by the session's RequiredFolder.
#include <memory>

#include "addin/folders/required_folder.h"
#include "addin/parameters/client_object_members.h"

namespace qv::folders {

inline constexpr const char* kRequiredFolderFamily = "folders.required";

// RegisterMembers adds the family to the session's member table.
// RequiredFolder(sAlias [, sMessageClass]) answers whether to go on; False
// once this object has gone.
class ClientRequiredFolder {
 public:
  explicit ClientRequiredFolder(RequiredFolder& required);
  ~ClientRequiredFolder();
  // Adds the family to the session's member table; its members reach
  // what this object was made over for as long as it lives.
  void RegisterMembers(client_object::MemberTableBuilder& members) const;
  ClientRequiredFolder(const ClientRequiredFolder&) = delete;
  ClientRequiredFolder& operator=(const ClientRequiredFolder&) = delete;

 private:
  struct Link {
    RequiredFolder* required;
  };
  std::shared_ptr<Link> link_;
};

}  // namespace qv::folders
