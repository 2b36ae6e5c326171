#pragma once
// The explorer list's side of the session: the wrappers (clsExplorer) of
// the explorer windows, in the order they were registered, in
// shell::ShellSession::ExplorerList. The start-up gives the starting window
// and the other windows open then their wrapper and toolbar
// (SetupMainMenuBar); afterwards clsExplorers, the sink of the client's
// Explorers collection, registers each new window, whose toolbar is built
// at its first folder switch. A window that shows the same folder as a
// window already in the list gets no wrapper of its own.
#include <memory>
#include <string>

#include "addin/session/cls_explorer.h"
#include "addin/session/hub_neighbours.h"
#include "platform/automation/events.h"
#include "platform/automation/object.h"

namespace qv {

class clsExplorers;

namespace session {

class ExplorerWindowList {
 public:
  explicit ExplorerWindowList(const ExplorerNeighbours& neighbours) : n_(neighbours) {}
  ~ExplorerWindowList();
  ExplorerWindowList(const ExplorerWindowList&) = delete;
  ExplorerWindowList& operator=(const ExplorerWindowList&) = delete;

  // SetupMainMenuBar: gives the window its wrapper and builds its toolbar.
  // Unless `isDefault`, a wrapper already listed whose window shows the
  // same folder is taken; otherwise a new wrapper is bound to the window,
  // marked default or not, and added to the end of the list. Errors are
  // ignored throughout.
  void SetupMainMenuBar(const Variant& explorer, bool isDefault);
  // clsExplorers' NewExplorer: a new wrapper at the end of the list, unless
  // a listed window shows the same folder (both folders' EntryIDs read and
  // equal). Nothing is built on the window yet.
  void RegisterNewWindow(const Variant& explorer);
  // GetControlByTypeAndTag over the first wrapper's Controls (a button
  // wrapper's control), or Nothing.
  Variant ToolbarControl(const std::string& tag);
  // The last wrapper of the list; raises when there is none.
  Variant LastWrapper();

  // clsExplorers: made when the session's global objects are (it hooks the
  // client's Explorers), released when the session closes (which drops the
  // explorer list too).
  void CreateExplorers();
  void ReleaseExplorers();
  const std::shared_ptr<clsExplorers>& Explorers() const { return explorers_; }

 private:
  Variant WrapperShowing(const Variant& explorer);
  std::shared_ptr<clsExplorer> MakeWrapper(const Variant& explorer, bool isDefault);

  ExplorerNeighbours n_;
  std::shared_ptr<clsExplorers> explorers_;
};

// The hub's view of the explorer list: the start-up's toolbars, the switch
// button, and clsExplorers made and released with the session's objects.
class ExplorerListToolbars : public ExplorerToolbars {
 public:
  explicit ExplorerListToolbars(ExplorerWindowList& list) : list_(list) {}
  void SetupMainMenuBar(const Variant& explorer, bool isDefault) override { list_.SetupMainMenuBar(explorer, isDefault); }
  Variant ToolbarControl(const std::string& tag) override { return list_.ToolbarControl(tag); }
  void StartRegistration() override { list_.CreateExplorers(); }
  void StopRegistration() override { list_.ReleaseExplorers(); }

 private:
  ExplorerWindowList& list_;
};

}  // namespace session

// clsExplorers: holds the client's Explorers (oExplorers) and hands each new
// window to the explorer list's registration. Releasing it drops the
// explorer list and unhooks the collection.
class clsExplorers : public Object {
 public:
  clsExplorers(session::ExplorerWindowList& list, shell::ShellSession& shell, modQVL::ExecutionLog& tracer,
               const Variant& explorers);
  ~clsExplorers() override;
  clsExplorers(const clsExplorers&) = delete;
  clsExplorers& operator=(const clsExplorers&) = delete;

  std::string TypeName() const override { return "clsExplorers"; }

  bool Hooked() const { return sink_.Connected(); }

 private:
  session::ExplorerWindowList& list_;
  shell::ShellSession& shell_;
  modQVL::ExecutionLog& tracer_;
  Variant explorers_;
  Connection sink_;
};

}  // namespace qv
