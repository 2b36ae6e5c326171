#pragma once
// ClientObject's RequiredFolder for forms' scripts and the other programs
// (family "folders.required"), answered by the session's RequiredFolder.
#include <memory>

#include "addin/folders/required_folder.h"

namespace qv::folders {

inline constexpr const char* kRequiredFolderFamily = "folders.required";

// Registers the family for its lifetime; the member leaves with it.
// RequiredFolder(sAlias [, sMessageClass]) answers whether to go on; False
// once the session has gone.
class ClientRequiredFolder {
 public:
  explicit ClientRequiredFolder(RequiredFolder& required);
  ~ClientRequiredFolder();
  ClientRequiredFolder(const ClientRequiredFolder&) = delete;
  ClientRequiredFolder& operator=(const ClientRequiredFolder&) = delete;

 private:
  struct Link {
    RequiredFolder* required;
  };
  std::shared_ptr<Link> link_;
};

}  // namespace qv::folders
