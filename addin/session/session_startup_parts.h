#pragma once
// The start-up sequence's parts as the session answers them: the
// components the product needs, the Redemption current user, the session's
// objects, the start-up scripts, clsCDO, clsGeneral, the session folder
// object, the hooks and the explorer windows' toolbars, each taken from the
// part of the add-in (or of the client) that owns it.
#include <string>
#include <vector>

#include "addin/session/startup_sequence.h"

namespace qv::session {

class SessionHub;
struct HubServices;

// The version text the start-up records: major, a point, the minor number
// padded with zeros to two digits, a point, the revision padded to four
// (8, 1, 7 give "8.01.0007").
std::string StartupVersionText(int major, int minor, int revision);
// The add-in's own version in that form.
std::string AddinVersionText();

class SessionStartupParts : public StartupParts {
 public:
  SessionStartupParts(HubServices& services, SessionHub& hub) : s_(services), hub_(hub) {}

  bool HasOutlookBar(const Variant& explorer) override;
  void CreateLanguage() override;
  bool ComponentLoads(StartupComponent component) override;
  void CreateCurrentUser() override;
  std::string CurrentUserName() override;
  std::string WindowsUserName() override;
  std::string VersionText() override { return AddinVersionText(); }
  void GetNamespace() override;
  void CreateSessionObjects() override;
  void RunScript(const std::string& name) override;
  void CreateOpenItemsRecordset() override;
  void DoEvents() override;
  bool CdoLogon() override;
  void CdoLogoff() override;
  bool PropertyPageLoads() override;
  void VerifyCdo() override;
  std::string CdoVersion() override;
  void CreateGeneral() override;
  bool StartFolders() override;
  void LoadRecentItems() override;
  void HookNamespace() override;
  void HookInbox() override;
  void FollowSharedState() override;
  void HookInspectors() override;
  std::vector<Variant> ExplorerWindows() override;
  std::string CaptionOf(const Variant& explorer) override;
  void SetupMainMenuBar(const Variant& explorer, bool isDefault) override;
  void SynchronizeContactsOnStartup() override;
  void CloseSession() override;

 private:
  HubServices& s_;
  SessionHub& hub_;
};

}  // namespace qv::session
