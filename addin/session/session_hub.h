#pragma once
// SessionHub (ThisOutlookSession): the one object that holds the session's
// event sinks on the mail client and runs the session's one-time start-up,
// its shut-down and the switch to another folder set. The connection makes
// a hub when the client's start-up is complete (version 9) or its MAPI
// logon is (10 and later), points it at the client's Explorers and hands it
// the last explorer window; it drops the hub when the client quits.
//
// While it lives it holds: the client's Explorers (NewExplorer runs the
// start-up, which does nothing after the first attempt), the default
// explorer window (its events do nothing), and once the session has
// started the NameSpace (OptionsPagesAdd: the folder property page, which
// the hub makes over its start-up and root discovery), the
// Inbox's Items (ItemAdd: the mail linking) and the Inspectors (NewInspector:
// the item routing). It also holds what the start-up makes for the session:
// the Redemption current user, the NameSpace, the open-items ID recordset
// and the session folder object clsQvFolders with the root discovery.
#include <memory>

#include "addin/session/hub_services.h"
#include "addin/session/qv_folders_services.h"
#include "addin/session/startup_sequence.h"
#include "addin/stores/root_discovery.h"
#include "platform/automation/events.h"
#include "platform/automation/variant.h"

namespace qv {
class clsQvFolders;
}

namespace qv::session {

class SessionStartupParts;
class SessionShutdownSteps;
class SessionShutdown;
class SessionSwitchParts;
class SessionSwitch;
class SessionPropertyPageNeighbours;
class FolderPropertyPageHook;

// What the start-up made and the hub keeps, and the sinks it holds.
struct HubState {
  // The Redemption current user, the client's NameSpace, and the
  // open-items ID recordset (one field "ID").
  Variant currentUser = Variant::Nothing();
  Variant nameSpace = Variant::Nothing();
  Variant openItems = Variant::Nothing();
  // The hooked objects (Nothing while unhooked) and their sinks.
  Variant explorers = Variant::Nothing();
  Variant defaultExplorer = Variant::Nothing();
  Variant inspectors = Variant::Nothing();
  Variant inboxItems = Variant::Nothing();
  Variant hookedNameSpace = Variant::Nothing();
  Connection explorersSink;
  Connection inspectorsSink;
  Connection inboxSink;
  Connection nameSpaceSink;
  // The session folder object, once the start-up has made it.
  std::shared_ptr<clsQvFolders> qvFolders;
};

class SessionHub : public SessionHubClose, public stores::StartupSession {
 public:
  explicit SessionHub(HubServices& services);
  // Unhooks every event and releases what the hub holds, errors ignored.
  ~SessionHub() override;
  SessionHub(const SessionHub&) = delete;
  SessionHub& operator=(const SessionHub&) = delete;

  // oExplorers: the client's Explorers collection; its NewExplorer event
  // runs NewExplorer. Nothing unhooks it.
  void SetExplorers(const Variant& explorers);
  // oExplorers_NewExplorer: the start-up sequence for the window. Once a
  // start was attempted it does nothing more (the status window, when still
  // loaded and not cancelled, is unloaded).
  StartupOutcome NewExplorer(const Variant& explorer);
  // CloseQV: ends a running or half-built session; the client keeps running.
  void CloseQV();
  // ValidQuorvelSession: asked for each item window the routing is about
  // to wrap (session_switch.h). `wrappersGiven` false stands for a call
  // without the wrapper collection.
  bool ValidQuorvelSession(const Variant& item, bool wrappersGiven, bool& called);
  // The explorer's switch to another folder set (session_switch.h);
  // Nothing: the set of the folder the active explorer shows.
  void SwitchFolders(const Variant& target);

  // SessionHubClose: clsQvFolders' close after a start it cannot rescue.
  void CloseAfterFailedStart() override { CloseQV(); }

  // stores::StartupSession, answered by clsQvFolders once it is made; the
  // discovery never asks before (raises 91).
  Variant Switch2QvFolder() override;
  void ClearSwitch2QvFolder() override;
  void SetActiveRoot(const Variant& folder) override;
  void SetupQvLocation() override;
  void SaveQuorvelSetup() override;

  // The hooks the start-up sets and the shut-down releases.
  void HookNamespace();
  void HookInbox();
  void HookInspectors();
  void SetDefaultExplorer(const Variant& explorer);
  void UnhookInboxAndExplorers();
  void UnhookInspectorsAndNamespace();

  // Makes clsQvFolders (with the root discovery) and starts it.
  bool StartFolders();
  // Releases clsQvFolders.
  void ReleaseQvFolders();

  const StartupSequence& Startup() const { return *sequence_; }
  StartupOutcome LastOutcome() const { return outcome_; }
  const HubState& State() const { return state_; }
  HubState& MutableState() { return state_; }
  clsQvFolders* QvFolders() const { return state_.qvFolders.get(); }
  stores::RootDiscovery& Discovery() { return discovery_; }
  HubServices& Services() { return services_; }

 private:
  HubServices& services_;
  HubState state_;
  stores::RootDiscovery discovery_;
  SessionRootFolderDiscovery rootDiscovery_{discovery_};
  std::unique_ptr<SessionStartupParts> startupParts_;
  std::unique_ptr<StartupSequence> sequence_;
  std::unique_ptr<SessionShutdownSteps> shutdownSteps_;
  std::unique_ptr<SessionShutdown> shutdown_;
  std::unique_ptr<SessionSwitchParts> switchParts_;
  std::unique_ptr<SessionSwitch> switch_;
  std::unique_ptr<SessionPropertyPageNeighbours> pageNeighbours_;
  std::unique_ptr<FolderPropertyPageHook> pageHook_;
  StartupOutcome outcome_ = StartupOutcome::NotRun;
};

}  // namespace qv::session
