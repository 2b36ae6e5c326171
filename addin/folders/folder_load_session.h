#pragma once
// What the loading of the folder set asks of the session start and of the
// parts above the folder model: the status window's cancel flag, clsCDO's
// online state, the online public folder of a cached root, the language
// check of the folder set and the folder-load script.
#include <string>

#include "platform/automation/variant.h"

namespace qv::folders {

class FolderLoadSession {
 public:
  virtual ~FolderLoadSession() = default;
  // The session's cancel flag (the status window's Cancel button), and
  // setting it so that the rest of the start-up stops.
  virtual bool CancelRequested() = 0;
  virtual void RequestCancel() = 0;
  // clsCDO.OnLine.
  virtual bool OnLine() = 0;
  // The online public folder of a folder (GetPublicFolder); Nothing when
  // there is none.
  virtual Variant GetPublicFolder(const Variant& folder) = 0;
  // The user's language for this folder set, checked when the per-user
  // setting asks for it (CheckFolderLanguageOnOpen).
  virtual void CheckFolderLanguage(const Variant& rootMarker) = 0;
  // Runs "Quorvel_LoadFolders.vbs" with (program folder, online, store
  // location); its result is not used.
  virtual void RunLoadFoldersScript(bool online, const std::string& storeLocation) = 0;
};

}  // namespace qv::folders
