#pragma once
// Ports of the session's own modules: the explorer windows' toolbars and
// the routing of new item windows, which the session hub (made before
// them) starts and hands windows to, and the default explorer window's
// close, which the explorer list (made before it) runs. The connection
// phase joins them.
#include <string>

#include "addin/session/explorer_neighbours.h"
#include "addin/session/hub_neighbours.h"
#include "addin/session/post_load_steps.h"
#include "addin/session/wiring/port.h"

namespace qv::session::wiring {

class ExplorerToolbarsPort final : public session::ExplorerToolbars {
 public:
  explicit ExplorerToolbarsPort(PortList& ports) : port(ports, "ExplorerToolbars") {}
  void SetupMainMenuBar(const Variant& explorer, bool isDefault) override { port->SetupMainMenuBar(explorer, isDefault); }
  Variant ToolbarControl(const std::string& tag) override { return port->ToolbarControl(tag); }
  void StartRegistration() override { port->StartRegistration(); }
  void StopRegistration() override { port->StopRegistration(); }

  Port<session::ExplorerToolbars> port;
};

class ItemWindowRoutingPort final : public session::ItemWindowRouting {
 public:
  explicit ItemWindowRoutingPort(PortList& ports) : port(ports, "ItemWindowRouting") {}
  void NewInspector(const Variant& inspector) override { port->NewInspector(inspector); }
  void UpdateVisibleInspectors() override { port->UpdateVisibleInspectors(); }

  Port<session::ItemWindowRouting> port;
};

class DefaultExplorerClosePort final : public session::DefaultExplorerClose {
 public:
  explicit DefaultExplorerClosePort(PortList& ports) : port(ports, "DefaultExplorerClose") {}
  void ReleaseExplorers() override { port->ReleaseExplorers(); }
  void SynchronizeContacts() override { port->SynchronizeContacts(); }
  void ShowExitWindow() override { port->ShowExitWindow(); }
  void SaveRecentFiles() override { port->SaveRecentFiles(); }
  void SaveCacheFiles() override { port->SaveCacheFiles(); }
  void StopLogging() override { port->StopLogging(); }
  void ReleaseRipple() override { port->ReleaseRipple(); }
  void RestoreNameParser() override { port->RestoreNameParser(); }
  void DropOpenWrappers() override { port->DropOpenWrappers(); }
  void LogOffCdo() override { port->LogOffCdo(); }
  void SaveTranslations() override { port->SaveTranslations(); }
  void ReleaseSessionObjects() override { port->ReleaseSessionObjects(); }
  outlook::Inspectors* ItemWindows() override { return port->ItemWindows(); }
  void ReleaseRedemption() override { port->ReleaseRedemption(); }
  void EndClientProcess() override { port->EndClientProcess(); }

  Port<session::DefaultExplorerClose> port;
};

}  // namespace qv::session::wiring
