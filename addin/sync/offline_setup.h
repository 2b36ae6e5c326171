#pragma once
// The folder set made ready for offline work: clsSyncObjects adds the root
// folder to the public folders' Favorites, puts every folder of the set into
// the client's "Application Folders" Send/Receive group, and follows that
// group's synchronisation through its events (SyncStart, Progress, OnError,
// SyncEnd) to finish the set-up. FolderEnableOfflineUse marks one folder as
// available offline (PR_OFFLINE_FLAGS 1).
//
// Every member of clsSyncObjects passes its errors over step by step: a
// folder whose setting fails is skipped and the loop goes on.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "addin/runtime/client_folders.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/status_window.h"
#include "addin/runtime/translator.h"
#include "platform/automation/events.h"
#include "platform/automation/variant.h"

namespace qv::sync {

inline constexpr std::int32_t kPrOfflineFlags = 0x663D0003;
// The built-in Send/Receive control of the explorer's bars.
inline constexpr std::int32_t kSendReceiveControl = 7095;

// The folder set and the session's stores as the set-up asks them.
class OfflineFolders {
 public:
  virtual ~OfflineFolders() = default;
  // The client folder of each folder of the set, in the set's order;
  // Nothing for a folder class without one.
  virtual std::vector<Variant> SetFolders() = 0;
  // IsPublicStore(folder).
  virtual bool IsPublicStore(const Variant& folder) = 0;
  // ResolveFolder(folder): the folder the store session works with.
  virtual Variant ResolveFolder(const Variant& folder) = 0;
};

// The status window's progress bar (frmStatus.pbStatus): shown, the window
// one row taller and the status line on one line; hidden, all given back.
class OfflineProgress {
 public:
  virtual ~OfflineProgress() = default;
  virtual void ShowBar(long min, long max) = 0;
  virtual void SetBarValue(long value) = 0;
  virtual void HideBar() = 0;
};

struct OfflineNeighbours {
  modQVL::ExecutionLog& tracer;
  // The client's Application (its Version, active explorer and NameSpace),
  // clsGeneral's root folder and the program-wide MAPIUtils.
  const runtime::SessionObjects& objects;
  OfflineFolders& folders;
  runtime::StatusWindow& status;
  OfflineProgress& progress;
  runtime::Translator& translator;
  runtime::MessageBoxes& boxes;
};

class clsSyncObjects : public std::enable_shared_from_this<clsSyncObjects> {
 public:
  // `release` lets the session's reference to this instance go (the end of
  // the synchronisation releases it).
  clsSyncObjects(const OfflineNeighbours& neighbours, std::function<void()> release)
      : n_(neighbours), release_(std::move(release)) {}
  clsSyncObjects(const clsSyncObjects&) = delete;
  clsSyncObjects& operator=(const clsSyncObjects&) = delete;

  bool Syncing() const { return syncing_; }
  void SetSyncing(bool value) { syncing_ = value; }

  // The set-up run; Syncing becomes True once the user agreed and it went
  // through.
  void SyncFolders();

  // The handlers of the Application Folders group's events.
  void oSyncObject_SyncStart();
  void oSyncObject_Progress(const Variant& state, const std::string& description, const Variant& value,
                            const Variant& max);
  void oSyncObject_OnError(const Variant& code, const std::string& description);
  void oSyncObject_SyncEnd();

  // The group followed (Nothing before SyncFolders and after SyncEnd).
  const Variant& SyncObject() const { return oSyncObject_; }

 private:
  void Hook(const Variant& syncObject);
  std::string Version();
  void Pump();
  void Status(const std::string& text);
  // The folder of the set loop of steps 7 and SyncEnd: `each` for every
  // folder there is, the bar moved on for every folder.
  void EachFolder(const std::string& what, const std::function<void(const Variant&)>& each);

  OfflineNeighbours n_;
  std::function<void()> release_;
  bool syncing_ = false;
  Variant oSyncObject_ = Variant::Nothing();
  Connection sink_;
};

// ClientObject.FolderEnableOfflineUse(objFolder): PR_OFFLINE_FLAGS set to 1
// on the folder (a client folder, a CDO folder, or Nothing: the active
// explorer's current folder) through its CDO folder; Empty in every case.
// An error shows "FolderEnableOfflineUse - <source>", the number, a tab
// and the description; a save that reports MAPI_E_NOT_FOUND counts as done.
struct OfflineUseNeighbours {
  modQVL::ExecutionLog& tracer;
  const runtime::SessionObjects& objects;
  // The CDO folder of a client folder.
  runtime::ClientFolders& folders;
  runtime::MessageBoxes& boxes;
};
Variant FolderEnableOfflineUse(const OfflineUseNeighbours& n, const Variant& folder);

}  // namespace qv::sync
