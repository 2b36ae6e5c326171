#pragma once
// What the matching of a mail's addresses needs of modules built after the
// mail's module: the item events' property-change handling, which shows an
// open mail's new links in its window.
#include "addin/inspectors/property_change_handler.h"
#include "addin/session/recipient_sources.h"
#include "addin/session/wiring/port.h"

namespace qv::session::wiring {

class MailLinksWindowPort final : public MailLinksWindow {
 public:
  explicit MailLinksWindowPort(PortList& ports) : port(ports, "MailLinksWindow") {}
  void LinksChanged(const Variant& wrapper) override {
    port->CommonPropertyChangeEventHandler("Links", wrapper, Variant::Nothing());
  }

  Port<inspectors::PropertyChangeHandler> port;
};

}  // namespace qv::session::wiring
