/*
 * Tells which ports still await joining: Unconnected lists their names in `ports_` order, empty
 * when none remain, and NotConnected raises an error naming one.
 */
#include "addin/session/wiring/port.h"

#include "platform/automation/error.h"

namespace qv::session::wiring {

std::vector<std::string> PortList::Unconnected() const {
  std::vector<std::string> names;
  for (const PortBase* port : ports_) {
    if (!port->Connected()) names.push_back(port->Name());
  }
  return names;
}

void PortBase::NotConnected() const {
  Raise(err::ObjectNotSet, "Quorvel", name_ + " is not connected yet: the session's connection phase joins it");
}

}  // namespace qv::session::wiring
