#pragma once
// The switch to another folder set (ValidQuorvelSession) as the session
// answers it: the open-wrapper collection, clsGeneral's root, the root
// discovery's root of a folder, the product's box and the status window,
// the per-root lists, clsQvFolders and the explorer list.
#include <string>

#include "addin/session/session_switch.h"

namespace qv::session {

class SessionHub;
struct HubServices;

inline constexpr const char* kSwitchButtonTag = "Switch Quorvel Folders";

class SessionSwitchParts : public SessionSwitchNeighbours {
 public:
  SessionSwitchParts(HubServices& services, SessionHub& hub) : s_(services), hub_(hub) {}

  bool SwitchButtonDisabled() override;
  void DisableSwitchButton() override;
  long OpenWrapperCount() override;
  void DropClosedWindows() override;
  void KillLastWrapper() override;
  void SetSingleWrapperAlias(const Variant& item) override;
  Variant ItemRoot(const Variant& item) override;
  Variant CurrentRoot() override;
  Variant ShownFolderRoot() override;
  bool SameFolder(const Variant& a, const Variant& b) override;
  std::string StoreName(const Variant& folder) override;
  std::string FolderName(const Variant& folder) override;
  bool AskYesNo(const std::string& text) override;
  void Notify(const std::string& text) override;
  void ShowStatus(const std::string& caption, const std::string& text) override;
  void UnloadStatus() override;
  void SaveRootLists() override;
  void StartEmptyRecentList() override;
  void LoadRootLists() override;
  void RefillRecentCombo() override;
  void SetSwitchTarget(const Variant& root) override;
  bool StartQuorvel() override;
  void ClearSwitchTarget() override;
  bool ExplorerListExists() override;
  bool NoExplorerLeft() override;
  void CloseSession() override;

 private:
  HubServices& s_;
  SessionHub& hub_;
};

}  // namespace qv::session
