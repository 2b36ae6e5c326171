#pragma once
// The switch of the whole session to another folder set, in its two roads:
// ValidQuorvelSession, asked by the item routing for every item window it
// is about to wrap (when the item belongs to the folder set of another root
// than the session's, it offers to switch, refusing while other product
// items are open), and SwitchFolders, the explorer's "Switch Quorvel
// Folders" and the setup wizard's command. Both run one set of steps for
// the switch itself (StartSwitch).
#include <string>

#include "platform/automation/variant.h"

namespace qv::session {

inline constexpr const char* kSwitchTitle = "Quorvel";
inline constexpr const char* kSwitchOthersOpenText =
    "Please close all Outlook items for the Current Session of Quorvel before attempting to open an item for a "
    "New Session!";
inline constexpr const char* kSwitchCaption = "Switching Quorvel Folders";

// What the switch asks of the session's parts.
class SessionSwitchNeighbours {
 public:
  virtual ~SessionSwitchNeighbours() = default;
  // The "Switch Quorvel Folders" button exists and is disabled.
  virtual bool SwitchButtonDisabled() = 0;
  virtual void DisableSwitchButton() = 0;
  // The open-wrapper collection: its count, dropping the wrappers whose
  // windows are gone, and KillItem on its last wrapper.
  virtual long OpenWrapperCount() = 0;
  virtual void DropClosedWindows() = 0;
  virtual void KillLastWrapper() = 0;
  // When the single open wrapper has no alias, the item's folder alias.
  virtual void SetSingleWrapperAlias(const Variant& item) = 0;
  // The root of the folder set the item (or, by the session's setting, the
  // active explorer's folder) belongs to; Nothing when none.
  virtual Variant ItemRoot(const Variant& item) = 0;
  virtual Variant CurrentRoot() = 0;
  // The root of the folder set that holds the active explorer's folder.
  virtual Variant ShownFolderRoot() = 0;
  // The same folder: one object, or equal EntryIDs.
  virtual bool SameFolder(const Variant& a, const Variant& b) = 0;
  virtual std::string StoreName(const Variant& folder) = 0;
  virtual std::string FolderName(const Variant& folder) = 0;
  // The message box: returns true for Yes (ask) and nothing for the notice.
  virtual bool AskYesNo(const std::string& text) = 0;
  virtual void Notify(const std::string& text) = 0;
  // frmStatus with the (translated) caption and the status text, shown
  // without blocking; and unloaded.
  virtual void ShowStatus(const std::string& caption, const std::string& text) = 0;
  virtual void UnloadStatus() = 0;
  // The recent-items list and the address cache of the root in use.
  virtual void SaveRootLists() = 0;
  virtual void StartEmptyRecentList() = 0;
  virtual void LoadRootLists() = 0;
  virtual void RefillRecentCombo() = 0;
  // clsQvFolders: the root to switch to, StartQuorvel, and the target cleared.
  virtual void SetSwitchTarget(const Variant& root) = 0;
  virtual bool StartQuorvel() = 0;
  virtual void ClearSwitchTarget() = 0;
  // The explorer list exists; it is empty and there is no default explorer.
  virtual bool ExplorerListExists() = 0;
  virtual bool NoExplorerLeft() = 0;
  // CloseQV.
  virtual void CloseSession() = 0;
};

class SessionSwitch {
 public:
  explicit SessionSwitch(SessionSwitchNeighbours& n) : n_(n) {}
  // True: the item may open in the session as it now stands. False: the
  // caller closes the item window. `called` is set on every call; a null
  // `wrappersGiven` stands for a call without a wrapper collection.
  bool ValidQuorvelSession(const Variant& item, bool wrappersGiven, bool& called);
  // The switch to `target` (Nothing: the root of the set the active
  // explorer shows). Open item windows of the session stop it with a
  // notice before anything is saved; otherwise the status window names both
  // roots while the lists of the set being left are saved and the session
  // starts on the target. After a start that succeeded the "Recent" box
  // shows the new set's list and the switch button is disabled; the
  // pending target is cleared either way. Every step passes over its error.
  void SwitchFolders(const Variant& target);

 private:
  // The steps both roads share: the status window, the lists saved, an
  // empty recent list, StartQuorvel on the target. True when it started.
  bool StartSwitch(const Variant& current, const Variant& target, bool disableButtonFirst);

  SessionSwitchNeighbours& n_;
};

}  // namespace qv::session
