#pragma once
// Writing, creating, resetting and restoring folder classes as forms'
// scripts and the other programs ask through ClientObject (family
// "folders.classes"): WriteFolderHiddenMessage, WriteFoldersMessage,
// AddFolderClass, NewFolderClass, WriteFolderDefaults, ResetFolderClass,
// GetFolderClassDefaults and RestoreFolderDefaults.
#include <memory>

#include "addin/folders/folder_class_defaults.h"
#include "addin/folders/folder_location_message.h"
#include "addin/parameters/client_object_members.h"

namespace qv::folders {

inline constexpr const char* kFolderClassesFamily = "folders.classes";

// RegisterMembers adds the family to the session's member table (the
// session makes one over its writer and its defaults). A folder class is
// passed as the object a script received (a clsFolder); anything else is
// no class. No member raises but for a wrong number of arguments.
class ClientFolderClasses {
 public:
  ClientFolderClasses(FolderLocationWriter& writer, FolderClassDefaults& defaults);
  ~ClientFolderClasses();
  // Adds the family to the session's member table; its members reach
  // what this object was made over for as long as it lives.
  void RegisterMembers(client_object::MemberTableBuilder& members) const;
  ClientFolderClasses(const ClientFolderClasses&) = delete;
  ClientFolderClasses& operator=(const ClientFolderClasses&) = delete;

 private:
  // What the registered members reach; cleared when the session ends, for
  // a table handed out before.
  struct Link {
    FolderLocationWriter* writer;
    FolderClassDefaults* defaults;
  };
  std::shared_ptr<Link> link_;
};

}  // namespace qv::folders
