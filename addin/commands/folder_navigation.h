#pragma once
// The explorer's commands that show a folder: "Active Quorvel Folder"
// (row 37 of the chain) moves the first explorer window to the root of the
// set in use; the go-to entries (row 53: Tags "QV GOTO=" and a folder's
// EntryID, the main menu's "PickLists" and the Shortcuts popup's folders)
// move the active explorer window to the folder they name. Neither shows a
// message or changes CancelDefault.
#include <string>

#include "addin/commands/dispatcher.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/message_boxes.h"
#include "platform/automation/variant.h"

namespace qv::commands {

class FolderNavigationSession {
 public:
  virtual ~FolderNavigationSession() = default;
  // clsGeneral.QuorvelFolder.
  virtual Variant RootFolder() = 0;
  // The folder to work in (a public folder's cached copy when the session
  // works in cached mode and offline use is allowed).
  virtual Variant ResolveFolder(const Variant& folder) = 0;
  // False for a cached copy of a public folder never synchronised.
  virtual bool IsFolderSynchronized(const Variant& folder) = 0;
  // The client's explorer of the first explorer window the session
  // registered.
  virtual Variant FirstExplorer() = 0;
  virtual Variant ActiveExplorer() = 0;
  // NameSpace.GetFolderFromID; raises when there is none.
  virtual Variant FolderFromId(const std::string& entryId, const std::string& storeId) = 0;
  // NameSpace.GetDefaultFolder.
  virtual Variant DefaultFolder(std::int32_t which) = 0;
};

struct FolderNavigationNeighbours {
  modQVL::ExecutionLog& tracer;
  runtime::MessageBoxes& boxes;
  FolderNavigationSession& session;
};

class ActiveQuorvelFolderCommand final : public ChainCommand {
 public:
  explicit ActiveQuorvelFolderCommand(FolderNavigationSession& session) : session_(session) {}
  void Run(DispatchClick& dispatch) override;

 private:
  FolderNavigationSession& session_;
};

// The folder is looked for in the root's store, then in the user's own
// (the Inbox's); a folder that cannot be had leaves the explorer where it
// is.
class GoToFolderCommand final : public ChainCommand {
 public:
  explicit GoToFolderCommand(const FolderNavigationNeighbours& neighbours) : n_(neighbours) {}
  void Run(DispatchClick& dispatch) override;

 private:
  FolderNavigationNeighbours n_;
};

}  // namespace qv::commands
