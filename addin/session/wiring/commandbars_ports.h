#pragma once
// What the command bars' module needs of modules built after it.
#include "addin/session/post_load_steps.h"
#include "addin/session/wiring/port.h"

namespace qv::session::wiring {

// Whether the start-up found the client's Outlook Bar pane: the hub's.
class OutlookBarPanePort final : public OutlookBarPaneNote {
 public:
  explicit OutlookBarPanePort(PortList& ports) : port(ports, "OutlookBarPane") {}
  bool OutlookBarPaneFound() override { return port->OutlookBarPaneFound(); }

  Port<OutlookBarPaneNote> port;
};

}  // namespace qv::session::wiring
