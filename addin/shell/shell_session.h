#pragma once
// Session values of the add-in shell that other parts read: the explorer
// list, the user-property prefix and the session switches that the session
// state object (clsGeneral) reads from the user's settings when it is made.
// (SessionStarted, the global ClientObject, clsGeneral and clsCDO live among
// the runtime's session objects, runtime::SessionObjects, where the parts
// below read them.) The session owns one and gives it to the parts that
// read it.
#include <string>

#include "addin/shell/user_settings.h"
#include "platform/automation/variant.h"

namespace qv::shell {

struct ShellSession {
  // The clsExplorer wrappers of the open explorer windows in the order they
  // opened (a Collection, positions from 1); Nothing before the start-up
  // creates it and after the session has closed.
  Variant ExplorerList = Variant::Nothing();
  // The clsExplorer of the search window opened last (clsGeneral.LoadVBForm);
  // Nothing while a new one is being made, and once the window's wrapper or
  // the session let it go.
  Variant SearchWindow = Variant::Nothing();
  // The user-property prefix ("qv" until clsGeneral reads the user's); never
  // empty.
  std::string FieldPrefix = kDefaultFieldPrefix;
  // "ResolveUserEmail" and "DoCopyItems" as clsGeneral read them (empty
  // reads as True); SaveQuorvelSetup writes the copy-items switch back.
  bool ResolveUserEmail = true;
  bool DoCopyItems = true;
  // Set when the remembered root folder shows no hidden items (a cached
  // copy that has to be resolved to its public folder); the set-up wizard
  // sets it too.
  bool CachedCopy = false;
  // Set once the default explorer window's toolbar has built its Sync
  // popup, never cleared: the contact synchronisation (at start-up, at the
  // close of that window, and its commands) runs only while it is set.
  bool SyncMenuBuilt = false;

  // The start-up creates the explorer list, empty, just before the global
  // ClientObject; closing the session releases it.
  void CreateExplorerList();
  void ReleaseExplorerList();
  bool ExplorerListExists() const;

  // FieldPrefix from the per-user setting "FieldPrefix" of section
  // "Startup" (default "qv"; an empty value also gives "qv").
  void LoadFieldPrefix();
};

}  // namespace qv::shell
