#pragma once
// Root-folder discovery: every session works on one folder set, a tree of
// system folders under one root folder (in the public folders, a mailbox or
// a personal folders file). At the session start the discovery validates
// the root reopened from the user's settings (or a requested switch), falls
// back to the personal store file or the setup wizard, loads the folder set
// under the root and records what follows from the choice. Beside it, the
// root of the folder set any folder belongs to.
#include <string>

#include "addin/runtime/execution_log.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/status_window.h"
#include "addin/runtime/translator.h"
#include "addin/stores/folder_conversions.h"
#include "addin/stores/folder_session_values.h"
#include "addin/stores/folder_set_view.h"
#include "addin/stores/message_search.h"
#include "addin/stores/session_root.h"
#include "addin/stores/status_cancel.h"
#include "platform/automation/variant.h"

namespace qv::stores {

// The error a root that cannot be taken raises, and its texts.
inline constexpr std::int32_t kUnableToSetRoot = static_cast<std::int32_t>(0x8004001B);
inline constexpr const char* kUnableToSetRootSource = "SetupQvFolders";
inline constexpr const char* kUnableToSetRootText = "Unable to set Quorvel RootFolder!";
inline constexpr const char* kUnsynchronisedRootPrompt =
    "Quorvel is unable to startup using your current settings. Your Quorvel folders may not have been "
    "synchronized! Please select an Quorvel folder from Public Folders and synchronize ALL your folders.";
// How many times in one discovery an unsynchronised cached root may be
// chosen before the discovery gives up.
inline constexpr int kMaxUnsynchronisedChoices = 3;

// The session start's side (the session state and folder objects).
class StartupSession {
 public:
  virtual ~StartupSession() = default;
  // clsQvFolders.Switch2QvFolder: a root the user asked to switch to, or
  // Nothing; and clearing it.
  virtual Variant Switch2QvFolder() = 0;
  virtual void ClearSwitch2QvFolder() = 0;
  // clsQvFolders.QuorvelFolder: the active root.
  virtual void SetActiveRoot(const Variant& folder) = 0;
  // clsQvFolders.SetupQvLocation: the store location of the root's store.
  virtual void SetupQvLocation() = 0;
  // clsGeneral.SaveQuorvelSetup: the root and its store into the settings.
  virtual void SaveQuorvelSetup() = 0;
};

// The folder model's loading of the folder set (colFolders).
class FolderSetLoading {
 public:
  virtual ~FolderSetLoading() = default;
  // Puts the current folder set aside and starts an empty one.
  virtual void BeginNewSet() = 0;
  // Puts the set put aside back.
  virtual void RestorePreviousSet() = 0;
  // No folder set at all (colFolders Nothing).
  virtual void DropSet() = 0;
  // GetQuorvelFolders: fills the set under the root; False when the set
  // cannot be used (the loader has reported why, and may have set the
  // cancel flag).
  virtual bool GetQuorvelFolders() = 0;
};

// The setup wizard (frmSelectFolder), shown modally: when it closes the
// session root holds the root the user chose or set up, or Nothing.
class SetupWizard {
 public:
  virtual ~SetupWizard() = default;
  virtual void ShowModal() = 0;
};

// The store session's answers the discovery uses: the root test, the
// classification of a folder's store, the public store's names, clsCDO's
// InfoStore, and the personal store file.
class DiscoveryStores {
 public:
  virtual ~DiscoveryStores() = default;
  virtual bool ValidQuorvelRootFolder(const Variant& folder) = 0;
  virtual bool IsPSTstore(const Variant& object) = 0;
  virtual bool IsMailboxStore(const Variant& object) = 0;
  virtual std::string PublicStoreName() = 0;
  virtual std::string AllPublicFoldersName() = 0;
  // clsCDO.InfoStore = the root's StoreID.
  virtual void SetInfoStore(const std::string& storeId) = 0;
  virtual bool PersonalStoreFileEnabled() = 0;
};

// Everything the discovery is given.
struct DiscoveryNeighbours {
  modQVL::ExecutionLog& tracer;
  const runtime::SessionObjects& objects;
  runtime::MessageBoxes& boxes;
  runtime::StatusWindow& status;
  StatusCancel& cancel;
  runtime::Translator& translator;
  SessionRoot& root;
  StartupSession& startup;
  FolderSet& folders;
  FolderSetLoading& loading;
  SetupWizard& wizard;
  DiscoveryStores& stores;
  FolderConversions& conversions;
  MessageSearch& search;
  runtime::ItemIdentity& identity;
  FolderSessionValues& values;
};

class RootDiscovery {
 public:
  explicit RootDiscovery(const DiscoveryNeighbours& n) : n_(n) {}

  // The discovery step of the session start. True when a root is set and
  // its folder set loaded: the root is the session's and the active root,
  // the store location set, the accounts alias set, clsCDO's InfoStore set,
  // the settings saved and a switch request cleared. False when the user
  // cancelled (cancel flag set), chose no root, the folder set cannot be
  // loaded (the previous set is back) or an error was reported ("
  // SetupQvSubFolders - " with the error). An unsynchronised cached root is
  // refused with a message and the choice offered again, at most
  // kMaxUnsynchronisedChoices times.
  bool SetupQvSubFolders();
  // The root of the folder set that holds the folder (client or CDO): the
  // session's root for a member of the loaded set (cached copies match
  // their public folder, store files need equal IDs) or for a folder below
  // it; for a folder outside the set, the first folder of its path that
  // holds a folder-location message; Nothing otherwise (always for mailbox
  // folders outside the set). Passes over every error.
  Variant GetQvRootFromSubFolder(const Variant& folder);

 private:
  bool Discover();
  Variant GetQVRootFolder(const Variant& folder);
  void Pump();
  void Status(const std::string& text);
  Variant NameSpace();
  bool UnsynchronisedCachedRoot(const Variant& rootFolder);

  DiscoveryNeighbours n_;
};

// An EntryID as the folder-set lookups compare a cached copy with its
// public folder: character 43 set to "0" and the last three characters
// dropped (shorter texts unchanged).
std::string CachedCopyComparable(const std::string& entryId);

}  // namespace qv::stores
