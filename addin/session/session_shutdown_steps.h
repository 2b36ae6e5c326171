#pragma once
// The shut-down's steps (CloseQV) as the session answers them: each is
// taken by the part that owns the object it drops, and raises (to be
// stepped over) when that object was never made.
#include "addin/session/session_shutdown.h"

namespace qv::session {

class SessionHub;
struct HubServices;

class SessionShutdownSteps : public ShutdownSteps {
 public:
  SessionShutdownSteps(HubServices& services, SessionHub& hub) : s_(services), hub_(hub) {}

  void StopLogging() override;
  void RestoreNameParser() override;
  void RemoveProductBar() override;
  void DropOpenWrappers() override;
  void LogOffCdo() override;
  void SaveTranslations() override;
  void ReleaseSessionObjects() override;
  void UnhookExplorerEvents() override;
  void ReleaseGlobals() override;
  outlook::Inspectors* ItemWindows() override;
  void ReleaseRedemption() override;
  void UnloadStatusWindow() override;
  void ReleaseNameSpace() override;

 private:
  HubServices& s_;
  SessionHub& hub_;
};

}  // namespace qv::session
