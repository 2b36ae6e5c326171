#pragma once
// What the session hub hands on to parts of the add-in that other
// subsystems own: the explorer windows' wrappers and toolbars, the routing
// of new item windows, the linking of new Inbox mail, the folder property
// page, the per-root recent-items list and address cache, and the personal
// contacts' synchronisation at start-up. Each is a small interface here; the
// session wires the owner's part, and until that part is built a stand-in
// that raises 91 saying what is missing (the `...NotBuilt` classes below:
// their interfaces are the session's own, so they live here rather than in
// the folders of the subsystems they wait for).
#include <string>

#include "addin/stores/personal_store.h"
#include "platform/automation/variant.h"

namespace qv::session {

// The explorer windows' wrappers (clsExplorer in the explorer list) and the
// product toolbar of each (SetupMainMenuBar): a window showing the same
// folder as a wrapped one uses that wrapper unless it is the default one.
class ExplorerToolbars {
 public:
  virtual ~ExplorerToolbars() = default;
  virtual void SetupMainMenuBar(const Variant& explorer, bool isDefault) = 0;
  // The control with that Tag among the first explorer wrapper's controls
  // (GetControlByTypeAndTag), or Nothing.
  virtual Variant ToolbarControl(const std::string& tag) = 0;
  // clsExplorers, which follows the windows the client opens later: made
  // with the session's global objects, released with them.
  virtual void StartRegistration() = 0;
  virtual void StopRegistration() = 0;
};

// The routing of a new item window to the item wrapper of its kind.
class ItemWindowRouting {
 public:
  virtual ~ItemWindowRouting() = default;
  virtual void NewInspector(const Variant& inspector) = 0;
  // UpdateVisibleInspectors: the open wrappers whose windows are gone are
  // dropped from the open-wrapper collection.
  virtual void UpdateVisibleInspectors() = 0;
};

// New mail in the default Inbox: linked at once or queued.
class InboxMail {
 public:
  virtual ~InboxMail() = default;
  virtual void ItemAdd(const Variant& item) = 0;
};

// The recent-items list and the address cache, kept per root folder.
class RootLists {
 public:
  virtual ~RootLists() = default;
  // LoadRecentFiles and LoadCacheFiles of the root in use.
  virtual void LoadRootLists() = 0;
  // SaveRecentFiles and SaveCacheFiles of the root in use.
  virtual void SaveRootLists() = 0;
  // SetupRecentRS: a new empty recent-items list.
  virtual void StartEmptyRecentList() = 0;
  // The "Recent" combo box of the first explorer wrapper, cleared and
  // filled from the recent-items list.
  virtual void RefillRecentCombo() = 0;
};

// The personal contacts' synchronisation at start-up: only when the
// default window's toolbar built its Sync menu and "Synchronize Personal
// Contacts" asks for it "On Startup".
class StartupContactSync {
 public:
  virtual ~StartupContactSync() = default;
  virtual void SynchronizeContactsOnStartup() = 0;
};

// The synchronisation of all flagged personal contacts, no reset: what the
// start-up runs when it asks for one, and the default window's close.
class PersonalContactSync {
 public:
  virtual ~PersonalContactSync() = default;
  virtual void SynchronizePersonalContacts() = 0;
};

}  // namespace qv::session
