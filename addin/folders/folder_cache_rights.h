#pragma once
// Who may rewrite the folder definition cache. Every user of a folder set
// starts from that one table, so only the folder set's owner writes it: a
// root in the user's own personal folders file, or a workstation set up for
// administration (the start-up could create the folder property-page
// component) whose user owns the root folder. The workstation's note alone
// is not enough: the user's own rights on the root folder are checked.
#include "addin/folders/folder_definition_store.h"
#include "addin/folders/folder_model.h"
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

class FolderCacheRightsCheck : public FolderCacheRights {
 public:
  FolderCacheRightsCheck(runtime::SessionObjects& objects, FolderModel& model, WorkstationNotes& notes)
      : objects_(objects), model_(model), notes_(notes) {}

  // True for a root in a personal folders file; otherwise only on an
  // administrator's workstation for a user whose rights on the root folder
  // (the root class's clsPermissions) make them its owner. False when the
  // root folder or its class cannot be found.
  bool MayWriteFolderCache() override;

  // The class of the root folder: the class whose FolderID is the root
  // folder's EntryID, else the class of the alias "IPM.Note.Quorvel".
  FolderClassPtr RootClass();

 private:
  runtime::SessionObjects& objects_;
  FolderModel& model_;
  WorkstationNotes& notes_;
};

}  // namespace qv::folders
