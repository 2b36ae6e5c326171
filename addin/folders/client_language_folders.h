#pragma once
// ClientObject's RenameLanguageFolders for forms' scripts and the other
// programs (family "folders.language"), answered by the session's
// LanguageFolders.
#include <memory>

#include "addin/folders/language_folders.h"
#include "addin/parameters/client_object_members.h"

namespace qv::folders {

inline constexpr const char* kLanguageFoldersFamily = "folders.language";

// RegisterMembers adds the family to the session's member table.
// RenameLanguageFolders([bPrompt = True]) answers whether folders were
// renamed (False once this object has gone).
class ClientLanguageFolders {
 public:
  explicit ClientLanguageFolders(LanguageFolders& folders);
  ~ClientLanguageFolders();
  // Adds the family to the session's member table; its members reach
  // what this object was made over for as long as it lives.
  void RegisterMembers(client_object::MemberTableBuilder& members) const;
  ClientLanguageFolders(const ClientLanguageFolders&) = delete;
  ClientLanguageFolders& operator=(const ClientLanguageFolders&) = delete;

 private:
  struct Link {
    LanguageFolders* folders;
  };
  std::shared_ptr<Link> link_;
};

}  // namespace qv::folders
