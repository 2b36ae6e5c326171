#pragma once
// The contact synchronisation's roles that the session hub and the default
// window's close hold before the synchronisation's module is built.
#include "addin/session/hub_neighbours.h"
#include "addin/session/wiring/port.h"

namespace qv::session::wiring {

class StartupContactSyncPort final : public session::StartupContactSync {
 public:
  explicit StartupContactSyncPort(PortList& ports) : port(ports, "StartupContactSync") {}
  void SynchronizeContactsOnStartup() override { port->SynchronizeContactsOnStartup(); }

  Port<session::StartupContactSync> port;
};

class PersonalContactSyncPort final : public session::PersonalContactSync {
 public:
  explicit PersonalContactSyncPort(PortList& ports) : port(ports, "PersonalContactSync") {}
  void SynchronizePersonalContacts() override { port->SynchronizePersonalContacts(); }

  Port<session::PersonalContactSync> port;
};

}  // namespace qv::session::wiring
