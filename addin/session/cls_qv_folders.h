#pragma once
// clsQvFolders, the session folder object: one per session, made by the
// start-up sequence, which then calls StartQuorvel. It starts the session on
// a root folder (the root-folder discovery finds the root and loads its
// folder set, then the system parameters are loaded), starts it again on
// another root when the user switches folder sets (and back on the previous
// root when the new one fails), and follows the Items events of the system
// folders the add-in watches while the session runs. It is the discovery's
// StartupSession: it keeps the switch target and the active root, and
// classifies the root's store into clsGeneral's store location.
#include <string>

#include "addin/runtime/execution_log.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/status_window.h"
#include "addin/runtime/translator.h"
#include "addin/session/qv_folders_neighbours.h"
#include "addin/stores/root_discovery.h"
#include "addin/stores/status_cancel.h"
#include "platform/automation/events.h"
#include "platform/automation/object.h"

namespace qv {

namespace session {

struct QvFoldersNeighbours {
  modQVL::ExecutionLog& tracer;
  // The client's Application (NameSpace, ActiveExplorer), clsGeneral, the
  // session-started flag.
  const runtime::SessionObjects& objects;
  runtime::MessageBoxes& boxes;
  runtime::StatusWindow& status;
  stores::StatusCancel& cancel;
  runtime::Translator& translator;
  RootFolderDiscovery& discovery;
  SystemParameterLoad& parameters;
  QvFolderSet& folders;
  QvFolderStores& stores;
  SessionHubClose& hub;
  FolderItemEvents& events;
};

// Status texts of StartQuorvel.
inline constexpr const char* kShuttingDownText = "Shutting down Quorvel...";
// "Switching back from {<target>} to {<previous root>}..."
std::string SwitchingBackText(const std::string& target, const std::string& previous);

// One Items collection the folder object follows, and its event sink.
struct FollowedItems {
  Variant items = Variant::Nothing();
  Connection sink;
  bool Followed() const { return items.IsObject() && items.AsObject() != nullptr; }
};

}  // namespace session

class clsQvFolders : public Object, public stores::StartupSession {
 public:
  explicit clsQvFolders(const session::QvFoldersNeighbours& neighbours);
  ~clsQvFolders() override;
  clsQvFolders(const clsQvFolders&) = delete;
  clsQvFolders& operator=(const clsQvFolders&) = delete;

  std::string TypeName() const override { return "clsQvFolders"; }
  const MemberTable& Members() const override;

  // Starts the session on the current root or on the pending switch target.
  // True: the session runs (on the new root or, after a failed switch, on
  // the previous one). False: cancelled or failed; without a pending switch
  // at the failure the session has been closed already.
  bool StartQuorvel();
  // Classifies the store of clsGeneral's root into clsGeneral.SetupAs.
  void SetupQvLocation() override;

  // The root of the folder set to switch to (Nothing when none is pending;
  // read through StartupSession below) and the root the session runs on.
  void SetSwitch2QvFolder(const Variant& folder) { switch2QvFolder_ = folder; }
  const Variant& QuorvelFolder() const { return quorvelFolder_; }
  void SetQuorvelFolder(const Variant& folder) { quorvelFolder_ = folder; }
  // Folders kept under an alias; a second let under the same alias
  // (any case) replaces the first. Get raises 5 for an alias not kept.
  void LetQVfolder(const std::string& alias, const Variant& folder);
  Variant QVfolder(const std::string& alias) const;
  // An empty recordset made with the object.
  const Variant& rsFavoritesFolders() const { return favorites_; }

  // What is followed: the personal Calendar and Tasks (ItemChange),
  // Documents, "Field Changes", Deleted Items and Sent Items (ItemAdd).
  const session::FollowedItems& PersonalAppointmentItems() const { return personalAppointments_; }
  const session::FollowedItems& PersonalTaskItems() const { return personalTasks_; }
  const session::FollowedItems& DocumentItems() const { return documents_; }
  const session::FollowedItems& FieldChangeItems() const { return fieldChanges_; }
  const session::FollowedItems& DeletedItems() const { return deletedItems_; }
  const session::FollowedItems& SentItems() const { return sentItems_; }

  // stores::StartupSession, as the root-folder discovery asks.
  Variant Switch2QvFolder() override { return switch2QvFolder_; }
  void ClearSwitch2QvFolder() override { switch2QvFolder_ = Variant::Nothing(); }
  void SetActiveRoot(const Variant& folder) override { quorvelFolder_ = folder; }
  // clsGeneral.SaveQuorvelSetup.
  void SaveQuorvelSetup() override;

 private:
  void FollowPersonalFile();
  void Follow(session::FollowedItems& holder, const Variant& items, const char* event, const char* handler,
              void (session::FolderItemEvents::*call)(const Variant&));
  void Pump();
  Variant NameSpace();
  Variant DefaultFolderItems(std::int32_t type);
  bool PersonalFileWithoutUser(const std::string& userName);
  void ShowStatus(const std::string& text);

  session::QvFoldersNeighbours n_;
  Variant switch2QvFolder_ = Variant::Nothing();
  Variant quorvelFolder_ = Variant::Nothing();
  Variant folders_;
  Variant favorites_;
  session::FollowedItems personalAppointments_, personalTasks_, documents_, fieldChanges_, deletedItems_,
      sentItems_;
};

}  // namespace qv
