#pragma once
// ClientObject's RenameLanguageFolders for forms' scripts and the other
// programs (family "folders.language"), answered by the session's
// LanguageFolders.
#include <memory>

#include "addin/folders/language_folders.h"

namespace qv::folders {

inline constexpr const char* kLanguageFoldersFamily = "folders.language";

// Registers the family for its lifetime; the member leaves with it.
// RenameLanguageFolders([bPrompt = True]) answers whether folders were
// renamed (False once the session has gone).
class ClientLanguageFolders {
 public:
  explicit ClientLanguageFolders(LanguageFolders& folders);
  ~ClientLanguageFolders();
  ClientLanguageFolders(const ClientLanguageFolders&) = delete;
  ClientLanguageFolders& operator=(const ClientLanguageFolders&) = delete;

 private:
  struct Link {
    LanguageFolders* folders;
  };
  std::shared_ptr<Link> link_;
};

}  // namespace qv::folders
