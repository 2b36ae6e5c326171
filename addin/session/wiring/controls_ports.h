#pragma once
// Ports of the roles the form controls' module needs of modules built
// after it: the search windows (clsGeneral's LoadVBForm), which the command
// buttons' Tag commands open, and the command bars' Views combo box. The connection phase joins it.
#include <string>

#include "addin/commandbars/combo_builders.h"
#include "addin/session/wiring/port.h"
#include "addin/shell/search_windows.h"

namespace qv::session::wiring {

class SearchWindowsPort final : public shell::SearchWindows {
 public:
  explicit SearchWindowsPort(PortList& ports) : port(ports, "SearchWindows") {}
  bool LoadVBForm(const Variant& item, const Variant& parentItem, const std::string& formName, std::string& folderAlias, Variant& control) override { return port->LoadVBForm(item, parentItem, formName, folderAlias, control); }

  Port<shell::SearchWindows> port;
};

// The command bars' Views combo box filler, which the tab pages fill.
class ViewsComboPort final : public modCommandBar::ViewsCombo {
 public:
  explicit ViewsComboPort(PortList& ports) : port(ports, "ViewsCombo") {}
  void FillViewsCombo(const Variant& combo, Variant& folder, std::string& view, const Variant& viewControl) override {
    port->FillViewsCombo(combo, folder, view, viewControl);
  }

  Port<modCommandBar::ViewsCombo> port;
};

}  // namespace qv::session::wiring
