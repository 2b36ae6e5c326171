#pragma once
// What the explorer windows reach of the session hub that is running: the
// root discovery's GetQvRootFromSubFolder for a folder switch, and the
// hub's own steps of the default window's close. The connection makes and
// drops hubs; the one alive registers itself in the session's HubServices.
#include "addin/session/explorer_session_services.h"
#include "addin/session/hub_services.h"
#include "addin/session/session_hub.h"
#include "platform/automation/error.h"

namespace qv::session {

class RunningHubSteps : public ExplorerRootLookup, public ExplorerHubSteps {
 public:
  explicit RunningHubSteps(HubServices& services) : services_(services) {}

  // Raises 91 while no hub runs: the switch then finds no root.
  Variant GetQvRootFromSubFolder(const Variant& folder) override { return Running().Discovery().GetQvRootFromSubFolder(folder); }
  void ReleaseQvFolders() override {
    if (services_.running) services_.running->ReleaseQvFolders();
  }
  void ReleaseNameSpace() override {
    if (services_.running) services_.running->MutableState().nameSpace = Variant::Nothing();
  }
  // The connection drops the hub when the client quits, which the default
  // window's close of a 9.0 client leads to: nothing to let go here.
  void ReleaseHub() override {}

 private:
  SessionHub& Running() {
    if (!services_.running) Raise(err::ObjectNotSet, "clsExplorer", "The session hub is not running");
    return *services_.running;
  }

  HubServices& services_;
};

}  // namespace qv::session
