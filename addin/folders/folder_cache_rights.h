#pragma once
// Who may rewrite the folder definition cache. Every user of a folder set
// starts from that one table, so only the folder set's owner writes it: a
// root in the user's own personal folders file, or a workstation set up for
// administration (the start-up could create the folder property-page
// component) whose user owns the root folder. The workstation's note alone
// is not enough: the user's own rights on the root folder are read.
#include "addin/folders/folder_class.h"
#include "addin/folders/folder_definition_store.h"
#include "addin/runtime/session_objects.h"

namespace qv::folders {

// What the start-up knows of this workstation and the root's store.
class WorkstationNotes {
 public:
  virtual ~WorkstationNotes() = default;
  // Whether the start-up could create the folder property-page component.
  virtual bool PropertyPageFound() = 0;
  // Whether the root folder lies in a personal folders file.
  virtual bool RootInPersonalFile() = 0;
};

// The current user's rights on a folder, read from the folder's access
// list now (FolderRights::ReadRights); all False when they cannot be read.
class FolderRightsSource {
 public:
  virtual ~FolderRightsSource() = default;
  virtual clsPermissions ReadRights(const Variant& folder) = 0;
};

class FolderCacheRightsCheck : public FolderCacheRights {
 public:
  FolderCacheRightsCheck(runtime::SessionObjects& objects, WorkstationNotes& notes, FolderRightsSource& rights)
      : objects_(objects), notes_(notes), rights_(rights) {}

  // True for a root in a personal folders file; otherwise only on an
  // administrator's workstation for a user who owns the root folder
  // (clsGeneral's QuorvelFolder). False without a root.
  bool MayWriteFolderCache() override;

 private:
  runtime::SessionObjects& objects_;
  WorkstationNotes& notes_;
  FolderRightsSource& rights_;
};

}  // namespace qv::folders
