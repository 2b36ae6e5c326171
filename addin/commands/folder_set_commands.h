#pragma once
// The explorer's commands that move the session to another folder set:
// "Switch Quorvel Folders" (row 26 of the chain) switches to the set of the
// folder the active explorer shows, "Folder Setup Wizard" (row 28) to the
// root the user picks in the setup wizard. The switch itself is the
// session's one (the same steps the item routing's switch runs).
#include "addin/commands/dispatcher.h"
#include "platform/automation/variant.h"

namespace qv::commands {

// What the two commands ask of the session.
class FolderSetSession {
 public:
  virtual ~FolderSetSession() = default;
  // The switch steps; Nothing: the set of the active explorer's folder.
  virtual void SwitchFolders(const Variant& target) = 0;
  // clsGeneral.QuorvelFolder, the session's root.
  virtual Variant QuorvelFolder() = 0;
  virtual void SetQuorvelFolder(const Variant& root) = 0;
  // The setup wizard, modal; its only result is the session's root.
  virtual void ShowSetupWizard() = 0;
  virtual Variant ActiveExplorer() = 0;
  virtual void DoEvents() = 0;
};

// Row 26.
class SwitchFoldersCommand final : public ChainCommand {
 public:
  explicit SwitchFoldersCommand(FolderSetSession& session) : session_(session) {}
  void Run(DispatchClick& dispatch) override;

 private:
  FolderSetSession& session_;
};

// Row 28: the wizard cancelled, or finished on the same root, changes
// nothing; another root is first shown in the active explorer, then the
// session switches to it.
class SetupWizardCommand final : public ChainCommand {
 public:
  explicit SetupWizardCommand(FolderSetSession& session) : session_(session) {}
  void Run(DispatchClick& dispatch) override;

 private:
  FolderSetSession& session_;
};

}  // namespace qv::commands
