#pragma once
// The session state object's root folder (clsGeneral.QuorvelFolder) as the
// store session reads and sets it (stores::SessionRoot), with what the
// state object does with it when it is made: reopen the root the user's
// settings saved, before the root discovery validates it.
#include "addin/stores/session_root.h"
#include "platform/automation/variant.h"

namespace qv::shell {

inline constexpr const char* kPreviousSection = "Previous";
inline constexpr const char* kRootFolderKey = "RootFolder";
inline constexpr const char* kInfoStoreKey = "InfoStore";

class GeneralRoot : public stores::SessionRoot {
 public:
  Variant QuorvelFolder() override { return folder_; }
  void SetQuorvelFolder(const Variant& folder) override { folder_ = folder; }

  // Opens, through the client's NameSpace, the folder whose EntryID and
  // StoreID the settings keep as "RootFolder" and "InfoStore" of section
  // "Startup" (application "Quorvel"); when that gives no folder, those of
  // section "Previous" (what was saved before the root last changed). The
  // root stays Nothing when neither opens. Never raises.
  void ReopenSavedRoot(const Variant& nameSpace);

 private:
  Variant folder_ = Variant::Nothing();
};

}  // namespace qv::shell
